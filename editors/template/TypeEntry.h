// editors/template/TypeEntry.h — the type boxes' texts without a window: the types a type box
// offers, the numbers checked before anything is sent (each failure named by its box's label, in
// Portuguese), and the texts read as a data type and written back from one.
#pragma once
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

// What the numbers are checked against: the server's version (exact numbers take 18 digits before
// version 4, 38 from it) and the character set a text type has when its box names none (a length is
// counted in its characters).
struct TTypeLimits {
    int ServerVersion = 3000000;
    QString DefaultCharSet;
};

// The first box the entry's type uses whose text cannot declare it: no type; a length that is no
// whole number from 1 to what the server takes in the character set (CHAR 32767 bytes, VARCHAR
// 32765, CSTRING 32767); a precision from 1 to 18 (38); a scale from 0 to the precision; a blob sub
// type from -32768 to 1 and a segment size from 0 to 65535; a dimension that is no bound above 0 nor
// two whole numbers "lower:upper" in order. Nothing when the type may be declared.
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
