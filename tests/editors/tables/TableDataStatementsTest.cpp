// The data page's statements: the dataset's five and the engine's literal writes, exact texts.
#include <gtest/gtest.h>

#include <cmath>

#include "ClientErrorTexts.h"
#include "FbFixture.h"
#include "QtPrinters.h"
#include "TableDataStatements.h"

namespace S = TableDataStatements;

namespace {

// Builds one select column; the type defaults to 8, and the cast and the array items default to
// empty.
TSelectColumn Column(const QString& name, qint16 type = 8, const QString& cast = {}, const QString& items = {}) {
    return {name, type, cast, items};
}

// Counts ticks from midnight in unsigned arithmetic. For example, Ticks(10, 20, 30, 5000) is ((10
// * 60 + 20) * 60 + 30) = 37230 seconds times TicksPerSecond, plus 5000.
constexpr quint32 Ticks(int h, int m, int s, int tenThousandths = 0) {
    return ((h * 60u + m) * 60u + s) * TDateTime::TicksPerSecond + tenThousandths;
}

}  // namespace

TEST(TableDataStatements, DataSetStatementsOfAKeyedTable) {
    const QList<TSelectColumn> columns = {
        Column("ID"),
        Column("Nome", 37),
        Column("TOTAL", 1008),  // computed: read, never written
        Column("GRANDE", 16, "NUMERIC(18)"),
        Column("V", 8, {}, " V[1] as V_1,\r V[2] as V_2"),
        Column("a\";b"),
    };
    // ID and Nome are the key columns. TOTAL, of type 1008, is read but left out of every write.
    // GRANDE is cast only in the select. V is spelled out by its items and listed under Arrays
    // instead of Fields.
    const S::TDataSetStatements s = S::DataSetStatements(3, "Pedido Item", columns, {"ID", "Nome"});
    // Mixed-case names and names that are not plain are double-quoted, with an embedded quote
    // doubled. Each select item ends with ",\r\n" and the table follows after " from ".
    const QString select =
        "select\r\n ID,\r\n \"Nome\",\r\n TOTAL,\r\n cast(GRANDE as NUMERIC(18)) as GRANDE,\r\n V[1] as V_1,\r V[2] as "
        "V_2,\r\n \"a\"\";b\""
        " from \"Pedido Item\"";
    // Parameters are named by position, whatever the names of their columns hold.
    const QString key = " where ID = :K1 and \"Nome\" = :K2";
    EXPECT_EQ(s.Select, select);
    // Refresh is the select narrowed to one row by the key condition.
    EXPECT_EQ(s.Refresh, select + key);
    // Insert and update parameters are numbered P1 to P4 over the written fields only, in column
    // order.
    EXPECT_EQ(s.Insert, "insert into \"Pedido Item\" (ID,\"Nome\",GRANDE,\"a\"\";b\") values (:P1,:P2,:P3,:P4)");
    EXPECT_EQ(s.Modify, "update \"Pedido Item\" set ID = :P1,\"Nome\" = :P2,GRANDE = :P3,\"a\"\";b\" = :P4" + key);
    EXPECT_EQ(s.Delete, "delete from \"Pedido Item\"" + key);
    EXPECT_EQ(s.Fields, QStringList({"ID", "Nome", "GRANDE", "a\";b"}));
    EXPECT_EQ(s.Arrays, QStringList({"V"}));
}

TEST(TableDataStatements, ATableWithoutKeyIsOnlyRead) {
    // An empty key list leaves every write statement and Refresh empty. The select and Fields are
    // still built.
    const S::TDataSetStatements s = S::DataSetStatements(3, "LOG", {Column("QUANDO"), Column("TEXTO")}, {});
    EXPECT_EQ(s.Select, "select\r\n QUANDO,\r\n TEXTO from LOG");
    EXPECT_TRUE(s.Insert.isEmpty());
    EXPECT_TRUE(s.Modify.isEmpty());
    EXPECT_TRUE(s.Delete.isEmpty());
    EXPECT_TRUE(s.Refresh.isEmpty());
    EXPECT_EQ(s.Fields, QStringList({"QUANDO", "TEXTO"}));
}

