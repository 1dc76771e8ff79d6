// The row-editing engine against the server: the exact statements its private attachment runs, what
// other attachments see before and after "Commit", lock conflicts, quoted names, rows it cannot
// find, and every column type written and read back.
#include <QRegularExpression>

#include "EditorFixture.h"
#include "PxoDataSet.h"
#include "RowEditingEngine.h"

namespace {

class RowEngine : public EditorDatabase {
protected:
    void TearDown() override {
        FRows.reset();
        FEngine.reset();
        EditorDatabase::TearDown();
    }
    // The table's rows in a cached dataset on the program's connection, as the data page shows
    // them, written by the engine on its private attachment.
    TPxoDataSet& Open(const QString& table) {
        FEngine = std::make_unique<TRowEditingEngine>(FDm);
        FEngine->OnStatement = [this](const QString& s) { FSent << s; };
        const TableDataStatements::TDataSetStatements s = FEngine->BuildDataSetSQL(table);
        FRows = std::make_unique<TPxoDataSet>();
        FRows->SetDatabase(&FDm.PxoDatabase);
        FRows->SetTransaction(&FDm.PxoTransaction);
        FRows->SetCachedUpdates(true);
        FRows->SetSelectSQL({s.Select});
        FRows->SetInsertSQL(s.Insert.isEmpty() ? QStringList() : QStringList{s.Insert});
        FRows->SetModifySQL(s.Modify.isEmpty() ? QStringList() : QStringList{s.Modify});
        FRows->SetDeleteSQL(s.Delete.isEmpty() ? QStringList() : QStringList{s.Delete});
        FRows->SetRefreshSQL(s.Refresh.isEmpty() ? QStringList() : QStringList{s.Refresh});
        FRows->BeforeEdit = [this](TDataSet* ds) { FEngine->RememberKey(*ds); };
        FRows->BeforePost = [this](TDataSet* ds) { FEngine->PostRow(*ds); };
        FEngine->OpenAttachment(TRowEditingEngine::OpenDatabase(FDm));
        FRows->Open();
        return *FRows;
    }
    TField& Field(const QString& name) { return *FRows->FieldByName(name); }
    // Edits one field of the current row and posts it.
    void EditAndPost(const QString& field, const QString& text) {
        FRows->Edit();
        Field(field).SetAsString(text);
        FRows->Post();
    }

    std::unique_ptr<TRowEditingEngine> FEngine;
    std::unique_ptr<TPxoDataSet> FRows;
    QStringList FSent;
};

const QStringList kSchemaT = {"create table T (ID integer not null primary key, NAME varchar(20), QTY integer)"};
const QStringList kRowsT = {"insert into T values (1, 'A', 5)", "insert into T values (3, 'C', 7)"};

}  // namespace

TEST_P(RowEngine, AnEditIsWrittenColumnByColumnAndSeenOnlyAfterCommit) {
    Build(kSchemaT, kRowsT);
    Open("T");
    FRows->Edit();
    Field("QTY").SetAsInteger(6);
    Field("NAME").SetAsString("B");
    FRows->Post();
    EXPECT_EQ(FSent, QStringList({" update T set NAME = 'B' where  ID=1", " update T set QTY = 6 where  ID=1"}));
    FSent.clear();
    EditAndPost("NAME", "B");  // a value typed again as it was changes nothing
    EXPECT_TRUE(FSent.isEmpty());
    EXPECT_EQ(FRows->State(), dsBrowse);
    EXPECT_EQ(Field("NAME").AsString(), "B");
    EXPECT_TRUE(FEngine->Pending());
    EXPECT_EQ(Observed("select NAME from T where ID = 1"), "A");
    // The program's own transaction does not see the pending write either.
    EXPECT_EQ(FDm.ComandoPxoSQL("select NAME from T where ID = 1"), "A");
    FEngine->Commit();
    EXPECT_FALSE(FEngine->Pending());
    EXPECT_EQ(Observed("select NAME from T where ID = 1"), "B");
    EXPECT_EQ(Observed("select QTY from T where ID = 1"), "6");
}

