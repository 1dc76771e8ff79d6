/*
 * Tests the single-value helper and the database's catalog lookups against a fixture database
 * holding table T and generator G. Empty tables give each type's zero value, aggregates return
 * stored values exactly, filters become WHERE clauses, and generators keep their full 64-bit
 * values. A helper with no database fails with code 24, and one whose database has no transaction
 * fails with 25. The catalog tests check that table and column lookups connect on demand and end
 * their internal transaction. They also check that names are resolved as SQL would resolve them.
 */
#include <gtest/gtest.h>

#include "FbFixture.h"
#include "Pxo.h"
#include "PxoMisc.h"
#include "PxoSQL.h"

#include <QFile>

class SingleValue : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // T has one column of each kind the helpers read back (integer, exact numeric, date,
        // text), and G is the generator read below.
        OpenWith({"create table T (A integer, V numeric(18,4), D date, S varchar(10))", "create generator G"});
        FMisc.SetDatabase(FDatabase.get());
    }
    TPxoMisc FMisc;
};

TEST_F(SingleValue, EmptyResultsGiveZeroValues) {
    // On an empty table, each aggregate returns its type's zero value rather than failing: 0, a
    // Raw of 0, an empty string, a default TDateTime.
    EXPECT_EQ(FMisc.MaxAsInteger("A", "T"), 0);
    EXPECT_EQ(FMisc.SumAsCurrency("V", "T").Raw, 0);
    EXPECT_EQ(FMisc.MinAsString("S", "T"), "");
    EXPECT_EQ(FMisc.MaxAsDate("D", "T"), TDateTime());
    EXPECT_EQ(FMisc.AsInteger("A", "T", "A > 0"), 0);
}

TEST_F(SingleValue, AggregatesAndFilters) {
    fbtest::ExecSQL(*FTransaction, "insert into T values (1, 10.5, '2024-02-29', 'b')");
    // 922337203685477.5807 at scale 4 is Raw 9223372036854775807, the largest qint64. This row's D
    // is null.
    fbtest::ExecSQL(*FTransaction, "insert into T values (3, 922337203685477.5807, null, 'a')");
    // An empty column name counts rows with COUNT(*), and the third argument becomes the WHERE
    // clause, as LastSQL shows. T is the only user relation.
    EXPECT_EQ(FMisc.Count("", "RDB$RELATIONS", "RDB$SYSTEM_FLAG = 0"), 1);
    EXPECT_EQ(FMisc.LastSQL(), "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0");
    // Only the first row has a non-null D, so counting D gives 1 of the 2 rows.
    EXPECT_EQ(FMisc.Count("D", "T"), 1);
    EXPECT_EQ(FMisc.MaxAsInteger("A", "T"), 3);
    EXPECT_EQ(FMisc.MinAsString("S", "T"), "a");
    EXPECT_EQ(FMisc.MaxAsCurrency("V", "T").Raw, 9223372036854775807LL);  // exact to the last digit
    // 10.5 at scale 4 is Raw 105000.
    EXPECT_EQ(FMisc.AsCurrency("V", "T", "A = 1").Raw, 105000);
    EXPECT_EQ(FMisc.MaxAsDate("D", "T").Date(), QDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(FMisc.AvgAsFloat("A", "T"), 2.0);
    // Execute returns the rows a statement changed (both rows here) and -1 for a select.
    EXPECT_EQ(FMisc.Execute("update T set A = A + 1"), 2);
    EXPECT_EQ(FMisc.Execute("select * from T"), -1);
}

TEST_F(SingleValue, GeneratorsKeepTheirWholeValue) {
    // A step of 0 reads without advancing, so two reads are equal.
    EXPECT_EQ(FMisc.GetGenerator("G", 0), FMisc.GetGenerator("G", 0));
    // The lowercase name reaches G, since an unquoted name is folded to upper case.
    const qint64 before = FMisc.GetGenerator("g", 0);
    EXPECT_EQ(FMisc.GetGenerator("G", 1), before + 1);
    // 5000000000 is beyond the 32-bit range, so the whole 64-bit value must survive the round
    // trip.
    FMisc.SetGenerator("G", 5000000000LL);
    EXPECT_EQ(FMisc.GetGenerator("G", 0), 5000000000LL);
    EXPECT_THROW(FMisc.GetGenerator("NOSUCH", 0), EPxoFirebirdError);

    fbtest::ExecSQL(*FTransaction, "create sequence \"MyGen\"");
    FTransaction->Commit();
    // A quoted name is passed as given. The new sequence, stepped by 1, gives 1.
    EXPECT_EQ(FMisc.GetGenerator("\"MyGen\"", 1), 1);  // quoted for the server as it was given
    FMisc.SetGenerator("\"MyGen\"", 41);
    EXPECT_EQ(FMisc.GetGenerator("\"MyGen\"", 1), 42);
}

TEST_F(SingleValue, CurrentUserAndMissingLinks) {
    EXPECT_EQ(FMisc.UserName(), "SYSDBA");
    EXPECT_EQ(FMisc.Date().Date(), QDate::currentDate());
    TPxoMisc lonely;
    // No database gives client code 24. A database with no transaction gives 25.
    EXPECT_EQ(fbtest::ClientFailureOf([&] { lonely.UserName(); }).code, 24);
    TPxoDatabase noTransaction;
    lonely.SetDatabase(&noTransaction);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { lonely.UserName(); }).code, 25);
    EXPECT_THROW(FMisc.AsInteger("NOPE", "T"), EPxoFirebirdError);
}

