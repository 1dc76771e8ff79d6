/*
 * Translates a column's data type between three forms: catalog numbers (field type, sub type,
 * scale, precision, lengths, segment), a TPxoDataType value, and declaration text. One row table
 * ties each kind to its keyword, catalog code, RDB$TYPES name and SinceVersion, and every lookup
 * scans it linearly. DataTypeFromCatalog reads the numbers, and DataTypeText writes text as a
 * TPxoTypeSpelling directs. ParseDataType reads text back by peeling off a trailing character set,
 * then array bounds, then matching BLOB, a sized keyword or a bare keyword. TypeParts tells both
 * the writer and the parser which parts a kind takes.
 */
#include "PxoDataType.h"

#include <QRegularExpression>
#include <QStringList>

#include "PxoCatalogCodes.h"

namespace {

// NUMERIC and DECIMAL rows carry field type 0 and a null RDB$TYPES name, because they have no
// catalog code of their own.
struct TTypeRow {
    TPxoTypeKind Kind;
    const char* Keyword;
    int FieldType;
    const char* RdbTypeName;  // as RDB$TYPES names the code
    int SinceVersion;
};

// Every type a statement declares; NUMERIC and DECIMAL are kept in an integer or double type.
constexpr TTypeRow kTypeRows[] = {
    {TPxoTypeKind::Char, "CHAR", RdbFieldType::Char, "TEXT", 0},
    {TPxoTypeKind::Varchar, "VARCHAR", RdbFieldType::Varchar, "VARYING", 0},
    {TPxoTypeKind::CString, "CSTRING", RdbFieldType::CString, "CSTRING", 0},
    {TPxoTypeKind::Smallint, "SMALLINT", RdbFieldType::Smallint, "SHORT", 0},
    {TPxoTypeKind::Integer, "INTEGER", RdbFieldType::Integer, "LONG", 0},
    {TPxoTypeKind::Bigint, "BIGINT", RdbFieldType::Bigint, "INT64", 0},
    {TPxoTypeKind::Int128, "INT128", RdbFieldType::Int128, "INT128", 4000000},
    {TPxoTypeKind::Float, "FLOAT", RdbFieldType::Float, "FLOAT", 0},
    {TPxoTypeKind::Double, "DOUBLE PRECISION", RdbFieldType::Double, "DOUBLE", 0},
    {TPxoTypeKind::Numeric, "NUMERIC", 0, nullptr, 0},
    {TPxoTypeKind::Decimal, "DECIMAL", 0, nullptr, 0},
    {TPxoTypeKind::Date, "DATE", RdbFieldType::Date, "DATE", 0},
    {TPxoTypeKind::Time, "TIME", RdbFieldType::Time, "TIME", 0},
    {TPxoTypeKind::Timestamp, "TIMESTAMP", RdbFieldType::Timestamp, "TIMESTAMP", 0},
    {TPxoTypeKind::TimeWithTimeZone, "TIME WITH TIME ZONE", RdbFieldType::TimeWithTimeZone, "TIME WITH TIMEZONE",
     4000000},
    {TPxoTypeKind::TimestampWithTimeZone, "TIMESTAMP WITH TIME ZONE", RdbFieldType::TimestampWithTimeZone,
     "TIMESTAMP WITH TIMEZONE", 4000000},
    {TPxoTypeKind::Boolean, "BOOLEAN", RdbFieldType::Boolean, "BOOLEAN", 3000000},
    {TPxoTypeKind::DecFloat16, "DECFLOAT(16)", RdbFieldType::DecFloat16, "DECFLOAT(16)", 4000000},
    {TPxoTypeKind::DecFloat34, "DECFLOAT(34)", RdbFieldType::DecFloat34, "DECFLOAT(34)", 4000000},
    {TPxoTypeKind::Blob, "BLOB", RdbFieldType::Blob, "BLOB", 0},
    {TPxoTypeKind::Quad, "QUAD", RdbFieldType::Quad, "QUAD", 0},
    {TPxoTypeKind::BlobId, "BLOB_ID", RdbFieldType::BlobId, "BLOB_ID", 0},
};

// None and Named have no row, so they give null here and 0 or "" from the functions built on it.
const TTypeRow* RowOfKind(TPxoTypeKind kind) {
    for (const TTypeRow& row : kTypeRows)
        if (row.Kind == kind) return &row;
    return nullptr;
}

const TTypeRow* RowOfFieldType(int fieldType) {
    for (const TTypeRow& row : kTypeRows)
        if (row.FieldType == fieldType && fieldType != 0) return &row;
    return nullptr;
}

// The blob sub types the server names (RDB$TYPES, RDB$FIELD_SUB_TYPE), by their number.
constexpr const char* kBlobSubTypeNames[] = {"BINARY",
                                             "TEXT",
                                             "BLR",
                                             "ACL",
                                             "RANGES",
                                             "SUMMARY",
                                             "FORMAT",
                                             "TRANSACTION_DESCRIPTION",
                                             "EXTERNAL_FILE_DESCRIPTION"};

int BlobSubTypeOf(const QString& word) {
    // Names match indexes 0 to 8 in any case. Any other word goes through toInt, so "5" and "-1"
    // read as numbers and a word that is neither a name nor a number reads as 0.
    for (int i = 0; i <= 8; ++i)
        if (word.compare(QLatin1String(kBlobSubTypeNames[i]), Qt::CaseInsensitive) == 0) return i;
    return word.toInt();
}

// The digits of an exact number its keeping type holds when the catalog does not say.
int StoredPrecision(int fieldType) {
    // BIGINT and any other code fall to the default, so a NUMERIC kept in a BIGINT without a
    // stored precision gets 18.
    switch (fieldType) {
        case RdbFieldType::Smallint:
            return 4;
        case RdbFieldType::Integer:
            return 9;
        case RdbFieldType::Double:
            return 15;
        case RdbFieldType::Int128:
            return 38;
        default:
            return 18;
    }
}

// The codes an exact NUMERIC or DECIMAL can be kept in, besides DOUBLE.
bool IsIntegerCode(int fieldType) {
    return fieldType == RdbFieldType::Smallint || fieldType == RdbFieldType::Integer ||
           fieldType == RdbFieldType::Bigint || fieldType == RdbFieldType::Int128;
}

QString Simplified(const QString& text) {
    // Collapses runs of whitespace and uppercases, so "double   precision" compares equal to
    // "DOUBLE PRECISION".
    return text.simplified().toUpper();
}

}  // namespace