// The grid's copy of a column the user did not touch is never written back over what another
// program committed since the grid read the row.
TEST_P(RowEngine, AnotherProgramsCommittedChangeIsKept) {
    Build(kSchemaT, kRowsT);
    Open("T");
    fbtest::ExecSQL(*Observer().tr, "update T set QTY = 77 where ID = 1");
    Observer().tr->Commit();
    EditAndPost("NAME", "B");
    EXPECT_EQ(FSent, QStringList({" update T set NAME = 'B' where  ID=1"}));
    FEngine->Commit();
    EXPECT_EQ(Observed("select NAME || QTY from T where ID = 1"), "B77");
}

// A new row names only the columns it was given a value for, an emptied one included: defaults and
// triggers fill the others, and the row shows what the server stored, its blobs too.
TEST_P(RowEngine, AnInsertNamesOnlyTheColumnsGivenAValue) {
    Build(
        {"create table W (ID integer not null primary key, NAME varchar(20), ATIVO smallint default 1,"
         " LIGADO boolean default true, HORA time default '08:00:00', OBS varchar(10) default 'nenhuma',"
         " QUEM varchar(31) default current_user, CODIGO varchar(10), FOTO blob)",
         "create trigger W_BI for W before insert as begin new.CODIGO = 'W' || new.ID;"
         " new.NAME = upper(new.NAME); end"});
    Open("W");
    FRows->Insert();
    Field("ID").SetAsInteger(2);
    Field("NAME").SetAsString("ana");
    Field("OBS").Clear();  // given, though empty
    FRows->Post();
    EXPECT_EQ(FSent, QStringList({"insert into W(ID,NAME,OBS ) values(2,'ana',NULL ) returning"
                                  " ID,NAME,ATIVO,LIGADO,HORA,OBS,QUEM,CODIGO,FOTO"}));
    const QString user = FDm.CurrentUserName.toUpper();
    QStringList shown;
    for (const char* column : {"NAME", "ATIVO", "LIGADO", "HORA", "OBS", "QUEM", "CODIGO"})
        shown << (Field(column).IsNull() ? "<null>" : Field(column).AsString());
    EXPECT_EQ(shown, QStringList({"ANA", "1", "True", "08:00:00", "<null>", user, "W2"}));
    FEngine->Commit();
    EXPECT_EQ(Observed("select NAME || '|' || ATIVO || '|' || LIGADO || '|' || HORA || '|' || coalesce(OBS, '<null>')"
                       " || '|' || QUEM || '|' || CODIGO || '|' || coalesce(FOTO, '<null>') from W where ID = 2"),
              "ANA|1|TRUE|08:00:00.0000|<null>|" + user + "|W2|<null>");

    // A row given nothing at all but its key is the server's row.
    FSent.clear();
    FRows->Append();
    Field("ID").SetAsInteger(3);
    FRows->Post();
    EXPECT_EQ(FSent,
              QStringList({"insert into W(ID ) values(3 ) returning ID,NAME,ATIVO,LIGADO,HORA,OBS,QUEM,CODIGO,FOTO"}));
    EXPECT_EQ(Field("OBS").AsString(), "nenhuma");
    EXPECT_TRUE(Field("NAME").IsNull());
}

TEST_P(RowEngine, RollbackLeavesTheDatabaseAsItWas) {
    Build(kSchemaT, kRowsT);
    Open("T");
    EditAndPost("NAME", "X");
    FRows->Insert();
    Field("ID").SetAsInteger(9);
    FRows->Post();
    FRows->First();
    FEngine->PostDelete(*FRows);
    EXPECT_EQ(FSent.last(), " delete from T where  ID=1");
    EXPECT_EQ(Observed("select count(*) from T"), "2");  // the delete waits for the commit too
    FEngine->Rollback();
    EXPECT_FALSE(FEngine->Pending());
    EXPECT_EQ(Observed("select list(ID || NAME, ' ') from T"), "1A 3C");
}

