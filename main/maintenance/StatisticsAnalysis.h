// main/maintenance/StatisticsAnalysis.h — the statistics log (the services manager's or gstat's
// page statistics) read back as one row per table and one per index, with no window and no
// database: the record counts the log does not print come from the caller.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

#include "Colors.h"

// Pages by fill: 0 - 19 %, 20 - 39 %, 40 - 59 %, 60 - 79 %, 80 - 99 %.
using TFillDistribution = std::array<qint64, 5>;

// The text values keep the log's lower case and leading blank (" 22,00", " 1%"), their decimals in
// the program's number format, cut to the widths the grids' fields hold.
struct TStatisticsTableRow {
    QString Table;
    qint64 Records = 0;
    QString RecLength;
    QString VerLength;
    qint64 Versions = 0;
    qint64 MaxVersions = 0;
    qint64 DataPages = 0;
    qint64 Slots = 0;
    QString AvgFill;
    TFillDistribution Fill{};
};

struct TStatisticsIndexRow {
    QString Index;
    QString Table;
    qint64 Depth = 0;
    qint64 LeafBuckets = 0;
    qint64 Nodes = 0;
    QString AvgLength;
    qint64 TotalDups = 0;
    qint64 MaxDups = 0;
    TFillDistribution Fill{};
};

// In the order of the log.
struct TStatisticsRows {
    QList<TStatisticsTableRow> Tables;
    QList<TStatisticsIndexRow> Indices;
};

// A grid column: its field name and the title the grid shows.
struct TStatisticsColumn {
    const char* Field;
    const char* Label;
};
// The grids' columns in their order; a row's value of a column is TableValue / IndexValue.
extern const std::array<TStatisticsColumn, 14> kStatisticsTableColumns;
extern const std::array<TStatisticsColumn, 13> kStatisticsIndexColumns;
// The value of the column (an index into the arrays above): text or a 64-bit integer; an invalid
// QVariant for a column out of range.
QVariant TableValue(const TStatisticsTableRow& ARow, int AColumn);
QVariant IndexValue(const TStatisticsIndexRow& ARow, int AColumn);

struct TCellColours {
    TColor Font;
    TColor Background;
};
// How an index grid draws a depth cell: 3 red on yellow, deeper white on red; std::nullopt for the
// grid's usual colours.
std::optional<TCellColours> DepthColours(qint64 ADepth);

// The record count of a table the log printed without "total records", by its name as printed
// (the caller runs StatisticsStatements::CountRecords); what it throws ends the analysis.
using TRecordCounter = std::function<qint64(const QString& ATableName)>;

// Reads the log's lines into ARows, emptied first; reading stops at the line that says
// "Estatísticas concluídas" or at the end. A table block opens at a line "NAME (id)", an index
// block at "Index NAME (id)"; each row is written once its "80 - 99" fill line has been read. A
// value that is no integer where one is expected throws EConvertError; on any error the rows
// written so far stay in ARows.
void AnalisaEstatistica(const QStringList& ALines, const TRecordCounter& AContaRegistros, TStatisticsRows& ARows);
