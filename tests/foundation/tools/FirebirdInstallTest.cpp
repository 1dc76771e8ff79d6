// tests/foundation/tools/FirebirdInstallTest.cpp — installation lookups on fixture folders and on
// this machine's installation.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FirebirdInstall.h"
#include "QtPrinters.h"
#include "TestFiles.h"

namespace {

// A gbak that tells the version a server folder belongs to, as the real one does for "-z".
void WriteGbak(const QString& folder, const QByteArray& versionLine) {
    WriteFile(folder + "bin/gbak", "#!/bin/sh\necho 'gbak version " + versionLine + "'\n", true);
}

// Turns a QString into the std::string that gtest's failure messages take after <<.
std::string Std(const QString& s) {
    return s.toStdString();
}

}  // namespace

// The expected numbers pack major*1000000 + minor*1000 + patch, and the fourth part is dropped.
// For example, "3.0.11.33637" gives 3*1000000 + 0*1000 + 11 = 3000011. A version inside longer
// text, after a "V", is still found. 99999*1000000 exceeds int, so that case must come back as 0,
// not as a wrapped value.
TEST(FirebirdInstall, VersionNumbers) {
    const struct {
        QString text;
        int number;
    } cases[] = {
        {"4.0.2.2816", 4000002},      {"3.0", 3000000}, {"3", 3000000},   {"LI-V3.0.11.33637 Firebird 3.0", 3000011},
        {"WI-V2.5.9.27139", 2005009}, {"x.y", 0},       {"99999.0.0", 0},  // beyond the integer range
    };
    // The folder does not exist, so each number can come only from the text passed in.
    for (const auto& c : cases) EXPECT_EQ(GetServerVersionNumber("/no/such/folder", c.text), c.number) << Std(c.text);
    // With no text and no gbak to ask, the version is unknown and reads as 0.
    EXPECT_EQ(GetServerVersionNumber("/no/such/folder"), 0);
}

// Both fbstat and gstat exist here. The expected result shows the bin/ copy under the Debian name
// beating the upstream name at the folder's root.
TEST(FirebirdInstall, ToolsUnderBothNames) {
    QTemporaryDir dir;
    const QString b = dir.path() + "/";
    WriteFile(b + "bin/fbstat", "#!/bin/sh\n", true);
    WriteFile(b + "gstat", "#!/bin/sh\n", true);
    WriteFile(b + "isql", "#!/bin/sh\n", true);
    WriteFile(b + "bin/gfix", "not a program");             // not executable: no tool
    EXPECT_EQ(GetGstatPath(dir.path()), b + "bin/fbstat");  // bin/ first, Debian name first
    EXPECT_EQ(GetIsqlPath(b), b + "isql");                  // the folder itself, upstream name
    // gfix exists but is not executable, so the lookup reports no tool rather than the plain file.
    EXPECT_EQ(GetGfixPath(b), "");
    EXPECT_EQ(GetGbakPath(b), "");  // never a tool from elsewhere for a folder given
    EXPECT_EQ(GetGbakVersion(b), "");
    // A folder that does not exist gives no tool either.
    EXPECT_EQ(GetGbakPath(b + "missing"), "");
}

