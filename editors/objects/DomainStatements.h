// editors/objects/DomainStatements.h — the domain editor's panel without a window: its defaults, which
// fields a type enables while a domain is created, the CREATE DOMAIN text, and how a domain's stored
// type reads back into the type box, size and scale.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TDataSet;

// The panel's fields as typed. Only the name and the array bounds are trimmed and checked; the other
// texts go into the statement as typed (the default value and the check are SQL text).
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

// The panel's fields that the type box enables or disables while a domain is created.
enum class TDomainField { Size, Scale, CharSet, Collation, SubType, Segment, Dimension1, Dimension2, DefaultValue };

struct TDomainTypeFields {
    QList<TDomainField> enabled;
    QList<TDomainField> disabled;  // the fields of neither list keep their state
    TDomainField focus;
};

// A domain's type as its catalog row holds it: the list's type name (the CASE over rdb$field_type),
// rdb$field_sub_type, rdb$field_length, rdb$field_precision and the scale as a positive number; a
// null reads 0.
struct TDomainStoredType {
    QString type;
    int subType = 0;
    int length = 0;
    int precision = 0;
    int scale = 0;
};

// What the type box, the size and the scale show for it.
struct TDomainShownType {
    QString type;
    int size = 0;
    int scale = 0;
};

// One domain as its detail read gives it (ObjectCatalogStatements::DomainDetail): the texts
// trimmed, a null one empty; the character set and collation numbers only when stored.
struct TDomainDetail {
    QString name;  // as the catalog stores it
    TDomainStoredType type;
    QString subType;  // the numbers as the panel shows them
    QString segment;
    QString defaultValue;  // "DEFAULT 0"
    QString check;         // "CHECK (VALUE >= 0)"
    bool notNull = false;
    std::optional<int> charSetId;
    std::optional<int> collationId;
};

namespace DomainStatements {

// The type box's items: the plain types, BLOB last, then the names the server's version adds.
QStringList TypeNames(int serverVersion);

// The panel after it is cleared: CHAR(15), scale, subtype and segment 0, WIN1252 with the collation
// PXW_INTL850 on a server before version 2 (serverVersion as major * 1000000 + ...), else WIN_PTBR.
TDomainFields Defaults(int serverVersion);

// The fields a type enables and the one that takes the focus on leaving the type box; nothing for an
// empty type. The type is trimmed.
std::optional<TDomainTypeFields> TypeFields(const QString& type);

// The fields as the create step leaves the panel: a NONE character set forces the collation NONE, and
// DOUBLE is written out as DOUBLE PRECISION.
TDomainFields PreparedForCreate(TDomainFields fields);
// The CREATE DOMAIN text of the fields as PreparedForCreate leaves them, ending in ";":
// "create domain D as VARCHAR(10)[5,3] CHARACTER SET WIN1252 COLLATE WIN_PTBR;".
QString CreateDomain(int dialect, const TDomainFields& fields);

// NUMERIC(18,2) (BIGINT, precision 18, scale 2) shows "NUMERIC", 18, 2; NUMERIC(9,2) kept as INTEGER
// shows "INTEGER", 4, 2; a DOUBLE without scale shows "DOUBLE PRECISION".
TDomainShownType ShownType(const TDomainStoredType& stored);

// The current row of a dataset that ran ObjectCatalogStatements::DomainDetail or DomainList.
TDomainDetail ReadDetail(TDataSet& row);

}  // namespace DomainStatements