TEST(TableDataStatements, LiteralsAreExact) {
    struct Case {
        std::optional<TFieldValue> value;
        QString literal;
    };
    const QDate day(2024, 2, 29);
    const Case cases[] = {
        {std::nullopt, "NULL"},
        {TFieldValue::FromNumber(12345, 2), "123.45"},
        {TFieldValue::FromNumber(-5, 2), "-0.05"},
        {TFieldValue::FromNumber(Q_INT64_C(-9223372036854775807) - 1), "-9223372036854775808"},
        {TFieldValue::FromFloat(0.1 + 0.2), "3.0000000000000004E-1"},  // the form the server reads back exactly
        {TFieldValue::FromFloat(0.1), "0.1"},
        {TFieldValue::FromFloat(1e300), "1E300"},
        {TFieldValue::FromText("O'Brien"), "'O''Brien'"},
        {TFieldValue::FromText(QString::fromUtf8("ação")), QString::fromUtf8("'ação'")},
        {TFieldValue::FromBytes(QByteArray("\x0A\xFF", 2)), "x'0AFF'"},
        {TFieldValue::FromBoolean(true), "'True'"},
        {TFieldValue::FromBoolean(false), "'False'"},
        {TFieldValue::FromDateTime(TFieldValue::vkDate, TDateTime(day)), "'2024-02-29'"},
        {TFieldValue::FromDateTime(TFieldValue::vkTime, TDateTime(DayZero(), Ticks(10, 20, 30, 5000))),
         "'10:20:30.5000'"},
        {TFieldValue::FromDateTime(TFieldValue::vkDateTime, TDateTime(day, Ticks(23, 59, 59, 1234))),
         "'2024-02-29 23:59:59.1234'"},
    };
    // Streaming the expected literal names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(S::Literal(c.value), c.literal) << c.literal.toStdString();
    // NaN has no literal form, so Literal raises a client failure with code 38.
    EXPECT_EQ(fbtest::ClientFailureOf([] { S::Literal(TFieldValue::FromFloat(NAN)); }).code, 38);
}

TEST(TableDataStatements, WritesOfOneRow) {
    // Each pair is written as name=value after " where ", with a space before each name. That is
    // why the expected text has two spaces.
    const QString key = S::KeyCondition(3, {{"ID", "1"}});
    EXPECT_EQ(key, " where  ID=1");
    EXPECT_EQ(S::KeyCondition(3, {{"ID", "1"}, {"Data", "'2024-01-02'"}}), " where  ID=1 and  \"Data\"='2024-01-02'");
    // No pairs give an empty condition rather than a bare " where ".
    EXPECT_EQ(S::KeyCondition(3, {}), "");
    EXPECT_EQ(S::UpdateColumn(3, "T", {"NAME", "'B'"}, key), " update T set NAME = 'B' where  ID=1");
    EXPECT_EQ(S::UpdateColumn(3, "order", {"Qty", "5"}, key), " update \"order\" set \"Qty\" = 5 where  ID=1");
    EXPECT_EQ(S::DeleteRow(3, "T", key), " delete from T where  ID=1");
    EXPECT_EQ(S::InsertRow(3, "T", {{"ID", "2"}, {"NAME", "NULL"}, {"select", "'False'"}}),
              "insert into T(ID,NAME,\"select\" ) values(2,NULL,'False' )");
    // Values such as "?" pass through unchanged. The returning list quotes names by the same rule
    // as the columns.
    EXPECT_EQ(S::InsertRow(3, "T", {{"NAME", "?"}}, {"ID", "Chave"}),
              "insert into T(NAME ) values(? ) returning ID,\"Chave\"");
    // With no columns at all, the insert falls back to "default values".
    EXPECT_EQ(S::InsertRow(3, "T", {}, {"ID"}), "insert into T default values returning ID");
    EXPECT_EQ(S::DropTable(3, "PEDIDOS"), "drop table PEDIDOS");
    // The whole name is quoted, so a semicolon inside it stays part of the identifier instead of
    // ending the statement.
    EXPECT_EQ(S::DropTable(3, "Itens; delete from T"), "drop table \"Itens; delete from T\"");
    // No statement reaches every row of a table.
    EXPECT_THROW(S::UpdateColumn(3, "T", {"NAME", "'B'"}, ""), std::invalid_argument);
    EXPECT_THROW(S::DeleteRow(3, "T", ""), std::invalid_argument);
}
