/*
 * Builds the stored procedure editor's parameter rows and its CREATE PROCEDURE script.
 * ParameterRow turns typed entry fields into a grid row; ReadDetail reads a procedure's parameters
 * from the catalog, and ParameterTypeText and ScopeOf turn each stored parameter back into the
 * grid's type and scope. CreateTemplate splits the rows by scope into the header's inputs and the
 * RETURNS list and wraps them in CodeScript's frame.
 */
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
    // The scope is upper-cased but not trimmed, so " Entrada" gives kOutput; the name is kept as
    // typed.
    return {entry.name, EnteredTypeText(type), AnsiUpperCase(entry.scope) == "ENTRADA" ? kInput : kOutput};
}

QString ParameterTypeText(int dialect, const TStoredParameter& parameter) {
    // Built once and used by both branches below; the collation name follows the identifier rule.
    const QString collate =
        parameter.collation.isEmpty() ? QString() : " COLLATE " + QuoteIdentifierIfNeeded(dialect, parameter.collation);
    const QString source = TypeSourceText(
        parameter.source, [dialect](const QString& name) { return QuoteIdentifierIfNeeded(dialect, name); });
    // A type source (a domain, TYPE OF or TYPE OF COLUMN) wins; its collation is written only when
    // the parameter names one of its own.
    if (!source.isEmpty()) return source + (parameter.ownCollation ? collate : QString());
    TPxoDataType type = parameter.type;
    // The character set read by name replaces the one in the stored type.
    type.CharSet = parameter.charSet;
    // Kinds with a character set part, and a blob of subtype 1, get " CHARACTER SET" when a set
    // name was read.
    const bool text = TypeParts(type.Kind).CharSet || (type.Kind == TPxoTypeKind::Blob && type.SubType == 1);
    return StoredTypeText(type, TRoutineTypeStyle::Parameter) +
           (text && !type.CharSet.isEmpty() ? " CHARACTER SET " + type.CharSet : QString()) + collate;
}

QString ScopeOf(int parameterType) {
    // Any value other than 0 counts as an output.
    return parameterType == 0 ? kInput : kOutput;
}

QString CreateTemplate(int dialect, const QString& name, const QList<TProcedureParameter>& rows) {
    QStringList inputs;
    QStringList outputs;
    for (const TProcedureParameter& row : rows) {
        // Rows whose name is empty after CatalogName are left out.
        const QString parameter = CatalogName(row.name);
        if (parameter.isEmpty()) continue;
        const QString declared = QuoteIdentifierIfNeeded(dialect, parameter) + " " + row.type;
        (AnsiUpperCase(row.scope) == "ENTRADA" ? inputs : outputs) << declared;
    }
    QString header = "CREATE PROCEDURE " + QuoteIdentifierIfNeeded(dialect, name);
    // No parentheses at all when there are no inputs.
    if (!inputs.isEmpty()) header += "(" + inputs.join(", ") + ")";
    QStringList lines = {header};
    // RETURNS, its list and the empty line are written only when there is an output.
    if (!outputs.isEmpty())
        lines << "RETURNS"
              << "(" + outputs.join(", ") + ")"
              << "";
    lines << "AS"
          << "/* Declare suas variáveis */"
          << "/* DECLARE VARIABLE ... */";
    // CodeScript adds SET TERM, BEGIN, the code marker and END after these lines.
    return CodeScript(lines);
}

TProcedureDetail ReadDetail(TDataSet& rows) {
    TProcedureDetail p;
    // The name comes from the current row before the loop; the loop then reads every row to Eof.
    p.name = rows.FieldByName("RDB$PROCEDURE_NAME")->AsString();
    const auto name = [&rows](const char* column) { return CatalogName(rows.FieldByName(column)->AsString()); };
    for (; !rows.Eof(); rows.Next())
        p.parameters << TStoredParameter{
            CatalogName(rows.FieldByName("RDB$PARAMETER_NAME")->AsString()),
            StoredRoutineType(rows, TRoutineTypeStyle::Parameter),
            rows.FieldByName("RDB$PARAMETER_TYPE")->AsInteger(),
            TypeSourceOf(name("RDB$FIELD_SOURCE"), rows.FieldByName("RDB$PARAMETER_MECHANISM")->AsInteger(),
                         name("RDB$RELATION_NAME"), name("RDB$FIELD_NAME")),
            name("RDB$CHARACTER_SET_NAME"),
            name("RDB$COLLATION_NAME"),
            rows.FieldByName("OWN_COLLATION")->AsInteger() == 1};
    return p;
}

}  // namespace ProcedureStatements
