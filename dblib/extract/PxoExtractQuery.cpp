/*
 * Wraps one prepared catalog statement so DDL writers read rows by column name, caching each
 * name's field index after its first lookup. TCachedRows reads an executed query to its end once,
 * keeps every cell as optional text and records, per joined key, the half-open range of rows that
 * share it; Group then hands out a Cursor over one range. TGroupRows instead walks a live query
 * and stops where the key column's trimmed value changes. Because the cache drains the query, it
 * must be built after ExecQuery and before anything else reads the rows.
 */
#include "PxoExtractQuery.h"

#include "Pxo.h"
#include "PxoSQL.h"

namespace {

// Joins several key values with the control character 0x1F into one hash key; for example {"EMP",
// "ID"} becomes "EMP", 0x1F, "ID".
QString KeyText(const QStringList& values) {
    return values.join(QChar(0x1F));
}

}  // namespace

const char kProceduresQuery[] = R"SQL(
SELECT *
FROM RDB$PROCEDURES
%1
ORDER BY RDB$PROCEDURE_NAME)SQL";

// With segment false, Segment stays 0 and RDB$SEGMENT_LENGTH is never looked up, so rows without
// that column do not raise client error 46.
TPxoCatalogType CatalogTypeOf(TExtractRows& row, bool segment) {
    return {.FieldType = row.AsInteger("RDB$FIELD_TYPE"),
            .SubType = row.AsInteger("RDB$FIELD_SUB_TYPE"),
            .Length = row.AsInteger("RDB$FIELD_LENGTH"),
            .CharacterLength = row.AsInteger("RDB$CHARACTER_LENGTH"),
            .Precision = row.AsInteger("RDB$FIELD_PRECISION"),
            .Scale = row.AsInteger("RDB$FIELD_SCALE"),
            .Segment = segment ? row.AsInteger("RDB$SEGMENT_LENGTH") : 0};
}

// For example {"A = 1", "B = 2"} gives "WHERE A = 1", a line break, then "  AND B = 2".
QString WhereClause(const QStringList& Conditions) {
    return Conditions.isEmpty() ? QString() : "WHERE " + Conditions.join("\n  AND ");
}

TExtractQuery::TExtractQuery(TPxoDatabase& db, TPxoTransaction& tr, const QString& sql)
    : FSQL(std::make_unique<TPxoSQL>()) {
    FSQL->SetDatabase(&db);
    FSQL->SetTransaction(&tr);
    FSQL->SetSQL(sql);
}

TExtractQuery::~TExtractQuery() = default;

void TExtractQuery::SetParam(const QString& name, const QVariant& value) {
    // Only an int-typed QVariant is bound as an integer; every other type, such as a long long or
    // a bool, is bound through its text.
    if (value.typeId() == QMetaType::Int)
        FSQL->ParamByName(name).SetAsInteger(value.toInt());
    else
        FSQL->ParamByName(name).SetAsString(value.toString());
}

void TExtractQuery::ExecQuery() {
    FSQL->ExecQuery();
}

void TExtractQuery::Close() {
    FSQL->Close();
}

bool TExtractQuery::Open() const {
    return FSQL->Open();
}

bool TExtractQuery::Eof() const {
    return FSQL->Eof();
}

void TExtractQuery::Next() {
    FSQL->Next();
}

// A negative index from the statement raises client error 46 before anything is cached.
int TExtractQuery::Index(const QString& column) {
    auto it = FColumns.constFind(column);
    if (it != FColumns.constEnd()) return it.value();
    const int index = FSQL->GetFieldIndex(column);
    if (index < 0) RaiseClientError(46, {column});
    FColumns.insert(column, index);
    return index;
}

bool TExtractQuery::IsNull(const QString& column) {
    return FSQL->Fields(Index(column)).IsNull();
}

QString TExtractQuery::AsString(const QString& column) {
    return FSQL->Fields(Index(column)).AsString();
}

int TExtractQuery::AsInteger(const QString& column) {
    return FSQL->Fields(Index(column)).AsInteger();
}

int TExtractQuery::ColumnCount() const {
    return FSQL->Current().Count();
}

QString TExtractQuery::ColumnName(int index) const {
    return FSQL->Fields(index).Name();
}

bool TExtractQuery::IsNull(int index) const {
    return FSQL->Fields(index).IsNull();
}

QString TExtractQuery::AsString(int index) const {
    return FSQL->Fields(index).AsString();
}

// ---------------------------------------------------------------------------------------------

class TCachedRows::Cursor final : public TExtractRows {
public:
    // The cursor covers rows first to end-1 and holds a reference to the TCachedRows, so it must
    // not outlive the cache that made it.
    Cursor(const TCachedRows& rows, int first, int end) : FRows(rows), FAt(first), FEnd(end) {}
    bool Eof() const override { return FAt >= FEnd; }
    void Next() override { ++FAt; }
    bool IsNull(const QString& column) override { return !Value(column).has_value(); }
    QString AsString(const QString& column) override { return Value(column).value_or(QString()); }
    // A null gives "", and "" converts to 0, matching the base class contract.
    int AsInteger(const QString& column) override { return Value(column).value_or(QString()).toInt(); }

private:
    const std::optional<QString>& Value(const QString& column) const {
        auto it = FRows.FColumns.constFind(column);
        if (it == FRows.FColumns.constEnd()) RaiseClientError(46, {column});
        return FRows.FRows.at(FAt).at(it.value());
    }

    const TCachedRows& FRows;
    int FAt;
    int FEnd;
};

// Reads until Eof, so the query must already be executed; afterwards it is left at its end.
TCachedRows::TCachedRows(TExtractQuery& query, const QStringList& keyColumns) {
    const int count = query.ColumnCount();
    for (int i = 0; i < count; ++i) FColumns.insert(query.ColumnName(i), i);
    QString key;
    for (; !query.Eof(); query.Next()) {
        std::vector<std::optional<QString>> row(count);
        for (int i = 0; i < count; ++i)
            if (!query.IsNull(i)) row[i] = query.AsString(i);
        QStringList values;
        for (const QString& column : keyColumns) values += query.Trimmed(column);
        const QString rowKey = KeyText(values);
        const int index = static_cast<int>(FRows.size());
        // A range starts at the first row or where the key differs from the previous row's. A key
        // that shows up again later restarts its range at that row.
        if (index == 0 || rowKey != key) FGroups.insert(rowKey, {index, index});
        key = rowKey;
        // The end grows by one per row. For example, keys A, A, B give A → (0, 2) and B → (2, 3).
        FGroups[rowKey].second = index + 1;
        FRows.push_back(std::move(row));
    }
}

std::unique_ptr<TExtractRows> TCachedRows::Group(const QStringList& key) const {
    // An unknown key gives (0, 0), so the cursor is at Eof at once.
    const std::pair<int, int> range = FGroups.value(KeyText(key), {0, 0});
    return std::make_unique<Cursor>(*this, range.first, range.second);
}

// Also ends at the first row whose trimmed key differs; that row stays current for whoever reads
// the next run.
bool TGroupRows::Eof() const {
    return FRows.Eof() || FRows.Trimmed(FKeyColumn) != FKey;
}
