// The data module's components and fields, its connection from the Current fields, and its
// transaction, single-value and script operations.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "ClientErrorTexts.h"
#include "Colors.h"
#include "DataModuleFixture.h"
#include "DataModuleTexts.h"
#include "ErrorText.h"
#include "FailureCauses.h"
#include "FormatSettings.h"
#include "Prompter.h"
#include "uProcessMessage.h"

namespace {

// Converts the list to a QStringList so gtest can compare it with a literal list.
QStringList Names(const TStringList& list) {
    return list.Lines();
}

}  // namespace

// A module built over a folder has every Current field empty, server version 0, every
// metadata-changed flag clear and no connection. Its Db and Work folders are the root's absolute
// path with that subfolder and a trailing slash.
TEST(DataModule, FreshModuleHoldsNoConnectionState) {
    QTemporaryDir root;
    TfdmPxo dm(root.path());
    for (const QString* text :
         {&dm.CurrentAlias, &dm.CurrentHost, &dm.CurrentDatabase, &dm.CurrentProtocol, &dm.CurrentPort,
          &dm.CurrentDirFB, &dm.CurrentUserName, &dm.CurrentPassword, &dm.CurrentCharSet, &dm.CurrentDialect,
          &dm.CurrentRole, &dm.CurrentAliasServidor, &dm.CurrentLibraryLocation})
        EXPECT_TRUE(text->isEmpty());
    EXPECT_EQ(dm.CurrentServerVersionInt, 0);
    for (const bool* flag :
         {&dm.MetadadosTabelasAlterados, &dm.MetadadosVisoesAlterados, &dm.MetadadosProcedimentosAlterados,
          &dm.MetadadosGeradoresAlterados, &dm.MetadadosGatilhosAlterados, &dm.MetadadosExcecoesAlterados,
          &dm.MetadadosFuncoesAlterados, &dm.MetadadosDominiosAlterados, &dm.MetadadosPapeisAlterados})
        EXPECT_FALSE(*flag);
    EXPECT_FALSE(dm.PxoDatabase.Connected());
    EXPECT_EQ(dm.folderDb, QDir(root.path()).absolutePath() + "/Db/");
    EXPECT_EQ(dm.folderWork, QDir(root.path()).absolutePath() + "/Work/");
}

TEST(DataModule, SplitterEndsStatementsAtGoAndSemicolon) {
    QTemporaryDir root;
    TfdmPxo dm(root.path());
    // GO and the semicolon both end a statement.
    EXPECT_EQ(dm.bsSQLParser.StatementDelimiters(), QStringList({"GO", ";"}));
    QStringList statements;
    // The callback receives each statement's text without its delimiter and the blanks around it,
    // so "select 2 from B ;" arrives as "select 2 from B".
    dm.bsSQLParser.OnStatementDelimiter = [&](QObject*, const QString& s) { statements << s; };
    dm.bsSQLParser.SetTextToParse("select 1 from A\ngo\nselect 2 from B ;");
    // AllToken runs the whole text through the parser, calling the callback once per statement it
    // ends.
    dm.bsSQLParser.AllToken();
    EXPECT_EQ(statements, QStringList({"select 1 from A", "select 2 from B"}));
}

TEST(DataModule, ProgramsModuleIsTheOneInstalled) {
    QTemporaryDir root;
    TfdmPxo first(root.path()), second(root.path());
    // While no module is installed, fdmPxo() throws logic_error rather than returning anything.
    EXPECT_THROW(fdmPxo(), std::logic_error);
    {
        ScopedDataModule installed(first);
        EXPECT_EQ(&fdmPxo(), &first);
        {
            // Installing a second module inside the first's scope shadows it for the inner scope
            // only.
            ScopedDataModule dialogs(second);
            EXPECT_EQ(&fdmPxo(), &second);
        }
        // Leaving the inner scope restores the module installed before it, so nested installs
        // stack.
        EXPECT_EQ(&fdmPxo(), &first);
    }
    // When the outer scope ends, no module is left installed.
    EXPECT_THROW(fdmPxo(), std::logic_error);
}

