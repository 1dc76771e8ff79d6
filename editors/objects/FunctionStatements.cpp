/*
 * Builds the external function editor's grid rows and its DECLARE EXTERNAL FUNCTION text.
 * ArgumentRow turns typed entry fields into a grid row, ReadDetail collects a function's catalog
 * rows into TStoredArgument entries, and DetailRows turns those back into grid rows with the
 * return value last. Declare then splits the rows by their scope text (kArgument or kReturn) into
 * the argument list and the RETURNS list.
 */
#include "FunctionStatements.h"

#include <algorithm>

#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoUtils.h"
#include "TypeTexts.h"

namespace FunctionStatements {

namespace {

// The entries each followed by ", ", the last of them replaced by two blanks.
QString List(const QStringList& entries) {
    // E.g. {" INTEGER", " CSTRING(80)"} gives " INTEGER,  CSTRING(80)  "; an empty list gives "",
    // so nothing is appended.
    return entries.isEmpty() ? QString() : entries.join(", ") + "  ";
}

}  // namespace

std::optional<bool> FreeItChecked(const QString& scope, const QString& type) {
    const QString s = TrimBlanks(scope);
    // A blank scope returns nothing, leaving the box as it is.
    if (s.isEmpty()) return std::nullopt;
    // Upper-cased first, so "entrada" also counts as an argument.
    if (AnsiUpperCase(s) == "ENTRADA") return false;
    // Any other non-empty scope with a character type checks the box, not only "SAÍDA".
    if (TypeParts(KindOfKeyword(type)).CharSet) return true;
    return std::nullopt;
}

TFunctionArgumentRow ArgumentRow(const TFunctionArgumentEntry& entry, const QString& defaultCharSet) {
    const TPxoDataType type = EnteredRoutineType(entry.type, entry.size, entry.scale, entry.charSet, defaultCharSet);
    const QString scope = AnsiUpperCase(TrimBlanks(entry.scope));
    TFunctionArgumentRow added;
    // The leading blank is part of the row's type; Declare joins rows as they are, giving the
    // double blank after each comma.
    added.row.type = " " + EnteredTypeText(type);
    // Any scope other than ENTRADA, an empty one included, becomes kReturn.
    added.row.scope = scope == "ENTRADA" ? kArgument : kReturn;
    // FREE_IT needs all three: a character type, the scope exactly "SAÍDA" once upper-cased, and
    // the box checked; a blank scope is kReturn yet never FREE_IT.
    added.freeIt = TypeParts(type.Kind).CharSet && scope == QString::fromUtf8("SAÍDA") && entry.freeIt;
    return added;
}

QList<TFunctionArgument> DetailRows(QList<TStoredArgument> arguments, int returnArgument) {
    // arguments is a copy, so sorting leaves the caller's list alone; stable_sort keeps rows with
    // equal positions in read order.
    std::stable_sort(arguments.begin(), arguments.end(),
                     [](const TStoredArgument& a, const TStoredArgument& b) { return a.position < b.position; });
    QList<TFunctionArgument> rows;
    std::optional<TFunctionArgument> returned;
    for (const TStoredArgument& argument : arguments) {
        const QString text = StoredTypeText(argument.type, TRoutineTypeStyle::Argument);
        // arguments.last() is the highest position after sorting; it is reached only inside the
        // loop, so an empty list never calls it.
        switch (ArgumentRole(argument.position, argument.mechanism, returnArgument, arguments.last().position)) {
            case TPxoArgumentRole::Returned:
                returned = TFunctionArgument{text + MechanismClause(argument.mechanism, true), kReturn};
                break;
            case TPxoArgumentRole::ReturnedParameter:
                // Falls through, so an argument returned by position appears both as an argument
                // row and as "PARAMETER n" in the return row.
                returned = TFunctionArgument{"PARAMETER " + QString::number(returnArgument), kReturn};
                [[fallthrough]];
            case TPxoArgumentRole::Argument:
                rows << TFunctionArgument{text + MechanismClause(argument.mechanism, false), kArgument};
                break;
        }
    }
    // The return row goes after all arguments whatever its position; if several rows are returned,
    // the last one read is kept.
    if (returned) rows << *returned;
    return rows;
}

QString Declare(int dialect, const QString& name, const QList<TFunctionArgument>& rows, bool freeIt,
                const QString& entryPoint, const QString& moduleName) {
    QStringList arguments;
    QStringList returns;
    for (const TFunctionArgument& row : rows) {
        // Rows with an empty type are skipped; a scope not exactly kArgument counts as a return.
        if (row.type.isEmpty()) continue;
        (row.scope == kArgument ? arguments : returns) << row.type;
    }
    QString text = "DECLARE EXTERNAL FUNCTION " + QuoteIdentifierIfNeeded(dialect, name) + "\r\n";
    text += List(arguments);
    // RETURNS starts on a new line after the arguments; with FREE_IT the two trailing blanks of
    // List plus " FREE_IT" give three blanks; freeIt has no effect without a return row.
    if (!returns.isEmpty()) text += "\r\nRETURNS " + List(returns) + (freeIt ? " FREE_IT" : "") + "\r\n";
    return text + "ENTRY_POINT " + QuotedLiteral(entryPoint) + " MODULE_NAME " + QuotedLiteral(moduleName) + ";";
}

// The name, entry point and module come from the current row before the loop; the loop then reads
// to Eof, leaving the dataset at its end, and the last row's RDB$RETURN_ARGUMENT is kept.
TFunctionDetail ReadDetail(TDataSet& rows) {
    const auto number = [&rows](const char* column) {
        const TField* field = rows.FieldByName(column);
        return field->IsNull() ? 0 : field->AsInteger();
    };
    TFunctionDetail f;
    f.name = rows.FieldByName("RDB$FUNCTION_NAME")->AsString();
    f.entryPoint = rows.FieldByName("RDB$ENTRYPOINT")->AsString();
    f.moduleName = rows.FieldByName("RDB$MODULE_NAME")->AsString();
    for (; !rows.Eof(); rows.Next()) {
        f.arguments << TStoredArgument{number("RDB$ARGUMENT_POSITION"),
                                       StoredRoutineType(rows, TRoutineTypeStyle::Argument), number("RDB$MECHANISM")};
        f.returnArgument = number("RDB$RETURN_ARGUMENT");
    }
    return f;
}

}  // namespace FunctionStatements
