// The main window's creation: the version texts it gives the data module and its bookkeeping of the
// running version in the legacy file, which forgets saved window placements when the version changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "IniFile.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "VersionInfo.h"
#include "uMain.h"
#include "udmPxo.h"

TEST(MainWindow, CreationFillsTheDataModulesVersionAndState) {
    QTemporaryDir root;
    TfdmPxo dm(root.path());
    dm.CurrentUserName = "SYSDBA";
    dm.CurrentPassword = "segredo";
    dm.tsHistorico.Add("select 1 from rdb$database");
    TfMain window(dm);
    EXPECT_EQ(window.objectName(), "fMain");
    EXPECT_EQ(window.windowTitle(), "Quarvel");  // the product, not the build's store of registrations
    EXPECT_EQ(dm.FileDescription, VersionInfo::Value("FileDescription"));
    EXPECT_EQ(dm.FileVersion, VersionInfo::Value("FileVersion"));
    EXPECT_EQ(dm.ProductVersion, VersionInfo::Value("ProductVersion"));
    EXPECT_EQ(dm.g_HelpContext, 10);
    EXPECT_EQ(dm.CurrentUserName, "");
    EXPECT_EQ(dm.CurrentPassword, "");
    EXPECT_EQ(dm.tsHistorico.Count(), 0);
    const TIniFile legacy(root.filePath("Quarvel.ini"));
    EXPECT_EQ(legacy.ReadString("CurrentVersion", "FileVersion", ""), dm.FileVersion);
    EXPECT_EQ(legacy.ReadString("CurrentVersion", "ProductVersion", ""), dm.ProductVersion);
}

// The placements "f*.txt" go once when the recorded product version differs; other files stay.
TEST(MainWindow, ANewVersionForgetsTheSavedPlacements) {
    const struct {
        std::optional<QString> recorded;  // none: no legacy file
        bool forgets;
    } cases[] = {{std::nullopt, true}, {"0.9.1", true}, {"", true}, {VersionInfo::Value("ProductVersion"), false}};
    for (const auto& c : cases) {
        QTemporaryDir root;
        TfdmPxo dm(root.path());
        if (c.recorded)
            TIniFile(root.filePath("Quarvel.ini")).WriteString("CurrentVersion", "ProductVersion", *c.recorded);
        for (const char* file : {"fMain.txt", "fTabelas.txt", "fMain.ini", "Outro.txt"}) Touch(dm.folderPerfis + file);
        TfMain window(dm);
        const QStringList expected = c.forgets ? QStringList{"Outro.txt", "fMain.ini"}
                                               : QStringList{"Outro.txt", "fMain.ini", "fMain.txt", "fTabelas.txt"};
        EXPECT_EQ(QDir(dm.folderPerfis).entryList(QDir::Files, QDir::Name), expected)
            << c.recorded.value_or("(none)").toStdString();
        // The next start with the same version keeps what was saved since.
        Touch(dm.folderPerfis + "fMain.txt");
        TfMain again(dm);
        EXPECT_TRUE(QFile::exists(dm.folderPerfis + "fMain.txt")) << c.recorded.value_or("(none)").toStdString();
    }
}