// A row another transaction holds: the write fails at once with the server's text, and the
// dataset stays in edit mode with what the user typed.
TEST_P(RowEngine, ALockConflictFailsAtOnce) {
    Build(kSchemaT, kRowsT);
    Open("T");
    fbtest::ExecSQL(*Observer().tr, "update T set QTY = 6 where ID = 1");
    FRows->Edit();
    Field("NAME").SetAsString("B");
    try {
        FRows->Post();
        ADD_FAILURE() << "no lock conflict";
    } catch (const EPxoError& e) {
        EXPECT_TRUE(e.Message().contains("update conflicts with concurrent update")) << e.Message().toStdString();
    }
    EXPECT_EQ(FRows->State(), dsEdit);
    EXPECT_EQ(Field("NAME").AsString(), "B");
    Observer().tr->Rollback();
    FRows->Post();  // the lock is gone: the same post goes through
    FEngine->Commit();
    EXPECT_EQ(Observed("select NAME || QTY from T where ID = 1"), "B5");
}

// A row the shared transaction would touch while the editor's writes hold it: a bounded wait,
// then the server's lock conflict, never a window that hangs on its own pending work.
TEST_P(RowEngine, TheSharedTransactionNeverHangsOnTheEditorsPendingWrites) {
    if (Server()) GTEST_SKIP() << "one engine shows it";
    Build(kSchemaT, kRowsT);
    Open("T");
    EditAndPost("NAME", "B");
    try {
        fbtest::ExecSQL(FDm.PxoTransaction, "update T set QTY = 0 where ID = 1");
        ADD_FAILURE() << "the shared transaction wrote a row the editor holds";
    } catch (const EPxoError& e) {
        EXPECT_TRUE(e.Message().contains("lock")) << e.Message().toStdString();
    }
    FDm.RollbackDatabase();
}

// A row another transaction removed (or whose key it changed) is not found by its key: the post
// fails instead of showing a write that never happened.
TEST_P(RowEngine, AWriteThatReachesNoRowFails) {
    Build(kSchemaT, kRowsT);
    Open("T");
    fbtest::ExecSQL(*Observer().tr, "delete from T where ID = 1");
    Observer().tr->Commit();
    FEngine->OpenAttachment(TRowEditingEngine::OpenDatabase(FDm));  // sees the delete
    FRows->Edit();
    Field("NAME").SetAsString("B");
    try {
        FRows->Post();
        ADD_FAILURE() << "a write that changed nothing passed";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("A gravação foi interrompida: a instrução alcançou 0 registros, e "
                                                 "não exatamente 1.\nupdate T set NAME = 'B' where  ID=1"));
    }
    EXPECT_EQ(FRows->State(), dsEdit);
    FRows->Cancel();
    EXPECT_THROW(FEngine->PostDelete(*FRows), EDatabaseError);
}

TEST_P(RowEngine, KeysAreNeverChangedAndKeylessTablesNeverWritten) {
    Build({kSchemaT[0], "create table SEM_PK (X integer, Y varchar(5))"},
          {kRowsT[0], "insert into SEM_PK values (1, 'a')", "insert into SEM_PK values (1, 'b')"});
    Open("T");
    FRows->Edit();
    Field("ID").SetAsInteger(2);
    EXPECT_THROW(FRows->Post(), EDatabaseError);
    EXPECT_TRUE(FSent.isEmpty());
    EXPECT_EQ(FRows->State(), dsEdit);
    FRows->Cancel();

    Open("SEM_PK");
    EXPECT_FALSE(FEngine->CanWrite());
    EXPECT_FALSE(FRows->CanModify());  // the grid shows its rows read-only
    EXPECT_THROW(FEngine->PostUpdate(*FRows), EDatabaseError);
    EXPECT_THROW(FEngine->PostDelete(*FRows), EDatabaseError);
    EXPECT_TRUE(FSent.isEmpty());
}

