// The data module's transaction, single-value, script, error display and process operations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <stdexcept>

#include "ClientErrorTexts.h"
#include "DataModuleFixture.h"
#include "Prompter.h"
#include "TestBed.h"
#include "uProcessMessage.h"

class Operations : public DataModuleTest {
protected:
    bool TableExists(const QString& table) { return FDm->CheckForTable(table); }
    // Runs lines through ExecutaScript as the editors do: in the shared transaction's frame.
    void Script(const QStringList& lines) {
        const std::unique_ptr<TPxoQuery> query = FDm->InstanciaQuery();
        query->SetSQL(lines);
        FDm->RunInSharedTransaction([&] { FDm->ExecutaScript(*query); });
    }
};

TEST_P(Operations, ClosingTheConnectionRollsBackOpenWork) {
    FDm->StartDatabase();
    fbtest::ExecSQL(FDm->PxoTransaction, "insert into SEM_PK values (1)");
    FDm->PxoDatabase.Close();
    EXPECT_FALSE(FDm->PxoTransaction.Active());
    FDm->ConectaDatabase(FPath);
    EXPECT_EQ(FDm->ComandoPxoSQL("select count(*) from SEM_PK"), "0");
}

TEST_P(Operations, StartCommitAndRollbackActOnlyWhereTheyCan) {
    EXPECT_TRUE(FDm->CommitDatabase());  // nothing to end
    EXPECT_TRUE(FDm->StartDatabase());
    EXPECT_TRUE(FDm->PxoTransaction.Active());
    fbtest::ExecSQL(FDm->PxoTransaction, "insert into SEM_PK values (1)");
    EXPECT_TRUE(FDm->StartDatabase());  // the open work stays
    EXPECT_TRUE(FDm->CommitDatabase());
    EXPECT_FALSE(FDm->PxoTransaction.Active());
    FDm->StartDatabase();
    fbtest::ExecSQL(FDm->PxoTransaction, "insert into SEM_PK values (2)");
    FDm->RollbackDatabase();
    EXPECT_EQ(FDm->ComandoPxoSQL("select list(X) from SEM_PK"), "1");
    FDm->PxoDatabase.Close();
    EXPECT_TRUE(FDm->StartDatabase());
    EXPECT_FALSE(FDm->PxoTransaction.Active());
}

// A row another attachment of the program holds locked never hangs the window: the shared
// transaction waits a bounded time for a lock, and writes as before.
TEST_P(Operations, SharedTransactionWaitsForALockAtMostTenSeconds) {
    FDm->StartDatabase();
    EXPECT_EQ(FDm->ComandoPxoSQL("select t.mon$lock_timeout || ' ' || t.mon$read_only || ' ' || t.mon$isolation_mode "
                                 "from mon$transactions t where t.mon$transaction_id = current_transaction"),
              "10 0 1");  // snapshot, read and write
}

// What closing would lose: counted afresh each time, also after the transaction looked at the
// monitoring tables itself, whose snapshot then stays as it was.
TEST_P(Operations, PendingChangesAreWhatCommitWouldKeep) {
    EXPECT_FALSE(FDm->AlteracoesPendentes());  // no transaction
    FDm->StartDatabase();
    EXPECT_EQ(FDm->ComandoPxoSQL("select count(*) from mon$transactions where 1 = 0"), "0");
    EXPECT_FALSE(FDm->AlteracoesPendentes());  // reads only
    fbtest::ExecSQL(FDm->PxoTransaction, "insert into SEM_PK values (1)");
    EXPECT_TRUE(FDm->AlteracoesPendentes());
    FDm->CommitDatabase();
    EXPECT_FALSE(FDm->AlteracoesPendentes());

    FDm->StartDatabase();
    fbtest::ExecSQL(FDm->PxoTransaction, "create table PENDENTE (X integer)");  // a definition is work too
    EXPECT_TRUE(FDm->AlteracoesPendentes());
    FDm->RollbackDatabase();
    EXPECT_FALSE(TableExists("PENDENTE"));
}

// A connection the server dropped holds nothing a commit could keep.
TEST_P(Operations, ADroppedConnectionHoldsNoPendingChanges) {
    const QString attachment = FDm->ComandoPxoSQL("select current_connection from rdb$database");
    fbtest::ExecSQL(FDm->PxoTransaction, "insert into SEM_PK values (1)");
    {
        fbtest::Attachment other =
            Server() ? fbtest::ServerAttach(FPath) : fbtest::Attach(FPath, fbtest::EmbeddedParams());
        fbtest::ExecSQL(*other.tr, "delete from mon$attachments where mon$attachment_id = " + attachment);
        other.tr->Commit();
    }
    EXPECT_FALSE(FDm->AlteracoesPendentes());
    EXPECT_FALSE(FDm->PxoDatabase.Connected());
}

