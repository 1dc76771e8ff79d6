// editors/objects/DomainStatements.cpp
#include "DomainStatements.h"

#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoCatalogCodes.h"
#include "PxoExtractTypes.h"
#include "PxoUtils.h"
#include "ValueEntry.h"

namespace DomainStatements {

namespace {

// The type as CREATE DOMAIN declares it.
const TPxoTypeSpelling kDomainSpelling{",", true, true, false};

}  // namespace

TTypeEntry TypeEntryOf(const TDomainFields& f) {
    return {f.type, f.size, f.scale, f.subType, f.segment, f.charSet, f.collation, f.dimension1, f.dimension2};
}

TDomainFields Defaults(int serverVersion) {
    TDomainFields f;
    f.type = "CHAR";
    f.size = "15";
    f.scale = "0";
    f.subType = "0";
    f.segment = "0";
    f.charSet = "WIN1252";
    f.collation = serverVersion < 2000000 ? "PXW_INTL850" : "WIN_PTBR";
    return f;
}

TDomainFields PreparedForCreate(TDomainFields fields) {
    if (fields.charSet == "NONE") fields.collation = "NONE";
    if (TrimBlanks(fields.type) == "DOUBLE") fields.type = "DOUBLE PRECISION";
    return fields;
}

QString CreateDomain(int dialect, const TDomainFields& fields) {
    const TDomainFields f = PreparedForCreate(fields);
    const TPxoDataType type = DataTypeOfEntry(TypeEntryOf(f));
    QString sql = "create domain " + QuoteIdentifierIfNeeded(dialect, f.name) + " as " +
                  DataTypeText(type, kDomainSpelling) + CharSetClause(type);
    // As the user means them: a default quoted where it is a text, a check with or without its keyword.
    const QString value = DefaultSql(type.Kind, f.defaultValue);
    if (!value.isEmpty()) sql += " DEFAULT " + CloseLineComment(value);
    if (const QString check = CheckClause(f.check); !check.isEmpty()) sql += " " + check;
    if (f.notNull) sql += " NOT NULL";
    if (!type.Collation.isEmpty()) sql += " COLLATE " + type.Collation;
    return sql + ";";
}

TPxoDataType StoredType(const TDomainDetail& d) {
    TPxoCatalogType stored;
    stored.FieldType = FieldTypeOfKind(KindOfKeyword(d.type.type));
    stored.SubType = d.type.subType;
    stored.Length = d.type.length;
    stored.Precision = d.type.precision;
    stored.Scale = -d.type.scale;
    // The catalog keeps a text type's length in bytes: its characters by the set's widest one.
    if (d.charSetId) stored.CharacterLength = d.type.length / qMax(1, CharSetBytesPerCharacter(*d.charSetId));
    return DataTypeFromCatalog(stored);
}

TTypeEntry ShownEntry(const TDomainDetail& d) {
    const TPxoDataType type = StoredType(d);
    TTypeEntry e = EntryOfDataType(type);
    if (type.Kind == TPxoTypeKind::None) e.Type = TrimBlanks(d.type.type);
    if (!TypeParts(type.Kind).Length) {
        e.Size = QString::number(d.type.length);
        e.Scale = QString::number(d.type.scale);
    }
    e.SubType = d.subType;
    e.Segment = d.segment;
    e.CharSet.clear();
    e.Collation.clear();
    return e;
}

TDomainDetail ReadDetail(TDataSet& row) {
    const auto text = [&row](const char* column) { return TrimBlanks(row.FieldByName(column)->AsString()); };
    const auto number = [&row](const char* column) { return row.FieldByName(column)->AsInteger(); };
    const auto stored = [&row](const char* column) -> std::optional<int> {
        const TField* field = row.FieldByName(column);
        if (field->IsNull()) return std::nullopt;
        return field->AsInteger();
    };
    TDomainDetail d;
    d.name = text("RDB$FIELD_NAME");
    d.type = {text("TIPO_DADO"), number("SUBTIPO"), number("TAMANHO"), number("PRECISAO"), number("ESCALA")};
    d.subType = text("SUBTIPO");
    d.segment = text("SEGMENTO");
    d.defaultValue = text("VALOR_PADRAO");
    d.check = text("RESTRICAO");
    d.notNull = text("NULO") == "1";
    d.charSetId = stored("CONJUNTO_CARACTERES");
    d.collationId = stored("ORDENACAO");
    return d;
}

}  // namespace DomainStatements