// A key of several columns is used in its own order, which need not be the columns' order, and
// only the key's columns make up the condition (a unique constraint is no key).
TEST_P(RowEngine, ACompoundKeyInKeyOrder) {
    Build({"create table CK (B integer not null, U integer not null unique, A integer not null, V varchar(5),"
           " primary key (A, B))"},
          {"insert into CK values (1, 10, 2, 'x')", "insert into CK values (2, 20, 2, 'y')"});
    Open("CK");
    EXPECT_EQ(FEngine->Keys(), QStringList({"A", "B"}));
    EditAndPost("V", "z");
    EXPECT_EQ(FSent, QStringList({" update CK set V = 'z' where  A=2 and  B=1"}));
    FEngine->Commit();
    EXPECT_EQ(Observed("select list(V, '') from (select V from CK order by B)"), "zy");
}

// Names that need quotes reach the table they name, not an upper-case namesake.
TEST_P(RowEngine, QuotedMixedCaseNames) {
    Build({"create table \"Pessoa\" (\"Id\" integer not null primary key, \"nome\" varchar(20), \"Order\" integer)",
           "create table PESSOA (ID integer not null primary key, NOME varchar(20), \"ORDER\" integer)"},
          {"insert into \"Pessoa\" values (1, 'ana', 1)", "insert into PESSOA values (1, 'ANA', 1)"});
    Open("Pessoa");
    EditAndPost("nome", "bia");
    EXPECT_EQ(FSent, QStringList({" update \"Pessoa\" set \"nome\" = 'bia' where  \"Id\"=1"}));
    FEngine->Commit();
    EXPECT_EQ(Observed("select \"nome\" from \"Pessoa\""), "bia");
    EXPECT_EQ(Observed("select NOME from PESSOA"), "ANA");
}

// Two columns whose names differ only in case are two columns: each is read into its own field
// and written from it alone.
TEST_P(RowEngine, ColumnsDifferingInCaseOnlyAreWrittenApart) {
    Build({"create table CC (ID integer not null primary key, NAME varchar(10), \"name\" varchar(10))"},
          {"insert into CC values (1, 'A', 'a')"});
    Open("CC");
    EXPECT_EQ(FRows->GetFieldNames(), QStringList({"ID", "NAME", "name"}));
    EditAndPost("NAME", "B");
    EditAndPost("name", "z");
    EXPECT_EQ(FSent,
              QStringList({" update CC set NAME = 'B' where  ID=1", " update CC set \"name\" = 'z' where  ID=1"}));
    FEngine->Commit();
    EXPECT_EQ(Observed("select NAME || \"name\" from CC"), "Bz");
}

// Any name a table or column can have reaches the statements whole: quotes, ";", ":" and "?".
TEST_P(RowEngine, NamesHoldingQuotesAndSeparators) {
    Build({"create table \"x;drop table ITEMS\" (\"Id;1\" integer not null primary key, \"a\"\"b\" varchar(10),"
           " \"c:d?\" varchar(10))",
           "create table ITEMS (ID integer)"},
          {"insert into \"x;drop table ITEMS\" values (1, 'p', 'q')",
           "insert into \"x;drop table ITEMS\" values (2, 'r', 's')"});
    Open("x;drop table ITEMS");
    FRows->Next();
    EditAndPost("a\"b", "t:u");
    EditAndPost("c:d?", "v");
    FRows->Insert();
    Field("Id;1").SetAsInteger(3);
    Field("a\"b").SetAsString("w");
    FRows->Post();
    FEngine->Commit();
    EXPECT_EQ(
        Observed("select list(\"Id;1\" || \"a\"\"b\" || coalesce(\"c:d?\", '-'), ' ') from \"x;drop table ITEMS\""),
        "1pq 2t:uv 3w-");
    EXPECT_EQ(Observed("select count(*) from ITEMS"), "0");
    // The row last posted is found again by its key after a reopen.
    FRows->Close();
    FRows->Open();
    ASSERT_TRUE(FEngine->LocateRowKey(*FRows));
    EXPECT_EQ(Field("Id;1").AsInteger(), 3);
}

