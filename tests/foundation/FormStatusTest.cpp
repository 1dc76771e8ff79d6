/*
 * Tests the per-form placement profile. SaveFormStatus writes a widget's maximized flag and normal
 * geometry to a "[FormStatus]" INI file named after its object name in a profile folder.
 * LoadFormStatus reads that file back into another widget, and DeleteProfileFiles removes files by
 * wildcard. Each test gets a fresh temporary root with an empty "Perfis" folder and a form called
 * fBackup at 10,20,300,200, so every file starts absent.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "IniFile.h"
#include "QtPrinters.h"
#include "uFormStatus.h"

namespace {

// An unreadable or missing file yields an empty array, so byte comparisons fail instead of
// aborting the test.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class FormStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The save writes into this folder, so it must exist first; ASSERT stops the test if it
        // cannot be created.
        ASSERT_TRUE(QDir(root.path()).mkdir("Perfis"));
        // The object name picks the file name that file() builds, fBackup.txt.
        form.setObjectName("fBackup");
        form.setGeometry(10, 20, 300, 200);
    }
    QString perfis() const { return root.filePath("Perfis"); }
    QString file() const { return perfis() + "/fBackup.txt"; }

    QTemporaryDir root;
    QWidget form;
};

TEST_F(FormStatusTest, SavesAndRestoresANormalForm) {
    EXPECT_TRUE(SaveFormStatus(perfis(), form));
    EXPECT_EQ(ReadBytes(file()), "[FormStatus]\r\nMaximized=0\r\nLeft=10\r\nTop=20\r\nWidth=300\r\nHeight=200\r\n");

    QWidget again;
    again.setObjectName("fBackup");
    again.setGeometry(50, 60, 100, 100);
    // The folder path is accepted with a trailing slash as well as without one.
    EXPECT_TRUE(LoadFormStatus(perfis() + "/", again, false));
    EXPECT_EQ(again.geometry(), QRect(10, 20, 300, 200));
    EXPECT_FALSE(again.isMaximized());
}

TEST_F(FormStatusTest, MaximizedKeepsTheNormalPlacement) {
    SaveFormStatus(perfis(), form);
    // The first save recorded 10,20,300,200; after maximizing, the second save changes only the
    // Maximized key.
    form.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(SaveFormStatus(perfis(), form));
    TIniFile ini(file());
    EXPECT_EQ(ini.ReadString("FormStatus", "Maximized", ""), "1");
    EXPECT_EQ(ini.ReadString("FormStatus", "Left", ""), "10");  // untouched
    EXPECT_EQ(ini.ReadString("FormStatus", "Width", ""), "300");

    QWidget again;
    again.setObjectName("fBackup");
    LoadFormStatus(perfis(), again, false);
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
}

TEST_F(FormStatusTest, MissingFileOrKeysKeepTheDesign) {
    EXPECT_TRUE(LoadFormStatus(perfis(), form, true));  // no file: the default is not applied
    EXPECT_EQ(form.geometry(), QRect(10, 20, 300, 200));
    EXPECT_FALSE(form.isMaximized());

    TIniFile ini(file());
    ini.WriteString("FormStatus", "Left", "70");
    ini.WriteString("FormStatus", "Top", "abc");  // not a number: the current value
    // Only Left parses, so the design geometry 10,20,300,200 becomes 70,20,300,200.
    LoadFormStatus(perfis(), form, false);
    EXPECT_EQ(form.geometry(), QRect(70, 20, 300, 200));

    TIniFile(file()).WriteString("FormStatus", "Maximized", "5");  // any non-zero number
    LoadFormStatus(perfis(), form, false);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
}

TEST_F(FormStatusTest, MaximizedKeyMissingTakesTheDefault) {
    TIniFile(file()).WriteString("FormStatus", "Left", "70");
    // The file exists but lacks Maximized, so the true default applies, unlike the no-file case.
    LoadFormStatus(perfis(), form, true);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
}

TEST_F(FormStatusTest, DeletesTheFormsFilesByPrefix) {
    for (const char* name : {"fTabelas.txt", "fTabelasX.txt", "fBackup.txt", "fTabelas.ini"}) {
        QFile f(perfis() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The pattern matches fTabelas.txt and fTabelasX.txt but neither fTabelas.ini nor fBackup.txt,
    // leaving the two names checked next. The third argument is the root that the folder must lie
    // under.
    EXPECT_TRUE(DeleteProfileFiles(perfis(), "fTabelas*.txt", root.path()));
    EXPECT_EQ(QDir(perfis()).entryList(QDir::Files, QDir::Name), (QStringList{"fBackup.txt", "fTabelas.ini"}));
    QTemporaryDir outside;
    EXPECT_TRUE(DeleteProfileFiles(perfis(), "*.txt", outside.path()));  // outside that root: nothing deleted
    EXPECT_TRUE(QFile::exists(perfis() + "/fBackup.txt"));
}

// The same round trip with forms on screen (offscreen), as the base form does on close and show.
TEST_F(FormStatusTest, ShownFormsKeepTheirPlacement) {
    form.show();
    // Waiting for exposure makes the geometry the window system applied, not only the requested
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.geometry(), QRect(10, 20, 300, 200));
    SaveFormStatus(perfis(), form);
    const QByteArray normal = "[FormStatus]\r\nMaximized=0\r\nLeft=10\r\nTop=20\r\nWidth=300\r\nHeight=200\r\n";
    EXPECT_EQ(ReadBytes(file()), normal);

    form.showMaximized();
    ASSERT_TRUE(form.isMaximized());
    SaveFormStatus(perfis(), form);
    form.close();
    QByteArray maximized = normal;
    maximized.replace("Maximized=0", "Maximized=1");  // the normal placement stays as it was
    EXPECT_EQ(ReadBytes(file()), maximized);

    QWidget again;
    again.setObjectName("fBackup");
    LoadFormStatus(perfis(), again, false);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_TRUE(again.isMaximized());
}

// No Width or Height keys, so the designed 300x200 size survives and only the position moves to
// 40,50.
TEST_F(FormStatusTest, AFileWithoutASizeRestoresOnlyThePosition) {
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[FormStatus]\r\nMaximized=0\r\nLeft=40\r\nTop=50\r\n");
    f.close();
    LoadFormStatus(perfis(), form, false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.geometry(), QRect(40, 50, 300, 200));
    EXPECT_FALSE(form.isMaximized());
}
