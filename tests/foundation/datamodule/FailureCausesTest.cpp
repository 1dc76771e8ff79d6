// The server's status codes of each family of causes, read from the client's own lists (the codes
// from iberror.h of firebird-dev, their texts from the client library's message file), are each
// decided, and read alike from a status vector and from a tool's text; every error of the library's
// SQL reading, met for real, is told in Portuguese with the line and the first words of the statement;
// a connection test says why it failed for a server that is gone, a file that is no database and a
// database shut down.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "FailureCauses.h"
#include "FbFixture.h"
#include "LoopbackPort.h"
#include "PortugueseWords.h"
#include "Prompter.h"
#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoIntf.h"
#include "PxoParseErrors.h"
#include "PxoSQL.h"
#include "PxoScript.h"
#include "PxoTransaction.h"
#include "ztFirebirdAPI.h"

namespace {

using C = TFailureCause;

struct TIscCode {
    QString name;
    int code = 0;
    QString text;  // from the message file, each argument "ARG<n>"
};

// Every code of the client's header, with its text from the client library's message file.
QList<TIscCode> IscCodes() {
    // Where firebird-dev (or a Firebird installation) puts it, beside ibase.h.
    QFile header;
    for (const char* path :
         {"/usr/include/iberror.h", "/usr/include/firebird/iberror.h", "/opt/firebird/include/iberror.h"}) {
        header.setFileName(QString::fromLatin1(path));
        if (header.open(QIODevice::ReadOnly)) break;
    }
    if (!header.isOpen()) return {};
    const auto library = TPxoClientLibrary::Load(fbtest::kClientLibrary);
    if (!library) return {};
    const QRegularExpression constant(R"(^const ISC_STATUS (isc_\w+)\s*=\s*(\d+)L;)",
                                      QRegularExpression::MultilineOption);
    QList<TIscCode> codes;
    const QByteArray arguments[] = {"ARG1", "ARG2", "ARG3", "ARG4"};
    for (auto it = constant.globalMatch(QString::fromLatin1(header.readAll())); it.hasNext();) {
        const auto match = it.next();
        TIscCode code{match.captured(1), match.captured(2).toInt(), {}};
        if (code.code < isc_base) continue;  // the argument kinds, not codes
        ISC_STATUS vector[] = {isc_arg_gds,    code.code,
                               isc_arg_string, reinterpret_cast<ISC_STATUS>(arguments[0].constData()),
                               isc_arg_string, reinterpret_cast<ISC_STATUS>(arguments[1].constData()),
                               isc_arg_string, reinterpret_cast<ISC_STATUS>(arguments[2].constData()),
                               isc_arg_string, reinterpret_cast<ISC_STATUS>(arguments[3].constData()),
                               isc_arg_end};
        const ISC_STATUS* cursor = vector;
        char buffer[1024] = {};
        library->Api().fb_interpret(buffer, sizeof buffer, &cursor);
        code.text = QString::fromUtf8(buffer);
        codes << code;
    }
    return codes;
}

// A family: the codes whose text says so, and the causes the program may name for them.
struct TFamily {
    const char* name;
    const char* words;
    QList<C> causes;
};
const TFamily kFamilies[] = {
    {"shutdown", "shut ?down", {C::DatabaseShutdown, C::DatabaseInUse, C::ConnectionLost}},
    {"in use",
     "\\bin use\\b|already opened|lock conflict|lock time-out|deadlock|cannot validate",
     {C::DatabaseInUse, C::ObjectInUse}},
    {"not a database", "not a valid database|on-disk structure|wrong ods version", {C::NotADatabase}},
    {"not a backup", "backup (file|version|description)|end of file on backup", {C::NotABackup}},
    {"page size", "page size", {C::PageSize}},
    {"key size", "key size|key too big", {C::KeySize}},
    {"login", "user name and password|login name|your login", {C::WrongLogin}},
    {"lost connection",
     "connection (lost|shutdown|rejected)|network|error (reading|writing) data|lost to|failed to establish|"
     "server is shutdown|locate host",
     {C::ConnectionLost, C::ServerUnreachable, C::HostNotFound}},
    {"no space", "disk space|no free space|disk full|disk/tape space", {C::NoSpace}},
    {"permission",
     "permission|privilege|read.only (database|medium)",
     {C::NoPrivilege, C::NoPermission, C::ReadOnlyDatabase}},
};

// Codes of a family's words that no run of the program meets, and why.
const std::map<QString, const char*> kNeverMet = {
    {"isc_shutwarn", "a warning before a shutdown, never an error"},
    {"isc_bad_shutdown_mode", "a switch the program writes itself"},
    {"isc_gfix_type_shut", "a switch the program writes itself"},
    {"isc_fbsvcmgr_bad_sm", "a switch the program writes itself"},
    {"isc_gbak_page_size_missing", "a switch the program writes itself"},
    {"isc_gbak_page_size_not_allowed", "a switch the program writes itself"},
    {"isc_no_threads", "the server's own start"},
    {"isc_map_down", "the server's own mapping of other databases"},
    {"isc_bufinuse", "the engine's own"},
    {"isc_reqinuse", "the engine's own"},
    {"isc_ctxinuse", "the engine's own"},
    {"isc_range_in_use", "the engine's own"},
    {"isc_attachment_in_use", "a handle used from two threads at once, which the library never does"},
    {"isc_transaction_in_use", "a handle used from two threads at once, which the library never does"},
    {"isc_wal_backup_err", "this server keeps no write-ahead log"},
    {"isc_gbak_open_bkup_error", "the file's cause: the system's text or the files tell it"},
    {"isc_gbak_read_error", "the file's cause: the system's text or the files tell it"},
    {"isc_gbak_write_error", "the file's cause: the system's text or the files tell it"},
    {"isc_long_login", "refused by the program before anything is sent"},
    {"isc_net_event_connect_err", "the program waits for no events"},
    {"isc_bad_protocol", "the program names its protocols itself"},
    {"isc_old_no_space", "the online dump of older servers"},
    {"isc_existing_priv_mod", "a GRANT's own refusal, which the server's text says"},
    {"isc_exception_access_violation", "a crash of an external function's code"},
    {"isc_exception_sigsegv", "a crash of an external function's code"},
};
// Tools the program never runs: their codes are never met.
const QStringList kToolsNeverRun = {"isc_nbackup_", "isc_gsec_"};

bool NeverMet(const QString& name) {
    if (kNeverMet.count(name)) return true;
    for (const QString& prefix : kToolsNeverRun)
        if (name.startsWith(prefix)) return true;
    return false;
}

}  // namespace