// Firebird's words, numbers and string literals get their colours; a double-quoted name is no string.
TEST(DataModule, HighlighterColoursFirebirdSQL) {
    QTemporaryDir root;
    TfdmPxo dm(root.path());
    QsciScintilla editor;
    editor.setLexer(&dm.SynSQLSyn);
    const QString text = "recreate table T (A integer); select 'x', 12, \"Q\" from T; suspend;";
    editor.setText(text);
    // SCI_COLOURISE from 0 to -1 styles the whole document at once, so each position's style can
    // be read without the editor being painted.
    editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    // Reads the style at the word's first occurrence; each word here first occurs where the test
    // means it, for example "12" only in the select list.
    const auto styleAt = [&](const QString& word) {
        return int(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(text.indexOf(word))));
    };
    for (const char* keyword : {"recreate", "integer", "select", "suspend"})
        EXPECT_EQ(styleAt(keyword), QsciLexerSQL::Keyword) << keyword;
    EXPECT_EQ(styleAt("'x'"), QsciLexerSQL::SingleQuotedString);
    EXPECT_EQ(styleAt("12"), QsciLexerSQL::Number);
    // A double-quoted identifier must not take the string style; the test does not fix which style
    // it takes instead.
    EXPECT_NE(styleAt("\"Q\""), QsciLexerSQL::SingleQuotedString);
    EXPECT_EQ(dm.SynSQLSyn.color(QsciLexerSQL::Keyword), ColorToQColor(clHotLight));
    EXPECT_EQ(dm.SynSQLSyn.color(QsciLexerSQL::Number), ColorToQColor(clRed));
    EXPECT_EQ(dm.SynSQLSyn.color(QsciLexerSQL::SingleQuotedString), ColorToQColor(clRed));
    // Detaches dm's lexer from the editor before the editor is destroyed.
    editor.setLexer(nullptr);
}

TEST(DataModuleTexts, ConnectionStringAndParameterLines) {
    using namespace DataModuleTexts;
    // Host, port and path join as host/port:path.
    EXPECT_EQ(ConnectionString("localhost", "3050", "/data/a.fdb"), "localhost/3050:/data/a.fdb");
    // An empty port still leaves the slash.
    EXPECT_EQ(ConnectionString("srv", "", "/data/a.fdb"), "srv/:/data/a.fdb");
    // An empty host gives the path alone, whatever the port.
    EXPECT_EQ(ConnectionString("", "3050", "/data/a.fdb"), "/data/a.fdb");  // embedded
    // The parameters always come in the order user, password, role, character set, each written as
    // name=value even when the value is empty.
    EXPECT_EQ(ConnectionParams("SYSDBA", "", "", "WIN1252"),
              QStringList({"user_name=SYSDBA", "password=", "sql_role_name=", "lc_ctype=WIN1252"}));
}

// The value is everything after the first "=", so "a=b=c" survives whole, and it is trimmed, so "
// WIN1252 " gives "WIN1252". When a name appears twice the first line wins, which is why WIN1252
// beats UTF8.
TEST(DataModuleTexts, ParameterValueIsEverythingAfterTheFirstEquals) {
    const QStringList lines{"user_name=SYSDBA", "password=a=b=c", "sql_role_name=", "lc_ctype= WIN1252 ",
                            "lc_ctype=UTF8"};
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"LC_CTYPE", "WIN1252"},  // any letter case; the first line of the name; trimmed
        {"password", "a=b=c"},   {"sql_role_name", ""}, {"user_name", "SYSDBA"}, {"page_size", ""}, {"", ""},
    };
    // page_size is absent and the empty name matches no line, so both give an empty value instead
    // of failing.
    for (const auto& c : cases) EXPECT_EQ(DataModuleTexts::ParamValue(lines, c.name), c.value) << c.name;
}

