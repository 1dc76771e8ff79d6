// dblib/extract/PxoExtractObjects.h — DDL of the programmed and named objects: stored procedures,
// triggers, views, generators, exceptions, BLOB filters, external functions and PSQL functions.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include "PxoExtractTypes.h"

class TPxoExtractContext;
class TExtractRows;

// The passes of a routine's DDL: its declaration with an empty body, its definition, or both.
enum class TRoutinePasses { Declaration, Definition, Both };

class TPxoExtractObjects {
public:
    explicit TPxoExtractObjects(TPxoExtractContext& Context) : C(Context) {}

    // Declaration: every procedure with an empty body, so what calls or selects from one compiles
    // before its body; Definition: the bodies.
    void ExtractProcedures(const QString& Name, TRoutinePasses Passes = TRoutinePasses::Both);
    void ProcedureHeader(const QString& ProcName);
    // Selection etTable: the triggers of the table Name; otherwise the trigger Name (all when empty).
    void ExtractTriggers(const QString& Name, TExtractType Selection);
    void ExtractViews(const QString& Name);
    void ExtractGenerators(const QString& Name);
    void ExtractExceptions(const QString& Name);
    void ExtractBlobFilters(const QString& Name);
    void ExtractExternalFunctions(const QString& Name);
    // The user collations, which domains and columns name.
    void ExtractCollations();
    // The DDL of each named object of the kind, as the Extract call of its name alone writes it,
    // from one reading of the kind's rows; a name not found is left out.
    QHash<QString, QString> ProceduresDDL(const QStringList& Names);
    QHash<QString, QString> TriggersDDL(const QStringList& Names);
    QHash<QString, QString> GeneratorsDDL(const QStringList& Names);
    QHash<QString, QString> ViewsDDL(const QStringList& Names);
    QHash<QString, QString> ExceptionsDDL(const QStringList& Names);
    // Standalone PSQL functions, all or one; nothing for packaged ones or before Firebird 3.
    void ExtractFunctions(const QString& Name, TRoutinePasses Passes = TRoutinePasses::Both);

private:
    // "  NAME " and the type clauses of a procedure parameter or function argument row.
    QString ParameterLine(TExtractRows& row, bool notNull = false);
    // Type, character set, NOT NULL, collation and default.
    QString TypeClauses(TExtractRows& row, bool notNull);
    QStringList FunctionHeaderLines(const QString& FunctionName, bool Deterministic);
    QString ArgumentTypeText(TExtractRows& row);
    QStringList HeaderLines(const QString& ProcName);
    void WriteProcedures(TExtractRows& q, TRoutinePasses Passes);
    void WriteTriggers(TExtractRows& q);
    void WriteGenerators(TExtractRows& q);
    void WriteViews(TExtractRows& q);
    void WriteExceptions(TExtractRows& q);

    TPxoExtractContext& C;
    QHash<QString, QStringList> FHeaders;  // both passes of a procedure write the same header
};
