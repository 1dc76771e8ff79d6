// editors/objects/DomainStatements.cpp
#include "DomainStatements.h"

#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoUtils.h"
#include "ServerTypeNames.h"
#include "TypeTexts.h"

namespace DomainStatements {

namespace {

using F = TDomainField;

bool IsText(const QString& type) {
    return type == "CHAR" || type == "VARCHAR";
}

// "[5]" or "[5,3]" after the type, from the trimmed bounds; empty without a first one.
QString ArrayPart(const TDomainFields& f) {
    const QString first = TrimBlanks(f.dimension1);
    if (first.isEmpty()) return {};
    const QString second = TrimBlanks(f.dimension2);
    return "[" + first + (second.isEmpty() ? QString() : "," + second) + "]";
}

// Exact numerics kept in an integer or a double: their subtype says which of the two was declared.
QString ExactNumericName(int subType) {
    return subType == 2 ? "DECIMAL" : "NUMERIC";
}

}  // namespace

QStringList TypeNames(int serverVersion) {
    return QStringList{"CHAR",    "VARCHAR", "SMALLINT", "INTEGER", "BIGINT",    "FLOAT", "DOUBLE",
                       "NUMERIC", "DECIMAL", "DATE",     "TIME",    "TIMESTAMP", "BLOB"} +
           VersionTypeNames(serverVersion);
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

std::optional<TDomainTypeFields> TypeFields(const QString& type) {
    const QString t = TrimBlanks(type);
    if (t.isEmpty()) return std::nullopt;
    if (t == "NUMERIC" || t == "DECIMAL")
        return TDomainTypeFields{{F::Size, F::Scale, F::Dimension1, F::Dimension2},
                                 {F::CharSet, F::Collation, F::SubType, F::Segment},
                                 F::Size};
    if (t == "BLOB")
        return TDomainTypeFields{{F::SubType, F::Segment},
                                 {F::Size, F::Scale, F::CharSet, F::Collation, F::Dimension1, F::Dimension2},
                                 F::SubType};
    if (IsText(t))
        return TDomainTypeFields{{F::Size, F::CharSet, F::Collation, F::Dimension1, F::Dimension2},
                                 {F::Scale, F::SubType, F::Segment},
                                 F::Size};
    return TDomainTypeFields{{F::Dimension1, F::Dimension2},
                             {F::Size, F::Scale, F::CharSet, F::Collation, F::SubType, F::Segment},
                             F::DefaultValue};
}

TDomainFields PreparedForCreate(TDomainFields fields) {
    if (fields.charSet == "NONE") fields.collation = "NONE";
    if (TrimBlanks(fields.type) == "DOUBLE") fields.type = "DOUBLE PRECISION";
    return fields;
}

QString CreateDomain(int dialect, const TDomainFields& fields) {
    const TDomainFields f = PreparedForCreate(fields);
    const QString type = TrimBlanks(f.type);
    const QString array = ArrayPart(f);
    QString sql = "create domain " + QuoteIdentifierIfNeeded(dialect, f.name) + " as";
    if (IsText(type))
        sql += " " + type + "(" + f.size + ")" + array;
    else if (type == "NUMERIC" || type == "DECIMAL")
        sql += " " + type + "(" + f.size + "," + f.scale + ")" + array;
    else if (type == "BLOB")
        sql += " BLOB SUB_TYPE " + f.subType + " SEGMENT SIZE " + f.segment;
    else
        sql += " " + type + array;
    if (IsText(type) && !f.charSet.isEmpty()) sql += " CHARACTER SET " + f.charSet;
    if (!f.defaultValue.isEmpty()) sql += " DEFAULT " + f.defaultValue;
    if (!f.check.isEmpty()) sql += " CHECK (" + f.check + ")";
    if (f.notNull) sql += " NOT NULL";
    if (IsText(type) && !f.collation.isEmpty()) sql += " COLLATE " + f.collation;
    return sql + ";";
}

TDomainShownType ShownType(const TDomainStoredType& s) {
    const QString type = TrimBlanks(s.type);
    if (type == "DOUBLE") {
        if (s.scale == 0) return {"DOUBLE PRECISION", s.length, 0};
        return {ExactNumericName(s.subType), s.precision == 0 ? 15 : s.precision, s.scale};
    }
    if ((type == "BIGINT" || type == "INT128") && (s.precision != 0 || s.scale != 0))
        return {ExactNumericName(s.subType), s.precision, s.scale};
    return {type, s.length, s.scale};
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
    d.name = text("rdb$field_name");
    d.type = {text("Tipo_Dado"), number("Subtipo"), number("Tamanho"), number("Precisao"), number("Escala")};
    d.subType = text("Subtipo");
    d.segment = text("Segmento");
    d.defaultValue = text("Valor_Padrao");
    d.check = text("Restricao");
    d.notNull = text("Nulo") == "1";
    d.charSetId = stored("Conjunto_Caracteres");
    d.collationId = stored("Ordenacao");
    return d;
}

}  // namespace DomainStatements
