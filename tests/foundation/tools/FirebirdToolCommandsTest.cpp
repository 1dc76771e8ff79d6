// tests/foundation/tools/FirebirdToolCommandsTest.cpp — the argument lists of the tool runs.
#include <gtest/gtest.h>

#include "FirebirdToolCommands.h"
#include "QtPrinters.h"

namespace {

struct CommandCase {
    const char* name;
    TToolCommand command;
    QStringList arguments;
    QString logFile;
};

void ExpectCommands(const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        EXPECT_EQ(c.command.Arguments, c.arguments) << c.name;
        EXPECT_EQ(c.command.LogFile, c.logFile) << c.name;
    }
}

}  // namespace

TEST(FirebirdToolCommands, GbakBackup) {
    ExpectCommands({
        {"service form, one file with its size",
         GbakBackupCommand("srv/3050", "/data/emp.fdb", "C:/b.fbk|2048", " -t -g", true, "/run/gbak.log"),
         {"-b", "-t", "-g", "-v", "-se", "srv/3050:service_mgr", "/data/emp.fdb", "C:/b.fbk", "2048"},
         ""},
        {"local form, two files in the caller's order",
         GbakBackupCommand("srv/3050", "/data/emp.fdb", "/b/1.fbk|100000#/b/2.fbk|", "", false, "/run/gbak.log"),
         {"-b", "-v", "srv/3050:/data/emp.fdb", "/b/1.fbk", "100000", "/b/2.fbk", "-y", "/run/gbak.log"},
         "/run/gbak.log"},
        {"no server: the database file itself",
         GbakBackupCommand("", "/data/emp.fdb", "/b/e.fbk", " -nt", false, "/run/gbak.log"),
         {"-b", "-nt", "-v", "/data/emp.fdb", "/b/e.fbk", "-y", "/run/gbak.log"},
         "/run/gbak.log"},
        {"no server: this machine's services manager",
         GbakBackupCommand("", "/data/emp.fdb", "/b/e.fbk", "", true, "/run/gbak.log"),
         {"-b", "-v", "-se", "service_mgr", "/data/emp.fdb", "/b/e.fbk"},
         ""},
        {"files up to the first without a name; blanks and quotes stay in one argument",
         GbakBackupCommand("h", "/my data/\"x\".fdb", "/b/a b.fbk|10#|20#/b/c.fbk|30", "", false, "/l"),
         {"-b", "-v", "h:/my data/\"x\".fdb", "/b/a b.fbk", "10", "-y", "/l"},
         "/l"},
    });
}

TEST(FirebirdToolCommands, GbakRestore) {
    ExpectCommands({
        {"page size and no switches",
         GbakRestoreCommand("srv/3050", "/b/e.fbk", "/data/new.fdb", "", "8192", false, "/run/gbak.log"),
         {"/b/e.fbk", "srv/3050:/data/new.fdb", "-p", "8192", "-verbose", "-y", "/run/gbak.log"},
         "/run/gbak.log"},
        {"service form with two backup files and switches",
         GbakRestoreCommand("srv", "/b/1.fbk#/b/2.fbk#", "/data/new.fdb", " -c  -i", "4096", true, "/run/gbak.log"),
         {"/b/1.fbk", "/b/2.fbk", "-se", "srv:service_mgr", "/data/new.fdb", "-p", "4096", "-c", "-i", "-verbose"},
         ""},
        {"a blank page size leaves the server's default",
         GbakRestoreCommand("", "/b/e.fbk", "/data/new.fdb", " -rep", " ", false, "/l"),
         {"/b/e.fbk", "/data/new.fdb", "-rep", "-verbose", "-y", "/l"},
         "/l"},
    });
}

TEST(FirebirdToolCommands, GstatGfixAndIsql) {
    ExpectCommands({
        {"gstat header",
         GstatCommand("localhost/3050:/data/emp.fdb", " -h "),
         {"-h", "localhost/3050:/data/emp.fdb"},
         ""},
        {"gstat without switches", GstatCommand("/data/emp.fdb", ""), {"/data/emp.fdb"}, ""},
        {"gfix without a server", GfixCommand("", "/data/emp.fdb", " -v -full"), {"-v", "-full", "/data/emp.fdb"}, ""},
        {"gfix through a server",
         GfixCommand("srv/3050", "/data/emp.fdb", "-sweep"),
         {"-sweep", "srv/3050:/data/emp.fdb"},
         ""},
        {"isql",
         IsqlCommand("/run/isql.log"),
         {"-q", "-b", "-ch", "UTF8", "-output", "/run/isql.log", "-m"},
         "/run/isql.log"},
    });
}
