#include "TypeTexts.h"

#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoExtractQuery.h"

namespace {

// An exact number's keyword by its sub type; any sub type but DECIMAL's reads NUMERIC.
QString ExactName(int subType) {
    return subType == 2 ? "DECIMAL" : "NUMERIC";
}

QString Exact(const TStoredRoutineType& stored, int precision) {
    return ExactName(stored.subType) + "(" + QString::number(precision) + "," + QString::number(qAbs(stored.scale)) +
           ")";
}

// A dataset's current row read as the catalog reads' rows are.
class TDataSetRow final : public TExtractRows {
public:
    explicit TDataSetRow(TDataSet& rows) : FRows(rows) {}
    bool Eof() const override { return FRows.Eof(); }
    void Next() override { FRows.Next(); }
    bool IsNull(const QString& column) override { return FRows.FieldByName(column)->IsNull(); }
    QString AsString(const QString& column) override {
        if (IsNull(column)) return {};
        QString text = FRows.FieldByName(column)->AsString();
        while (text.endsWith(' ')) text.chop(1);  // a CHAR's padding
        return text;
    }
    int AsInteger(const QString& column) override {
        return IsNull(column) ? 0 : FRows.FieldByName(column)->AsInteger();
    }

private:
    TDataSet& FRows;
};

}  // namespace

TStoredRoutineType StoredRoutineType(TDataSet& row, TRoutineTypeStyle style) {
    TDataSetRow current(row);
    return StoredRoutineType(current, style);
}

TStoredRoutineType StoredRoutineType(TExtractRows& row, TRoutineTypeStyle style) {
    TStoredRoutineType stored;
    stored.typeName = row.Trimmed("rdb$type_name");
    stored.length = row.AsInteger("rdb$field_length");
    if (style == TRoutineTypeStyle::Parameter) stored.characterLength = row.AsInteger("rdb$character_length");
    stored.precision = row.AsInteger("rdb$field_precision");
    stored.subType = row.AsInteger("rdb$field_sub_type");
    stored.scale = row.AsInteger("rdb$field_scale");
    return stored;
}

QString StoredTypeText(const TStoredRoutineType& stored, TRoutineTypeStyle style) {
    const QString name = TrimBlanks(stored.typeName);
    const bool argument = style == TRoutineTypeStyle::Argument;
    const int length = argument ? stored.length : stored.characterLength;
    if (name == "TEXT") return "CHAR(" + QString::number(length) + ")";
    if (name == "VARYING") return "VARCHAR(" + QString::number(length) + ")";
    if (name == "CSTRING" && argument) return "CSTRING(" + QString::number(stored.length) + ")";
    const struct {
        const char* stored;
        const char* shown;
    } integers[] = {{"SHORT", "SMALLINT"}, {"LONG", "INTEGER"}, {"INT64", "BIGINT"}, {"INT128", "INT128"}};
    for (const auto& type : integers)
        if (name == type.stored) return stored.precision != 0 ? Exact(stored, stored.precision) : type.shown;
    if (name == "DOUBLE") {
        // An exact number that an old dialect kept as a double.
        if (stored.scale != 0) return Exact(stored, stored.precision != 0 ? stored.precision : 15);
        return argument ? "DOUBLE PRECISION" : "DOUBLE";
    }
    if (name == "TIME WITH TIMEZONE") return "TIME WITH TIME ZONE";
    if (name == "TIMESTAMP WITH TIMEZONE") return "TIMESTAMP WITH TIME ZONE";
    return name;
}
