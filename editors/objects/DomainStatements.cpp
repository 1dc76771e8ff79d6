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

// The type as a domain declares it, its character set with it.
QString DeclaredType(const TPxoDataType& type) {
    // Only the type and its character set are written here; CreateDomain appends COLLATE after the
    // constraints, so ValueType never carries a collation.
    return DataTypeText(type, kDomainSpelling) + CharSetClause(type);
}

}  // namespace

// Copies the nine type fields in TTypeEntry's member order; the name, default, check and notNull
// are not part of the entry.
TTypeEntry TypeEntryOf(const TDomainFields& f) {
    return {f.type, f.size, f.scale, f.subType, f.segment, f.charSet, f.collation, f.dimension1, f.dimension2};
}

// serverVersion below 2000000 (any 1.x server, such as 1500000) gets PXW_INTL850, 2000000 and
// above WIN_PTBR; name, default, check and dimensions stay empty and notNull false.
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

// Taken by value, so the caller's fields are untouched; the type is compared after trimming ("
// DOUBLE " also becomes DOUBLE PRECISION), the character set exactly.
TDomainFields PreparedForCreate(TDomainFields fields) {
    if (fields.charSet == "NONE") fields.collation = "NONE";
    if (TrimBlanks(fields.type) == "DOUBLE") fields.type = "DOUBLE PRECISION";
    return fields;
}

QString ValueType(const TDomainFields& fields) {
    // Runs the same preparation as CreateDomain so the value type matches the declared one; a type
    // with any dimension yields an empty text.
    const TPxoDataType type = DataTypeOfEntry(TypeEntryOf(PreparedForCreate(fields)));
    return type.Dimensions.isEmpty() ? DeclaredType(type) : QString();
}

QString CreateDomain(int dialect, const TDomainFields& fields) {
    const TDomainFields f = PreparedForCreate(fields);
    const TPxoDataType type = DataTypeOfEntry(TypeEntryOf(f));
    // Clauses follow in this order: type and character set, DEFAULT, check, NOT NULL, COLLATE,
    // then ";"; the collation comes from the type built from the entry.
    QString sql = "create domain " + QuoteIdentifierIfNeeded(dialect, f.name) + " as " + DeclaredType(type);
    // As the user means them: a default quoted where it is a text, a check with or without its keyword.
    const QString value = DefaultSql(type.Kind, f.defaultValue);
    // An empty result from DefaultSql leaves the DEFAULT clause out entirely.
    if (!value.isEmpty()) sql += " DEFAULT " + CloseLineComment(value);
    // The check clause and its blank are added only when CheckClause returns text.
    if (const QString check = CheckClause(f.check); !check.isEmpty()) sql += " " + check;
    if (f.notNull) sql += " NOT NULL";
    if (!type.Collation.isEmpty()) sql += " COLLATE " + type.Collation;
    return sql + ";";
}

TPxoDataType StoredType(const TDomainDetail& d) {
    TPxoCatalogType stored;
    stored.FieldType = d.type.fieldType;
    stored.SubType = d.type.subType;
    stored.Length = d.type.length;
    stored.Precision = d.type.precision;
    // TDomainStoredType keeps the scale positive, so it is negated back to the catalog's sign
    // before DataTypeFromCatalog reads it.
    stored.Scale = -d.type.scale;
    stored.Segment = d.type.segment;
    // The catalog keeps a text type's length in bytes: its characters by the set's widest one.
    if (const TPxoCharSet* set = FindCharSetByName(d.charSet))
        stored.CharacterLength = d.type.length / qMax(1, set->BytesPerCharacter);
    return DataTypeFromCatalog(stored);
}