class Catalog : public FbDatabaseTest {};

TEST_F(Catalog, TableAndColumnNames) {
    TStringList names;
    // The false argument leaves out system tables. The lookup's internal transaction is inactive
    // again afterwards.
    FDatabase->GetTableNames(names, false);  // opens the connection first
    EXPECT_TRUE(FDatabase->Connected());
    EXPECT_EQ(names.Count(), 0);
    EXPECT_FALSE(FDatabase->InternalTransaction()->Active());

    fbtest::ExecSQL(*FTransaction, "create table \"MyT\" (B integer, \"a b\" varchar(5), A integer)");
    FTransaction->Commit();
    FDatabase->GetTableNames(names, false);
    EXPECT_EQ(names.Lines(), QStringList({"MyT"}));
    FDatabase->GetTableNames(names, true);
    EXPECT_GT(names.Count(), 20);
    EXPECT_GE(names.IndexOf("RDB$RELATIONS"), 0);

    // A quoted name keeps its case. Columns come back in declaration order, not sorted.
    FDatabase->GetFieldNames("\"MyT\"", names);
    EXPECT_EQ(names.Lines(), QStringList({"B", "a b", "A"}));
    FDatabase->GetFieldNames("myt", names);  // an unquoted name means MYT, which does not exist
    EXPECT_EQ(names.Count(), 0);
    EXPECT_FALSE(FDatabase->InternalTransaction()->Active());
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FDatabase->GetFieldNames("", names); }).code, 75);
}

TEST_F(Catalog, ColumnNamesByTheCatalogsOwnSpelling) {
    TStringList names;
    const fbtest::ClientFailure empty = fbtest::ClientFailureOf([&] { FDatabase->GetFieldNames("", names); });
    EXPECT_EQ(empty.code, 75);
    EXPECT_EQ(empty.message, "No Table Name assigned");
    // An empty name is refused with code 75 before any connection is made.
    EXPECT_FALSE(FDatabase->Connected());  // refused before anything was opened

    FDatabase->Open();
    fbtest::ExecSQL(*FTransaction, "create table T1 (Z integer, A varchar(5), M date)");
    fbtest::ExecSQL(*FTransaction, "create table T2 (X integer)");
    fbtest::ExecSQL(*FTransaction, "create table \"O'Brien\" (\"Q'\" integer, R integer)");
    FTransaction->Commit();
    FDatabase->GetTableNames(names, false);
    QStringList tables = names.Lines();
    tables.sort();
    // The list is sorted here because its order is not fixed by the call.
    EXPECT_EQ(tables, QStringList({"O'Brien", "T1", "T2"}));  // no padding

    const struct {
        QString table;
        QStringList columns;
    } cases[] = {
        {"t1", {"Z", "A", "M"}},       // by position, the name normalised to T1
        {" T2 ", {"X"}},               // trimmed
        {"\"O'Brien\"", {"Q'", "R"}},  // a quote inside is a value, not SQL
        {"\"t1\"", {}},                // a quoted lower-case name is another table
        {"T1' or ''='", {}},           // nothing spliced
    };
    // The same list is reused for every case, so a name that matches nothing must leave it empty.
    for (const auto& c : cases) {
        FDatabase->GetFieldNames(c.table, names);
        EXPECT_EQ(names.Lines(), c.columns) << c.table.toStdString();
    }
    EXPECT_FALSE(FDatabase->InternalTransaction()->Active());
}

TEST_F(Catalog, DroppingTheDatabaseReleasesItsStatements) {
    FDatabase->Open();
    fbtest::ExecSQL(*FTransaction, "create table T (A integer)");
    FTransaction->Commit();
    TPxoSQL sql;
    sql.SetDatabase(FDatabase.get());
    sql.SetTransaction(FTransaction.get());
    sql.SetSQL("select * from T");
    sql.ExecQuery();
    EXPECT_TRUE(sql.Open());
    // The cursor was open at commit. DropDatabase still unprepares the statement, disconnects, and
    // deletes the file.
    FTransaction->Commit();
    FDatabase->DropDatabase();
    EXPECT_FALSE(FDatabase->Connected());
    EXPECT_FALSE(sql.Prepared());
    EXPECT_FALSE(QFile::exists(FDatabasePath));
}