// A registration dialog's own data module connects without touching the program's.
TEST_P(Operations, ASecondModuleHasItsOwnConnection) {
    TfdmPxo other(FTemp.path());
    FillCurrentFields(other, GetParam() == Engine::Server);
    other.ConectaDatabase(FPath);
    EXPECT_TRUE(other.PxoDatabase.Connected());
    other.PxoDatabase.Close();
    EXPECT_TRUE(FDm->PxoDatabase.Connected());
    EXPECT_EQ(&fdmPxo(), FDm.get());
    EXPECT_EQ(FDm->ExecutaQuery("select count(*) from rdb$database"), "1");
}

TEST_P(Operations, SingleValues) {
    using Run = QString (TfdmPxo::*)(const QString&);
    for (Run run : {&TfdmPxo::ComandoPxoSQL, &TfdmPxo::ExecutaQuery}) {
        EXPECT_EQ((FDm.get()->*run)("select count(*) from rdb$database"), "1");
        EXPECT_EQ((FDm.get()->*run)("select 'x' from rdb$database where 1 = 0"), "");
        EXPECT_EQ((FDm.get()->*run)("select rdb$relation_name from rdb$relations where rdb$relation_name = 'PESSOA'")
                      .trimmed(),
                  "PESSOA");
        EXPECT_THROW((FDm.get()->*run)("select nothing from nowhere"), EPxoFirebirdError);
    }
}

TEST_P(Operations, ScriptsRunTheirPiecesInTheSharedTransaction) {
    Script({"create table A (X int);", "create table B (Y int)"});
    EXPECT_TRUE(TableExists("A"));
    EXPECT_FALSE(TableExists("B"));  // after the last ";": never run

    Script({"drop table A;"});
    EXPECT_FALSE(TableExists("A"));

    // Lines are joined with nothing between them.
    Script({"create table C", " (Z int);"});
    EXPECT_THROW(Script({"insert into C", "values (1);"}), EPxoFirebirdError);  // "insert into Cvalues"
    Script({"insert into C", " values (1);"});
    EXPECT_EQ(FDm->ExecutaQuery("select Z from C"), "1");

    // The first piece that fails stops the run; the caller's rollback undoes what ran before it.
    EXPECT_THROW(Script({"insert into C values (2);", "insert into NOWHERE values (3);", "insert into C values (4);"}),
                 EPxoFirebirdError);
    EXPECT_EQ(FDm->ExecutaQuery("select count(*) from C"), "1");

    // A line holding a comment opener is dropped with its statement; the empty piece left is refused.
    EXPECT_CLIENT_ERROR(65, Script({"/* c */ create table D (Z int);"}););
    EXPECT_FALSE(TableExists("D"));

    const std::unique_ptr<TPxoQuery> empty = FDm->InstanciaQuery();
    EXPECT_TRUE(FDm->ExecutaScript(*empty));
}

// An operation that ends the shared transaction asks first when the transaction holds work it did
// not make, and on No leaves that work pending and runs nothing; a failure is undone whole and
// reported as the operation raised it, after the reload.
TEST_P(Operations, TheSharedTransactionsFrameAsksAboutWorkAlreadyThere) {
    ScriptedPrompter prompter;
    ScopedPrompter installed(prompter);
    const QString question = QString::fromUtf8(
        "A transação tem alterações não confirmadas, que o roteiro confirmará ao terminar ou desfará se falhar."
        "\n\nExecutar o roteiro?");
    int reloads = 0;
    const auto reload = [&] {
        ++reloads;
        throw std::runtime_error("reload");  // never hides the operation's own error
    };
    const auto insert = [this](int x) {
        fbtest::ExecSQL(FDm->PxoTransaction, QString("insert into SEM_PK values (%1)").arg(x));
    };

    FDm->StartDatabase();
    insert(1);  // the user's work, pending
    prompter.answers = {Prompter::No};
    EXPECT_FALSE(FDm->RunInSharedTransaction([&] { insert(2); }, [&] { ++reloads; }));
    ASSERT_EQ(prompter.texts(), QStringList{question});
    EXPECT_EQ(prompter.messages.back().defaultButton, Prompter::No);
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(FDm->AlteracoesPendentes());
    EXPECT_EQ(FDm->ComandoPxoSQL("select list(X) from SEM_PK"), "1");

    prompter.answers = {Prompter::Yes};
    const auto failing = [&] {
        insert(2);
        FDm->ComandoPxoSQL("select * from NOWHERE");
    };
    EXPECT_THROW(FDm->RunInSharedTransaction(failing, reload), EPxoFirebirdError);
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(FDm->PxoTransaction.Active());
    EXPECT_EQ(FDm->ComandoPxoSQL("select count(*) from SEM_PK"), "0");  // the answer gave up both
    FDm->CommitDatabase();

    // Nothing pending: no question; the work is committed and the objects reloaded.
    EXPECT_TRUE(FDm->RunInSharedTransaction([&] { insert(3); }, [&] { ++reloads; }));
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(reloads, 2);
    EXPECT_FALSE(FDm->PxoTransaction.Active());
    EXPECT_EQ(FDm->ComandoPxoSQL("select list(X) from SEM_PK"), "3");
    FDm->RollbackDatabase();
}

