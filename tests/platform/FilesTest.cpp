/*
 * Tests the platform's file helpers: deleting a file for good or moving it to the user's trash,
 * finding a help file beside the program and opening it with the desktop, and reading the version
 * values the build supplies. The trash test points XDG_DATA_HOME at a temporary folder and puts
 * the old value back through a scope guard. The help tests install UrlCatcher as the desktop's
 * handler for file URLs, so each open is recorded instead of launched. ShowHelp's messages go to a
 * ScriptedPrompter, whose list is checked after each call.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include "Help.h"
#include "Prompter.h"
#include "QtPrinters.h"
#include "Trash.h"
#include "VersionInfo.h"

namespace {

// An ASSERT failure here leaves only this helper, not the calling test; the single byte makes the
// file non-empty.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Takes the desktop's place for file URLs, so no viewer starts during the tests.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // File URLs in the order they were handed over; the tests check the count to prove exactly one
    // open per call.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by name, so it must stay "open" to match the setUrlHandler
    // calls.
    void open(const QUrl& url) { opened.append(url); }
};

}  // namespace

TEST(Trash, DeletesPermanently) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    Touch(file);
    EXPECT_TRUE(DeleteFilePermanently(file));
    EXPECT_FALSE(QFile::exists(file));
    // A second delete of a path that no longer exists still counts as success.
    EXPECT_TRUE(DeleteFilePermanently(file));  // already gone
}

TEST(Trash, MovesToTheUsersTrashEvenBeforeItsFolderExists) {
    QTemporaryDir dir, home;
    // Two levels that do not exist yet, so MoveToTrash has to create the Trash folders itself.
    const QString dataHome = home.filePath("new/share");  // not there yet
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());  // a trash of the test's own, not the user's
    // The guard puts the variable back on every exit, including an ASSERT that returns early.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", previous); });
    const QString file = dir.filePath("to-trash.txt");
    Touch(file);
    ASSERT_TRUE(MoveToTrash(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(dataHome + "/Trash/files/to-trash.txt"));
    // Checks that no trash folder was made relative to the working directory.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("files/to-trash.txt")));  // never beside the program
    EXPECT_TRUE(MoveToTrash(file));                                               // nothing left to move
}

TEST(Help, OpensFilesBesideTheProgramWithTheDesktop) {
    QTemporaryDir root;
    const QString manual = HelpFilePath(root.path(), "Quarvel.pdf");
    EXPECT_EQ(manual, root.path() + "/Help/Quarvel.pdf");
    // Before the Help folder exists, the missing file is reported without the desktop being asked.
    EXPECT_EQ(OpenHelpFile(manual), THelpResult::Missing);

    ASSERT_TRUE(QDir(root.path()).mkdir("Help"));
    Touch(manual);
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    EXPECT_EQ(OpenHelpFile(manual), THelpResult::Opened);
    // Unset before the ASSERT below, so an early return cannot leave the local catcher registered
    // after it is destroyed.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(manual));
}

TEST(Help, AskedForByTheUserSaysWhenThereIsNone) {
    QTemporaryDir root;
    const QString manual = HelpFilePath(root.path(), "Quarvel.pdf");
    ScriptedPrompter scripted;
    ScopedPrompter installed(scripted);
    // A missing file gives Missing and exactly one Information message for the user.
    EXPECT_EQ(ShowHelp(manual), THelpResult::Missing);
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0].text, QString::fromUtf8("Sem ajuda disponível"));
    EXPECT_EQ(scripted.messages[0].kind, Prompter::Information);

    ASSERT_TRUE(QDir(root.path()).mkdir("Help"));
    Touch(manual);
    UrlCatcher catcher;
    // Runs on every exit, so the handler never outlives the catcher it points to.
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("file"); });
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    EXPECT_EQ(ShowHelp(manual), THelpResult::Opened);
    EXPECT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(scripted.messages.size(), 1u);  // nothing more to say

    QDesktopServices::setUrlHandler("file", &catcher, "noSuchSlot");  // a desktop that cannot open it
    // Opening fails through the bad slot, so ShowHelp returns Failed and adds a second message, an
    // Error that names the file's path.
    EXPECT_EQ(ShowHelp(manual), THelpResult::Failed);
    ASSERT_EQ(scripted.messages.size(), 2u);
    EXPECT_EQ(scripted.messages[1].kind, Prompter::Error);
    EXPECT_TRUE(scripted.messages[1].text.contains(manual));
}

TEST(VersionInfo, ComesFromTheBuild) {
    EXPECT_EQ(VersionInfo::ProductName(), "Quarvel");
    EXPECT_EQ(VersionInfo::Value("productname"), "Quarvel");  // keys compare without letter case
    EXPECT_EQ(VersionInfo::Value("FileVersion"), QString("%1.%2.%3.%4")
                                                     .arg(VersionInfo::Major())
                                                     .arg(VersionInfo::Minor())
                                                     .arg(VersionInfo::Release())
                                                     .arg(VersionInfo::Build()));
    EXPECT_EQ(VersionInfo::Value("ProductVersion"),
              QString("%1.%2.%3").arg(VersionInfo::Major()).arg(VersionInfo::Minor()).arg(VersionInfo::Release()));
    // Each listed key must have a value; streaming the key names the one that failed.
    for (const char* key : {"CompanyName", "FileDescription", "InternalName", "LegalCopyright", "OriginalFilename",
                            "Comments", "HelpTitle", "ReleaseDate"})
        EXPECT_FALSE(VersionInfo::Value(key).isEmpty()) << key;
    // An unknown key yields an empty string, not an error.
    EXPECT_EQ(VersionInfo::Value("NoSuchKey"), "");
}

#include "FilesTest.moc"
