// tests/main/maintenance/StatisticalTest.cpp
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "Clock.h"
#include "MaintenanceFixture.h"
#include "uStatistical.h"

namespace {

const QStringList kStatisticsScripts = {QStringLiteral("fbstat/StatisticsFixture.sql")};
// A fixed instant held by the fixture's clock; the log's start and end lines and the saved log's
// name are stamped from it.
const QDateTime kNow(QDate(2026, 12, 13), QTime(4, 5, 6));

// The grid's rows as "first column|column" texts.
QStringList Column(const QTableView& grid, const char* label) {
    // The column is found by its header text, the last match winning; with no match it stays -1,
    // the index is invalid, and each row reads "name|".
    const QAbstractItemModel& model = *grid.model();
    int column = -1;
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal).toString() == label) column = c;
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.index(r, 0).data().toString() + "|" + model.index(r, column).data().toString();
    return rows;
}

// With no current row the row is -1, the index is invalid and the name comes back empty.
QString CurrentTable(const QTableView& grid) {
    return grid.model()->index(grid.currentIndex().row(), 0).data().toString();
}

}  // namespace

class Statistical : public MaintenanceTest {
protected:
    // The dialog shown on the registered database, the statistics database, through the service
    // unless gstat is asked for.
    std::unique_ptr<TfStatistical> Open(bool gstat) {
        // Left unchecked, gstat is off and the dialog runs through the services manager.
        auto form = std::make_unique<TfStatistical>(FDm);
        Show(*form);
        if (gstat) Find<QCheckBox>(*form, "chkGstat")->setChecked(true);
        return form;
    }
    void RegisterStatistics() { Register("estat", FixtureDatabase("estat.fdb", kStatisticsScripts)); }
    // Held for each test's whole life, so every stamp a run writes is the same instant.
    ScopedClock FClock{kNow};
};

// The switches are glued from " -x " pieces: data and index give " -d " + " -I " = " -d  -I "; a
// header beside them adds only two spaces, giving "   -d  -I "; versions put " -r " after each,
// except on server 1000000.
TEST(StatisticsSwitches, HeaderOnlyAloneAndVersionsFromServerVersion) {
    const struct {
        bool header, data, index, system, versions;
        int server;
        const char* expected;
    } cases[] = {
        {false, false, false, false, false, 3000000, ""},
        {true, false, false, false, false, 3000000, " -h "},
        {true, true, true, false, false, 3000000, "   -d  -I "},
        {false, true, true, false, false, 3000000, " -d  -I "},
        {true, true, true, false, true, 3000000, "   -d  -r  -I  -r "},
        {false, true, true, false, true, 3000000, " -d  -r  -I  -r "},
        {true, true, true, false, true, 1000000, "   -d  -I "},  // no versions switch on 1.0
        {true, false, false, true, false, 3000000, "   -s "},
    };
    // Exact strings, so a change in spacing fails as surely as a wrong switch.
    for (const auto& c : cases)
        EXPECT_EQ(TfStatistical::GstatSwitches(c.header, c.data, c.index, c.system, c.versions, c.server), c.expected)
            << c.header << c.data << c.index << c.system << c.versions << " " << c.server;
}

// The server refuses the header pages beside the others, as gstat does: they go alone. The data pages
// come with their record versions: the log gives each table's record count.
TEST(StatisticsSwitches, TheServiceReadsTheHeaderPagesAlone) {
    using S = TStatOption;
    // Header pages only when asked alone: header with system gives SystemRelations only; data
    // pages always bring RecordVersions.
    const struct {
        bool header, data, index, system;
        TStatOptions expected;
    } cases[] = {
        {true, false, false, false, {S::HeaderPages}},
        {true, true, true, false, {S::DataPages, S::RecordVersions, S::IndexPages}},
        {true, false, false, true, {S::SystemRelations}},
        {false, true, false, true, {S::DataPages, S::RecordVersions, S::SystemRelations}},
        {false, false, true, false, {S::IndexPages}},
        {false, false, false, false, {}},
    };
    // Bits are compared, so the order a set was built in does not matter.
    for (const auto& c : cases)
        EXPECT_EQ(TfStatistical::ServiceOptions(c.header, c.data, c.index, c.system).Bits(), c.expected.Bits())
            << c.header << c.data << c.index << c.system;
}

