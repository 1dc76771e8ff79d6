// dblib/extract/PxoExtractTypes.h — the DDL extractor's kinds and extras, its table of privileges,
// and the pure text builders the extractor and the editors share.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PxoCatalogCodes.h"

// The object kind of an extraction.
enum TExtractObjectTypes {
    eoDatabase,
    eoDomain,
    eoTable,
    eoView,
    eoProcedure,
    eoFunction,
    eoGenerator,
    eoException,
    eoBLOBFilter,
    eoRole,
    eoTrigger,
    eoForeign,
    eoIndexes,
    eoChecks,
    eoData,
    eoCollation  // user collations, which domains, columns and parameters name
};

// The extras of an extraction; inside the extractor also the meaning of a name
// (etTable: a table name; the kind's own value: the object's own name).
enum TExtractType { etDomain, etTable, etRole, etTrigger, etForeign, etIndex, etData, etGrant, etCheck };

// A set of extras, one bit per value.
class TExtractTypes {
public:
    constexpr TExtractTypes() = default;
    constexpr TExtractTypes(std::initializer_list<TExtractType> types) {  // NOLINT: reads like a set literal
        for (TExtractType t : types) FBits |= 1u << t;
    }
    constexpr bool Contains(TExtractType t) const { return (FBits & (1u << t)) != 0; }
    constexpr unsigned Bits() const { return FBits; }

private:
    unsigned FBits = 0;
};

struct TPrivTypes {
    int PrivFlag;
    const char* PrivString;
};

inline constexpr TPrivTypes PrivTypes[] = {{16, "DELETE"}, {32, "EXECUTE"}, {4, "INSERT"},
                                           {2, "SELECT"},  {8, "UPDATE"},   {64, "REFERENCES"}};

// The words of a privilege bit set in table order.
QStringList PrivilegeList(int bits);
// The source with a line break after it when its last line ends in a "--" comment, so that what a
// statement writes after it (a separator, NOT NULL) is not commented out.
QString CloseLineComment(const QString& source);
// The Piece-th (from 1) part of Value split at Delimiter; empty below 1 or past the last part.
QString GetPiece(const QString& Value, int Piece, QChar Delimiter);