TEST(FailureCausesInventory, EveryCodeOfTheFamiliesIsDecidedAndReadAlikeFromATool) {
    const QList<TIscCode> codes = IscCodes();
    ASSERT_GT(codes.size(), 1000) << "iberror.h and the client's message file";
    std::map<std::string, int> sizes;
    for (const TFamily& family : kFamilies) {
        const QRegularExpression words(QString::fromLatin1(family.words), QRegularExpression::CaseInsensitiveOption);
        for (const TIscCode& code : codes) {
            if (!words.match(code.text).hasMatch()) continue;
            ++sizes[family.name];
            if (NeverMet(code.name)) continue;
            const auto cause = FailureCauses::CauseOfCode(code.code);
            EXPECT_TRUE(cause && family.causes.contains(*cause))
                << family.name << ": " << code.name.toStdString() << " \"" << code.text.toStdString() << "\"";
        }
    }
    for (const TFamily& family : kFamilies) EXPECT_GT(sizes[family.name], 0) << family.name;
    // Every code the program decides reads as the same cause from a tool's text, which holds the
    // message only.
    int decided = 0;
    for (const TIscCode& code : codes) {
        const auto cause = FailureCauses::CauseOfCode(code.code);
        if (!cause) continue;
        ++decided;
        EXPECT_EQ(FailureCauses::CauseOfText("gbak: ERROR:" + code.text), *cause)
            << code.name.toStdString() << " \"" << code.text.toStdString() << "\"";
        // A status vector holding it after the generic code is read by it.
        EPxoFirebirdError error(-902, isc_io_error, code.text);
        error.SetStatusCodes({isc_io_error, code.code});
        EXPECT_EQ(FailureCauses::CauseOf(error), *cause) << code.name.toStdString();
    }
    EXPECT_GT(decided, 50);
}