TPxoTypeParts TypeParts(TPxoTypeKind kind) {
    // Blob takes no array part, and None and Named take nothing. Numbers without a scale, dates,
    // times and BOOLEAN fall to the default and take only array bounds.
    switch (kind) {
        case TPxoTypeKind::None:
        case TPxoTypeKind::Named:
            return {};
        case TPxoTypeKind::Char:
        case TPxoTypeKind::Varchar:
        case TPxoTypeKind::CString:
            return {.Length = true, .CharSet = true, .Array = true};
        case TPxoTypeKind::Numeric:
        case TPxoTypeKind::Decimal:
            return {.Length = true, .Scale = true, .Array = true};
        case TPxoTypeKind::Blob:
            return {.Blob = true};
        default:
            return {.Array = true};
    }
}

QString TypeKeyword(TPxoTypeKind kind) {
    const TTypeRow* row = RowOfKind(kind);
    return row ? QString::fromLatin1(row->Keyword) : QString();
}

TPxoTypeKind KindOfKeyword(const QString& keyword) {
    const QString word = Simplified(keyword);
    if (word.isEmpty()) return TPxoTypeKind::None;
    // DOUBLE and DECFLOAT are accepted beside the table keywords; a bare DECFLOAT is read as the
    // 34-digit kind. Any other non-empty word is Named.
    if (word == "DOUBLE") return TPxoTypeKind::Double;
    if (word == "DECFLOAT") return TPxoTypeKind::DecFloat34;
    for (const TTypeRow& row : kTypeRows)
        if (word == QLatin1String(row.Keyword)) return row.Kind;
    return TPxoTypeKind::Named;
}

int TypeSinceVersion(TPxoTypeKind kind) {
    const TTypeRow* row = RowOfKind(kind);
    return row ? row->SinceVersion : 0;
}

int FieldTypeOfKind(TPxoTypeKind kind) {
    const TTypeRow* row = RowOfKind(kind);
    return row ? row->FieldType : 0;
}

int FieldTypeOfTypeName(const QString& rdbTypeName) {
    const QString name = Simplified(rdbTypeName);
    // NUMERIC and DECIMAL rows are skipped by their null name; D_FLOAT reads as DOUBLE, and
    // unknown names give 0.
    for (const TTypeRow& row : kTypeRows)
        if (row.RdbTypeName && name == QLatin1String(row.RdbTypeName)) return row.FieldType;
    if (name == "D_FLOAT") return RdbFieldType::Double;
    return 0;
}

