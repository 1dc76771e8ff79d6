// Creating the data module: its working folders under the root folder and the program's version texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "VersionInfo.h"
#include "udmPxo.h"

namespace {

const char* const kWorkingFolders[] = {"Arquivos", "Db", "Help", "Perfis", "Roteiros", "Temp", "Work"};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

// A folder already there keeps what it holds; the missing ones are made, and every field names its
// folder under the root with a trailing "/".
TEST(DataModuleCreation, MakesTheMissingWorkingFolders) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("Arquivos"));
    WriteFile(root.filePath("Arquivos/backup_log.txt"), "kept");

    TfdmPxo dm(root.path());

    const QString base = QDir(root.path()).absolutePath() + "/";
    EXPECT_EQ(dm.folderRootDirectory, base);
    const QString* fields[] = {&dm.folderArquivos, &dm.folderDb,   &dm.folderHelp, &dm.folderPerfis,
                               &dm.folderRoteiros, &dm.folderTemp, &dm.folderWork};
    for (size_t i = 0; i < std::size(kWorkingFolders); ++i) {
        EXPECT_EQ(*fields[i], base + kWorkingFolders[i] + "/");
        EXPECT_TRUE(QFileInfo(*fields[i]).isDir()) << kWorkingFolders[i];
    }
    EXPECT_EQ(QDir(dm.folderArquivos).entryList(QDir::Files), QStringList{"backup_log.txt"});
    for (const char* folder : {"Db", "Help", "Perfis", "Roteiros", "Temp", "Work"})
        EXPECT_TRUE(QDir(base + folder).isEmpty()) << folder;
    EXPECT_FALSE(dm.PxoDatabase.Connected());
}

// The scripts' folder holds the console's histories of statements: made the user's alone, while one
// that exists keeps its mode.
TEST(DataModuleCreation, TheScriptsFolderIsMadePrivate) {
    const auto mode = [](const QString& path) {
        return QFileInfo(path).permissions() &
               (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                QFileDevice::ExeOwner);
    };
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QTemporaryDir made;
    const TfdmPxo dm(made.path());
    EXPECT_EQ(mode(dm.folderRoteiros), owner);

    QTemporaryDir kept;
    ASSERT_TRUE(QDir(kept.path()).mkdir("Roteiros"));
    const QFileDevice::Permissions shared = owner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(kept.filePath("Roteiros"), shared));
    const TfdmPxo existing(kept.path());
    EXPECT_EQ(mode(existing.folderRoteiros), shared);
}

// A folder that cannot be made is passed over: the module is made, with the other folders.
TEST(DataModuleCreation, PassesOverAFolderThatCannotBeMade) {
    QTemporaryDir root;
    WriteFile(root.filePath("Db"), "a file where the folder would go");
    TfdmPxo dm(root.path());
    EXPECT_FALSE(QFileInfo(dm.folderDb).isDir());
    EXPECT_TRUE(QFileInfo(dm.folderWork).isDir());
    EXPECT_TRUE(QFileInfo(dm.folderArquivos).isDir());
}

TEST(DataModuleCreation, HelpTitleIsTheProgramsOwn) {
    QTemporaryDir root;
    TfdmPxo dm(root.path());
    EXPECT_FALSE(dm.g_HelpTitle.isEmpty());
    EXPECT_EQ(dm.g_HelpTitle, VersionInfo::Value("HelpTitle"));
}