// A post writes all or nothing: a write the server refuses undoes the ones before it, whether
// other posts wait in the transaction or none does, and the dataset stays as the user left it.
TEST_P(RowEngine, AFailedPostLeavesNothingBehind) {
    Build({"create table T (ID integer not null primary key, NAME varchar(20), QTY integer check (QTY >= 0))"}, kRowsT);
    for (const bool otherWritesWait : {false, true}) {
        SCOPED_TRACE(otherWritesWait ? "after another post" : "the first post");
        Open("T");
        if (otherWritesWait) {
            FRows->Last();
            EditAndPost("NAME", "D");
            FRows->First();
        }
        FRows->Edit();
        Field("NAME").SetAsString("B");
        Field("QTY").SetAsInteger(-1);
        EXPECT_THROW(FRows->Post(), EPxoError);
        EXPECT_EQ(FRows->State(), dsEdit);
        EXPECT_EQ(Field("NAME").AsString(), "B");
        EXPECT_EQ(FEngine->Pending(), otherWritesWait);
        FRows->Cancel();
        FEngine->Commit();
        EXPECT_EQ(Observed("select list(ID || NAME || QTY, ' ') from T"), otherWritesWait ? "1A5 3D7" : "1A5 3C7");
    }
}

// A new row whose key a trigger gives: the insert leaves the key to the server, the row shows the
// key the server returned, and a retry after a failure inserts nothing twice.
TEST_P(RowEngine, AKeyTheServerGivesIsReadBack) {
    Build({"create sequence G_ID",
           "create table G (ID integer not null primary key, NAME varchar(5) check (NAME <> 'x'))",
           "create trigger G_BI for G before insert as begin if (new.ID is null) then new.ID = next value for G_ID;"
           " end"});
    Open("G");
    FRows->Insert();
    Field("NAME").SetAsString("x");
    EXPECT_THROW(FRows->Post(), EPxoError);  // the server refuses the row: nothing stays
    EXPECT_FALSE(FEngine->Pending());
    Field("NAME").SetAsString("ok");
    FRows->Post();
    EXPECT_EQ(FSent.last(), "insert into G(NAME ) values('ok' ) returning ID,NAME");
    EXPECT_EQ(Field("ID").AsInteger(), 2);
    EditAndPost("NAME", "ok2");  // the new row is found by the key the server gave
    FEngine->Commit();
    EXPECT_EQ(Observed("select list(ID || NAME) from G"), "2ok2");
}

// A text blob beyond what a literal holds: left alone when the edit does not touch it, and
// written whole as a blob when it does.
TEST_P(RowEngine, LargeTextBlobs) {
    Build({"create table B (ID integer not null primary key, NAME varchar(10), MEMO blob sub_type text)"},
          {"insert into B values (1, 'a', null)"});
    const QString big = QString("ação'x").repeated(15000);  // over 64 KB of UTF-8
    {
        fbtest::Attachment& o = Observer();
        TPxoSQL q;
        q.SetDatabase(o.db.get());
        q.SetTransaction(o.tr.get());
        q.SetSQL("update B set MEMO = :M where ID = 1");
        q.Prepare();
        q.Params()[0].SetAsString(big);
        q.ExecQuery();
        o.tr->Commit();
    }
    Open("B");
    EditAndPost("NAME", "b");
    EXPECT_EQ(FSent, QStringList({" update B set NAME = 'b' where  ID=1"}));
    FRows->Edit();
    Field("MEMO").SetAsString(big + "!");
    FRows->Post();
    EXPECT_EQ(FSent.last(), " update B set MEMO = ? where  ID=1");
    FEngine->Commit();
    EXPECT_EQ(Observed("select NAME || char_length(MEMO) from B"), "b" + QString::number(big.size() + 1));
    EXPECT_EQ(Observed("select MEMO from B"), big + "!");
    // A blob the row had none of yet.
    FRows->Insert();
    Field("ID").SetAsInteger(2);
    Field("MEMO").SetAsString("novo");
    FRows->Post();
    FEngine->Commit();
    EXPECT_EQ(Observed("select MEMO from B where ID = 2"), "novo");
    EditAndPost("MEMO", "");  // emptied: no blob at all
    FEngine->Commit();
    EXPECT_EQ(Observed("select MEMO from B where ID = 2"), "<null>");
}

