// dblib/client/PxoTriggerType.h — RDB$TRIGGER_TYPE read by the rule the server stores it by: a table
// trigger's moment and its one to three events in the order they were declared, a database trigger's
// event, a DDL trigger's moment and set of events; the words CREATE TRIGGER declares each with, and
// those words read back.
#pragma once
#include <QList>
#include <QString>
#include <optional>

// A table trigger's events, by the number each slot of the type holds for it.
enum class TPxoTriggerEvent { Insert = 1, Update = 2, Delete = 3 };

// A DDL event: the bit of a DDL trigger's type that stands for it, and its words.
struct TPxoDdlEvent {
    int Bit;
    const char* Text;
};
inline constexpr TPxoDdlEvent kDdlEvents[] = {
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

// The database triggers' events, in the order of their numbers (the type is 8192 + the number).
inline constexpr const char* kDatabaseTriggerEvents[] = {"ON CONNECT", "ON DISCONNECT", "ON TRANSACTION START",
                                                         "ON TRANSACTION COMMIT", "ON TRANSACTION ROLLBACK"};

// What the bits above a table trigger's tell of its kind: a database trigger's type holds the first
// flag, a DDL trigger's the second.
inline constexpr qint64 kTriggerKindMask = 0x6000;
inline constexpr qint64 kDatabaseTriggerFlag = 0x2000;
inline constexpr qint64 kDdlTriggerFlag = 0x4000;

struct TPxoTriggerType {
    enum class TKind { Table, Database, Ddl };
    TKind Kind = TKind::Table;
    bool After = false;              // a table or DDL trigger's moment
    QList<TPxoTriggerEvent> Events;  // a table trigger's, in the order declared
    int DatabaseEvent = 0;           // a database trigger's, by its number
    bool AnyDdl = false;             // a DDL trigger of ANY DDL STATEMENT
    quint64 DdlEvents = 0;           // else the bits of its events
    bool operator==(const TPxoTriggerType&) const = default;
};

// The parts of a stored type; nothing for a code the server does not store (0, an empty slot before
// a used one, an event twice, a bit no DDL event has).
std::optional<TPxoTriggerType> DecodeTriggerType(qint64 code);
// The code the server stores the parts as.
qint64 EncodeTriggerType(const TPxoTriggerType& type);

// What CREATE TRIGGER declares a stored type with: "BEFORE DELETE OR INSERT", "ON TRANSACTION COMMIT",
// "AFTER ANY DDL STATEMENT", "BEFORE CREATE TABLE OR DROP USER" (DDL events in the order of their
// bits); a code DecodeTriggerType refuses as its number, never as another code's words.
QString TriggerTypeText(qint64 code);
// Those words read back, in any letter case and with any blanks, DDL events in any order; nothing
// for words that declare no trigger.
std::optional<qint64> TriggerTypeOfText(const QString& text);

// The characters a list gives a trigger's words: its longest table action's.
inline constexpr int kTriggerTypeWidth = 33;

// Every type a table trigger can have: each moment with each order of one, two or three different
// events (30 codes), and the database triggers' five.
QList<qint64> TableTriggerTypes();
QList<qint64> DatabaseTriggerTypes();
