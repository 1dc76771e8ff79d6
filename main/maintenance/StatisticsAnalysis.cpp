#include "StatisticsAnalysis.h"

#include <QRegularExpression>

#include "FormatSettings.h"

using namespace Qt::StringLiterals;

const std::array<TStatisticsColumn, 14> kStatisticsTableColumns = {{
    {"Table", "Table"},
    {"Records", "Records"},
    {"RecLength", "Rec Length"},
    {"VerLength", "Ver Length"},
    {"Versions", "Versions"},
    {"MaxVersions", "Max Versions"},
    {"DataPages", "Data Pages"},
    {"Slots", "Slots"},
    {"AvgFill", "Avg Fill"},
    {"Fill_00_19", "00 - 19%"},
    {"Fill_20_39", "20 - 39%"},
    {"Fill_40_59", "40 - 59%"},
    {"Fill_60_79", "60 - 79%"},
    {"Fill_80_99", "80 - 99%"},
}};

const std::array<TStatisticsColumn, 13> kStatisticsIndexColumns = {{
    {"Index", "Index"},
    {"Table", "Table"},
    {"Depth", "Depth"},
    {"LeafBuckets", "Leaf Buckets"},
    {"Nodes", "Nodes"},
    {"AvgLength", "Avg Length"},
    {"TotalDups", "Total Dups"},
    {"MaxDups", "Max Dups"},
    {"Fill_00_19", "00 - 19%"},
    {"Fill_20_39", "20 - 39%"},
    {"Fill_40_59", "40 - 59%"},
    {"Fill_60_79", "60 - 79%"},
    {"Fill_80_99", "80 - 99%"},
}};

QVariant TableValue(const TStatisticsTableRow& ARow, int AColumn) {
    switch (AColumn) {
        case 0:
            return ARow.Table;
        case 1:
            return ARow.Records;
        case 2:
            return ARow.RecLength;
        case 3:
            return ARow.VerLength;
        case 4:
            return ARow.Versions;
        case 5:
            return ARow.MaxVersions;
        case 6:
            return ARow.DataPages;
        case 7:
            return ARow.Slots;
        case 8:
            return ARow.AvgFill;
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
            return ARow.Fill[AColumn - 9];
        default:
            return {};
    }
}

QVariant IndexValue(const TStatisticsIndexRow& ARow, int AColumn) {
    switch (AColumn) {
        case 0:
            return ARow.Index;
        case 1:
            return ARow.Table;
        case 2:
            return ARow.Depth;
        case 3:
            return ARow.LeafBuckets;
        case 4:
            return ARow.Nodes;
        case 5:
            return ARow.AvgLength;
        case 6:
            return ARow.TotalDups;
        case 7:
            return ARow.MaxDups;
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            return ARow.Fill[AColumn - 8];
        default:
            return {};
    }
}

std::optional<TCellColours> DepthColours(qint64 ADepth) {
    if (ADepth == 3) return TCellColours{clRed, clYellow};
    if (ADepth > 3) return TCellColours{clWhite, clRed};
    return std::nullopt;
}