// Both roads read a database with a quoted lower-case table: the counts come from the record versions
// the service or gstat prints, or from the counting run beside gstat (the second connection, for a
// table it missed, is closed afterwards); the program's connection is not used.
TEST_F(Statistical, BothRoadsFillTheTablesOfTablesAndIndices) {
    RegisterStatistics();
    const struct {
        const char* name;
        bool gstat;
        bool versions;
    } roads[] = {{"service", false, false}, {"gstat", true, false}, {"gstat with record versions", true, true}};
    // Each road opens a fresh dialog on the same database, so no road reads another's grids.
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const bool gstat = road.gstat;
        const auto form = Open(gstat);
        Find<QCheckBox>(*form, "chkRecordVersions")->setChecked(road.versions);
        Click(*form, "btnExecutar");
        EXPECT_EQ(FPrompter.texts(), QStringList());
        const QStringList log = Log(*form);
        // Only gstat's start line ends with "Aguarde.", and gstat's log opens with its version
        // line, so the two start lines are compared from the second line.
        const QStringList head = gstat ? QStringList{"Estatísticas iniciadas em 13/12/2026! Aguarde.", ""}
                                       : QStringList{"Estatísticas iniciadas em 13/12/2026!", ""};
        ASSERT_GT(log.size(), 4);
        EXPECT_EQ(log.mid(gstat ? 1 : 0, 2), head);
        if (gstat) {
            EXPECT_TRUE(log.first().startsWith("Versão do gstat: 3.")) << log.first().toStdString();
        }
        EXPECT_EQ(log.last(), "Estatísticas concluídas em 13/12/2026!");
        // The service always prints record versions; gstat only when asked, otherwise the counts
        // come from the counting run.
        EXPECT_EQ(log.join("\n").contains("total records"), road.versions || !gstat);
        const auto* tables = Find<QTableView>(*form, "grdTabelas");
        const QStringList records = Column(*tables, "Records");
        // The quoted lower-case table is found by its real name, counted like the upper-case ones.
        for (const char* row : {"CUSTOMER|2", "order items|3", "EMPTY_TABLE|0"})
            EXPECT_TRUE(records.contains(row)) << row << " in " << records.join(", ").toStdString();
        EXPECT_TRUE(Column(*Find<QTableView>(*form, "grdAllIndices"), "Table").contains("IX_CUST_NAME|CUSTOMER"));
        // Neither of the program's connections is left open by either road.
        EXPECT_FALSE(FDm.PxoDatabaseServer.Connected());
        EXPECT_FALSE(FDm.PxoDatabase.Connected());
        EXPECT_TRUE(Find<QPushButton>(*form, "btnSalvar")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(*form, "btnImprimir")->isEnabled());
        EXPECT_EQ(Find<QTabWidget>(*form, "PageControl")->currentWidget()->objectName(), "tsLog");
    }
}

TEST_F(Statistical, SearchDepthColoursAndTheIndicesOfTheCurrentTable) {
    RegisterStatistics();
    const auto form = Open(true);
    Find<QCheckBox>(*form, "chkRecordVersions")->setChecked(true);  // counts from the text
    Click(*form, "btnExecutar");
    Choose(*form, "PageControl", "tsTabelasIndices");
    auto* tables = Find<QTableView>(*form, "grdTabelas");

    // Each search: typed text, partial-match state, the table expected current; a null expects the
    // first row.
    const struct {
        const char* text;
        bool partial;
        const char* found;
    } searches[] = {
        {"cust", true, "CUSTOMER"},
        {"ORDER", true, "order items"},
        {"cust", false, nullptr},         // no table is named so: the first
        {"customer", false, "CUSTOMER"},  // as a name box reads it
        {"\"order items\"", false, "order items"},
        {"order items", false, "order items"},  // exactly as the grid shows it
        {"Order Items", false, nullptr},        // ORDER ITEMS, no table: the first
        {"", true, nullptr},
    };
    const QString first = tables->model()->index(0, 0).data().toString();
    for (const auto& s : searches) {
        SCOPED_TRACE(s.text);
        auto* partial = Find<QCheckBox>(*form, "chkTableIndiceArgumentoParcial");
        // Clicking the box searches again, so it is clicked only when its state must change.
        if (partial->isChecked() != s.partial) partial->click();  // searches again, as Enter does
        // The last row is chosen before each search, so landing on the first row is seen as a
        // move, not as staying put.
        tables->selectRow(tables->model()->rowCount() - 1);
        Type(*form, "edTableIndicesSearch", s.text);
        QTest::keyClick(Find<QLineEdit>(*form, "edTableIndicesSearch"), Qt::Key_Return);
        EXPECT_EQ(CurrentTable(*tables), s.found ? QString(s.found) : first);
    }
    // The lower grid holds the current table's indices only.
    Type(*form, "edTableIndicesSearch", "customer");
    QTest::keyClick(Find<QLineEdit>(*form, "edTableIndicesSearch"), Qt::Key_Return);
    QStringList indices = Column(*Find<QTableView>(*form, "grdIndicesF"), "Table");
    indices.sort();
    // CUSTOMER has its own index and the primary key's system index; sorting puts IX_CUST_NAME
    // first.
    ASSERT_EQ(indices.size(), 2) << indices.join(", ").toStdString();
    EXPECT_EQ(indices[0], "IX_CUST_NAME|CUSTOMER");
    EXPECT_TRUE(indices[1].startsWith("RDB$PRIMARY")) << indices[1].toStdString();

    // Depth 3 red on yellow, deeper white on red, others as the grid draws them.
    const QAbstractItemModel& all = *Find<QTableView>(*form, "grdAllIndices")->model();
    // One bit per depth, depths above 4 folded into bit 4: depths 2, 3 and 5 set 4, 8 and 16,
    // which is 0b11100.
    int checked = 0;
    for (int r = 0; r < all.rowCount(); ++r) {
        const QModelIndex depth = all.index(r, 2);
        const int d = depth.data().toInt();
        const QVariant font = depth.data(Qt::ForegroundRole), back = depth.data(Qt::BackgroundRole);
        SCOPED_TRACE(all.index(r, 0).data().toString().toStdString());
        if (d == 3) {
            EXPECT_EQ(font.value<QColor>(), QColor(255, 0, 0));
            EXPECT_EQ(back.value<QColor>(), QColor(255, 255, 0));
        } else if (d > 3) {
            EXPECT_EQ(font.value<QColor>(), QColor(255, 255, 255));
            EXPECT_EQ(back.value<QColor>(), QColor(255, 0, 0));
        } else {
            EXPECT_FALSE(font.isValid());
            EXPECT_FALSE(back.isValid());
        }
        // Only the depth column is coloured; the next column keeps the grid's own background.
        EXPECT_FALSE(all.index(r, 3).data(Qt::BackgroundRole).isValid());  // the depth column only
        checked |= 1 << qMin(d, 4);
    }
    EXPECT_EQ(checked & 0b11100, 0b11100) << "depths 2, 3 and 4 all shown";
}