// Editing one column leaves every other exactly as the server had it, and each type takes a new
// value and gives it back.
TEST_P(RowEngine, EveryColumnTypeWrittenAndReadBack) {
    Build({"create table TIPOS (ID bigint not null primary key, NOME varchar(20), PEQUENO smallint, INTEIRO integer,"
           " GRANDE bigint, NUM numeric(9,2), DINHEIRO numeric(18,4), FINO numeric(18,6), REAL_SIMPLES float,"
           " REAL_DUPLO double precision, DIA date, HORA time, MOMENTO timestamp, FIXO char(5), TEXTO varchar(30),"
           " LOGICO boolean, BYTES varchar(4) character set octets, MEMO blob sub_type text, DADOS blob,"
           " DOBRO computed by (INTEIRO * 2))"},
          {"insert into TIPOS values (1, 'a', -32768, 2147483647, 9223372036854775807, 1234567.89,"
           " -922337203685477.5807, 123456789012.345678, 0.1, 0.30000000000000004, '2024-02-29', '10:20:30.5',"
           " '1899-12-30 10:20:30.1234', 'ab', 'O''Brien ação', true, x'00FF7F80', 'memo ação', x'0102')"});
    const QString all =
        "select PEQUENO || '|' || INTEIRO || '|' || GRANDE || '|' || NUM || '|' || DINHEIRO || '|' || FINO || '|' ||"
        " cast(REAL_SIMPLES as double precision) || '|' || REAL_DUPLO || '|' || DIA || '|' || HORA || '|' || MOMENTO"
        " || '|' || FIXO || '|' || TEXTO || '|' || LOGICO || '|' || iif(BYTES = x'00FF7F80', 'bytes', '?') || '|' ||"
        " cast(MEMO as varchar(20)) || '|' || iif(cast(DADOS as varchar(2) character set octets) = x'0102', 'blob',"
        " '?') || '|' || DOBRO from TIPOS";
    const QString before = Observed(all);
    Open("TIPOS");
    EditAndPost("NOME", "b");
    FEngine->Commit();
    EXPECT_EQ(Observed(all), before);
    EXPECT_EQ(Observed("select NOME from TIPOS"), "b");

    struct Case {
        QString field, typed;    // as a user types it into the grid
        QString read, expected;  // what the server then says
    };
    const Case cases[] = {
        {"PEQUENO", "32767", "PEQUENO", "32767"},
        {"INTEIRO", "-7", "INTEIRO", "-7"},
        {"GRANDE", "-9223372036854775808", "GRANDE", "-9223372036854775808"},
        {"NUM", "-0,05", "NUM", "-0,05"},
        {"DINHEIRO", "92233720368547,5807", "DINHEIRO", "92233720368547,5807"},
        {"FINO", "0,000001", "FINO", "0,000001"},
        {"REAL_DUPLO", "0,1", "iif(REAL_DUPLO = 0.1e0, 'igual', 'outro')", "igual"},
        {"DIA", "01/01/0001", "cast(DIA as varchar(30))", "0001-01-01"},
        {"HORA", "23:59:59", "cast(HORA as varchar(30))", "23:59:59.0000"},
        {"MOMENTO", "31/12/9999 23:59:59", "cast(MOMENTO as varchar(30))", "9999-12-31 23:59:59.0000"},
        {"FIXO", "a'b", "'[' || FIXO || ']'", "[a'b  ]"},
        {"TEXTO", QString::fromUtf8("çãé 'x' ; -- \\"), "TEXTO", QString::fromUtf8("çãé 'x' ; -- \\")},
        {"LOGICO", "False", "iif(LOGICO, 'sim', 'não')", QString::fromUtf8("não")},
        {"BYTES", "0A0B", "iif(BYTES = x'0A0B', 'bytes', '?')", "bytes"},
        {"MEMO", QString::fromUtf8("um\n'dois'"), "cast(MEMO as varchar(20))", QString::fromUtf8("um\n'dois'")},
    };
    FRows->Close();
    FRows->Open();
    for (const Case& c : cases) {
        FSent.clear();
        EditAndPost(c.field, c.typed);
        FEngine->Commit();
        EXPECT_EQ(Observed("select " + c.read + " from TIPOS"), c.expected)
            << c.field.toStdString() << ": " << FSent.join(" | ").toStdString();
    }
    // Never written: a binary blob, and a computed column.
    EXPECT_EQ(Observed("select iif(cast(DADOS as varchar(2) character set octets) = x'0102', 'blob', '?') || DOBRO"
                       " from TIPOS"),
              "blob-14");
}