TPxoDataType DataTypeFromCatalog(const TPxoCatalogType& stored) {
    TPxoDataType type;
    const int code = stored.FieldType == 11 ? RdbFieldType::Double : stored.FieldType;  // D_FLOAT reads as a double
    // Field type 8 with sub type 0 and scale -2 gives NUMERIC(9,2), precision coming from
    // StoredPrecision. Type 16 with sub type 2, scale 0 and precision 18 gives DECIMAL(18,0). Type
    // 8 with sub type 0, scale 0 and precision 9 stays INTEGER.
    const bool exactSubType = stored.SubType == RdbFieldSubType::Numeric || stored.SubType == RdbFieldSubType::Decimal;
    // A precision alone makes no exact number: the server keeps one for a computed integer too.
    if ((IsIntegerCode(code) && (exactSubType || stored.Scale != 0)) ||
        (code == RdbFieldType::Double && stored.Scale != 0)) {
        type.Kind = stored.SubType == RdbFieldSubType::Decimal ? TPxoTypeKind::Decimal : TPxoTypeKind::Numeric;
        type.Precision = stored.Precision != 0 ? stored.Precision : StoredPrecision(code);
        // The catalog stores scale as a negative number, so -2 becomes 2.
        type.Scale = -stored.Scale;
        type.Length = stored.Length;
        return type;
    }
    const TTypeRow* row = RowOfFieldType(code);
    // An unknown code returns the default type, whose Kind is None.
    if (!row) return type;
    type.Kind = row->Kind;
    // Text kinds use the character length when it is positive. A VARCHAR(10) in UTF8 stores Length
    // 40 and CharacterLength 10, so it gives 10.
    type.Length = TypeParts(type.Kind).Length && stored.CharacterLength > 0 ? stored.CharacterLength : stored.Length;
    if (type.Kind == TPxoTypeKind::Blob) {
        type.SubType = stored.SubType;
        // The catalog keeps the size, up to 65535, in a small integer: above 32767 it reads negative.
        type.Segment = static_cast<quint16>(stored.Segment);
    }
    return type;
}

QString DataTypeText(const TPxoDataType& type, const TPxoTypeSpelling& spelling) {
    QString text;
    switch (type.Kind) {
        case TPxoTypeKind::None:
            return {};
        case TPxoTypeKind::Named:
            // A Named type is written as its stored name. Only this case and DOUBLE depend on
            // spelling for the keyword.
            text = type.Name;
            break;
        case TPxoTypeKind::Double:
            text = spelling.DoublePrecision ? "DOUBLE PRECISION" : "DOUBLE";
            break;
        case TPxoTypeKind::Numeric:
        case TPxoTypeKind::Decimal:
            text = TypeKeyword(type.Kind);
            // Without a precision, NUMERIC and DECIMAL are written as the bare keyword.
            if (type.Precision > 0)
                text +=
                    "(" + QString::number(type.Precision) + spelling.ScaleSeparator + QString::number(type.Scale) + ")";
            break;
        case TPxoTypeKind::Blob:
            text = "BLOB";
            // BlobZeros writes both parts even at zero, giving "BLOB SUB_TYPE 0 SEGMENT SIZE 0".
            // Otherwise zero parts are left out, giving "BLOB SUB_TYPE 1 SEGMENT SIZE 80" or plain
            // "BLOB".
            if (spelling.BlobZeros || type.SubType != 0)
                text += " SUB_TYPE " +
                        (spelling.BlobSubTypeNames ? BlobSubTypeName(type.SubType) : QString::number(type.SubType));
            if (spelling.BlobZeros || type.Segment != 0) text += " SEGMENT SIZE " + QString::number(type.Segment);
            break;
        default:
            text = TypeKeyword(type.Kind);
            // Only length-taking kinds get a length: VARCHAR with 10 gives "VARCHAR(10)", and with
            // 0 just "VARCHAR". The character set is added separately by CharSetClause.
            if (TypeParts(type.Kind).Length && type.Length > 0) text += "(" + QString::number(type.Length) + ")";
            break;
    }
    return text + ArrayText(type.Dimensions);
}

QString BlobSubTypeName(int subType) {
    // Sub type 0 and anything outside 1 to 8 are written as numbers, which BlobSubTypeOf reads
    // back through toInt.
    if (subType >= 1 && subType <= 8) return QString::fromLatin1(kBlobSubTypeNames[subType]);
    return QString::number(subType);
}