namespace {

// The dialog's closing line begins with it; nothing after it is statistics.
const QString kClosingText = QStringLiteral("Estatísticas concluídas");
const QLatin1String kFillRanges[] = {"0 - 19"_L1, "20 - 39"_L1, "40 - 59"_L1, "60 - 79"_L1, "80 - 99"_L1};
constexpr int kLastFillRange = 4;

// The grids' field widths.
constexpr int kNameWidth = 31;
constexpr int kLengthWidth = 10;
constexpr int kAvgFillWidth = 4;

// What the analyser carries from line to line. The value slots keep their values until a line
// sets them again: nothing resets them between blocks, and both block kinds share the fill slots.
struct TAnalysisState {
    QString TableName;
    QString IndexName;
    bool TableBlock = false;
    bool IndexBlock = false;
    bool TableWaits = false;
    bool IndexWaits = false;
    bool RecordsGiven = false;
    TStatisticsTableRow Table;  // the table slots; the name is TableName
    TStatisticsIndexRow Index;  // the index slots; the names are IndexName and TableName
    TFillDistribution Fill{};
};

qint64 IntegerValue(const QString& AText) {
    qint64 value = 0;
    // On failure the 32-bit conversion fails too, raising the class library's conversion error.
    if (!TryStrToInt64(AText, value)) StrToInt(AText);
    return value;
}

// The value of AKey in the line: from the key up to the first ",", the part after the first ":" up
// to any further ":", leading blank kept; nullopt when the line lacks the key.
std::optional<QString> KeyValue(const QString& ALine, QLatin1String AKey) {
    const qsizetype at = ALine.indexOf(AKey);
    if (at < 0) return std::nullopt;
    QString text = ALine.mid(at);
    const qsizetype comma = text.indexOf(',');
    if (comma >= 0) text.truncate(comma);
    text = text.mid(text.indexOf(':') + 1);  // no ":" at all keeps the whole text
    const qsizetype further = text.indexOf(':');
    if (further >= 0) text.truncate(further);
    return text;
}

void SetInteger(const QString& ALine, QLatin1String AKey, qint64& ASlot) {
    if (const auto value = KeyValue(ALine, AKey)) ASlot = IntegerValue(*value);
}

// The log writes its averages with a decimal point (" 22.00"); the grids show them in the program's
// number format (" 22,00"). Other texts (" 1%") stay as written.
QString InProgramFormat(const QString& AValue) {
    static const QRegularExpression decimal(QStringLiteral("^ *[0-9]+\\.[0-9]+$"));
    if (!decimal.match(AValue).hasMatch()) return AValue;
    return QString(AValue).replace('.', FormatSettings().DecimalSeparator);
}

void SetText(const QString& ALine, QLatin1String AKey, QString& ASlot) {
    if (const auto value = KeyValue(ALine, AKey)) ASlot = InProgramFormat(*value);
}

// Reads a fill line into its slot; the slot's range (0 to 4), or -1 for a line naming none.
int ReadFill(const QString& ALine, TFillDistribution& AFill) {
    for (int range = 0; range <= kLastFillRange; ++range) {
        if (!ALine.contains(kFillRanges[range])) continue;
        AFill[range] = IntegerValue(ALine.mid(ALine.indexOf('=') + 1).trimmed());
        return range;
    }
    return -1;
}

void WriteWaitingRows(TAnalysisState& S, const TRecordCounter& AContaRegistros, TStatisticsRows& ARows) {
    if (S.TableWaits) {
        if (!S.RecordsGiven) S.Table.Records = AContaRegistros(S.TableName);
        TStatisticsTableRow row = S.Table;
        row.Table = S.TableName.left(kNameWidth);
        row.RecLength = row.RecLength.left(kLengthWidth);
        row.VerLength = row.VerLength.left(kLengthWidth);
        row.AvgFill = row.AvgFill.left(kAvgFillWidth);
        row.Fill = S.Fill;
        ARows.Tables.append(row);
        S.TableWaits = false;
    }
    if (S.IndexWaits) {
        TStatisticsIndexRow row = S.Index;
        row.Index = S.IndexName.left(kNameWidth);
        row.Table = S.TableName.left(kNameWidth);
        row.AvgLength = row.AvgLength.left(kLengthWidth);
        row.Fill = S.Fill;
        ARows.Indices.append(row);
        S.IndexWaits = false;
    }
}

// A line "NAME (id)" opens a table block, "Index NAME (id)" an index block; false for other lines.
bool OpensBlock(const QString& ALine, TAnalysisState& S) {
    if (!ALine.contains('(') || !ALine.contains(')')) return false;
    const QString beforeId = ALine.left(ALine.indexOf('('));
    if (ALine.contains(QLatin1String("Index"))) {
        S.IndexName = TrimBlanks(beforeId.mid(6));  // after "Index "
        S.IndexBlock = true;
    } else {
        S.TableName = TrimBlanks(beforeId);
        S.TableBlock = true;
        S.RecordsGiven = false;
    }
    return true;
}

void ReadTableLine(const QString& ALine, TAnalysisState& S) {
    if (const auto records = KeyValue(ALine, "total records"_L1)) {
        S.Table.Records = IntegerValue(*records);
        S.RecordsGiven = true;
    }
    SetText(ALine, "average record length"_L1, S.Table.RecLength);
    SetText(ALine, "average version length"_L1, S.Table.VerLength);
    SetInteger(ALine, "total versions"_L1, S.Table.Versions);
    SetInteger(ALine, "max versions"_L1, S.Table.MaxVersions);
    SetInteger(ALine, "data pages"_L1, S.Table.DataPages);
    SetInteger(ALine, "data page slots"_L1, S.Table.Slots);
    SetText(ALine, "average fill"_L1, S.Table.AvgFill);
}

void ReadIndexLine(const QString& ALine, TAnalysisState& S) {
    SetInteger(ALine, "depth"_L1, S.Index.Depth);
    SetInteger(ALine, "leaf buckets"_L1, S.Index.LeafBuckets);
    SetInteger(ALine, "nodes"_L1, S.Index.Nodes);
    // The data length where the line gives one, else the node length.
    SetText(ALine, ALine.contains("average data length"_L1) ? "average data length"_L1 : "average node length"_L1,
            S.Index.AvgLength);
    SetInteger(ALine, "total dup"_L1, S.Index.TotalDups);
    SetInteger(ALine, "max dup"_L1, S.Index.MaxDups);
}

}  // namespace

void AnalisaEstatistica(const QStringList& ALines, const TRecordCounter& AContaRegistros, TStatisticsRows& ARows) {
    ARows = {};
    TAnalysisState S;
    for (const QString& line : ALines) {
        // A row is written once the line after its last fill line comes.
        WriteWaitingRows(S, AContaRegistros, ARows);
        const QString trimmed = TrimBlanks(line);
        if (trimmed.contains(kClosingText)) break;
        if (OpensBlock(trimmed, S) || trimmed.isEmpty()) continue;
        const QString lower = trimmed.toLower();
        if (S.TableBlock) {
            ReadTableLine(lower, S);
            if (lower.contains("fill distribution"_L1)) continue;
            if (ReadFill(lower, S.Fill) == kLastFillRange) {
                S.TableBlock = false;
                S.TableWaits = true;
                continue;
            }
        }
        if (S.IndexBlock) {
            ReadIndexLine(lower, S);
            if (lower.contains("fill distribution"_L1)) continue;
            if (ReadFill(lower, S.Fill) == kLastFillRange) {
                S.IndexBlock = false;
                S.IndexWaits = true;
            }
        }
    }
    // A log without the closing line (the bare tool output) still gives its last row.
    WriteWaitingRows(S, AContaRegistros, ARows);
}