namespace {

const QStringList kSchemaV = {
    "create table V (ID integer not null primary key, NOME varchar(10) check (NOME <> 'x'), ARR integer[1:3],"
    " M integer[1:2, 1:3], A0 integer[0:4], TX varchar(5)[1:2], NU numeric(9,2)[-1:0], DIA date[1:2],"
    " BG numeric(18,4)[1:2])"};
const QStringList kRowsV = {"insert into V (ID, NOME) values (1, 'a')"};
const QString kArrays =
    "select coalesce(ARR[1] || ',' || ARR[2] || ',' || ARR[3], 'null') || ' ' || coalesce(M[1,1] || ',' || M[1,2] ||"
    " ',' || M[1,3] || ',' || M[2,1] || ',' || M[2,2] || ',' || M[2,3], 'null') || ' ' || coalesce(A0[0] || ',' ||"
    " A0[4], 'null') || ' ' || coalesce(TX[1] || ',' || TX[2], 'null') || ' ' || coalesce(NU[-1] || ',' || NU[0],"
    " 'null') || ' ' || coalesce(cast(DIA[1] as varchar(10)), 'null') || ' ' || coalesce(BG[2], 'null') from V"
    " where ID = %1";

}  // namespace

// Array columns are shown as their element columns and written whole, each from its own element
// columns and only when one of them changed; a NULL array nobody gave an element stays NULL.
TEST_P(RowEngine, ArrayElementsAreWrittenWholeWhenOneOfThemChanged) {
    Build(kSchemaV, kRowsV);
    Open("V");
    QStringList names;
    for (int i = 0; i < FRows->FieldCount(); ++i) names << FRows->Fields()[i]->FieldName();
    EXPECT_EQ(names, QStringList({"ID",    "NOME",  "ARR_1", "ARR_2", "ARR_3", "M_1_1", "M_1_2", "M_1_3",
                                  "M_2_1", "M_2_2", "M_2_3", "A0_0",  "A0_1",  "A0_2",  "A0_3",  "A0_4",
                                  "TX_1",  "TX_2",  "NU_-1", "NU_0",  "DIA_1", "DIA_2", "BG_1",  "BG_2"}));

    EditAndPost("NOME", "b");
    EXPECT_EQ(FSent, QStringList({" update V set NOME = 'b' where  ID=1"}));
    FEngine->Commit();
    EXPECT_EQ(Observed(kArrays.arg(1)), "null null null null null null null");

    struct Step {
        QString field, typed;  // as a user types it into the grid
        QString written;       // the one array written
        QString arrays;        // every array as the server then has it
    };
    const Step steps[] = {
        {"ARR_2", "9", "ARR", "0,9,0 null null null null null null"},
        {"ARR_1", "4", "ARR", "4,9,0 null null null null null null"},  // the others keep their values
        {"M_1_2", "12", "M", "4,9,0 0,12,0,0,0,0 null null null null null"},
        {"M_2_1", "21", "M", "4,9,0 0,12,0,21,0,0 null null null null null"},
        {"A0_0", "5", "A0", "4,9,0 0,12,0,21,0,0 5,0 null null null null"},
        {"A0_4", "-6", "A0", "4,9,0 0,12,0,21,0,0 5,-6 null null null null"},
        {"TX_2", QString::fromUtf8("ação"), "TX", QString::fromUtf8("4,9,0 0,12,0,21,0,0 5,-6 ,ação null null null")},
        {"NU_-1", "-1,5", "NU", QString::fromUtf8("4,9,0 0,12,0,21,0,0 5,-6 ,ação -1.50,0.00 null null")},
        {"DIA_1", "29/02/2024", "DIA", QString::fromUtf8("4,9,0 0,12,0,21,0,0 5,-6 ,ação -1.50,0.00 2024-02-29 null")},
        // An exact number the grid reads through a cast keeps every digit.
        {"BG_2", "-92233720368547,5807", "BG",
         QString::fromUtf8("4,9,0 0,12,0,21,0,0 5,-6 ,ação -1.50,0.00 2024-02-29 -92233720368547.5807")},
    };
    for (const Step& s : steps) {
        FSent.clear();
        EditAndPost(s.field, s.typed);
        EXPECT_EQ(FSent, QStringList({" update V set " + s.written + " = ? where  ID=1"})) << s.field.toStdString();
        FEngine->Commit();
        EXPECT_EQ(Observed(kArrays.arg(1)), s.arrays) << s.field.toStdString();
    }

    // What was written is what the grid reads again.
    FRows->Close();
    FRows->Open();
    EXPECT_EQ(Field("M_2_1").AsInteger(), 21);
    EXPECT_EQ(Field("NU_-1").AsString(), "-1,5");
    EXPECT_EQ(Field("TX_2").AsString(), QString::fromUtf8("ação"));

    // An array whose elements are all emptied holds nothing any more.
    FSent.clear();
    FRows->Edit();
    for (const char* e : {"ARR_1", "ARR_2", "ARR_3"}) Field(e).Clear();
    FRows->Post();
    EXPECT_EQ(FSent, QStringList({" update V set ARR = NULL where  ID=1"}));
    FEngine->Commit();
    EXPECT_EQ(Observed("select count(*) from V where ARR is null and M is not null"), "1");
}

