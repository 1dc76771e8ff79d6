// dblib/extract/PxoExtractObjects.h — DDL of the programmed and named objects: stored procedures,
// triggers, views, generators, exceptions, BLOB filters, external functions, PSQL functions and
// user collations.
#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "PxoExtractScript.h"
#include "PxoExtractTypes.h"

class TPxoExtractContext;
class TExtractRows;

// The passes of a routine's DDL: its declaration with an empty body, its definition, or both.
enum class TRoutinePasses { Declaration, Definition, Both };

class TPxoExtractObjects {
public:
    explicit TPxoExtractObjects(TPxoExtractContext& Context) : C(Context) {}

    // Declaration: every procedure with an empty body, so what calls or selects from one compiles
    // before its body; Definition: the bodies. Descriptions follow a definition.
    void ExtractProcedures(const QString& Name, TRoutinePasses Passes = TRoutinePasses::Both);
    // Selection etTable: the triggers of the table Name; otherwise the trigger Name (all when empty).
    void ExtractTriggers(const QString& Name, TExtractType Selection);
    void ExtractViews(const QString& Name);
    void ExtractGenerators(const QString& Name);
    void ExtractExceptions(const QString& Name);
    void ExtractBlobFilters(const QString& Name);
    void ExtractExternalFunctions(const QString& Name);
    // The user collations, which domains, columns and parameters name; all or one.
    void ExtractCollations(const QString& Name = QString());
    // Standalone PSQL functions, all or one; nothing for packaged ones or before Firebird 3.
    void ExtractFunctions(const QString& Name, TRoutinePasses Passes = TRoutinePasses::Both);

    // Script pieces of every object of the kind: a routine's declaration (using the types of its
    // parameters) and its definition; one piece per other object, using what its own rows name.
    QList<TScriptPiece> ProcedurePieces();
    QList<TScriptPiece> FunctionPieces();
    QList<TScriptPiece> TriggerPieces();
    QList<TScriptPiece> ViewPieces();
    QList<TScriptPiece> GeneratorPieces();
    QList<TScriptPiece> ExceptionPieces();
    QList<TScriptPiece> BlobFilterPieces();
    QList<TScriptPiece> CollationPieces();

private:
    // The header of a routine and the objects its parameters' types name.
    struct THeader {
        QStringList Lines;
        QList<TObjectKey> Uses;
    };
    // "  NAME " and the type clauses of a procedure parameter or function argument row.
    QString ParameterLine(TExtractRows& row, QList<TObjectKey>& uses);
    // The type (a domain or column it is typed by, or the type itself), character set, NOT NULL,
    // collation and default; what it names is added to uses.
    QString TypeClauses(TExtractRows& row, QList<TObjectKey>& uses);
    THeader FunctionHeader(const QString& FunctionName, bool Deterministic);
    const THeader& ProcedureHeaderOf(const QString& ProcName);

    struct TRoutine {
        QString Name;
        bool Selectable = false;
        std::optional<QString> Source;
        bool Deterministic = false;
    };
    QList<TRoutine> ReadProcedures(TExtractRows& q, bool withSources);
    QList<TRoutine> ReadFunctions(const QString& Name);
    // A procedure's or function's (eoProcedure, eoFunction) header, its CREATE with an empty body and
    // its ALTER with its own.
    const THeader& HeaderOf(TExtractObjectTypes Kind, const QString& Name);
    QStringList Declaration(TExtractObjectTypes Kind, const TRoutine& routine);
    QStringList Definition(TExtractObjectTypes Kind, const TRoutine& routine);
    // The routines of a kind between SET TERM lines: the passes asked for, then the descriptions of
    // those defined.
    void WriteRoutines(TExtractObjectTypes Kind, const QList<TRoutine>& routines, TRoutinePasses Passes);
    // Two pieces a routine: its declaration and its definition.
    QList<TScriptPiece> RoutinePieces(TExtractObjectTypes Kind, const QList<TRoutine>& routines);
    // The lines of one row's object.
    QStringList TriggerLines(TExtractRows& q);
    QStringList ViewLines(TExtractRows& q);
    QStringList GeneratorLines(TExtractRows& q);  // none for a sequence the server made itself
    QStringList ExceptionLines(TExtractRows& q);
    QStringList ExternalFunctionLines(TExtractRows& q);
    QStringList BlobFilterLines(TExtractRows& q);
    QStringList CollationLines(TExtractRows& q);

    TPxoExtractContext& C;
    QHash<QString, THeader> FHeaders;  // both passes of a routine write the same header
    QHash<QString, THeader> FFunctionHeaders;
};
