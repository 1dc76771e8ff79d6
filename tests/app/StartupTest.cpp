// Start-up on an empty root folder: the working folders are made, the data module is the program's
// own, the main window exists, and nothing is connected nor any client library loaded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "EditorRegistry.h"
#include "FreshProcess.h"
#include "PxoIntf.h"
#include "QtPrinters.h"
#include "Startup.h"
#include "TestFiles.h"
#include "uFormPadrao.h"

namespace {

bool ClientLibraryMapped() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libfbclient");
}

// Whether the start-up loads the client library is only seen in a process where nothing else did:
// the checks run in a fresh process of this program, whatever cases ran before in this one.
void StartOnAnEmptyRootFolder() {
    QTemporaryDir root;
    ASSERT_FALSE(ClientLibraryMapped());
    {
        TStartup startup(root.path());
        for (const char* folder : {"Arquivos", "Db", "Help", "Perfis", "Roteiros", "Temp", "Work"})
            EXPECT_TRUE(QFileInfo(root.filePath(folder)).isDir()) << folder;
        EXPECT_EQ(&fdmPxo(), &startup.DataModule());
        EXPECT_EQ(startup.MainWindow().objectName(), "fMain");
        EXPECT_FALSE(startup.MainWindow().isVisible());  // the entry shows it, then runs the loop
        EXPECT_FALSE(startup.DataModule().PxoDatabase.Connected());
        EXPECT_FALSE(startup.DataModule().PxoDatabaseServer.Connected());
        EXPECT_EQ(CurrentClientLibrary(), nullptr);
        EXPECT_FALSE(ClientLibraryMapped());
        // The main window makes the table editor by its kind.
        const TEditorMaker maker = EditorRegistry().Maker(TMetadataKind::Tabelas);
        ASSERT_TRUE(maker);
        const std::unique_ptr<TObjectEditor> editor(maker(startup.DataModule()));
        EXPECT_EQ(editor->Form().objectName(), "fTabelas");
        EXPECT_FALSE(ClientLibraryMapped());
    }
    EXPECT_THROW(fdmPxo(), std::logic_error);  // the program's data module goes with the start-up
}

// The libraries the loader maps before the program's first instruction, its own and theirs, by name.
QStringList LibrariesLoadedAtStart(const QString& program) {
    QProcess ldd;
    ldd.start("ldd", {program});
    if (!ldd.waitForFinished(30000) || ldd.exitCode() != 0) return {"(ldd failed: " + ldd.errorString() + ")"};
    QStringList names;
    for (const QString& line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        names << line.trimmed().section(' ', 0, 0);
    return names;
}

}  // namespace

TEST(Startup, OnAnEmptyRootFolder) {
    ExpectPassesInFreshProcess(StartOnAnEmptyRootFolder);
}

// Mail, downloads and spreadsheets load their libraries when first used: the start-up maps none of
// them, nor the TLS and cryptography libraries they pull in.
TEST(Startup, MapsNoLibraryOfMailDownloadsOrSpreadsheets) {
    const QStringList loaded = LibrariesLoadedAtStart(QStringLiteral(QUARVEL_PROGRAM_DIR "/quarvel"));
    ASSERT_TRUE(loaded.contains("libQt6Core.so.6")) << loaded.join(' ').toStdString();
    const QRegularExpression lazy("^lib(curl|xlsxwriter|ssl|crypto)[-.]");
    EXPECT_EQ(loaded.filter(lazy), QStringList()) << loaded.join(' ').toStdString();
}

// A preferences file of tens of megabytes: the start reads it once rather than once a value, so it
// ends, with the values the file holds.
TEST(Startup, WithAHugePreferencesFile) {
    QTemporaryDir root;
    const QByteArray bytes = HugePreferences();
    QFile cfg(root.filePath("Quarvel.cfg"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    ASSERT_EQ(cfg.write(bytes), bytes.size());
    cfg.close();
    TStartup startup(root.path());
    startup.MainWindow().show();
    EXPECT_EQ(startup.DataModule().formSaveWindowsLength, "S");
    startup.MainWindow().hide();
}