// A new row's arrays are written by the key it was given, in the insert's all-or-nothing; a post
// whose other write fails leaves the array as it was.
TEST_P(RowEngine, ArraysOfANewRowAndOfAFailedPost) {
    Build(kSchemaV, kRowsV);
    Open("V");
    FRows->Insert();
    Field("ID").SetAsInteger(2);
    Field("ARR_3").SetAsInteger(7);
    FRows->Post();
    ASSERT_EQ(FSent.size(), 2);
    EXPECT_EQ(FSent[0], "insert into V(ID ) values(2 ) returning ID,NOME");
    EXPECT_EQ(FSent[1], " update V set ARR = ? where  ID=2");
    FEngine->Commit();
    EXPECT_EQ(Observed(kArrays.arg(2)), "0,0,7 null null null null null null");

    FRows->Edit();
    Field("ARR_1").SetAsInteger(1);
    Field("NOME").SetAsString("x");  // refused by the check
    EXPECT_THROW(FRows->Post(), EPxoError);
    EXPECT_EQ(FRows->State(), dsEdit);
    FRows->Cancel();
    EXPECT_FALSE(FEngine->Pending());
    EXPECT_EQ(Observed(kArrays.arg(2)), "0,0,7 null null null null null null");
}

INSTANTIATE_TEST_SUITE_P(Engines, RowEngine, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);
