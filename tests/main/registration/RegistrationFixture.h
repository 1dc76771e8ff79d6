// tests/main/registration/RegistrationFixture.h — what the registration dialogs' tests stand on: the
// form fixture with "Config.xml" and the character-set and collation lists in its root folder, a
// folder the loopback server may write to, and a Firebird folder of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "FormFixture.h"
#include "uConfigXML.h"
#include "uMainCommands.h"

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

class RegistrationTest : public FormFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the folder the loopback server writes to; a database there is dropped at the end.
    QString ServerPath(const QString& fileName);
    // A database file the loopback server created there; dropped at the end.
    QString NewServerDatabase(const QString& fileName);
    // A Firebird folder of the test's own that the lookups take for an installation of this
    // machine's server: its client library, the alias file given, and its gbak, or one telling the
    // version line given.
    QString SandboxFirebirdFolder(const QString& databasesConf, const QString& gbakVersionLine = {});

    // What the main window makes a dialog from: here the fixture's data module and its root folder.
    TDialogSource Source() { return {FDm, FDm.folderRootDirectory, nullptr}; }

    // Registers, as the dialogs store them.
    void RegisterServer(const QString& alias, const QString& host, const QString& password = fbtest::kServerPassword);
    void RegisterDatabase(const QString& alias, const QString& server, const QString& path, const QString& backup = {});

    // What a refusal leaves: the texts shown since the last call, the focus on the field to mend
    // (or on an editable combo's text), and "Config.xml" as it was.
    void ExpectRefused(QWidget& form, const QStringList& shown, const QString& focused, const QByteArray& configBefore);
    QByteArray ConfigBytes() const;
    // What a user meets on the dialog as it stands: the box with the focus takes what is typed,
    // unless the focus is on the list of aliases; and no box shows a text it refuses to change
    // (what cannot be typed in is disabled, not read-only). Then the same after Tab.
    void ExpectTypingWorks(QWidget& form);
    // A user's click at the control's middle and a user's keys, through the shown window: they
    // reach whatever is under the point and whatever has the focus.
    static void MouseClick(const QWidget& control);
    static void TypeKeys(const QWidget& form, const QString& keys);
    // Every text box of the shown dialog clicked with the mouse, through its window as a user's
    // click arrives, right after a click into a box that takes typing, then keys typed: a box that
    // takes typing gets the focus and the keys; one that cannot shows a disabled box's background,
    // and the keys reach no box at all.
    void ExpectClicksTypeWhereTheyLand(QWidget& form);

private:
    QTemporaryDir FServerDir;
    QTemporaryDir FSandbox;
    QStringList FServerDatabases;
};

// The dialog under test, made as the main window makes it, and what its controls show.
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

    const std::unique_ptr<QDialog> FMade = MakeDialog<Form>(Source());
    Form& form = static_cast<Form&>(*FMade);
};

// The names of an element's children in "Config.xml", in order.
QStringList ChildNames(const QString& root, const QString& section, const QString& alias);
// The raw text of one child, as stored.
QString StoredText(const QString& root, const QString& section, const QString& alias, const QString& child);
