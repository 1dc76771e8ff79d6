/*
 * Tests for TbsFileVersion, which gives version values for the running program or for a named
 * file. For the program, the values come from VersionInfo, and the numbers wait for
 * GetFileVersionEx. For another file, the version comes from a Firebird tool's version line, read
 * once and shared by every getter; any other program gets empty values without being started.
 * WriteScript and Runs build fake tools in a temporary directory and count how often the component
 * started them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "VersionInfo.h"
#include "bsFileVersion.h"

namespace {

// An executable shell script; each run leaves a line in "runs" beside it.
QString WriteScript(const QTemporaryDir& dir, const QString& name, const QString& output) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The script appends one line to "runs", prints the given text and exits 1, so
    // ParsesTheVersionLineOnce shows that the printed line is used even when the tool exits with a
    // failure status.
    f.write(("#!/bin/sh\necho run >> \"$(dirname \"$0\")/runs\"\necho '" + output + "'\nexit 1\n").toUtf8());
    f.close();
    // Without the owner execute bit the component could not start the script at all, and every
    // test using it would see no version.
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    return path;
}

int Runs(const QTemporaryDir& dir) {
    QFile f(dir.filePath("runs"));
    // Each run appends exactly one line, so the newline count is the run count; a missing file
    // means the script never ran.
    return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count('\n')) : 0;
}

}  // namespace

TEST(bsFileVersion, NewComponentHoldsTheProgramsValues) {
    TbsFileVersion fv;
    EXPECT_EQ(fv.FileName(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(fv.ProductName(), "Quarvel");
    EXPECT_EQ(fv.FileVersion(), VersionInfo::Value("FileVersion"));
    EXPECT_EQ(fv.Comments(), VersionInfo::Value("Comments"));
    EXPECT_EQ(fv.GetValue("", "HelpTitle"), VersionInfo::Value("HelpTitle"));
    EXPECT_FALSE(fv.GetValue("", "ReleaseDate").isEmpty());
    EXPECT_EQ(fv.GetValue("  ", "NoSuchKey"), "");
    EXPECT_EQ(fv.Version(), "");  // the numbers wait for GetFileVersionEx
    ASSERT_TRUE(fv.GetFileVersionEx());
    EXPECT_EQ(fv.Major(), VersionInfo::Major());
    EXPECT_EQ(fv.Version(), QString("%1.%2.%3").arg(fv.Major()).arg(fv.Minor()).arg(fv.Release()));
    EXPECT_TRUE(fv.FileVersion().startsWith(fv.Version() + "."));
}

TEST(bsFileVersion, InstalledFirebirdToolsTellTheirVersion) {
    const QStringList tools = {"gbak", "gfix", "fbstat", "isql-fb"};
    int found = 0;
    for (const QString& name : tools) {
        const QString path = QStandardPaths::findExecutable(name);
        // Tools not on PATH are passed over; the skip below fires only when none of the four was
        // found.
        if (path.isEmpty()) continue;
        ++found;
        TbsFileVersion fv;
        ASSERT_TRUE(fv.GetFileVersionEx(path)) << name.toStdString();
        EXPECT_GE(fv.Major(), 2) << name.toStdString();
        const QString fileVersion = fv.GetFileVersion(path);
        EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+\.\d+\.\d+$)").match(fileVersion).hasMatch()) << name.toStdString();
        // The four-part FileVersion must agree with the parsed numbers: Version plus "." plus
        // Build.
        EXPECT_EQ(fileVersion, fv.Version() + "." + QString::number(fv.Build()));
        EXPECT_EQ(fv.GetCompanyName(path), "");  // a version line tells no more
    }
    if (found == 0) GTEST_SKIP() << "no Firebird tools installed";
}

TEST(bsFileVersion, ParsesTheVersionLineOnce) {
    QTemporaryDir dir;
    const QString tool = WriteScript(dir, "gbak", "gbak:gbak version LI-V3.0.10.33 Firebird 3.0");
    TbsFileVersion fv;
    fv.SetFileName(tool);
    // GetFileResources and GetFileVersionEx both read the file name set above; the checks below
    // read the same parse, so the script may run only once.
    fv.GetFileResources();
    ASSERT_TRUE(fv.GetFileVersionEx());
    EXPECT_EQ(fv.Major(), 3);
    EXPECT_EQ(fv.Minor(), 0);
    EXPECT_EQ(fv.Release(), 10);
    EXPECT_EQ(fv.Build(), 33);
    EXPECT_EQ(fv.Version(), "3.0.10");
    EXPECT_EQ(fv.FileVersion(), "3.0.10.33");
    EXPECT_EQ(fv.ProductVersion(), "3.0.10.33");
    EXPECT_EQ(fv.ProductName(), "");
    EXPECT_EQ(Runs(dir), 1);  // eleven reads, one run
}

TEST(bsFileVersion, FilesWithoutVersionInformation) {
    QTemporaryDir dir;
    TbsFileVersion fv;
    ASSERT_TRUE(fv.GetFileVersionEx());

    // A failed call clears the numbers left by the successful call above: Version empty and Major
    // and Build zero.
    EXPECT_FALSE(fv.GetFileVersionEx(dir.filePath("missing.exe")));
    EXPECT_EQ(fv.Version(), "");
    EXPECT_EQ(fv.Major(), 0);
    EXPECT_EQ(fv.Build(), 0);

    // Only Firebird tools are run: any other program is never started.
    const QString other = WriteScript(dir, "cleanup", "LI-V9.9.9.9");
    // The name "cleanup" is not a Firebird tool, so even a file whose output holds a version line
    // gives nothing, and Runs stays 0.
    EXPECT_FALSE(fv.GetFileVersionEx(other));
    EXPECT_EQ(fv.GetValue(other, "FileVersion"), "");
    EXPECT_EQ(Runs(dir), 0);

    // A tool that prints no version line has none.
    const QString silent = WriteScript(dir, "gfix", "usage: gfix");
    // "gfix" is a tool name, so the script may be run, but "usage: gfix" holds no version to
    // parse.
    EXPECT_FALSE(fv.GetFileVersionEx(silent));
    fv.GetFileResources(silent);
    EXPECT_EQ(fv.FileVersion(), "");
    EXPECT_EQ(fv.ProductName(), "");
}

TEST(bsFileVersion, BlankFileNameIsTheExecutable) {
    TbsFileVersion fv;
    fv.SetFileName("/somewhere/else");
    EXPECT_EQ(fv.FileName(), "/somewhere/else");
    // A name of only spaces counts as blank and brings back the program's own path.
    fv.SetFileName("   ");
    EXPECT_EQ(fv.FileName(), QCoreApplication::applicationFilePath());
}