// Lines are joined with nothing between them, so "create table T" and "(X int);" give "T(X", and
// an empty line adds no piece. A semicolon outside quotes, quoted names and Q-strings ends a
// piece, and an empty piece between two semicolons is kept.
TEST(DataModuleTexts, ScriptPiecesFollowTheSimpleCuttingRules) {
    const struct {
        QStringList lines;
        QStringList pieces;
    } cases[] = {
        {{"drop table T;"}, {"drop table T"}},
        {{"drop table T"}, {"drop table T"}},
        {{"create table A (X int);", "create table B (Y int)"}, {"create table A (X int)"}},
        {{"/* c */ create table C (Z int);"}, {""}},
        {{"/* one", "inside */", "drop table T;"}, {"inside */drop table T"}},
        {{"create table T", " (X int);"}, {"create table T (X int)"}},
        {{"create table T", "(X int);"}, {"create table T(X int)"}},
        {{"a;", "", "b;"}, {"a", "b"}},
        {{"insert into T values ('a;b');"}, {"insert into T values ('a;b')"}},
        {{"grant select on \"x;drop table T\" to U;", "insert into T values ('it''s;', 'b');"},
         {"grant select on \"x;drop table T\" to U", "insert into T values ('it''s;', 'b')"}},
        {{"a;;"}, {"a", ""}},
        // Q-strings and quoted names keep their ";" and apostrophes.
        {{"insert into T values (q'{it's;}');", "insert into T values (Q'#;'#');"},
         {"insert into T values (q'{it's;}')", "insert into T values (Q'#;'#')"}},
        {{"grant select on \"A'B\"\"C\" to U;"}, {"grant select on \"A'B\"\"C\" to U"}},
    };
    // Text after the last semicolon is kept when it is the whole script and dropped after a
    // terminated statement. A line opening with a comment yields an empty piece, and only the
    // opening line of a multi-line comment is dropped.
    for (const auto& c : cases)
        EXPECT_EQ(DataModuleTexts::ScriptPieces(c.lines), c.pieces) << c.lines.join('|').toStdString();
}