TEST_P(Operations, QueriesForTheCaller) {
    const std::unique_ptr<TPxoQuery> shared = FDm->InstanciaQuery();
    EXPECT_EQ(shared->Database(), &FDm->PxoDatabase);
    EXPECT_EQ(shared->Transaction(), &FDm->PxoTransaction);

    TfdmPxo other(FTemp.path());
    const std::unique_ptr<TPxoQuery> own = FDm->InstanciaQuery(other.PxoDatabase);
    EXPECT_EQ(own->Database(), &other.PxoDatabase);
    EXPECT_EQ(own->Transaction(), &other.PxoTransaction);  // that connection's default
}

TEST_P(Operations, PxoScriptsRunWholeScripts) {
    const QString script =
        "create table S1 (X integer);\n"
        "set term ^ ;\n"
        "create procedure P1 returns (N integer) as begin N = 7; suspend; end^\n"
        "set term ; ^\n"
        "insert into S1 values (1);";
    EXPECT_TRUE(FDm->ExecutaPxoScript(script));
    EXPECT_TRUE(FDm->PxoScript.AutoDDL);
    FDm->CommitDatabase();
    EXPECT_EQ(FDm->ExecutaQuery("select N from P1"), "7");
    EXPECT_EQ(FDm->ExecutaQuery("select count(*) from S1"), "1");

    // A runner of the caller's keeps definitions in the shared transaction: a rollback undoes them.
    const std::unique_ptr<TPxoScript> own = FDm->InstanciaPxoScript();
    EXPECT_FALSE(own->AutoDDL);
    EXPECT_EQ(own->Transaction(), &FDm->PxoTransaction);
    FDm->StartDatabase();
    own->SetScript({"create table S2 (X integer);"});
    own->ExecuteScript();
    FDm->RollbackDatabase();
    EXPECT_FALSE(TableExists("S2"));

    FDm->PxoDatabase.Close();
    EXPECT_TRUE(FDm->ExecutaPxoScript("create table S3 (X integer);"));  // nothing without a connection
}

TEST(DataModuleParser, KeepsSymbolsAndDelimitersOnly) {
    QTemporaryDir root;
    TfdmPxo dm(root.path());
    const struct {
        const char* script;
        const char* reduced;
    } cases[] = {
        {"select A from T", "select A from T"},  // the first token too
        {"  select A /* note */ from T -- end", "select A  from T"},
        {"select A from T ; go", "select A from T ; go"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(dm.SQLParser(c.script), c.reduced) << c.script;
}

TEST_P(Operations, ServerErrorsShowTheirPortugueseText) {
    ScriptedPrompter prompter;
    ScopedPrompter installed(prompter);
    const QString statements[] = {
        "insert into PESSOA (ID) values (1)",  // the second time: duplicate key
        "insert into PESSOA (ID, APELIDO) values (2, 'longer than twenty characters')",
        "insert into PEDIDO (ID, CLIENTE_ID, NUMERO) values (1, 999, 'x')",  // no such client
        "select nothing from nowhere",
        // Both come under the generic arithmetic code, the specific one after it.
        "select 1 / 0 from rdb$database",
        "select cast('abcdef' as varchar(2)) from rdb$database",
    };
    Exec("insert into PESSOA (ID) values (1)");
    for (const QString& sql : statements) {
        try {
            FDm->ComandoPxoSQL(sql);
            ADD_FAILURE() << sql.toStdString();
        } catch (const EPxoError& e) {
            FDm->DisplayError(e);
        }
    }
    FDm->RollbackDatabase();
    const QStringList texts = prompter.texts();
    ASSERT_EQ(texts.size(), 6) << texts.join("|").toStdString();
    EXPECT_EQ(texts[0], "Erro: Registro duplicado!");
    EXPECT_EQ(texts[1], "Erro: Truncamento de texto!");
    EXPECT_EQ(texts[2], "Erro: Violação de integridade!");
    EXPECT_TRUE(texts[3].startsWith("Erro: 335544569: Dynamic SQL Error")) << texts[3].toStdString();
    EXPECT_EQ(texts[4], QString::fromUtf8("Erro: Divisão de inteiro por zero!"));
    EXPECT_EQ(texts[5], "Erro: Truncamento de texto!");
    EXPECT_EQ(prompter.messages[0].kind, Prompter::Custom);
}

TEST(DataModuleProcess, ReportsHowTheProgramEnded) {
    QTemporaryDir root;
    TfdmPxo dm(root.path());
    EXPECT_TRUE(dm.MyCreateProcess("true", false));
    EXPECT_FALSE(dm.MyCreateProcess("false", false));
    EXPECT_FALSE(dm.MyCreateProcess("sh -c \"exit 3\"", false));
    EXPECT_FALSE(dm.MyCreateProcess(root.path() + "/no-such-program", false));
    EXPECT_FALSE(dm.MyCreateProcess("", false));
    EXPECT_TRUE(dm.MyCreateProcess("touch \"" + root.path() + "/a b\"", false));  // quoted arguments, no shell
    EXPECT_TRUE(QFile::exists(root.path() + "/a b"));
}

// What the waiting window showed, taken from its own show and hide: no timer, so a busy machine cannot
// make the look come too early or too late.
class WaitingWindowWatch final : public QObject {
public:
    WaitingWindowWatch() { qApp->installEventFilter(this); }
    ~WaitingWindowWatch() override { qApp->removeEventFilter(this); }
    int Shown = 0;
    QString TextWhenClosed;
    qint64 ClosedAfterMs = -1;
    QElapsedTimer Clock;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* form = qobject_cast<TfProcessMessage*>(watched)) {
            if (event->type() == QEvent::Show) ++Shown;
            if (event->type() == QEvent::Hide) {
                TextWhenClosed = form->Memo->toPlainText();
                ClosedAfterMs = Clock.elapsed();
            }
        }
        return false;
    }
};

