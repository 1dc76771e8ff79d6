#include "ProcedureStatements.h"

#include "CodeScripts.h"
#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoUtils.h"
#include "TypeTexts.h"

namespace ProcedureStatements {

TProcedureParameter ParameterRow(const TProcedureParameterEntry& entry, const QString& defaultCharSet) {
    const TPxoDataType type = EnteredRoutineType(entry.type, entry.size, entry.scale, entry.charSet, defaultCharSet);
    return {entry.name, EnteredTypeText(type), AnsiUpperCase(entry.scope) == "ENTRADA" ? kInput : kOutput};
}

QString ScopeOf(int parameterType) {
    return parameterType == 0 ? kInput : kOutput;
}

QString CreateTemplate(int dialect, const QString& name, const QList<TProcedureParameter>& rows) {
    QStringList inputs;
    QStringList outputs;
    for (const TProcedureParameter& row : rows) {
        const QString parameter = CatalogName(row.name);
        if (parameter.isEmpty()) continue;
        const QString declared = QuoteIdentifierIfNeeded(dialect, parameter) + " " + row.type;
        (AnsiUpperCase(row.scope) == "ENTRADA" ? inputs : outputs) << declared;
    }
    QString header = "CREATE PROCEDURE " + QuoteIdentifierIfNeeded(dialect, name);
    if (!inputs.isEmpty()) header += "(" + inputs.join(", ") + ")";
    QStringList lines = {header};
    if (!outputs.isEmpty())
        lines << "RETURNS"
              << "(" + outputs.join(", ") + ")"
              << "";
    lines << "AS"
          << "/* Declare suas variáveis */"
          << "/* DECLARE VARIABLE ... */";
    return CodeScript(lines);
}

TProcedureDetail ReadDetail(TDataSet& rows) {
    TProcedureDetail p;
    p.name = rows.FieldByName("RDB$PROCEDURE_NAME")->AsString();
    for (; !rows.Eof(); rows.Next())
        p.parameters << TStoredParameter{CatalogName(rows.FieldByName("RDB$PARAMETER_NAME")->AsString()),
                                         StoredRoutineType(rows, TRoutineTypeStyle::Parameter),
                                         rows.FieldByName("RDB$PARAMETER_TYPE")->AsInteger()};
    return p;
}

}  // namespace ProcedureStatements
