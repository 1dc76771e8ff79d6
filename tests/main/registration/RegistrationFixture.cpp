/*
 * Builds the registration tests' fixture and the checks the dialog tests share. SetUp hands a
 * temporary folder to fbtest::OpenToTheServer, then writes Config.xml and three list files into
 * the root. ServerPath records each path it hands out, so TearDown can drop every such database
 * still on disk before the form fixture tears down. The typing checks send clicks and keys through
 * Qt's test functions and read the application's focus widget. The free functions read Config.xml
 * back with QDomDocument.
 */
#include "RegistrationFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWindow>

#include "FirebirdInstall.h"
#include "Registrations.h"
#include "TestFiles.h"

namespace {

// Elements keep no document alive: the caller holds it.
QDomDocument Config(const QString& root) {
    // A missing or unreadable file leaves a null document, so every later lookup gives null
    // elements and empty text.
    QFile file(QDir(root).filePath("Config.xml"));
    QDomDocument doc;
    if (file.open(QIODevice::ReadOnly)) doc.setContent(&file);
    return doc;
}

QDomElement Element(const QDomDocument& doc, const QString& section, const QString& alias) {
    // Config.xml is read as root, then section, then alias element; a missing level at any point
    // gives a null element.
    return doc.documentElement().firstChildElement(section).firstChildElement(alias);
}

}  // namespace

void RegistrationTest::SetUp() {
    FormFixture::SetUp();
    // A failed assertion stops SetUp here, before anything writes into either folder.
    ASSERT_TRUE(FServerDir.isValid() && FSandbox.isValid());
    fbtest::OpenToTheServer(FServerDir.path());
    uConfigXML::CreateConfigXml(Root());
    // Each list holds one name per CRLF-ended line; CharSetCollations pairs a character set with
    // each of its collations, separated by a space.
    WriteFile(QDir(Root()).filePath("CharSet.txt"), "NONE\r\nUTF8\r\nWIN1252\r\n");
    WriteFile(QDir(Root()).filePath("Collation.txt"), "UNICODE_CI\r\nUTF8\r\nWIN_PTBR\r\n");
    WriteFile(QDir(Root()).filePath("CharSetCollations.txt"),
              "NONE NONE\r\nUTF8 UNICODE_CI\r\nUTF8 UTF8\r\nWIN1252 WIN1252\r\nWIN1252 WIN_PTBR\r\n");
}

void RegistrationTest::TearDown() {
    // Only files still present are dropped, since a test may never create a file at a path it
    // asked for, or may remove it itself.
    for (const QString& path : FServerDatabases)
        if (QFile::exists(path)) fbtest::ServerAttach(path).db->DropDatabase();
    FormFixture::TearDown();
}

QString RegistrationTest::ServerPath(const QString& fileName) {
    const QString path = FServerDir.path() + "/" + fileName;
    // The check keeps a path asked for twice from being dropped twice.
    if (!FServerDatabases.contains(path)) FServerDatabases << path;
    return path;
}

QString RegistrationTest::NewServerDatabase(const QString& fileName) {
    const QString path = ServerPath(fileName);
    // Going through ServerPath puts the copy on the list TearDown drops.
    fbtest::CopyScriptedDatabase({}, path);
    return path;
}