// Each error of the reading of SQL text, met through the library as a script or a statement meets
// it: its Portuguese sentence, the library's text below, and a script's line and first words first.
TEST(FailureCausesInventory, EveryErrorOfTheSqlReadingIsToldInPortuguese) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("leitura.fdb");
    fbtest::CreateDatabaseFile(path);
    fbtest::Attachment a = fbtest::Attach(path);
    const QString self = folder.filePath("proprio.sql");
    {
        QFile file(self);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("INPUT '" + self + "';\n").toUtf8());
    }
    const struct {
        const char* sql;
        bool script;
        int line;  // of the statement in the script
    } cases[] = {
        {"select 1 from rdb$database /* sem fim", false, 0},
        {"select 'sem fim from rdb$database", false, 0},
        {"select 1 from rdb$database where 1 = :", false, 0},
        {"select 1 from rdb$database;\n\nSET AUTODDL;\n", true, 3},
        {"select 1 from rdb$database;\n/* sem fim\nselect 2 from rdb$database;", true, 2},
        {"INPUT '/nada/em/parte/alguma.sql';", true, 1},
        {"select 1 from rdb$database;\nINPUT 'PROPRIO';", true, 2},
    };
    // The words of the program's sentences that are the script's own commands.
    const QSet<QString> commands = {"INPUT", "SET", "TERM", "SQL", "DIALECT", "AUTODDL"};
    QSet<TPxoParseError> met;
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql).replace("PROPRIO", self);
        SCOPED_TRACE(sql.toStdString());
        try {
            if (c.script) {
                TPxoScript script;
                script.SetDatabase(a.db.get());
                script.SetTransaction(a.tr.get());
                script.SetScript(sql.split('\n'));
                script.ExecuteScript();
            } else {
                TPxoSQL statement;
                statement.SetDatabase(a.db.get());
                statement.SetTransaction(a.tr.get());
                statement.SetSQL(sql);
                statement.ExecQuery();
            }
            ADD_FAILURE() << "no error";
        } catch (const EPxoError& e) {
            const auto kind = PxoParseErrorOf(e);
            ASSERT_TRUE(kind) << e.Message().toStdString();
            met.insert(*kind);
            const QString box = FailureCauses::Describe(e);
            const QStringList parts = box.split("\n\n");
            ASSERT_GE(parts.size(), 2) << box.toStdString();
            EXPECT_TRUE(box.endsWith(e.Message())) << box.toStdString();
            const QString said = c.script ? parts[1] : parts[0];
            EXPECT_EQ(TPortugueseWords::Instance().Foreign(said, commands).join(' '), "") << box.toStdString();
            if (c.script) {
                EXPECT_TRUE(
                    parts[0].startsWith(QString::fromUtf8("A instrução da linha %1 do roteiro falhou").arg(c.line)))
                    << box.toStdString();
            }
        }
    }
    EXPECT_EQ(met.size(), std::size(kPxoParseErrors));
}

// "Testar Conexão": a server that is gone, a file that is no database and a database shut down are
// each said in the program's words above the server's.
TEST(FailureCausesInventory, AConnectionTestSaysWhyItFailed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    fbtest::OpenToTheServer(folder.path());
    const QString text = folder.filePath("texto.fdb");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 4000; ++i) file.write("nada de banco de dados aqui\n");
    }
    QFile::setPermissions(
        text, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther);
    const QString shut = folder.filePath("fechado.fdb");
    fbtest::CreateDatabaseFile("localhost:" + shut);
    const auto gfix = [](const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", "SYSDBA");
        environment.insert("ISC_PASSWORD", fbtest::kServerPassword);
        tool.setProcessEnvironment(environment);
        tool.start("gfix", arguments);
        return tool.waitForFinished(60000) && tool.exitCode() == 0;
    };
    ASSERT_TRUE(gfix({"-shut", "full", "-force", "0", "localhost:" + shut}));
    const struct {
        const char* what;
        QString database;
        C cause;
    } cases[] = {
        {"a server that is gone", QString("localhost/%1:%2").arg(UnusedLoopbackPort()).arg(shut), C::ServerUnreachable},
        {"a file that is no database", "localhost:" + text, C::NotADatabase},
        {"a database shut down", "localhost:" + shut, C::DatabaseShutdown},
    };
    ScriptedPrompter prompter;
    const ScopedPrompter installed(prompter);
    for (const auto& c : cases) {
        prompter.messages.clear();
        EXPECT_FALSE(ShowClientAttachTest(fbtest::kClientLibrary, c.database, "SYSDBA", fbtest::kServerPassword))
            << c.what;
        ASSERT_EQ(prompter.messages.size(), 1u) << c.what;
        EXPECT_TRUE(prompter.messages[0].text.startsWith(QString::fromUtf8("Não foi possível estabelecer conexão!\n") +
                                                         FailureCauses::Sentence(c.cause) + "\n\n"))
            << c.what << ": " << prompter.messages[0].text.toStdString();
    }
    EXPECT_TRUE(gfix({"-online", "localhost:" + shut}));
}
