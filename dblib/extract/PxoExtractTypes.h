// dblib/extract/PxoExtractTypes.h — the DDL extractor's kinds and extras, and its value tables:
// privileges, column types, sub types and trigger types, with the pure text builders over them.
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
struct TTriggerType {
    int TriggerType;
    const char* TriggerText;
};
struct TDdlEvent {
    int Bit;
    const char* EventText;
};

inline constexpr TPrivTypes PrivTypes[] = {{16, "DELETE"}, {32, "EXECUTE"}, {4, "INSERT"},
                                           {2, "SELECT"},  {8, "UPDATE"},   {64, "REFERENCES"}};

inline constexpr TTriggerType TriggerTypes[] = {{0, ""},
                                                {1, "BEFORE INSERT"},
                                                {2, "AFTER INSERT"},
                                                {3, "BEFORE UPDATE"},
                                                {4, "AFTER UPDATE"},
                                                {5, "BEFORE DELETE"},
                                                {6, "AFTER DELETE"},
                                                {17, "BEFORE INSERT OR UPDATE"},
                                                {18, "AFTER INSERT OR UPDATE"},
                                                {25, "BEFORE INSERT OR DELETE"},
                                                {26, "AFTER INSERT OR DELETE"},
                                                {27, "BEFORE UPDATE OR DELETE"},
                                                {28, "AFTER UPDATE OR DELETE"},
                                                {113, "BEFORE INSERT OR UPDATE OR DELETE"},
                                                {114, "AFTER INSERT OR UPDATE OR DELETE"},
                                                {8192, "ON CONNECT"},
                                                {8193, "ON DISCONNECT"},
                                                {8194, "ON TRANSACTION START"},
                                                {8195, "ON TRANSACTION COMMIT"},
                                                {8196, "ON TRANSACTION ROLLBACK"}};

// The keyword of a server type code as a CREATE statement writes it (INT64 as BIGINT, the zone types
// with "TIME ZONE"): the one data type's; false for a code it does not know.
bool FindColumnType(int sqlType, QString& typeName);
// The words of a privilege bit set in table order.
QStringList PrivilegeList(int bits);
// The name of BLOB sub types 1 to 8; any other sub type as its number.
QString BlobSubTypeText(int subType);
// A DDL trigger's type holds this flag beside bit 0 (set: AFTER) and one bit for each of its events.
inline constexpr qint64 DdlTriggerFlag = 0x4000;
inline constexpr qint64 DdlTriggerKindMask = 0x6000;

// The DDL events by the number of their bit in a DDL trigger's type.
inline constexpr TDdlEvent DdlEvents[] = {
    {1, "CREATE TABLE"},       {2, "ALTER TABLE"},       {3, "DROP TABLE"},      {4, "CREATE PROCEDURE"},
    {5, "ALTER PROCEDURE"},    {6, "DROP PROCEDURE"},    {7, "CREATE FUNCTION"}, {8, "ALTER FUNCTION"},
    {9, "DROP FUNCTION"},      {10, "CREATE TRIGGER"},   {11, "ALTER TRIGGER"},  {12, "DROP TRIGGER"},
    {16, "CREATE EXCEPTION"},  {17, "ALTER EXCEPTION"},  {18, "DROP EXCEPTION"}, {19, "CREATE VIEW"},
    {20, "ALTER VIEW"},        {21, "DROP VIEW"},        {22, "CREATE DOMAIN"},  {23, "ALTER DOMAIN"},
    {24, "DROP DOMAIN"},       {25, "CREATE ROLE"},      {26, "ALTER ROLE"},     {27, "DROP ROLE"},
    {28, "CREATE INDEX"},      {29, "ALTER INDEX"},      {30, "DROP INDEX"},     {31, "CREATE SEQUENCE"},
    {32, "ALTER SEQUENCE"},    {33, "DROP SEQUENCE"},    {34, "CREATE USER"},    {35, "ALTER USER"},
    {36, "DROP USER"},         {37, "CREATE COLLATION"}, {38, "DROP COLLATION"}, {39, "ALTER CHARACTER SET"},
    {40, "CREATE PACKAGE"},    {41, "ALTER PACKAGE"},    {42, "DROP PACKAGE"},   {43, "CREATE PACKAGE BODY"},
    {44, "DROP PACKAGE BODY"}, {45, "CREATE MAPPING"},   {46, "ALTER MAPPING"},  {47, "DROP MAPPING"}};

// The words of a trigger type code; empty for a code the table does not hold (and for 0). A DDL
// trigger's code reads "BEFORE ANY DDL STATEMENT" when it has every event, else its moment and its
// events in bit order joined by " OR " ("AFTER CREATE TABLE OR ALTER PROCEDURE").
QString TriggerTypeText(qint64 triggerType);
// The type of a numeric column, written by the one data type text: "NUMERIC(p, s)"/"DECIMAL(p, s)"
// when the precision is known (precise) and the sub type is 1 or 2; else the fixed-precision
// NUMERIC of codes 7, 8 and 27 with a negative scale; else the type name.
QString ScaledTypeText(int sqlType, const QString& typeName, int scale, bool precise, int subType, int precision);
// The source with a line break after it when its last line ends in a "--" comment, so that what a
// statement writes after it (a separator, NOT NULL) is not commented out.
QString CloseLineComment(const QString& source);
// The Piece-th (from 1) part of Value split at Delimiter; empty below 1 or past the last part.
QString GetPiece(const QString& Value, int Piece, QChar Delimiter);
