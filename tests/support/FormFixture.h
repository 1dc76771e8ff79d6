// tests/support/FormFixture.h — the offscreen form fixture every window test stands on: a temporary
// root folder with a data module on it installed as the program's, a scripted prompter, fixture
// databases and what another program sees of them, and helpers that find, type, click and choose as
// a user does. A test reads: open the form, type, click, expect this message, check the database.
#pragma once
#include <gtest/gtest.h>

#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "FbFixture.h"
#include "Prompter.h"
#include "uFormPadrao.h"
#include "udmPxo.h"
#include "uzTheme.h"

class QComboBox;

// The two ways a test reaches its database: the embedded engine or the loopback server.
enum class Engine { Embedded, Server };

inline void PrintTo(Engine engine, std::ostream* os) {
    *os << (engine == Engine::Embedded ? "embedded" : "server");
}

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Embedded ? "Embedded" : "Server";
}

// Fills the data module's Current fields as the main window does from a registration of a database
// of the test server, reached through it or embedded.
void FillCurrentFields(TfdmPxo& dm, bool throughServer);

// A data module installed as the program's and connected from its Current fields, embedded or through
// the loopback server as the test's parameter says, to a fresh copy of a fixture database.
class EngineDataModuleTest : public ::testing::TestWithParam<Engine> {
protected:
    // Copies the database the fixture scripts make to the file name in a temporary folder and connects
    // the data module to it.
    void ConnectCopy(const QString& fileName, const QStringList& scripts) {
        ASSERT_TRUE(FTemp.isValid());
        FPath = FTemp.path() + "/" + fileName;
        ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase(scripts, FPath));
        FDm = std::make_unique<TfdmPxo>(FTemp.path());
        FInstalled = std::make_unique<ScopedDataModule>(*FDm);
        FillCurrentFields(*FDm, Server());
        FDm->ConectaDatabase(FPath);
    }
    bool Server() const { return GetParam() == Engine::Server; }

    QTemporaryDir FTemp;
    QString FPath;
    std::unique_ptr<TfdmPxo> FDm;
    std::unique_ptr<ScopedDataModule> FInstalled;
};

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Root() const { return FRoot.path(); }

    // ---- databases ----
    // A copy of the database the fixture scripts make (an empty dialect-3 UTF8 one for none) at the
    // file name in the root folder; its path. Each set of scripts is run once, then only copied. It
    // becomes the fixture's database: the one Connect opens and the observer looks at.
    QString FixtureDatabase(const QString& fileName, const QStringList& scripts = {});
    // Opens the data module on the fixture's database as the main window opens a registration
    // "MYDB" on this machine: embedded, or through the loopback server when FThroughServer is set.
    void Connect();
    // Another program's attachment to the fixture's database, made at its first use.
    fbtest::Attachment& Observer();
    // Runs the statements on the observer and commits them (a list of DDL is committed before the
    // rows that need it are written: call once for each).
    void ExecElsewhere(const QStringList& statements);
    // Ends the observer's attachment and the data module's connection, so another program may open
    // the file alone (isql-fb embedded); Connect and the observer open it again.
    void ReleaseDatabase();
    // The first column of the first row as text ("<none>" without a row, "<null>"), read by the
    // observer in a transaction of its own which then ends: what another program sees committed.
    QString Observed(const QString& sql);

    // ---- the prompter ----
    // The texts shown since the last check.
    QStringList Shown();
    // Exactly one message since the last check, of the kind, its text holding the words; an
    // unexpected or a missing one fails the test.
    void ExpectShownOnce(Prompter::Kind kind, const QString& words);

    // ---- controls, found by their objectName under the form ----
    // Shows the form and makes it the active window, so the focus moves as a user moves it.
    void Show(QWidget& form);
    // Docks the form into a shown host as the main window docks an editor into a tab; the host
    // owns it until the next dock or the end of the test.
    void Dock(TfFormPadrao& form);
    // The form's child of that name and class; a missing one stops the test, saying what was sought.
    template <class T = QWidget>
    T* Find(const QObject& form, const QString& name) {
        if (T* found = form.findChild<T*>(name)) return found;
        NotFound(form, name, T::staticMetaObject.className());
    }
    // Enters the field, replaces its text with what is typed and leaves it with Tab: a line edit or
    // an editable combo. A code editor takes the text as pasted and keeps the focus (key by key it
    // would open its completion lists; Tab would be typed into it).
    void Type(const QObject& form, const QString& name, const QString& text);
    // Clicks the enabled button with the mouse (the field being typed in is left first), or
    // triggers the enabled action.
    void Click(const QObject& form, const QString& name);
    // Picks the item from the enabled combo's list (by its text) or the tab (by its page's name),
    // as a user does.
    void Choose(const QObject& form, const QString& name, const QString& item);

    QTemporaryDir FRoot;
    TfdmPxo FDm{FRoot.path()};
    ScopedDataModule FDmInstalled{FDm};
    ScriptedPrompter FPrompter;
    ScopedPrompter FPrompterInstalled{FPrompter};
    QString FDatabasePath;        // the fixture's database
    bool FThroughServer = false;  // reached through the loopback server rather than embedded

private:
    [[noreturn]] static void NotFound(const QObject& form, const QString& name, const char* className);

    QString FThemeBefore = ActiveThemeName();
    std::unique_ptr<fbtest::Attachment> FObserver;
    std::unique_ptr<QWidget> FHost;
};

// The arrow of an editable combo box, where a click opens its list.
QRect ComboArrow(QComboBox& combo);
// An item picked from the combo's list with the mouse: its arrow opens the list, a click on the item
// chooses it and closes the list; the focus stays in the combo. A fatal failure when the list does
// not open or does not hold the item.
void PickWithMouse(QComboBox& combo, const QString& item);
