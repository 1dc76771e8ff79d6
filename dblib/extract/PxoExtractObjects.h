// dblib/extract/PxoExtractObjects.h — DDL of the programmed and named objects: stored procedures,
// triggers, views, generators, exceptions, BLOB filters and external functions.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include "PxoExtractTypes.h"

class TPxoExtractContext;
class TExtractRows;

class TPxoExtractObjects {
public:
    explicit TPxoExtractObjects(TPxoExtractContext& Context) : C(Context) {}

    void ExtractProcedures(const QString& Name);
    void ProcedureHeader(const QString& ProcName);
    // Selection etTable: the triggers of the table Name; otherwise the trigger Name (all when empty).
    void ExtractTriggers(const QString& Name, TExtractType Selection);
    void ExtractViews(const QString& Name);
    void ExtractGenerators(const QString& Name);
    void ExtractExceptions(const QString& Name);
    void ExtractBlobFilters(const QString& Name);
    void ExtractExternalFunctions(const QString& Name);

private:
    QString ParameterLine(TExtractRows& row);
    QString ArgumentTypeText(TExtractRows& row);
    QStringList HeaderLines(const QString& ProcName);

    TPxoExtractContext& C;
    QHash<QString, QStringList> FHeaders;  // both passes of a procedure write the same header
};
