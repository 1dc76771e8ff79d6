#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "RootFolder.h"
#include "TestFiles.h"
#include "Trash.h"
#include "VersionInfo.h"

TEST(Trash, DeletesPermanently) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    WriteFile(file, "x");
    EXPECT_TRUE(DeleteFilePermanently(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(DeleteFilePermanently(file));  // already gone
}

TEST(Trash, MovesToTheUsersTrashEvenBeforeItsFolderExists) {
    QTemporaryDir dir, home;
    const QString dataHome = home.filePath("new/share");  // not there yet
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());  // a trash of the test's own, not the user's
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", previous); });
    const QString file = dir.filePath("to-trash.txt");
    WriteFile(file, "x");
    ASSERT_TRUE(MoveToTrash(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(dataHome + "/Trash/files/to-trash.txt"));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("files/to-trash.txt")));  // never beside the program
    EXPECT_TRUE(MoveToTrash(file));                                               // nothing left to move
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
    for (const char* key : {"CompanyName", "FileDescription", "InternalName", "LegalCopyright", "OriginalFilename",
                            "Comments", "HelpTitle", "ReleaseDate"})
        EXPECT_FALSE(VersionInfo::Value(key).isEmpty()) << key;
    EXPECT_EQ(VersionInfo::Value("NoSuchKey"), "");
}

// The program's own folder when it may write there; otherwise the fallback, made when missing.
TEST(RootFolder, ExecutableFolderWhenWritableElseTheFallback) {
    QTemporaryDir dir;
    const QString fallback = dir.filePath("share/Quarvel");
    EXPECT_EQ(RootFolderFor(dir.path(), fallback), QDir(dir.path()).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(fallback));
    EXPECT_EQ(RootFolderFor(dir.filePath("gone/bin"), fallback), fallback);
    EXPECT_TRUE(QFileInfo(fallback).isDir());
    WriteFile(dir.filePath("program"), "x");
    EXPECT_EQ(RootFolderFor(dir.filePath("program"), fallback), fallback);  // a file is no folder
}

// A root folder away from the program gets the files shipped beside it; what the user has there stays.
TEST(RootFolder, ShippedFilesReachARootFolderElsewhere) {
    QTemporaryDir program, root;
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    WriteFile(program.filePath("CharSet.txt"), "UTF8\n");
    WriteFile(program.filePath("Pxoleiame.txt"), "novo");
    WriteFile(root.filePath("Pxoleiame.txt"), "do usuário");
    ProvideShippedFiles(program.path(), root.path(), {"CharSet.txt", "Pxoleiame.txt", "Collation.txt"});
    EXPECT_EQ(read(root.filePath("CharSet.txt")), "UTF8\n");
    EXPECT_EQ(read(root.filePath("Pxoleiame.txt")), "do usuário");
    EXPECT_FALSE(QFileInfo::exists(root.filePath("Collation.txt")));  // nothing shipped, nothing made
}
