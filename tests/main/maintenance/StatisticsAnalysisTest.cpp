// tests/main/maintenance/StatisticsAnalysisTest.cpp
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "FbFixture.h"
#include "FormatSettings.h"
#include "QtPrinters.h"
#include "StatisticsAnalysis.h"
#include "StatisticsStatements.h"
#include "TableCountReader.h"
#include "TestBed.h"
#include "ztFirebird.h"

namespace {

// Captured from a database built by fbstat/StatisticsFixture.sql (see its head).
QStringList Captured(const QString& name) {
    QFile file(qEnvironmentVariable("QUARVEL_TEST_DATA") + "/fbstat/" + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << file.fileName().toStdString();
        return {};
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}
const QString kRecordsOutput = QStringLiteral("fbstat-d-i-r.txt");  // -d -i -r
const QString kDefaultOutput = QStringLiteral("fbstat-d-i.txt");    // -d -i: no "total records"

// The log as the dialog holds it: its opening lines, the tool's output, its closing line.
QStringList AsDialogLog(const QStringList& output) {
    return QStringList{"Versão do gstat: 3.0.11.33637", "Estatísticas iniciadas em 13/12/2026! Aguarde.", ""} + output +
           QStringList{"Estatísticas concluídas em 13/12/2026!"};
}

// The lines from the first one that starts with `from` up to (not including) the first after it
// that starts with `to`; to the end for an empty `to`.
QStringList Slice(const QStringList& lines, const QString& from, const QString& to = {}) {
    QStringList out;
    for (const QString& line : lines) {
        if (out.isEmpty() && !line.startsWith(from)) continue;
        if (!out.isEmpty() && !to.isEmpty() && line.startsWith(to)) break;
        out << line;
    }
    return out;
}

// Counts from a fixed table of names and records every table it is asked for.
struct RecordingCounter {
    QMap<QString, qint64> counts;
    QStringList asked;
    TRecordCounter Counter() {
        return [this](const QString& table) {
            asked << table;
            return counts.value(table, -1);
        };
    }
};

// A row as the grid shows it, column by column.
QStringList Shown(const TStatisticsTableRow& row) {
    QStringList out;
    for (int column = 0; column < int(kStatisticsTableColumns.size()); ++column)
        out << TableValue(row, column).toString();
    return out;
}
QStringList Shown(const TStatisticsIndexRow& row) {
    QStringList out;
    for (int column = 0; column < int(kStatisticsIndexColumns.size()); ++column)
        out << IndexValue(row, column).toString();
    return out;
}
QStringList TableNames(const TStatisticsRows& rows) {
    QStringList out;
    for (const auto& row : rows.Tables) out << row.Table;
    return out;
}
// "table/index" for each index row.
QStringList IndexNames(const TStatisticsRows& rows) {
    QStringList out;
    for (const auto& row : rows.Indices) out << row.Table + "/" + row.Index;
    return out;
}

const QStringList kAllTables = {"CUSTOMER", "EMPTY_TABLE", "KEYS_D2", "KEYS_D3", "KEYS_D4", "order items"};
const QStringList kAllIndices = {"CUSTOMER/IX_CUST_NAME",   "CUSTOMER/RDB$PRIMARY1", "KEYS_D2/IX_KEYS_D2",
                                 "KEYS_D3/IX_KEYS_D3",      "KEYS_D4/IX_KEYS_D4",    "order items/RDB$FOREIGN3",
                                 "order items/RDB$PRIMARY2"};

}  // namespace

// Every value of every table row of the output with record versions, in the grid's columns, the
// averages in the program's number format; the record counts come from the text, so nothing is
// counted.
TEST(StatisticsAnalysis, TableRowsOfTheRecordsOutput) {
    const QList<QStringList> expected = {
        // Table, Records, RecLength, VerLength, Versions, MaxVersions, DataPages, Slots, AvgFill, fills
        {"CUSTOMER", "2", " 17,00", " 0,00", "0", "0", "1", "1", " 1%", "1", "0", "0", "0", "0"},
        {"EMPTY_TABLE", "0", " 0,00", " 0,00", "0", "0", "0", "0", " 0%", "0", "0", "0", "0", "0"},
        {"KEYS_D2", "20", " 986,85", " 0,00", "0", "0", "3", "3", " 82%", "0", "0", "0", "1", "2"},
        {"KEYS_D3", "100", " 986,80", " 0,00", "0", "0", "16", "16", " 77%", "1", "1", "0", "0", "14"},
        {"KEYS_D4", "300", " 986,77", " 0,00", "0", "0", "48", "48", " 77%", "5", "0", "0", "1", "42"},
        {"order items", "3", " 16,00", " 0,00", "0", "0", "1", "1", " 1%", "1", "0", "0", "0", "0"},
    };
    for (const QStringList& log : {Captured(kRecordsOutput), AsDialogLog(Captured(kRecordsOutput))}) {
        RecordingCounter counter;
        TStatisticsRows rows;
        AnalisaEstatistica(log, counter.Counter(), rows);
        EXPECT_EQ(counter.asked, QStringList());
        ASSERT_EQ(rows.Tables.size(), expected.size()) << TableNames(rows).join(", ").toStdString();
        for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(Shown(rows.Tables[i]), expected[i]) << i;
    }
}

// Each index row carries its own table's name; the average length is the data length; a table
// without indices has no index row.
TEST(StatisticsAnalysis, IndexRowsOfTheRecordsOutput) {
    const QList<QStringList> expected = {
        // Index, Table, Depth, LeafBuckets, Nodes, AvgLength, TotalDups, MaxDups, fills
        {"IX_CUST_NAME", "CUSTOMER", "1", "1", "2", " 4,00", "0", "0", "1", "0", "0", "0", "0"},
        {"RDB$PRIMARY1", "CUSTOMER", "1", "1", "2", " 1,50", "0", "0", "1", "0", "0", "0", "0"},
        {"IX_KEYS_D2", "KEYS_D2", "2", "4", "20", " 971,60", "0", "0", "0", "0", "1", "3", "0"},
        {"IX_KEYS_D3", "KEYS_D3", "3", "23", "100", " 971,17", "0", "0", "0", "2", "9", "9", "3"},
        {"IX_KEYS_D4", "KEYS_D4", "4", "69", "300", " 970,92", "0", "0", "0", "17", "14", "14", "24"},
        {"RDB$FOREIGN3", "order items", "1", "1", "3", " 1,00", "1", "1", "1", "0", "0", "0", "0"},
        {"RDB$PRIMARY2", "order items", "1", "1", "3", " 1,33", "0", "0", "1", "0", "0", "0", "0"},
    };
    TStatisticsRows rows;
    AnalisaEstatistica(AsDialogLog(Captured(kRecordsOutput)), RecordingCounter().Counter(), rows);
    ASSERT_EQ(rows.Indices.size(), expected.size()) << IndexNames(rows).join(", ").toStdString();
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(Shown(rows.Indices[i]), expected[i]) << i;
}

// A table block without "total records" costs one count, asked by the name as printed; a block
// with one costs none.
TEST(StatisticsAnalysis, CountsExactlyTheTablesWithoutTotalRecords) {
    // Firebird 3 prints record counts only with -r: CUSTOMER's block from that output beside the
    // others from the default one.
    const QStringList mixed = Slice(Captured(kRecordsOutput), "CUSTOMER (", "EMPTY_TABLE (") +
                              Slice(Captured(kDefaultOutput), "EMPTY_TABLE (");
    const struct {
        const char* name;
        QStringList log;
        QStringList counted;
        QList<qint64> records;
    } cases[] = {
        {"with record versions", Captured(kRecordsOutput), {}, {2, 0, 20, 100, 300, 3}},
        {"default", Captured(kDefaultOutput), kAllTables, {12, 10, 120, 1100, 1300, 13}},
        {"only some", mixed, kAllTables.mid(1), {2, 10, 120, 1100, 1300, 13}},
    };
    for (const auto& c : cases) {
        RecordingCounter counter;
        counter.counts = {{"CUSTOMER", 12},  {"EMPTY_TABLE", 10}, {"KEYS_D2", 120},
                          {"KEYS_D3", 1100}, {"KEYS_D4", 1300},   {"order items", 13}};
        TStatisticsRows rows;
        AnalisaEstatistica(AsDialogLog(c.log), counter.Counter(), rows);
        EXPECT_EQ(counter.asked, c.counted) << c.name;
        EXPECT_EQ(TableNames(rows), kAllTables) << c.name;
        EXPECT_EQ(IndexNames(rows), kAllIndices) << c.name;
        QList<qint64> records;
        for (const auto& row : rows.Tables) records << row.Records;
        EXPECT_EQ(records, c.records) << c.name;
    }
}

// The default output's table values: no record length or versions lines, the page values as with -r.
TEST(StatisticsAnalysis, TableRowsOfTheDefaultOutput) {
    RecordingCounter counter;
    counter.counts = {{"KEYS_D3", 100}};
    TStatisticsRows rows;
    AnalisaEstatistica(Captured(kDefaultOutput), counter.Counter(), rows);
    ASSERT_EQ(TableNames(rows), kAllTables);
    EXPECT_EQ(Shown(rows.Tables[3]),
              QStringList({"KEYS_D3", "100", "", "", "0", "0", "16", "16", " 77%", "1", "1", "0", "0", "14"}));
}

// Logs that end early or hold no statistics give the rows of the blocks that ended, and nothing else.
TEST(StatisticsAnalysis, ShortAndFailedLogs) {
    const QStringList records = Captured(kRecordsOutput);
    const QStringList upToKeysD3Index = Slice(records, "", "\tClustering factor: 96");
    const QStringList upToKeysD4Fill = records.mid(0, records.indexOf("\t80 - 99% = 42") + 1);
    const struct {
        const char* name;
        QStringList log;
        QStringList tables, indices;
    } cases[] = {
        {"empty log", {}, {}, {}},
        {"dialog lines only", AsDialogLog({}), {}, {}},
        {"wrong password", AsDialogLog(Captured("fbstat-wrong-password.txt")), {}, {}},
        {"missing file", AsDialogLog(Captured("fbstat-missing-file.txt")), {}, {}},
        {"cut inside an index block", upToKeysD3Index, kAllTables.mid(0, 4), kAllIndices.mid(0, 3)},
        {"cut after a table's last fill line", upToKeysD4Fill, kAllTables.mid(0, 5), kAllIndices.mid(0, 4)},
        {"cut inside the header", records.mid(0, 12), {}, {}},
    };
    for (const auto& c : cases) {
        RecordingCounter counter;
        TStatisticsRows rows;
        TStatisticsTableRow earlier;
        earlier.Table = "left from an earlier run";
        rows.Tables.append(earlier);
        AnalisaEstatistica(c.log, counter.Counter(), rows);
        EXPECT_EQ(TableNames(rows), c.tables) << c.name;
        EXPECT_EQ(IndexNames(rows), c.indices) << c.name;
        EXPECT_EQ(counter.asked, QStringList()) << c.name;
    }
}

namespace {

// The log with the line that starts with `from` replaced.
QStringList Replaced(QStringList lines, const QString& from, const QString& to) {
    for (QString& line : lines)
        if (line.startsWith(from)) line = to;
    return lines;
}

}  // namespace

// A failed count or a value that is no integer ends the analysis with its error; the rows written
// before it stay.
TEST(StatisticsAnalysis, ErrorsKeepTheRowsWrittenSoFar) {
    const QStringList records = Captured(kRecordsOutput);
    const struct {
        const char* name;
        QStringList log;
        bool conversion;  // EConvertError rather than the counter's own error
        QString error;
        QStringList tables, indices;
    } cases[] = {
        {"a count fails",
         Captured(kDefaultOutput),
         false,
         "no count for EMPTY_TABLE",
         {"CUSTOMER"},
         kAllIndices.mid(0, 2)},
        {"a table value is no integer",
         Replaced(records, "    Data pages: 3,", "    Data pages: three, average fill: 82%"), true,
         "' three' não é um valor inteiro válido", kAllTables.mid(0, 2), kAllIndices.mid(0, 2)},
        {"an index fill is no integer", Replaced(records, "\t    60 - 79% = 3", "\t    60 - 79% = 3x"), true,
         "'3x' não é um valor inteiro válido", kAllTables.mid(0, 3), kAllIndices.mid(0, 2)},
    };
    for (const auto& c : cases) {
        TStatisticsRows rows;
        const TRecordCounter counter = [](const QString& table) -> qint64 {
            if (table == "EMPTY_TABLE") throw std::runtime_error("no count for EMPTY_TABLE");
            return 1;
        };
        QString error;
        bool conversion = false;
        try {
            AnalisaEstatistica(AsDialogLog(c.log), counter, rows);
        } catch (const EConvertError& e) {
            conversion = true;
            error = QString::fromUtf8(e.what());
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(conversion, c.conversion) << c.name;
        EXPECT_EQ(TableNames(rows), c.tables) << c.name;
        EXPECT_EQ(IndexNames(rows), c.indices) << c.name;
    }
}

namespace {

// A table block with only a pages line and its fill distribution (one page of 80 - 99 %).
QStringList TableBlock(const QString& header, const QString& pagesLine) {
    return {header,           "    " + pagesLine, "    Fill distribution:",
            "\t 0 - 19% = 0", "\t20 - 39% = 0",   "\t40 - 59% = 0",
            "\t60 - 79% = 0", "\t80 - 99% = 1",   ""};
}

}  // namespace

// Where a block's header line and the dialog's closing line decide what the rows are.
TEST(StatisticsAnalysis, BlockHeadersAndTheClosingLine) {
    const QStringList records = Captured(kRecordsOutput);
    const QString longName = "T_" + QString(38, 'X');
    const struct {
        const char* name;
        QStringList log;
        QStringList tables, indices;
    } cases[] = {
        {"nothing after the closing line is read", AsDialogLog(records) + records, kAllTables, kAllIndices},
        // The header is told by the word "Index" alone, so such a table reads as an index.
        {"a table whose name holds \"Index\"",
         AsDialogLog(TableBlock("CUSTOMER (128)", "Data pages: 1, average fill: 1%") +
                     TableBlock("MyIndex (140)", "Data pages: 1, average fill: 1%")),
         {"CUSTOMER"},
         {"CUSTOMER/x"}},
        {"only that exact case",
         AsDialogLog(TableBlock("reindexed (143)", "Data pages: 1, average fill: 1%")),
         {"reindexed"},
         {}},
        {"names cut to the grid's width",
         AsDialogLog(TableBlock(longName + " (141)", "Data pages: 1, average fill: 1%")),
         {longName.left(31)},
         {}},
    };
    for (const auto& c : cases) {
        TStatisticsRows rows;
        AnalisaEstatistica(
            c.log, [](const QString&) { return qint64(7); }, rows);
        EXPECT_EQ(TableNames(rows), c.tables) << c.name;
        EXPECT_EQ(IndexNames(rows), c.indices) << c.name;
    }

    // A full page's fill is cut to the field's four characters.
    TStatisticsRows rows;
    AnalisaEstatistica(
        TableBlock("FULL (142)", "Data pages: 1, average fill: 100%"), [](const QString&) { return qint64(7); }, rows);
    ASSERT_EQ(rows.Tables.size(), 1);
    EXPECT_EQ(Shown(rows.Tables[0]),
              QStringList({"FULL", "7", "", "", "0", "0", "1", "0", " 100", "0", "0", "0", "0", "1"}));
}

// Depth 3 draws red on yellow, deeper white on red, shallower as any cell.
TEST(StatisticsAnalysis, DepthColours) {
    const struct {
        qint64 depth;
        bool coloured;
        TColor font, background;
    } cases[] = {
        {0, false, 0, 0},      {1, false, 0, 0},         {2, false, 0, 0},
        {3, true, 255, 65535}, {4, true, 16777215, 255}, {7, true, 16777215, 255},
    };
    for (const auto& c : cases) {
        const std::optional<TCellColours> colours = DepthColours(c.depth);
        ASSERT_EQ(colours.has_value(), c.coloured) << c.depth;
        if (!colours) continue;
        EXPECT_EQ(colours->Font, c.font) << c.depth;
        EXPECT_EQ(colours->Background, c.background) << c.depth;
    }
}

// fbstat run on the fixture database through the server, its live output analysed, each table
// counted by the count statement on an attachment of its own.
class StatisticsAnalysisLive : public FbServerDatabaseTest {};

TEST_F(StatisticsAnalysisLive, AnalysesALiveRun) {
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({"fbstat/StatisticsFixture.sql"}, FDatabasePath));
    TStringList log;
    const TToolResult result = RunGstat("", "", "", testbed::ServerHost() + ":" + FDatabasePath, "-d -i", log);
    ASSERT_TRUE(result.Succeeded()) << log.Text().toStdString();

    TStatisticsRows rows;
    QStringList counted;
    {
        fbtest::Attachment counting = fbtest::ServerAttach(FDatabasePath);
        AnalisaEstatistica(
            AsDialogLog(log.Lines()),
            [&](const QString& table) {
                counted << table;
                return fbtest::QueryInteger(*counting.tr, StatisticsStatements::CountRecords(table));
            },
            rows);
    }
    EXPECT_EQ(counted, kAllTables);
    EXPECT_EQ(TableNames(rows), kAllTables);
    QList<qint64> records;
    for (const auto& row : rows.Tables) records << row.Records;
    EXPECT_EQ(records, QList<qint64>({2, 0, 20, 100, 300, 3}));
    EXPECT_EQ(IndexNames(rows), kAllIndices);
    QList<qint64> depths;
    for (const auto& row : rows.Indices) depths << row.Depth;
    EXPECT_EQ(depths, QList<qint64>({1, 1, 2, 3, 4, 1, 1}));
}

// The reader counts every table at once, beside the run, as counting each table alone does, under
// the names the statistics print (the system tables too when asked); a refused attachment or a
// database the server cannot read leaves no counts, so that the analysis counts each table alone
// (and reports why).
TEST_F(StatisticsAnalysisLive, TablesCountedBesideTheRunAsOneByOne) {
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({"fbstat/StatisticsFixture.sql"}, FDatabasePath));
    const QStringList params = {"user_name=SYSDBA", "password=" + fbtest::kServerPassword};
    const TCountTarget target{fbtest::kClientLibrary, testbed::ServerHost(), TProtocol::TCP, params, FDatabasePath};
    fbtest::Attachment counting = fbtest::ServerAttach(FDatabasePath);
    const auto oneByOne = [&](const QList<QString>& tables) {
        QMap<QString, qint64> counts;
        for (const QString& table : tables)
            counts.insert(table, fbtest::QueryInteger(*counting.tr, StatisticsStatements::CountRecords(table)));
        return counts;
    };
    const auto atOnce = [](TTableCountReader& reader) {
        QMap<QString, qint64> counts;
        for (auto it = reader.Counts().cbegin(); it != reader.Counts().cend(); ++it)
            counts.insert(it.key(), it.value());
        return counts;
    };
    TTableCountReader reader(target);
    EXPECT_EQ(atOnce(reader), oneByOne(kAllTables));

    TCountTarget withSystem = target;
    withSystem.SystemRelations = true;
    TTableCountReader system(withSystem);
    QMap<QString, qint64> all = atOnce(system);
    EXPECT_GT(all.value("RDB$RELATIONS"), 0) << QStringList(all.keys()).join(' ').toStdString();
    for (const QString& table : all.keys())
        if (!kAllTables.contains(table)) all.remove(table);
    EXPECT_EQ(all, oneByOne(kAllTables));

    for (const auto& [name, refusedTarget] :
         {std::pair{"a wrong password", TCountTarget{target.LibraryName,
                                                     target.ServerName,
                                                     target.Protocol,
                                                     {"user_name=SYSDBA", "password=wrong"},
                                                     FDatabasePath}},
          std::pair{"no database", TCountTarget{target.LibraryName, target.ServerName, target.Protocol, params,
                                                PathOf("none.fdb")}}}) {
        TTableCountReader refused(refusedTarget);
        refused.WaitAttached();
        EXPECT_TRUE(refused.Counts().isEmpty()) << name;
    }
}
