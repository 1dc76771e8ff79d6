// editors/template/TypeEntry.h — the type boxes' texts without a window: the types a type box
// offers, the numbers checked before anything is sent (each failure named by its box's label, in
// Portuguese), and the texts read as a data type and written back from one.
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "PxoDataType.h"

// The boxes of a type, as typed.
struct TTypeEntry {
    QString Type, Size, Scale, SubType, Segment, CharSet, Collation, Dimension1, Dimension2;
    bool operator==(const TTypeEntry&) const = default;
};

enum class TTypeBox { Type, Size, Scale, SubType, Segment, CharSet, Collation, Dimension1, Dimension2 };

// A box whose text the type cannot be declared with, and why.
struct TTypeProblem {
    TTypeBox Box;
    QString Message;
    bool operator==(const TTypeProblem&) const = default;
};

// A character set as the server's catalog holds it.
struct TServerCharSet {
    QString Name;               // "UTF8", also where it is reached by an alias ("UTF-8")
    int BytesPerCharacter = 1;  // the most one character takes
    QStringList Collations;     // its collations, its default one first
    bool operator==(const TServerCharSet&) const = default;
};

// What the numbers are checked against: the server's version (exact numbers take 18 digits before
// version 4, 38 from it), the character set a text type has when its box names none (a length is
// counted in its characters) and the server's character sets by every name a statement may give
// them, read from its catalog (none read: the sets the program knows, their collations unchecked).
struct TTypeLimits {
    int ServerVersion = 3000000;
    QString DefaultCharSet;
    QMap<QString, TServerCharSet> CharSets = {};
};
// The set a character set box names (blanks: the default one), read as a statement reads the name;
// null for one the server does not hold, or when its sets were not read.
const TServerCharSet* FindServerCharSet(const TTypeLimits& limits, const QString& charSet);

// The first box the entry's type uses whose text cannot declare it: no type; a length that is no
// whole number from 1 to what the server takes in the character set (CHAR 32767 bytes, VARCHAR
// 32765, CSTRING 32767); a precision from 1 to 18 (38); a scale from 0 to the precision; a blob sub
// type from -32768 to 1 and a segment size from 0 to 65535; a dimension that is no upper bound from 2
// (the server refuses an array of one element) nor two bounds "lower:upper", the lower below the
// upper, each from -2147483647 to 2147483647; where the server's sets were read, a character set it
// does not hold or a collation that is not of the set. Nothing when the type may be declared.
std::optional<TTypeProblem> CheckTypeEntry(const TTypeEntry& entry, const TTypeLimits& limits);

// The entry as a data type: only the parts its kind takes, the numbers as they read (0 when they do
// not), the dimensions as typed with a lone second one taken as the first.
TPxoDataType DataTypeOfEntry(const TTypeEntry& entry);
// The boxes that show a data type: its keyword (a Named type's name; a double "DOUBLE" where the type
// box lists it so), its length or precision, scale, sub type and segment as numbers, its character set
// and collation, its dimensions.
TTypeEntry EntryOfDataType(const TPxoDataType& type, bool doublePrecision = true);

// Which of the types a form's type box lists beside the plain ones.
struct TTypeListOptions {
    bool CString = false;          // after VARCHAR
    bool DoublePrecision = false;  // DOUBLE written out
    bool Blob = false;             // after TIMESTAMP
    QStringList Own = {};          // the form's own entries after those ("COMPUTED BY")
};
// "CHAR", "VARCHAR", "SMALLINT", "INTEGER", "BIGINT", "FLOAT", "DOUBLE", "NUMERIC", "DECIMAL", "DATE",
// "TIME", "TIMESTAMP" with the options, then the types the server's version adds (BOOLEAN from 3; the
// DECFLOAT, INT128 and time zone types from 4).
QStringList TypeBoxItems(int serverVersion, const TTypeListOptions& options);
