/*
 * Reads a procedure parameter's or function argument's stored type and turns typed entries into
 * the same type value, each with its grid text. A TDataSet row is adapted by TDataSetRow to the
 * TExtractRows reader, so both overloads reach CatalogTypeOf and DataTypeFromCatalog the same way.
 * Typed boxes go through TTypeEntry and DataTypeOfEntry, and both kinds of type become text
 * through DataTypeText with options picked by style.
 */
#include "TypeTexts.h"

#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoExtractQuery.h"
#include "TypeEntry.h"

namespace {

// A dataset's current row read as the catalog reads' rows are.
class TDataSetRow final : public TExtractRows {
public:
    // Holds only a reference: the dataset must outlive the adapter, which StoredRoutineType keeps
    // only for its one call.
    explicit TDataSetRow(TDataSet& rows) : FRows(rows) {}
    bool Eof() const override { return FRows.Eof(); }
    void Next() override { FRows.Next(); }
    bool IsNull(const QString& column) override { return FRows.FieldByName(column)->IsNull(); }
    QString AsString(const QString& column) override {
        // A null column reads as empty text, so the catalog read cannot tell null from empty.
        if (IsNull(column)) return {};
        // A padded "UTF8" in a CHAR column comes back as "UTF8".
        QString text = FRows.FieldByName(column)->AsString();
        while (text.endsWith(' ')) text.chop(1);  // a CHAR's padding
        return text;
    }
    int AsInteger(const QString& column) override {
        // A null column reads as 0, as a stored zero would.
        return IsNull(column) ? 0 : FRows.FieldByName(column)->AsInteger();
    }

private:
    TDataSet& FRows;
};

}  // namespace

TPxoDataType StoredRoutineType(TDataSet& row, TRoutineTypeStyle style) {
    TDataSetRow current(row);
    return StoredRoutineType(current, style);
}

TPxoDataType StoredRoutineType(TExtractRows& row, TRoutineTypeStyle style) {
    // The second argument is true only for the Parameter style.
    TPxoCatalogType stored = CatalogTypeOf(row, style == TRoutineTypeStyle::Parameter);
    if (style == TRoutineTypeStyle::Argument) stored.CharacterLength = 0;  // an argument shows its bytes
    return DataTypeFromCatalog(stored);
}

QString StoredTypeText(const TPxoDataType& type, TRoutineTypeStyle style) {
    // The "," here against ", " in EnteredTypeText gives the grids' "NUMERIC(15,2)" and a new
    // row's "NUMERIC(15, 2)".
    return DataTypeText(type, {",", style == TRoutineTypeStyle::Argument, false, true});
}

TPxoDataType EnteredRoutineType(const QString& type, const QString& size, const QString& scale, const QString& charSet,
                                const QString& defaultCharSet) {
    TTypeEntry entry;
    entry.Type = type;
    entry.Size = size;
    entry.Scale = scale;
    entry.CharSet = charSet;
    TPxoDataType entered = DataTypeOfEntry(entry);
    // Applied after DataTypeOfEntry, whenever its result has no character set: VARCHAR, 10, an
    // empty set and default UTF8 give VARCHAR(10) in UTF8.
    if (entered.CharSet.isEmpty()) entered.CharSet = defaultCharSet;
    return entered;
}

QString EnteredTypeText(const TPxoDataType& type) {
    // The character set clause is appended after the type text.
    return DataTypeText(type, {", ", true, true, true}) + CharSetClause(type);
}