TEST(DataModuleProcess, WaitingWindowClosesWhenTheProgramEnds) {
    QTemporaryDir root;
    TfdmPxo dm(root.path());
    WaitingWindowWatch watch;
    watch.Clock.start();
    EXPECT_TRUE(dm.MyCreateProcess("sleep 0.5", true));
    EXPECT_EQ(watch.Shown, 1);
    EXPECT_EQ(watch.TextWhenClosed, "Processo iniciado. Aguarde...");
    EXPECT_GE(watch.ClosedAfterMs, 500);  // not before the program ended
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TfProcessMessage*>(w), nullptr);
    EXPECT_FALSE(dm.MyCreateProcess("false", true));
}

// The header comes from the installation's gstat, which reads the file itself.
TEST_P(Operations, DatabaseHeaderFromTheInstallationsTool) {
    TStringList header({"kept"});
    EXPECT_FALSE(FDm->GetDatabaseHeader(FTemp.path(), FPath, "", "", header, false));  // no tool there
    EXPECT_EQ(header.Lines(), QStringList{"kept"});

    const QString prefix = Server() ? "localhost:" : "";
    EXPECT_TRUE(FDm->GetDatabaseHeader("/usr", prefix + FPath, "", "", header, false));
    EXPECT_TRUE(header.Lines().contains("Database header page information:")) << header.Text().toStdString();
    EXPECT_EQ(FDm->GetDatabaseODS("/usr", prefix + FPath, "", "", false), "12.0");
    EXPECT_EQ(FDm->ODSMajorVersion, 12);

    EXPECT_FALSE(FDm->GetDatabaseHeader("/usr", prefix + FTemp.path() + "/missing.fdb", "", "", header, false));
    EXPECT_FALSE(header.Lines().contains("Database header page information:"));
    EXPECT_FALSE(header.Text().isEmpty());  // the tool's complaint
    EXPECT_EQ(FDm->GetDatabaseODS(FTemp.path(), prefix + FPath, "", "", false), "0.0");
    EXPECT_EQ(FDm->ODSMajorVersion, 0);
}

// The user forms set only where and who: the module's service asks for no login of its own.
TEST_P(Operations, SecurityServiceNeedsOnlyItsConnection) {
    if (!Server()) GTEST_SKIP() << "the users live in the server's security database";
    TPxoSecurityService& service = FDm->PxoSecurityService;
    service.SetLibraryName(fbtest::kClientLibrary);
    service.SetServerName(testbed::ServerHost());
    service.SetParams({"user_name=SYSDBA", "password=" + fbtest::kServerPassword});
    service.Attach();
    service.DisplayUser("SYSDBA");
    service.Detach();
    ASSERT_EQ(service.UserInfoCount(), 1);
    EXPECT_EQ(service.UserInfo(0)->UserName, "SYSDBA");
}

INSTANTIATE_TEST_SUITE_P(Engines, Operations, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);
