#include "ProcedureStatements.h"

#include "CodeScripts.h"
#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoUtils.h"
#include "ServerTypeNames.h"
#include "TypeTexts.h"

namespace ProcedureStatements {

QStringList TypeNames(int serverVersion) {
    return QStringList{"CHAR",   "VARCHAR", "SMALLINT", "INTEGER", "BIGINT", "FLOAT",
                       "DOUBLE", "NUMERIC", "DECIMAL",  "DATE",    "TIME",   "TIMESTAMP"} +
           VersionTypeNames(serverVersion);
}

std::optional<TRoutineTypeFields> TypeFields(const QString& type) {
    using F = TRoutineField;
    const QString t = TrimBlanks(type);
    if (t.isEmpty()) return std::nullopt;
    if (t == "NUMERIC" || t == "DECIMAL") return TRoutineTypeFields{{F::Size, F::Scale}, {F::CharSet}, F::Size, {}};
    if (t == "CHAR" || t == "VARCHAR") return TRoutineTypeFields{{F::Size, F::CharSet}, {F::Scale}, F::Size, "WIN1252"};
    return TRoutineTypeFields{{F::Size, F::Scope}, {F::Scale}, F::Scope, "WIN1252"};
}

TProcedureParameter ParameterRow(const TProcedureParameterEntry& entry, const QString& defaultCharSet) {
    const QString type = entry.type == "DOUBLE" ? QString("DOUBLE PRECISION") : entry.type;
    const QString charSet = TrimBlanks(entry.charSet).isEmpty() ? defaultCharSet : entry.charSet;
    QString text = type;
    if (type == "CHAR" || type == "VARCHAR")
        text += "(" + entry.size + ")" + " CHARACTER SET " + charSet;
    else if (type == "NUMERIC" || type == "DECIMAL")
        text += "(" + entry.size + ", " + entry.scale + ")";
    return {entry.name, text, AnsiUpperCase(entry.scope) == "ENTRADA" ? kInput : kOutput};
}

QString ScopeOf(int parameterType) {
    return parameterType == 0 ? kInput : kOutput;
}

QString CreateTemplate(int dialect, const QString& name, const QList<TProcedureParameter>& rows) {
    QStringList inputs;
    QStringList outputs;
    for (const TProcedureParameter& row : rows) {
        const QString parameter = TrimBlanks(row.name);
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
    p.name = rows.FieldByName("rdb$procedure_name")->AsString();
    for (; !rows.Eof(); rows.Next())
        p.parameters << TStoredParameter{TrimBlanks(rows.FieldByName("rdb$parameter_name")->AsString()),
                                         StoredRoutineType(rows, TRoutineTypeStyle::Parameter),
                                         rows.FieldByName("rdb$parameter_type")->AsInteger()};
    return p;
}

}  // namespace ProcedureStatements
