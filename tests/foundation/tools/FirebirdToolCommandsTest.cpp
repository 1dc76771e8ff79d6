// tests/foundation/tools/FirebirdToolCommandsTest.cpp — the argument lists of the tool runs.
#include <gtest/gtest.h>

#include <functional>

#include "FirebirdToolCommands.h"
#include "QtPrinters.h"

namespace {

// Pairs a built command with the arguments and log file it must hold. LogFile is "" where the tool
// writes no log file of its own, as in every services-manager form.
struct CommandCase {
    const char* name;
    TToolCommand command;
    QStringList arguments;
    QString logFile;
};

// Checks every case without stopping at the first mismatch; the name tags each failure.
void ExpectCommands(const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        EXPECT_EQ(c.command.Arguments, c.arguments) << c.name;
        EXPECT_EQ(c.command.LogFile, c.logFile) << c.name;
    }
}

}  // namespace

// The files text is a "#"-separated list of "path|size" entries, and an empty size adds no
// argument. Switches are split on blanks and placed after -b, before -v. The service form names
// "host:service_mgr" after -se and adds no -y log. The local form joins host and database and ends
// with "-y" and the log. In the last case "|20" has no name, so the list stops there and
// "/b/c.fbk|30" is dropped.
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

// Restore puts the backup files first, then the target, "-p" with the page size, the switches and
// -verbose. "-y" and the log follow unless the services manager is used. A trailing "#" adds no
// empty file.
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

// gstat and gfix take their switches before the database. gfix joins server and database with ":".
// isql's arguments are fixed apart from the -output log.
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

// Every builder, every path or name of its own: one beginning with "-" reaches the tool as the same
// relative path, never as a switch.
TEST(FirebirdToolCommands, APathBeginningWithADashIsNeverASwitch) {
    // Paths of this machine starting with "-" gain "./", including under the services manager. A
    // remote target is left alone, since it begins with the host. LogFile keeps the path as given
    // ("-l"), while the argument passed to the tool is "./-l".
    ExpectCommands({
        {"gbak backup: the database and the files, without a server",
         GbakBackupCommand("", "-dados.fdb", "-a.fbk|10#-b.fbk|", "", false, "-l"),
         {"-b", "-v", "./-dados.fdb", "./-a.fbk", "10", "./-b.fbk", "-y", "./-l"},
         "-l"},
        {"gbak backup through the services manager",
         GbakBackupCommand("srv", "-dados.fdb", "-a.fbk", "", true, "/l"),
         {"-b", "-v", "-se", "srv:service_mgr", "./-dados.fdb", "./-a.fbk"},
         ""},
        {"gbak backup through a server: the target begins with the host",
         GbakBackupCommand("srv", "-dados.fdb", "/b/a.fbk", "", false, "/l"),
         {"-b", "-v", "srv:-dados.fdb", "/b/a.fbk", "-y", "/l"},
         "/l"},
        {"gbak restore without a server",
         GbakRestoreCommand("", "-a.fbk#-b.fbk", "-novo.fdb", " -c", "8192", false, "/l"),
         {"./-a.fbk", "./-b.fbk", "./-novo.fdb", "-p", "8192", "-c", "-verbose", "-y", "/l"},
         "/l"},
        {"gbak restore through the services manager",
         GbakRestoreCommand("srv/3051", "/b/a.fbk", "-novo.fdb", " -rep", "", true, "/l"),
         {"/b/a.fbk", "-se", "srv/3051:service_mgr", "./-novo.fdb", "-rep", "-verbose"},
         ""},
        {"gstat", GstatCommand("-dados.fdb", " -h "), {"-h", "./-dados.fdb"}, ""},
        {"gfix", GfixCommand("", "-dados.fdb", " -v"), {"-v", "./-dados.fdb"}, ""},
        {"isql", IsqlCommand("-isql.log"), {"-q", "-b", "-ch", "UTF8", "-output", "./-isql.log", "-m"}, "-isql.log"},
    });
    // A blank first keeps the name a name: the tools read a switch only from a leading "-".
    EXPECT_EQ(ToolPathArgument(" -a.fdb"), " -a.fdb");
    // A dash inside the name is not leading, so nothing changes.
    EXPECT_EQ(ToolPathArgument("a-b.fdb"), "a-b.fdb");
}

// What no rewriting can pass as itself is refused, naming it, before a tool is started.
TEST(FirebirdToolCommands, ValuesAToolWouldMisreadAreRefused) {
    // Each case must throw EToolArgumentError whose message holds the given words. A host cannot
    // be rewritten without changing the host, so it is refused. For "2 GB" the message names the
    // file, not the size.
    const struct {
        const char* name;
        std::function<TToolCommand()> build;
        QString words;
    } cases[] = {
        {"a host beginning with a dash", [] { return GfixCommand("-srv", "/d.fdb", "-v"); }, "\"-srv\""},
        {"a host through the services manager",
         [] { return GbakBackupCommand("-srv", "/d.fdb", "/b.fbk", "", true, "/l"); }, "\"-srv\""},
        {"a negative size", [] { return GbakBackupCommand("", "/d.fdb", "/b.fbk|-5", "", false, "/l"); }, "\"-5\""},
        {"a size in words", [] { return GbakBackupCommand("", "/d.fdb", "/b.fbk|2 GB", "", false, "/l"); }, "/b.fbk"},
        {"a page size that is no number",
         [] { return GbakRestoreCommand("", "/b.fbk", "/d.fdb", "", "-4096", false, "/l"); }, "\"-4096\""},
    };
    for (const auto& c : cases) {
        try {
            c.build();
            // Reached only when the builder did not throw. Another exception type escapes the
            // catch and fails the test.
            ADD_FAILURE() << c.name << ": built";
        } catch (const EToolArgumentError& e) {
            EXPECT_TRUE(e.Message().contains(c.words)) << c.name << ": " << e.Message().toStdString();
        }
    }
}