QString CharSetClause(const TPxoDataType& type) {
    // Only kinds whose parts include a character set get the clause, and a blank name gives none.
    if (!TypeParts(type.Kind).CharSet || type.CharSet.trimmed().isEmpty()) return {};
    return " CHARACTER SET " + type.CharSet.trimmed();
}

QString ArrayBoundText(const TPxoArrayBound& bound, bool lowerBounds) {
    // A lower bound of 1 is left out unless lowerBounds is set: {1,10} gives "10" and {0,9} gives
    // "0:9".
    return bound.Lower == 1 && !lowerBounds ? QString::number(bound.Upper)
                                            : QString::number(bound.Lower) + ":" + QString::number(bound.Upper);
}

QString ArrayText(const QList<TPxoArrayBound>& dimensions, bool lowerBounds) {
    if (dimensions.isEmpty()) return {};
    QStringList bounds;
    for (const TPxoArrayBound& bound : dimensions) bounds << ArrayBoundText(bound, lowerBounds);
    // Two dimensions {1,10} and {0,9} give "[10,0:9]".
    return "[" + bounds.join(",") + "]";
}

TPxoDataType ParseDataType(const QString& text) {
    TPxoDataType type;
    QString rest = text.simplified();
    if (rest.isEmpty()) return type;
    // A trailing character set clause.
    static const QRegularExpression charSet(QStringLiteral("\\s+CHARACTER\\s+SET\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The character set comes off first so the length parentheses end the text. "VARCHAR(20)
    // CHARACTER SET UTF8" leaves CharSet "UTF8" and "VARCHAR(20)".
    if (const QRegularExpressionMatch m = charSet.match(rest); m.hasMatch()) {
        type.CharSet = m.captured(1);
        rest = rest.left(m.capturedStart());
    }
    // The dimensions after the type.
    static const QRegularExpression array(QStringLiteral("\\s*\\[([-0-9:, ]*)\\]$"));
    if (const QRegularExpressionMatch m = array.match(rest); m.hasMatch()) {
        // "[1:5, 10]" gives bounds 1 to 5 and upper 10. Where no colon appears, Lower keeps the
        // TPxoArrayBound default.
        for (const QString& dimension : m.captured(1).split(',', Qt::SkipEmptyParts)) {
            const QStringList bounds = dimension.split(':');
            TPxoArrayBound bound;
            bound.Upper = bounds.last().trimmed().toInt();
            if (bounds.size() > 1) bound.Lower = bounds.first().trimmed().toInt();
            type.Dimensions << bound;
        }
        rest = rest.left(m.capturedStart());
    }
    static const QRegularExpression blob(
        QStringLiteral("^BLOB(?:\\s+SUB_TYPE\\s+(\\S+))?(?:\\s+SEGMENT\\s+SIZE\\s+(-?\\d+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = blob.match(rest); m.hasMatch()) {
        type.Kind = TPxoTypeKind::Blob;
        // "BLOB SUB_TYPE TEXT SEGMENT SIZE 80" gives sub type 1 and segment 80. A missing segment
        // reads as 0 through toInt of an empty capture.
        type.SubType = m.captured(1).isEmpty() ? 0 : BlobSubTypeOf(m.captured(1));
        type.Segment = m.captured(2).toInt();
        return type;
    }
    // A keyword with its length, or precision and scale, between parentheses.
    static const QRegularExpression sized(QStringLiteral("^(.*?)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)$"));
    if (const QRegularExpressionMatch m = sized.match(rest); m.hasMatch()) {
        const TPxoTypeKind kind = KindOfKeyword(m.captured(1));
        const TPxoTypeParts parts = TypeParts(kind);
        // For NUMERIC(15) the missing scale reads as 0, while NUMERIC(15,2) gives 15 and 2.
        if (parts.Scale) {
            type.Kind = kind;
            type.Precision = m.captured(2).toInt();
            type.Scale = m.captured(3).toInt();
            return type;
        }
        // A length kind accepts only one number, so "CHAR(10,2)" falls through. Kinds taking
        // neither part, such as "TIME(3)", also fall through.
        if (parts.Length && m.captured(3).isEmpty()) {
            type.Kind = kind;
            type.Length = m.captured(2).toInt();
            return type;
        }
    }
    // The whole remaining text is looked up, parentheses included, so fall-through text like
    // "TIME(3)" becomes Named. "D_MONEY" is also Named, with its name kept as simplified.
    type.Kind = KindOfKeyword(rest);
    if (type.Kind == TPxoTypeKind::Named) type.Name = rest;
    return type;
}
