// editors/objects/TriggerStatements.h — the trigger editor's texts without a window: its action list
// and the CREATE TRIGGER script generated from its four fields for the code editor. A stored type
// code reads back as its action by TriggerTypeText.
#pragma once
#include <QString>
#include <QStringList>

// The panel's fields: the names exact (as the name boxes make them), the others as typed.
struct TTriggerFields {
    QString name;
    QString table;     // empty for a database trigger
    QString action;    // "BEFORE INSERT", "AFTER INSERT OR DELETE", "ON CONNECT", ...
    QString position;  // used as typed
};

class TDataSet;

// A trigger as its detail read gives it (ObjectCatalogStatements::TriggerDetail): the texts as
// stored, the source trimmed.
struct TTriggerDetail {
    QString name;
    QString table;  // empty for a database trigger
    QString position;
    QString source;
    qint64 type = 0;  // RDB$TRIGGER_TYPE, 64 bits wide for a DDL trigger's events
};

namespace TriggerStatements {

// The action box's fourteen items, the table triggers' actions from "BEFORE INSERT" to
// "AFTER INSERT OR UPDATE"; the box takes typed text too (a database event such as "ON CONNECT").
QStringList Actions();

// True for an action of a database or DDL trigger ("ON CONNECT", "AFTER ANY DDL STATEMENT", ...):
// such a trigger belongs to no table.
bool IsDatabaseEvent(const QString& action);

// The script the code editor opens, lines joined by CR LF and no line break after the last:
//   SET TERM ^;
//   CREATE TRIGGER TR FOR CLIENTES BEFORE INSERT POSITION 0
//   AS / BEGIN / "/* Insira o seu código abaixo */" / <empty line> / END / ^ / SET TERM ;^
// The name and the table are trimmed and written by the identifier rule, the action trimmed. A
// database event's trigger is written without FOR ("CREATE TRIGGER TR ON CONNECT POSITION 0"); an
// empty table is written empty ("FOR  BEFORE INSERT"), for the server to refuse. A DDL trigger's is
// written without FOR too.
QString CreateTemplate(int dialect, const TTriggerFields& fields);

// The current row of a dataset that ran ObjectCatalogStatements::TriggerDetail.
TTriggerDetail ReadDetail(TDataSet& row);

}  // namespace TriggerStatements