// The console's texts: its table of codes, then a cause of the program's words, then the code.
TEST(FailureCauses, TheConsolesTextOfAServerError) {
    // Each code goes through ErrorDisplayText with the same server text. A code with a text of its
    // own in the console's table shows that text; the last case has none, so it shows the code and
    // the server's text.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {335544321, "Erro: Truncamento de texto!"},
        {335544352, "Erro: Sem permissão de acesso remoto à base de dados!"},
        {335544466, "Erro: Violação de integridade!"},
        {335544665, "Erro: Registro duplicado!"},
        {335544772, "Erro: Erro de divisão de decimal por zero!"},
        {335544778, "Erro: Divisão de inteiro por zero!"},
        {336330798, "Erro: Texto truncado!"},
        {335544569, "Erro: 335544569: Dynamic SQL Error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureCauses::ErrorDisplayText({c.code}, "Dynamic SQL Error"), QString::fromUtf8(c.text)) << c.code;

    // A status vector: the last code with a text wins; without one, the primary code shows.
    const struct {
        // For example, in {335544321, 335544914, 335545033} only the first code has a text, so it
        // wins although it is not last.
        QList<int> codes;
        const char* text;
    } vectors[] = {
        {{335544321, 335544778}, "Erro: Divisão de inteiro por zero!"},
        {{335544321, 335544914, 335545033}, "Erro: Truncamento de texto!"},
        {{335544569, 335544665, 336397208}, "Erro: Registro duplicado!"},
        {{335544569, 336397208}, "Erro: 335544569: Dynamic SQL Error"},
        {{}, "Erro: 0: Dynamic SQL Error"},
        // A table in use by another attachment: its cause in the program's words, the server's below.
        {{335544351, 335544453}, "O objeto ou o registro está em uso por outra transação.\n\nDynamic SQL Error"},
    };
    // An empty list shows code 0 with the server's text. The failure message streams
    // codes.value(0), which gives 0 for an empty list instead of reading past it.
    for (const auto& v : vectors)
        EXPECT_EQ(FailureCauses::ErrorDisplayText(v.codes, "Dynamic SQL Error"), QString::fromUtf8(v.text))
            << v.codes.value(0);
}

// Why a connection, an operation or a tool failed, read from the server's codes and its, the
// client's or a tool's English text; an error box says the cause in the program's words first with
// the server's text below, a lost connection in the program's words alone, and a server's refusal of
// no cause of its own as a refusal; an error of the library of no cause keeps its own text.
TEST(FailureCauses, TheCauseOfAnErrorOrATextAndHowABoxTellsIt) {
    using C = TFailureCause;
    // Builds a server error whose primary code is the list's first (0 for an empty list) and whose
    // status vector is the whole list; every case passes the same first argument.
    const auto server = [](QList<int> codes, const char* text) -> std::shared_ptr<EPxoError> {
        auto error = std::make_shared<EPxoFirebirdError>(-902, codes.value(0), QString::fromUtf8(text));
        error->SetStatusCodes(codes);
        return error;
    };
    // A client error carries only the library's own code and text, with no status vector.
    const auto client = [](int code, const char* text) -> std::shared_ptr<EPxoError> {
        return std::make_shared<EPxoClientError>(code, text);
    };
    // The missing-file and read-only cases both start with this text and share the same codes.
    // They differ only in the system's text appended after it, so their cause comes from that
    // text.
    const char* const kOpen =
        "I/O error during \"open\" operation for file \"/d/x.fdb\"\r\nError while trying to "
        "open file\r\n";
    const struct {
        const char* way;
        std::shared_ptr<EPxoError> error;
        C cause;
        bool lost;  // the attachment is gone
    } errors[] = {
        {"the server restarted under a statement", server({335544726, 335544727}, "Error reading data"),
         C::ConnectionLost, true},
        {"the server broke off", server({335544721, 335544726}, "Unable to complete"), C::ConnectionLost, true},
        {"the server cannot be reached", server({335544721, 335544722}, "Unable to complete"), C::ServerUnreachable,
         false},
        {"the server turned the connection away", server({335544421}, "connection rejected"), C::ServerUnreachable,
         false},
        {"no such host", server({335544721, 335544704}, "Failed to locate host machine"), C::HostNotFound, false},
        {"the connection was lost", server({335544741}, "Connection lost"), C::ConnectionLost, true},
        {"an administrator cut the attachment", server({335544856}, "connection shutdown"), C::ConnectionLost, true},
        {"the database was shut down under the attachment", server({335544856, 335544528}, "shutdown"),
         C::DatabaseShutdown, true},
        {"a database shut down for another attachment", server({335544528}, "database /d/x.fdb shutdown"),
         C::DatabaseShutdown, false},
        {"a handle of an attachment gone", server({335544324}, "invalid database handle"), C::ConnectionLost, true},
        {"the library found it closed", client(15, "Cannot perform operation -- DB is not open"), C::ConnectionLost,
         true},
        {"a wrong login",
         server({335544472},
                "Your user name and password are not defined. Ask your database "
                "administrator to set up a Firebird login"),
         C::WrongLogin, false},
        {"a missing file",
         server({335544344, 335544734}, (QByteArray(kOpen) + "No such file or directory").constData()), C::FileMissing,
         false},
        {"a read-only folder",
         server({335544344, 335544734}, (QByteArray(kOpen) + "Read-only file system").constData()), C::NoPermission,
         false},
        {"a full disk", server({335544344}, "I/O error during \"write\"\r\nNo space left on device"), C::NoSpace,
         false},
        {"no database", server({335544323}, "file /d/x.txt is not a valid database"), C::NotADatabase, false},
        {"a table in use", server({335544351, 335544453}, "object TABLE \"T\" is in use"), C::ObjectInUse, false},
        {"a table there already",
         server({335544351, 336594770}, "unsuccessful metadata update\r\nTable T already exists"), C::Unknown, false},
        {"a duplicate row", server({335544665}, "violation of PRIMARY or UNIQUE KEY"), C::Unknown, false},
        {"another error of the library", client(16, "Cannot perform operation -- DB is currently open"), C::Unknown,
         false},
    };
    // The boxes of a program with its data module; a lost connection is noted for the window.
    QTemporaryDir root;
    TfdmPxo dm(root.path());
    // The spy counts ConnectionLostMet notices so each case can check whether building its box
    // noted a lost connection.
    QSignalSpy noted(&dm, &TfdmPxo::ConnectionLostMet);
    for (const auto& c : errors) {
        EXPECT_EQ(FailureCauses::CauseOf(*c.error), c.cause) << c.way;
        EXPECT_EQ(FailureCauses::ConnectionLost(*c.error), c.lost) << c.way;
        // True for an error of the library; it picks the unknown-cause branch of the expected box
        // below.
        const bool library = dynamic_cast<const EPxoClientError*>(c.error.get());
        // A lost connection shows kConexaoPerdida alone, and a known cause shows its sentence, a
        // blank line and the message. An unknown cause from the library shows its message alone,
        // and any other unknown error is shown as a ServerRefused sentence over the message.
        const QString shown = c.cause == C::ConnectionLost ? FailureCauses::kConexaoPerdida
                              : c.cause != C::Unknown ? FailureCauses::Sentence(c.cause) + "\n\n" + c.error->Message()
                              : library               ? c.error->Message()
                                        : FailureCauses::Sentence(C::ServerRefused) + "\n\n" + c.error->Message();
        EXPECT_EQ(ErrorText(*c.error), shown) << c.way;
        // The spy is cleared after ErrorText, so a notice emitted during ErrorText itself would be
        // erased. The expected notice must arrive through the event loop, which processEvents
        // runs, exactly once for a lost connection and never otherwise.
        noted.clear();
        QCoreApplication::processEvents();
        EXPECT_EQ(noted.count(), c.lost ? 1 : 0) << c.way;
    }
    const struct {
        const char* text;
        C cause;
    } texts[] = {
        {"gbak: ERROR:free disk space exhausted", C::NoSpace},
        {"Done with volume #1, \"/b/x.fbk\"\tPress return to reopen that file", C::NoSpace},
        {"gbak: ERROR:database /d/x.fdb already exists.  To replace it, use the -REP switch", C::FileExists},
        {"gbak: ERROR:cannot open backup file /b/x.fbk", C::Unknown},  // only the files can tell why
        {"gbak: ERROR:Unable to complete network request to host \"localhost\".", C::ConnectionLost},
        {"gbak: ERROR:Unable to complete network request to host \"localhost\".\n"
         "gbak: ERROR:    Failed to establish a connection.",
         C::ServerUnreachable},
        {"Statement failed\nconnection rejected by remote interface", C::ServerUnreachable},
        {"Your user name and password are not defined.", C::WrongLogin},
        {"gbak: ERROR:    Permission denied", C::NoPermission},
        {"gbak: ERROR:database /d/x.fdb shutdown", C::DatabaseShutdown},
        {"gbak: ERROR:could not drop database /d/x.fdb (database might be in use)", C::DatabaseInUse},
        {"bad parameters on attach or create database\n-secondary server attachments cannot validate databases",
         C::DatabaseInUse},
        {"gbak: ERROR:file /d/x.txt is not a valid database", C::NotADatabase},
        {"I/O error during \"read\" operation for file \"/d/x.txt\"\n-File size is less than expected",
         C::NotADatabase},
        {"gbak: ERROR:expected backup description record", C::NotABackup},
        {"Table ITEMS already exists", C::Unknown},
    };
    // Tool texts are read with no codes at all. A lone "Unable to complete network request" line
    // is a lost connection, but followed by "Failed to establish a connection" it is a server out
    // of reach.
    for (const auto& c : texts) EXPECT_EQ(FailureCauses::CauseOfText(QString::fromUtf8(c.text)), c.cause) << c.text;
    // Pins the exact sentence of a lost connection that boxes show alone.
    EXPECT_EQ(FailureCauses::kConexaoPerdida,
              QString::fromUtf8("A conexão com o banco de dados foi perdida. Reabra o banco de dados."));
}

TEST_P(DataModuleTest, ConnectsFromTheCurrentFields) {
    // In server mode the database name is the server's host, a colon and the path; embedded it is
    // the path alone.
    const QString expected = Server() ? testbed::ServerHost() + ":" + FPath : FPath;
    EXPECT_TRUE(FDm->PxoDatabase.Connected());
    EXPECT_EQ(FDm->PxoDatabase.DatabaseName(), expected);
    // The connection's parameters are built from the Current fields in the ConnectionParams order,
    // with the role empty.
    EXPECT_EQ(Names(FDm->PxoDatabase.Params()), QStringList({"user_name=SYSDBA", "password=" + fbtest::kServerPassword,
                                                             "sql_role_name=", "lc_ctype=UTF8"}));
    EXPECT_EQ(FDm->GetDBParams("LC_CTYPE"), "UTF8");
    EXPECT_EQ(FDm->GetDBParams("sql_role_name"), "");
    // ComandoPxoSQL returns the single value of the query as text.
    EXPECT_EQ(FDm->ComandoPxoSQL("select count(*) from rdb$database"), "1");

    FDm->ConectaDatabase("");  // leaves the connection as it was
    EXPECT_TRUE(FDm->PxoDatabase.Connected());
    EXPECT_EQ(FDm->PxoDatabase.DatabaseName(), expected);
}

// Each failure leaves the connection closed, whatever was open before.
TEST_P(DataModuleTest, AFailedConnectionLeavesItClosed) {
    // For the embedded engine, the wrong-password case points at a missing file instead, so it
    // fails under both engines.
    const struct {
        const char* what;
        std::function<void(TfdmPxo&)> change;
        QString path;
    } cases[] = {
        {"dialect that is no number", [](TfdmPxo& dm) { dm.CurrentDialect = "x"; }, FPath},
        {"client library that does not load",
         [](TfdmPxo& dm) { dm.CurrentLibraryLocation = "/nonexistent/libfbclient.so"; }, FPath},
        {"database that does not exist", [](TfdmPxo&) {}, FTemp.path() + "/missing.fdb"},
        {"wrong password", [this](TfdmPxo& dm) { dm.CurrentPassword = Server() ? "wrong" : ""; },
         Server() ? FPath : FTemp.path() + "/missing.fdb"},
    };
    // Each case starts from freshly filled fields and a working connection, which undoes the
    // previous case's change and shows the failure closing a connection that was open.
    for (const auto& c : cases) {
        FillCurrentFields(*FDm, GetParam() == Engine::Server);
        FDm->ConectaDatabase(FPath);
        ASSERT_TRUE(FDm->PxoDatabase.Connected());
        c.change(*FDm);
        // Any exception type is accepted here; only the dialect case's type is checked, below.
        EXPECT_ANY_THROW(FDm->ConectaDatabase(c.path)) << c.what;
        EXPECT_FALSE(FDm->PxoDatabase.Connected()) << c.what;
    }
    // The fields still hold the last case's change, yet the non-numeric dialect must fail as
    // EConvertError, so its conversion comes before any attach is tried.
    FDm->CurrentDialect = "x";
    EXPECT_THROW(FDm->ConectaDatabase(FPath), EConvertError);
}

// Each DataModuleTest test, including the fixture's own tests here, runs once embedded and once
// through the server.
INSTANTIATE_TEST_SUITE_P(Engines, DataModuleTest, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);