// The lower grid holds the indices of the table chosen, never those of its twins in another letter
// case.
TEST_F(Statistical, TheIndicesOfATableAreNotThoseOfItsTwins) {
    const QString path = FixtureDatabase("twins.fdb");
    // Three tables whose names differ only in letter case, each with one index of matching case.
    ExecElsewhere(
        {"create table PAI (A integer)", "create table \"pai\" (A integer)", "create table \"Pai\" (A integer)"});
    ExecElsewhere({"create index IX_PAI on PAI (A)", "create index \"ix_pai\" on \"pai\" (A)",
                   "create index \"Ix_Pai\" on \"Pai\" (A)"});
    // The fixture's connection is let go before the dialog opens the file.
    ReleaseDatabase();
    Register("twins", path);
    const auto form = Open(false);
    Click(*form, "btnExecutar");
    Choose(*form, "PageControl", "tsTabelasIndices");
    auto* tables = Find<QTableView>(*form, "grdTabelas");
    const QStringList twins = {"PAI", "pai", "Pai"}, indices = {"IX_PAI", "ix_pai", "Ix_Pai"};
    int seen = 0;
    for (int r = 0; r < tables->model()->rowCount(); ++r) {
        tables->selectRow(r);
        const QString table = CurrentTable(*tables);
        // The twin's position picks the one index its grid must hold: pai holds ix_pai only.
        const qsizetype twin = twins.indexOf(table);
        if (twin < 0) continue;
        ++seen;
        EXPECT_EQ(Column(*Find<QTableView>(*form, "grdIndicesF"), "Table"), QStringList{indices[twin] + "|" + table});
    }
    // All three twins must be visited, so a missing one cannot pass unseen.
    EXPECT_EQ(seen, 3);
}

TEST_F(Statistical, TheLogFileAndTheEmptyPath) {
    RegisterStatistics();
    const auto form = Open(false);
    Find<QCheckBox>(*form, "chkSalvarLog")->setChecked(true);
    Click(*form, "btnExecutar");
    // The saved name is alias, a word, then day, month, year and hours, minutes, seconds of the
    // clock.
    EXPECT_EQ(SavedLogs(), QStringList{"estat_estatisticas_13122026_040506.txt"});  // saved without a word
    EXPECT_EQ(FPrompter.texts(), QStringList());
    QFile saved(QDir(FDm.folderArquivos).filePath(SavedLogs().value(0)));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved log ends its lines with a carriage return and a line feed.
    EXPECT_TRUE(saved.readAll().startsWith("Estatísticas iniciadas em 13/12/2026!\r\n\r\n"));

    Click(*form, "btnSalvar");
    ExpectShownOnce(Prompter::Custom, "Arquivo salvo: \r\nestat_estatisticas_13122026_040506.txt");

    Choose(*form, "PageControl", "tsAcao");
    EXPECT_TRUE(Find<QPushButton>(*form, "btnExecutar")->isEnabled());
    // Back on the action tab, saving is off until a run fills the log again.
    EXPECT_FALSE(Find<QPushButton>(*form, "btnSalvar")->isEnabled());
    // A path of blanks counts as empty: the run stops at the field check.
    Find<QLineEdit>(*form, "edBancoDados")->setText("  ");
    Click(*form, "btnExecutar");
    ExpectShownOnce(Prompter::Custom, "O campo 'Banco de Dados' deve ser preenchido!");
}