TTypeEntry ShownEntry(const TDomainDetail& d) {
    const TPxoDataType type = StoredType(d);
    TTypeEntry e = EntryOfDataType(type);
    // A kind of None means the stored code matches no type, so its raw number is shown in the type
    // box.
    if (type.Kind == TPxoTypeKind::None) e.Type = QString::number(d.type.fieldType);
    // For kinds without a length part the size and scale boxes show the raw stored length and
    // scale, replacing what EntryOfDataType gives.
    if (!TypeParts(type.Kind).Length) {
        e.Size = QString::number(d.type.length);
        e.Scale = QString::number(d.type.scale);
    }
    // The subtype, segment and names are the texts read from the row, replacing those derived from
    // the type.
    e.SubType = d.subType;
    if (type.Kind != TPxoTypeKind::Blob) e.Segment = d.segment;  // a blob's is its size, read by the type's rule
    e.CharSet = d.charSet;
    e.Collation = d.collation;
    return e;
}

// Required columns are read with FieldByName; the default and check with FindField, so a query
// without those columns leaves them empty.
TDomainDetail ReadDetail(TDataSet& row) {
    const auto text = [&row](const char* column) { return TrimBlanks(row.FieldByName(column)->AsString()); };
    const auto number = [&row](const char* column) { return row.FieldByName(column)->AsInteger(); };
    TDomainDetail d;
    d.name = CatalogName(row.FieldByName("RDB$FIELD_NAME")->AsString());
    // Aggregate order of TDomainStoredType: fieldType, subType, length, precision, scale, segment.
    d.type = {number("TIPO_DADO"), number("SUBTIPO"), number("TAMANHO"),
              number("PRECISAO"),  number("ESCALA"),  number("SEGMENTO")};
    // SUBTIPO and SEGMENTO are read twice: as numbers for the type and as trimmed texts for the
    // boxes.
    d.subType = text("SUBTIPO");
    d.segment = text("SEGMENTO");
    if (TField* value = row.FindField("VALOR_PADRAO")) d.defaultValue = TrimBlanks(value->AsString());
    if (TField* check = row.FindField("RESTRICAO")) d.check = TrimBlanks(check->AsString());
    // Only the trimmed text "1" sets notNull; any other text leaves it false.
    d.notNull = text("NULO") == "1";
    d.charSet = CatalogName(row.FieldByName("CONJUNTO_CARACTERES")->AsString());
    d.collation = CatalogName(row.FieldByName("ORDENACAO")->AsString());
    return d;
}

void ShowListColumns(TDataSet& list) {
    const struct {
        const char* field;
        const char* title;
    } titles[] = {{"RDB$FIELD_NAME", "Nome"},  {"TIPO_DADO", "Tipo de Dado"}, {"TAMANHO", "Tamanho"},
                  {"PRECISAO", "Precisão"},    {"ESCALA", "Escala"},          {"CONJUNTO_CARACTERES", "Char Set"},
                  {"ORDENACAO", "Ordenação"},  {"SUBTIPO", "Subtipo"},        {"SEGMENTO", "Segmento"},
                  {"NULO", "Não permite NULL"}};
    // Columns the dataset lacks are skipped, so the same call serves lists with fewer columns.
    for (const auto& t : titles)
        if (TField* field = list.FindField(t.field)) field->SetDisplayLabel(QString::fromUtf8(t.title));
    // Both read the whole row shown: the type is known by its numbers together.
    TDataSet* rows = &list;
    if (TField* type = list.FindField("TIPO_DADO")) {
        type->OnGetText = [rows](const TField&) {
            // The field passed in is ignored; the text is rebuilt from the whole row's type
            // numbers.
            return DataTypeText(StoredType(ReadDetail(*rows)), {.ScaleSeparator = ",", .BlobSubTypeNames = true});
        };
        type->SetDisplayWidth(24);  // "TIMESTAMP WITH TIME ZONE"
    }
    if (TField* size = list.FindField("TAMANHO"))
        size->OnGetText = [rows](const TField&) { return EntryOfDataType(StoredType(ReadDetail(*rows))).Size; };
    for (const char* name : {"CONJUNTO_CARACTERES", "ORDENACAO"})
        if (TField* named = list.FindField(name))
            named->OnGetText = [](const TField& stored) { return CatalogName(stored.AsString()); };
    if (TField* segment = list.FindField("SEGMENTO"))
        segment->OnGetText = [rows](const TField&) { return ShownEntry(ReadDetail(*rows)).Segment; };
}

}  // namespace DomainStatements