QString RegistrationTest::SandboxFirebirdFolder(const QString& databasesConf, const QString& gbakVersionLine) {
    const QDir folder(FSandbox.path());
    folder.mkpath("bin");
    folder.mkpath("lib");
    // An empty version line links the real gbak; otherwise a script prints the line, so "X" gives
    // "gbak version X".
    if (gbakVersionLine.isEmpty()) {
        QFile::link(GetGbakPath({}), folder.filePath("bin/gbak"));
    } else {
        WriteFile(folder.filePath("bin/gbak"), ("#!/bin/sh\necho 'gbak version " + gbakVersionLine + "'\n").toUtf8());
        // Owner read and execute are what the shell needs to run the script.
        QFile::setPermissions(folder.filePath("bin/gbak"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QFile::link(GetClientLibPath({}), folder.filePath("lib/libfbclient.so.2"));
    WriteFile(folder.filePath("databases.conf"), databasesConf.toUtf8());
    // The trailing slash lets callers append file names directly.
    return FSandbox.path() + "/";
}

void RegistrationTest::RegisterServer(const QString& alias, const QString& host, const QString& password) {
    ASSERT_TRUE(testbed::Register(Root(), testbed::InstalledServer(alias, host, password)));
}

void RegistrationTest::RegisterDatabase(const QString& alias, const QString& server, const QString& path,
                                        const QString& backup) {
    // The password is always the test server's; the backup is set afterwards.
    TxmlRegBanco b = testbed::Database(alias, server, path, fbtest::kServerPassword);
    b.Backup = backup;
    ASSERT_TRUE(testbed::Register(Root(), b));
}

void RegistrationTest::ExpectRefused(QWidget& form, const QStringList& shown, const QString& focused,
                                     const QByteArray& configBefore) {
    EXPECT_EQ(Shown(), shown);
    QWidget* field = Find<QWidget>(form, focused);
    // When the field is an editable combo, the focus sits on its line edit, which the second test
    // below accepts.
    const auto* combo = qobject_cast<QComboBox*>(field);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == field || (combo && focus == combo->lineEdit())) << focused.toStdString();
    EXPECT_EQ(ConfigBytes(), configBefore);
}

void RegistrationTest::ExpectTypingWorks(QWidget& form) {
    for (const QLineEdit* edit : form.findChildren<QLineEdit*>())
        EXPECT_FALSE(edit->isReadOnly()) << edit->objectName().toStdString();
    // The first pass checks the focus as the dialog opened, the second after one Tab.
    for (const bool tab : {false, true}) {
        if (tab) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const std::string name = focus->objectName().toStdString();
        EXPECT_TRUE(focus->isEnabled()) << name;
        if (focus == form.findChild<QListWidget*>("ListAliases")) continue;
        QLineEdit* edit = qobject_cast<QLineEdit*>(focus);
        if (auto* combo = qobject_cast<QComboBox*>(focus)) edit = combo->lineEdit();
        ASSERT_NE(edit, nullptr) << name << " has the focus and takes no text";
        const QString before = edit->text();
        // With the cursor at the end and nothing selected, the keys append, so "abc" becomes
        // "abcxy".
        edit->end(false);
        QTest::keyClicks(focus, "xy");
        EXPECT_EQ(edit->text(), before + "xy") << name;
    }
}

void RegistrationTest::MouseClick(const QWidget& control) {
    // Clicking the window's handle at the mapped point lets Qt deliver the click to whatever
    // widget lies there, not necessarily the control.
    QTest::mouseClick(control.window()->windowHandle(), Qt::LeftButton, {},
                      control.mapTo(control.window(), control.rect().center()));
}

void RegistrationTest::TypeKeys(const QWidget& form, const QString& keys) {
    for (const QChar key : keys) QTest::keyClick(form.window()->windowHandle(), key.toLatin1());
}

void RegistrationTest::ExpectClicksTypeWhereTheyLand(QWidget& form) {
    ASSERT_NE(form.windowHandle(), nullptr);
    // The colour a box shows inside its frame, away from its text.
    const auto background = [](QWidget* box) { return box->grab().toImage().pixelColor(box->width() / 2, 3); };
    const QColor disabled = QApplication::palette().color(QPalette::Disabled, QPalette::Base);
    const auto typeable = [](const QLineEdit* box) { return box->isEnabled() && !box->isReadOnly(); };
    // An editable combo box holds the focus for its text.
    const auto focused = [](const QLineEdit* box) {
        const QWidget* focus = QApplication::focusWidget();
        return focus &&
               (focus == box || (qobject_cast<QComboBox*>(box->parentWidget()) && focus == box->parentWidget()));
    };
    // The keys written once into the text, wherever the click put the cursor, in either letter case.
    const auto typedInto = [](const QString& after, const QString& before) {
        // Example: before "ab", after "aXYb": at 1 the slice "XY" matches and "a" plus "b" equals
        // "ab", so true.
        for (qsizetype at = 0; at + 2 <= after.size(); ++at)
            if (after.mid(at, 2).compare("xy", Qt::CaseInsensitive) == 0 &&
                after.left(at) + after.mid(at + 2) == before)
                return true;
        return false;
    };
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : form.findChildren<QLineEdit*>())
        if (box->isVisible()) boxes << box;
    QList<QLineEdit*> typeables = boxes;
    typeables.removeIf([&](const QLineEdit* box) { return !typeable(box); });
    // Two are needed so every box has a different typeable box to start from.
    ASSERT_GE(typeables.size(), 2);
    for (QLineEdit* box : boxes) {
        // An unnamed line edit is taken to belong to a combo, so its parent's name is used.
        const QString name = box->objectName().isEmpty() ? box->parentWidget()->objectName() : box->objectName();
        SCOPED_TRACE(name.toStdString());
        // The start box is the last typeable one, or the first when the last is the box under
        // test.
        QLineEdit* typing = typeables.last() == box ? typeables.first() : typeables.last();
        MouseClick(*typing);
        ASSERT_TRUE(focused(typing));
        const QString typingBefore = typing->text();
        const QString boxBefore = box->text();
        MouseClick(*box);
        TypeKeys(form, "xy");
        if (typeable(box)) {
            EXPECT_TRUE(focused(box));
            EXPECT_TRUE(typedInto(box->text(), boxBefore)) << box->text().toStdString();
            // Restoring the text keeps each later iteration's "before" values as the dialog had
            // them.
            box->setText(boxBefore);
        } else {
            EXPECT_EQ(box->text(), boxBefore);
            EXPECT_EQ(background(box), disabled) << "looks typeable";
        }
        EXPECT_EQ(typing->text(), typingBefore) << "the keys went to the box left";
    }
}

QByteArray RegistrationTest::ConfigBytes() const {
    QFile file(QDir(Root()).filePath("Config.xml"));
    // A missing file reads as empty bytes, so the comparison in ExpectRefused still runs.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList ChildNames(const QString& root, const QString& section, const QString& alias) {
    const QDomDocument doc = Config(root);
    QStringList names;
    // Children are read in document order; a missing alias gives an empty list.
    for (QDomElement e = Element(doc, section, alias).firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

QString StoredText(const QString& root, const QString& section, const QString& alias, const QString& child) {
    // A missing child reads as an empty string, the same as an empty stored value.
    return Element(Config(root), section, alias).firstChildElement(child).text();
}