TEST(FirebirdInstall, ClientLibraryOfAFolder) {
    const struct {
        const char* name;
        QStringList files;
        QString libPath;  // relative to the folder; "" for none
        QString found;
    } cases[] = {
        {"in lib/", {"lib/libfbclient.so.2"}, "lib/libfbclient.so.2", "lib/libfbclient.so.2"},
        {"lib/ without it: no second try", {"lib/readme", "libfbclient.so.2"}, "", "libfbclient.so.2"},
        {"the folder itself", {"libfbclient.so.3.0.11"}, "libfbclient.so.3.0.11", "libfbclient.so.2"},
        {"the soname first",
         {"lib/libfbclient.so", "lib/libfbclient.so.2"},
         "lib/libfbclient.so.2",
         "lib/libfbclient.so.2"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString b = dir.path() + "/";
        for (const QString& file : c.files) WriteFile(b + file, "");
        // An empty libPath stands for an empty QString, never for the bare folder path.
        EXPECT_EQ(GetClientLibPath(dir.path()), c.libPath.isEmpty() ? QString() : b + c.libPath) << c.name;
        EXPECT_EQ(FindClientLibrary(dir.path()), b + c.found) << c.name;
    }
    EXPECT_EQ(GetClientLibPath("/no/such/folder"), "");
    EXPECT_EQ(FindClientLibrary("/no/such/folder"), "/no/such/folder/libfbclient.so.2");
}

// The fixture's gbak reports 3.0, so databases.conf is read and aliases.conf is ignored until the
// reported version drops below 3.0. The cases cover matching that ignores letter case, comments,
// {} blocks, quotes, trailing comments, CR line ends, an empty value and the $(...) folder macros.
TEST(FirebirdInstall, AliasFileAsTheServerReadsIt) {
    QTemporaryDir dir;
    const QString b = dir.path() + "/";
    WriteGbak(b, "LI-V3.0.11.33637 Firebird 3.0");
    WriteFile(b + "aliases.conf", "emp = /old/emp.fdb\n");
    WriteFile(b + "databases.conf",
              "  # x\n"
              "# Emp = /commented.fdb\n"
              "Emp = /data/emp.fdb\n"
              "emp = /other.fdb\n"
              "security.db = $(dir_secDb)/security3.fdb\n"
              "{\n"
              "\tRemoteAccess = false   # no remote access\n"
              "\tDefaultDbCachePages = 50\n"
              "}\n"
              "big = /data/big.fdb { LockMemSize = 32M }\n"
              "after = /data/after.fdb # trailing comment\n"
              "eq = /data/a=b.fdb\n"
              "quoted = \"/data/with # hash.fdb\"\n"
              "sample = $(dir_sampleDb)/employee.fdb\n"
              "here = $(this)/local.fdb\n"
              "rooted = $(ROOT)/x.fdb\n"
              "unknown = $(dir_nowhere)/x.fdb\n"
              "crlf = /data/crlf.fdb\r\n"
              "empty =\n");
    // The $(this) case expects the canonical folder, which can differ from dir.path() when the
    // temporary path passes through a symbolic link.
    const QString canonical = QFileInfo(dir.path()).canonicalFilePath();
    const struct {
        QString alias;
        QString path;
    } cases[] = {
        {"emp", "/data/emp.fdb"},  // letter case ignored; the first line wins
        {"EMP", "/data/emp.fdb"},
        {"security.db", b + "security3.fdb"},
        {"RemoteAccess", ""},  // settings of an entry are no aliases
        {"DefaultDbCachePages", ""},
        {"big", "/data/big.fdb"},
        {"LockMemSize", ""},
        {"after", "/data/after.fdb"},
        {"eq", "/data/a=b.fdb"},  // everything after the first "="
        {"quoted", "/data/with # hash.fdb"},
        {"sample", b + "examples/empbuild/employee.fdb"},
        {"here", canonical + "/local.fdb"},
        {"rooted", b + "x.fdb"},
        {"unknown", ""},  // a folder the installation does not define
        {"crlf", "/data/crlf.fdb"},
        {"empty", ""},
        {"x", ""},
        {"nosuch", ""},
        {"", ""},
    };
    // Lookups pass dir.path() without the trailing slash, while the expected paths are built from
    // b, so both forms must resolve to the same folder.
    for (const auto& c : cases) EXPECT_EQ(FindAliasPath(dir.path(), c.alias), c.path) << Std(c.alias);

    // Below 3.0 the server reads aliases.conf; without a version, so do we.
    WriteGbak(b, "LI-V2.5.9.27139 Firebird 2.5");
    EXPECT_EQ(FindAliasPath(dir.path(), "emp"), "/old/emp.fdb");
    QFile::remove(b + "bin/gbak");
    EXPECT_EQ(FindAliasPath(dir.path(), "emp"), "/old/emp.fdb");
    QFile::remove(b + "aliases.conf");
    // With the version unknown, only aliases.conf is read; once it is gone the lookup gives "" and
    // does not fall back to databases.conf.
    EXPECT_EQ(FindAliasPath(dir.path(), "emp"), "");
}

// Asking a tool its version starts it: the same file is asked once, however many lookups need the
// version; a changed file is asked again.
TEST(FirebirdInstall, ToolAskedOnceForItsVersion) {
    QTemporaryDir dir;
    const QString b = dir.path() + "/";
    // Each start of the script appends a "run" line to this file, so the number of lines counts
    // the starts.
    const QByteArray runs = (b + "runs").toUtf8();
    const auto gbak = [&](const QByteArray& versionLine) {
        WriteFile(b + "bin/gbak", "#!/bin/sh\necho run >> '" + runs + "'\necho 'gbak version " + versionLine + "'\n",
                  true);
    };
    const auto started = [&] {
        QFile log(QString::fromUtf8(runs));
        // A missing log means the tool was never started: zero.
        return log.open(QIODevice::ReadOnly) ? log.readAll().count("run") : 0;
    };
    gbak("LI-V3.0.11.33637 Firebird 3.0");
    EXPECT_EQ(GetServerVersionNumber(b), 3000011);
    // No configuration file exists, so the alias is empty, but the lookup still needs the version
    // to choose which file to read.
    EXPECT_EQ(FindAliasPath(b, "emp"), "");  // which file to read depends on the version
    EXPECT_EQ(GetGbakVersion(b), "3.0.11.33637");
    // Three lookups that need the version led to a single start, so the answer is kept per tool
    // file.
    EXPECT_EQ(started(), 1);

    // Rewriting the script changes the file, so the next lookup starts it again and sees the new
    // version.
    gbak("LI-V4.0.2.2816 Firebird 4.0 upgraded");
    EXPECT_EQ(GetServerVersionNumber(b), 4000002);
    EXPECT_EQ(GetGbakVersion(b), "4.0.2.2816");
    EXPECT_EQ(started(), 2);
}

TEST(FirebirdInstall, SampleDatabase) {
    QTemporaryDir dir;
    // The path is reported only once the sample file exists.
    EXPECT_EQ(GetSampleDatabasePath(dir.path()), "");
    WriteFile(dir.path() + "/examples/empbuild/employee.fdb", "");
    EXPECT_EQ(GetSampleDatabasePath(dir.path()), dir.path() + "/examples/empbuild/employee.fdb");
}

// A single secdbfib1.fdb stays and the result is false. In the second case only secdbfib2.fdb and
// secdbfib10.fdb go, and the result is true because something was deleted. The .fbk file is kept.
TEST(FirebirdInstall, DeleteTempDatabases) {
    const struct {
        QStringList files;
        bool deleted;
        QStringList left;
    } cases[] = {
        {{"secdbfib1.fdb"}, false, {"secdbfib1.fdb"}},
        {{"secdbfib1.fdb", "secdbfib2.fdb", "secdbfib10.fdb", "secdbfib11.fdb", "secdbfib3.fbk"},
         true,
         {"secdbfib1.fdb", "secdbfib11.fdb", "secdbfib3.fbk"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        for (const QString& file : c.files) WriteFile(dir.filePath(file), "");
        EXPECT_EQ(DeleteTempDatabases(dir.path()), c.deleted) << Std(c.files.join(' '));
        // entryList sorts by name, so the remaining files are compared in that order.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), c.left) << Std(c.files.join(' '));
    }

    // A blank folder is no folder: nothing in the working folder goes.
    QTemporaryDir dir;
    WriteFile(dir.filePath("secdbfib2.fdb"), "");
    const QString previous = QDir::currentPath();
    // The working folder holds a matching file, so a blank argument taken as "." would delete it.
    QDir::setCurrent(dir.path());
    EXPECT_FALSE(DeleteTempDatabases(" "));
    // The previous folder is restored before the check so the process does not stay inside a
    // folder that QTemporaryDir removes.
    QDir::setCurrent(previous);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("secdbfib2.fdb")));
}

// An empty folder argument means this machine's installation. The test is skipped where none is
// found.
TEST(FirebirdInstall, ThisMachinesInstallation) {
    const QString instance = GetInstanceFolder();
    if (instance.isEmpty()) GTEST_SKIP() << "no Firebird installation";
    EXPECT_TRUE(instance.endsWith('/'));
    for (const QString& tool : {GetGbakPath(""), GetGstatPath(""), GetGfixPath(""), GetIsqlPath("")})
        EXPECT_TRUE(QFileInfo(tool).isExecutable()) << Std(tool);
    // Naming the instance folder explicitly must find the same gbak as the default lookup.
    EXPECT_EQ(GetGbakPath(instance), GetGbakPath(""));

    const QString version = GetGbakVersion("");
    // Four dotted numbers, the form GetGbakVersion returned for the fixture earlier.
    EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+\.\d+\.\d+$)").match(version).hasMatch()) << Std(version);
    EXPECT_EQ(GetGstatVersion(""), version);
    EXPECT_EQ(GetGfixVersion(""), version);
    EXPECT_EQ(GetServerVersionNumber(""), GetServerVersionNumber("", version));
    // Above 2999999 means 3.0 or later in the numbering checked in VersionNumbers.
    EXPECT_GT(GetServerVersionNumber(""), 2999999);

    EXPECT_TRUE(QFileInfo(GetClientLibPath("")).isFile()) << Std(GetClientLibPath(""));
    // The security database's alias names the file itself; its settings are no aliases.
    const QString security = FindAliasPath("", "security.db");
    EXPECT_TRUE(security.endsWith("/security3.fdb") && QFileInfo(security).isFile()) << Std(security);
    EXPECT_EQ(FindAliasPath("", "RemoteAccess"), "");
}
