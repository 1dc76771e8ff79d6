// dblib/client/PxoDataType.h — the SQL data type of a column, domain, parameter or argument as one
// value: read from the numbers the catalog keeps, written as the text a statement declares it with,
// read back from that text, and the parts (length, scale, blob sub type and segment, character set,
// dimensions) each type takes.
#pragma once
#include <QList>
#include <QString>

enum class TPxoTypeKind {
    None,   // no type chosen
    Named,  // a name that is no type keyword: a domain, or a form's own entry such as COMPUTED BY
    Char,
    Varchar,
    CString,
    Smallint,
    Integer,
    Bigint,
    Int128,
    Float,
    Double,
    Numeric,
    Decimal,
    Date,
    Time,
    Timestamp,
    TimeWithTimeZone,
    TimestampWithTimeZone,
    Boolean,
    DecFloat16,
    DecFloat34,
    Blob,
    Quad,
    BlobId
};

// One dimension of an array: its lower and upper bound.
struct TPxoArrayBound {
    int Lower = 1;
    int Upper = 0;
    bool operator==(const TPxoArrayBound&) const = default;
};

struct TPxoDataType {
    TPxoTypeKind Kind = TPxoTypeKind::None;
    QString Name;       // a Named type's name
    int Length = 0;     // a text type's length in characters (CSTRING: bytes); of another type, the bytes stored
    int Precision = 0;  // an exact number's digits
    int Scale = 0;      // its decimals, 0 or more
    int SubType = 0;    // a blob's sub type
    int Segment = 0;    // a blob's segment size
    QString CharSet;    // as named; empty: the default one
    QString Collation;
    QList<TPxoArrayBound> Dimensions;
    bool operator==(const TPxoDataType&) const = default;
};

// What a type takes beside its keyword.
struct TPxoTypeParts {
    bool Length = false;  // a length, or an exact number's precision
    bool Scale = false;
    bool Blob = false;  // sub type and segment size
    bool CharSet = false;
    bool Array = false;  // dimensions
};
TPxoTypeParts TypeParts(TPxoTypeKind kind);

// The keyword a statement declares the kind with ("DOUBLE PRECISION", "TIME WITH TIME ZONE",
// "DECFLOAT(16)"); empty for None and Named.
QString TypeKeyword(TPxoTypeKind kind);
// The kind a keyword names, in any letter case and with blanks around it: also "DOUBLE" and
// "DECFLOAT"; Named for any other text but blanks, None for blanks.
TPxoTypeKind KindOfKeyword(const QString& keyword);
// The server version (major * 1000000 + ...) that first knows the kind: BOOLEAN 3, the DECFLOAT,
// INT128 and time zone types 4; 0 for the others.
int TypeSinceVersion(TPxoTypeKind kind);

// A type as RDB$FIELDS (or a parameter's or argument's row) keeps it; a null reads 0.
struct TPxoCatalogType {
    int FieldType = 0;        // RDB$FIELD_TYPE
    int SubType = 0;          // RDB$FIELD_SUB_TYPE
    int Length = 0;           // RDB$FIELD_LENGTH, bytes
    int CharacterLength = 0;  // RDB$CHARACTER_LENGTH; 0 where the read has none: the bytes count
    int Precision = 0;        // RDB$FIELD_PRECISION
    int Scale = 0;            // RDB$FIELD_SCALE, 0 or negative
    int Segment = 0;          // RDB$SEGMENT_LENGTH
};
// The RDB$FIELD_TYPE code a kind is kept with; 0 for None, Named, NUMERIC and DECIMAL (kept in an
// integer or double type by their precision).
int FieldTypeOfKind(TPxoTypeKind kind);
// The RDB$FIELD_TYPE code of a type name of RDB$TYPES ("LONG", "VARYING", "TIME WITH TIMEZONE"); 0
// for a name it does not know.
int FieldTypeOfTypeName(const QString& rdbTypeName);
// The type the catalog's numbers declare: an integer kept with a scale or the sub type
// of NUMERIC (1) or DECIMAL (2), or a double kept with a scale, is that exact number (its precision
// by what keeps it when the catalog has none); a code it does not know is None.
TPxoDataType DataTypeFromCatalog(const TPxoCatalogType& stored);

// How a text writes the parts the statements and grids spell differently.
struct TPxoTypeSpelling {
    QString ScaleSeparator = QStringLiteral(",");  // "NUMERIC(9,2)"; ", " for "NUMERIC(9, 2)"
    bool DoublePrecision = true;                   // DOUBLE written out, or "DOUBLE"
    bool BlobZeros = true;                         // SUB_TYPE and SEGMENT SIZE written even when 0
    bool BlobSubTypeNames = false;                 // SUB_TYPE TEXT rather than SUB_TYPE 1
};
// "VARCHAR(60)", "NUMERIC(9,2)", "BLOB SUB_TYPE 1 SEGMENT SIZE 80", "INTEGER[3,0:4]", a Named type's
// name; a text type without a length, or an exact number without a precision, is its keyword alone. Dimensions follow
// the type (each its upper bound when it starts at 1); the character set and collation are the statement's to place.
QString DataTypeText(const TPxoDataType& type, const TPxoTypeSpelling& spelling = {});
// The name the server gives a blob sub type from 1 to 8 ("TEXT", "BLR", ...); any other as its number.
QString BlobSubTypeName(int subType);
// " CHARACTER SET WIN1252" for a type whose kind takes one and that names one; else empty.
QString CharSetClause(const TPxoDataType& type);

// A type text as DataTypeText writes it in any spelling, letter case and blanks (with a trailing
// CHARACTER SET clause too), read back; a text that is no type keyword is a Named type of the trimmed
// text, and blanks None. Numbers that do not read are 0.
TPxoDataType ParseDataType(const QString& text);

// "3" and "0:4" for one dimension; "[3,0:4]" for a list, "" for none. With lowerBounds each bound
// is written whole: "1:3", "[1:3,0:4]".
QString ArrayBoundText(const TPxoArrayBound& bound, bool lowerBounds = false);
QString ArrayText(const QList<TPxoArrayBound>& dimensions, bool lowerBounds = false);
