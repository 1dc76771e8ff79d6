// tests/main/registration/RegistrationFixture.h — what the registration dialogs' tests stand on: a
// temporary root folder holding "Config.xml" and the character-set and collation lists, a data
// module on it installed as the program's, a scripted prompter, a folder the loopback server may
// write to, and the helpers that drive a dialog as a user does.
#pragma once
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "FbFixture.h"
#include "Prompter.h"
#include "uConfigXML.h"
#include "udmPxo.h"

inline const QString kConfirma = QStringLiteral("Confirma a operação?");
inline const QString kSobrepor = QStringLiteral("O alias sugerido já está registrado. Sobrepor?");

// A save the dialog refuses: what is typed in which field, the message shown, and the field that
// takes the focus.
struct RefusalCase {
    QString name;
    QString field;
    QString typed;
    QString message;
    QString focused;
};

class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Root() const { return FRoot.path(); }
    // A path in the folder the loopback server writes to; a database there is dropped at the end.
    QString ServerPath(const QString& fileName);
    // A database file the loopback server created there; dropped at the end.
    QString NewServerDatabase(const QString& fileName);
    // A database file created embedded in the root folder.
    QString NewEmbeddedDatabase(const QString& fileName);
    // A Firebird folder of the test's own that the lookups take for an installation of this
    // machine's server: its client library, the alias file given, and its gbak, or one telling the
    // version line given.
    QString SandboxFirebirdFolder(const QString& databasesConf, const QString& gbakVersionLine = {});

    // Registers, as the dialogs store them.
    void RegisterServer(const QString& alias, const QString& host, const QString& password = fbtest::kServerPassword);
    void RegisterDatabase(const QString& alias, const QString& server, const QString& path, const QString& backup = {});

    // Shows the dialog and makes it the active window, so the focus moves as a user moves it.
    void Show(QWidget& form);
    template <class T>
    T* Find(QWidget& form, const QString& name) {
        T* control = form.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    // Enters the field, replaces its text with what is typed, and leaves it with Tab.
    void Type(QWidget& form, const QString& name, const QString& text);
    // Clicks a button with the mouse: the field being typed in is left first.
    void Click(QWidget& form, const QString& name);
    // Picks the item from the combo's list, as a user does.
    void Choose(QWidget& form, const QString& combo, const QString& item);
    // The texts shown since the last call.
    QStringList Shown();
    // The one message shown since the last call: of the kind, its text holding the words.
    void ExpectShownOnce(Prompter::Kind kind, const QString& words);
    // What a refusal leaves: the texts shown since the last call, the focus on the field to mend
    // (or on an editable combo's text), and "Config.xml" as it was.
    void ExpectRefused(QWidget& form, const QStringList& shown, const QString& focused, const QByteArray& configBefore);
    QByteArray ConfigBytes() const;
    // What a user meets on the dialog as it stands: the box with the focus takes what is typed,
    // unless the focus is on the list of aliases; and no box shows a text it refuses to change
    // (what cannot be typed in is disabled, not read-only). Then the same after Tab.
    void ExpectTypingWorks(QWidget& form);

    QTemporaryDir FRoot;
    TfdmPxo FDm{FRoot.path()};
    ScopedDataModule FInstalled{FDm};
    ScriptedPrompter FPrompter;
    ScopedPrompter FPrompterInstalled{FPrompter};

private:
    QTemporaryDir FServerDir;
    QTemporaryDir FSandbox;
    QStringList FServerDatabases;
};

// The dialog under test, built on the root folder, and what its controls show.
template <class Form>
class RegistrationFormTest : public RegistrationTest {
protected:
    QString Text(const QString& name) { return Find<QLineEdit>(form, name)->text(); }
    QListWidget* List() { return Find<QListWidget>(form, "ListAliases"); }
    // The registered aliases the list shows, in order.
    QStringList Items() {
        QStringList items;
        for (int i = 0; i < List()->count(); ++i) items << List()->item(i)->text();
        return items;
    }

    Form form{Root()};
};

// The names of an element's children in "Config.xml", in order.
QStringList ChildNames(const QString& root, const QString& section, const QString& alias);
// The raw text of one child, as stored.
QString StoredText(const QString& root, const QString& section, const QString& alias, const QString& child);
