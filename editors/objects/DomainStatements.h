// editors/objects/DomainStatements.h — the domain editor's panel without a window: its defaults, which
// fields a type enables while a domain is created, the CREATE DOMAIN text, and how a domain's stored
// type reads back into the type box, size and scale.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "TypeEntry.h"

class TDataSet;

// The panel's fields as typed. Only the name and the array bounds are trimmed and checked; the other
// texts go into the statement as typed, the default value and the check as the user means them.
struct TDomainFields {
    QString name;
    QString type;  // "CHAR", "VARCHAR", "NUMERIC", "DOUBLE", "BLOB", ... as the type box reads
    QString size;  // length, or precision for NUMERIC and DECIMAL
    QString scale;
    QString subType;  // blob subtype
    QString segment;  // blob segment size
    QString charSet;
    QString collation;
    QString defaultValue;
    QString check;
    QString dimension1;  // upper bounds of the array dimensions; the first empty: no array
    QString dimension2;
    bool notNull = false;
};

// A domain's type as its catalog row holds it: rdb$field_type, rdb$field_sub_type, rdb$field_length,
// rdb$field_precision, the scale as a positive number and rdb$segment_length; a null reads 0.
struct TDomainStoredType {
    int fieldType = 0;
    int subType = 0;
    int length = 0;
    int precision = 0;
    int scale = 0;
    int segment = 0;
};

// One domain as its detail read gives it (ObjectCatalogStatements::DomainDetail): the texts
// trimmed, a null one empty; the name as the catalog stores it, a leading blank kept.
struct TDomainDetail {
    QString name;
    TDomainStoredType type;
    QString subType;  // the numbers as the panel shows them
    QString segment;
    QString defaultValue;  // "DEFAULT 0"
    QString check;         // "CHECK (VALUE >= 0)"
    bool notNull = false;
    QString charSet;    // the name, empty for a type without one
    QString collation;  // the name
};

namespace DomainStatements {

// The type boxes of the fields.
TTypeEntry TypeEntryOf(const TDomainFields& fields);

// The panel after it is cleared: CHAR(15), scale, subtype and segment 0, WIN1252 with the collation
// PXW_INTL850 on a server before version 2 (serverVersion as major * 1000000 + ...), else WIN_PTBR.
TDomainFields Defaults(int serverVersion);

// The fields as the create step leaves the panel: a NONE character set forces the collation NONE, and
// DOUBLE is written out as DOUBLE PRECISION.
TDomainFields PreparedForCreate(TDomainFields fields);
// The CREATE DOMAIN text of the fields as PreparedForCreate leaves them, ending in ";":
// "create domain D as VARCHAR(10)[5,3] CHARACTER SET WIN1252 COLLATE WIN_PTBR;". The type is written
// by the one type text from the type boxes (CheckTypeEntry has passed them); the default value as
// the user means it (ReadDefault) and the check with or without its keyword (CheckClause).
QString CreateDomain(int dialect, const TDomainFields& fields);
// The type a value of the domain's is made to, as CreateDomain declares it (its character set with
// it); "" for an array, which takes no default.
QString ValueType(const TDomainFields& fields);

// The domain's data type: an exact number by its sub type, precision and scale whatever type keeps
// it, a text type's length in the characters of its set.
TPxoDataType StoredType(const TDomainDetail& domain);
// What the type boxes show for it: NUMERIC(18,2) kept as BIGINT "NUMERIC", 18, 2; a DOUBLE without
// scale "DOUBLE PRECISION"; a type without a length its stored length and scale; the sub type and
// segment as read; the character set and collation by name; a code no type has as its number. The
// dimensions are read apart.
TTypeEntry ShownEntry(const TDomainDetail& domain);

// The current row of a dataset that ran ObjectCatalogStatements::DomainDetail or DomainList.
TDomainDetail ReadDetail(TDataSet& row);

// The list's columns as the list shows them: the titles of the panel's labels; the type as a
// statement declares it ("NUMERIC(15,2)", "VARCHAR(10)"), the length as declared (a text's
// characters, an exact number's digits) and the segment size as the panel shows them, read from the
// row shown.
void ShowListColumns(TDataSet& list);

}  // namespace DomainStatements
