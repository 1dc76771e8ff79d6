/*
 * Writes the DDL of standalone procedures and functions, triggers, views, generators, exceptions,
 * BLOB filters, legacy external functions and collations, all read from the RDB$ catalog. Each
 * kind has an Extract method and a Pieces method, and both build their statements with the same
 * row-to-lines method. An Extract method appends straight to C.Items, with the script's framing
 * and the objects' descriptions. A Pieces method returns TScriptPieces that carry those lines and
 * the objects each needs first. Routines take two passes: a CREATE with a stub body, then an ALTER
 * with the real source, both using a header cached per routine (FHeaders, FFunctionHeaders).
 * Servers with ODS 12 or later select extra columns, and packaged routines are filtered out there.
 */
#include "PxoExtractObjects.h"

#include <optional>

#include "Format.h"
#include "PxoCatalogCodes.h"
#include "PxoExtractComments.h"
#include "PxoExtractContext.h"
#include "PxoExtractGrants.h"
#include "PxoTriggerType.h"
#include "PxoUtils.h"

namespace {

// Catalog texts, one clause a line; %1 and %2 stand for what depends on the server or on the
// object asked for.

// The parameters of one kind (:Input, 0 inputs, 1 outputs) of one procedure, and of every procedure.
// A collation given with a type of its own is kept on the parameter's own domain; one given with a
// domain, on the parameter.
// %1: the columns of a parameter's own declaration, which servers with packages keep (its default,
// NOT NULL, and the domain or column its type is taken from); %2: standalone procedures only.
const char kProcedureParameters[] = R"SQL(
SELECT PRM.RDB$PROCEDURE_NAME, PRM.RDB$PARAMETER_TYPE, PRM.RDB$PARAMETER_NAME, PRM.RDB$FIELD_SOURCE,
       COALESCE(PRM.RDB$COLLATION_ID, FLD.RDB$COLLATION_ID) AS RDB$COLLATION_ID,
       PRM.RDB$COLLATION_ID AS RDB$OWN_COLLATION_ID, %1
       FLD.RDB$FIELD_TYPE, FLD.RDB$FIELD_SCALE, FLD.RDB$FIELD_SUB_TYPE, FLD.RDB$FIELD_PRECISION,
       FLD.RDB$FIELD_LENGTH, FLD.RDB$CHARACTER_LENGTH, FLD.RDB$CHARACTER_SET_ID, FLD.RDB$SEGMENT_LENGTH,
       FLD.RDB$COLLATION_ID AS RDB$DOMAIN_COLLATION_ID
FROM RDB$PROCEDURE_PARAMETERS PRM
JOIN RDB$FIELDS FLD ON PRM.RDB$FIELD_SOURCE = FLD.RDB$FIELD_NAME
%2
ORDER BY PRM.RDB$PROCEDURE_NAME, PRM.RDB$PARAMETER_TYPE, PRM.RDB$PARAMETER_NUMBER)SQL";

// Goes in as %1 of kProcedureParameters, so it ends with a comma before the FLD columns; its
// aliases match those of kPsqlFunctionArguments, so TypeClauses reads procedure and function rows
// by the same names.
const char kTypedParameterColumns[] =
    "PRM.RDB$DEFAULT_SOURCE, PRM.RDB$NULL_FLAG, PRM.RDB$PARAMETER_MECHANISM, "
    "PRM.RDB$RELATION_NAME AS RDB$TYPE_RELATION, PRM.RDB$FIELD_NAME AS RDB$TYPE_COLUMN,";

// A check's triggers are written with the check.
const QString kTriggers = R"SQL(
SELECT *
FROM RDB$TRIGGERS TRG
LEFT JOIN RDB$RELATIONS REL ON TRG.RDB$RELATION_NAME = REL.RDB$RELATION_NAME
WHERE (REL.RDB$SYSTEM_FLAG <> 1 OR REL.RDB$SYSTEM_FLAG IS NULL)
  AND (TRG.RDB$SYSTEM_FLAG = 0 OR TRG.RDB$SYSTEM_FLAG IS NULL)
  AND (TRG.RDB$RELATION_NAME IS NOT NULL OR BIN_AND(TRG.RDB$TRIGGER_TYPE, )SQL" +
                          QString::number(kTriggerKindMask) + ") IN (" + QString::number(kDatabaseTriggerFlag) + ", " +
                          QString::number(kDdlTriggerFlag) + R"SQL())
  %1
  AND NOT )SQL" + CheckTriggerCondition("TRG.RDB$TRIGGER_NAME") +
                          R"SQL(
ORDER BY TRG.RDB$RELATION_NAME, TRG.RDB$TRIGGER_TYPE, TRG.RDB$TRIGGER_SEQUENCE, TRG.RDB$TRIGGER_NAME)SQL";

// %1 is an "AND" name filter or empty; rows come in RDB$RELATION_ID order rather than by name.
const char kViews[] = R"SQL(
SELECT RDB$RELATION_NAME, RDB$OWNER_NAME, RDB$VIEW_SOURCE
FROM RDB$RELATIONS
WHERE (RDB$SYSTEM_FLAG <> 1 OR RDB$SYSTEM_FLAG IS NULL)
  AND NOT RDB$VIEW_BLR IS NULL
  AND RDB$FLAGS = 1
  %1
ORDER BY RDB$RELATION_ID)SQL";

// One view's columns in their declared order, bound by :RELATION_NAME.
const char kViewColumns[] = R"SQL(
SELECT RDB$FIELD_NAME
FROM RDB$RELATION_FIELDS
WHERE RDB$RELATION_NAME = :RELATION_NAME
ORDER BY RDB$FIELD_POSITION)SQL";

// Every view's columns, ordered by view and then position, so that the rows of one view are
// contiguous for the key RDB$RELATION_NAME that ViewLines gives its TKeyedQuery.
const char kAllViewColumns[] = R"SQL(
SELECT RFR.RDB$RELATION_NAME, RFR.RDB$FIELD_NAME
FROM RDB$RELATION_FIELDS RFR
JOIN RDB$RELATIONS REL ON REL.RDB$RELATION_NAME = RFR.RDB$RELATION_NAME
WHERE REL.RDB$VIEW_BLR IS NOT NULL
ORDER BY RFR.RDB$RELATION_NAME, RFR.RDB$FIELD_POSITION)SQL";

// %1: where a sequence starts and how it steps, which servers with identity columns keep.
const char kGenerators[] = R"SQL(
SELECT RDB$GENERATOR_NAME %1
FROM RDB$GENERATORS
WHERE (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG <> 1)
  %2
ORDER BY RDB$GENERATOR_NAME)SQL";

// %1 is a whole WHERE clause or empty, so one text serves one exception and all of them.
const char kExceptions[] = R"SQL(
SELECT *
FROM RDB$EXCEPTIONS
%1
ORDER BY RDB$EXCEPTION_NAME)SQL";

// %1 is a whole WHERE clause or empty, as for exceptions.
const char kBlobFilters[] = R"SQL(
SELECT *
FROM RDB$FILTERS
%1
ORDER BY RDB$FUNCTION_NAME)SQL";

// User collations; the system's own come with the server.
const char kCollations[] = R"SQL(
SELECT COL.RDB$COLLATION_NAME, COL.RDB$COLLATION_ATTRIBUTES, COL.RDB$BASE_COLLATION_NAME,
       COL.RDB$SPECIFIC_ATTRIBUTES, CST.RDB$CHARACTER_SET_NAME
FROM RDB$COLLATIONS COL
JOIN RDB$CHARACTER_SETS CST ON CST.RDB$CHARACTER_SET_ID = COL.RDB$CHARACTER_SET_ID
WHERE COALESCE(COL.RDB$SYSTEM_FLAG, 0) = 0
  %1
ORDER BY COL.RDB$COLLATION_NAME)SQL";

// %1 is a WHERE clause built by WhereClause from the name filter and, on ODS 12 or later, the
// legacy flag.
const char kFunctions[] = R"SQL(
SELECT *
FROM RDB$FUNCTIONS
%1
ORDER BY RDB$FUNCTION_NAME)SQL";

// %1: the standalone function's arguments only, where a packaged one may share its name.
const char kFunctionArguments[] = R"SQL(
SELECT *
FROM RDB$FUNCTION_ARGUMENTS
WHERE :FUNCTION_NAME = RDB$FUNCTION_NAME %1
ORDER BY RDB$ARGUMENT_POSITION)SQL";

// Standalone PSQL functions: not the legacy external ones, not those of an external engine, not
// packaged ones (they belong to their package).
const char kPsqlFunctions[] = R"SQL(
SELECT RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE, RDB$DETERMINISTIC_FLAG
FROM RDB$FUNCTIONS
WHERE (RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL)
  AND COALESCE(RDB$LEGACY_FLAG, 0) = 0
  AND RDB$ENGINE_NAME IS NULL
  AND RDB$PACKAGE_NAME IS NULL
  %1
ORDER BY RDB$FUNCTION_NAME)SQL";

// Position 0 is the return value. A collation given with a type of its own is kept on the argument's
// own domain; one given with a domain, on the argument. %1: one function's.
const char kPsqlFunctionArguments[] = R"SQL(
SELECT ARG.RDB$FUNCTION_NAME, ARG.RDB$ARGUMENT_NAME AS RDB$PARAMETER_NAME, ARG.RDB$ARGUMENT_POSITION,
       ARG.RDB$NULL_FLAG, ARG.RDB$DEFAULT_SOURCE, ARG.RDB$FIELD_SOURCE,
       ARG.RDB$ARGUMENT_MECHANISM AS RDB$PARAMETER_MECHANISM, ARG.RDB$RELATION_NAME AS RDB$TYPE_RELATION,
       ARG.RDB$FIELD_NAME AS RDB$TYPE_COLUMN, ARG.RDB$COLLATION_ID AS RDB$OWN_COLLATION_ID,
       COALESCE(ARG.RDB$COLLATION_ID, FLD.RDB$COLLATION_ID) AS RDB$COLLATION_ID,
       FLD.RDB$FIELD_TYPE, FLD.RDB$FIELD_SCALE, FLD.RDB$FIELD_SUB_TYPE, FLD.RDB$FIELD_PRECISION,
       FLD.RDB$FIELD_LENGTH, FLD.RDB$CHARACTER_LENGTH, FLD.RDB$CHARACTER_SET_ID, FLD.RDB$SEGMENT_LENGTH,
       FLD.RDB$COLLATION_ID AS RDB$DOMAIN_COLLATION_ID
FROM RDB$FUNCTION_ARGUMENTS ARG
JOIN RDB$FIELDS FLD ON ARG.RDB$FIELD_SOURCE = FLD.RDB$FIELD_NAME
WHERE ARG.RDB$PACKAGE_NAME IS NULL
  %1
ORDER BY ARG.RDB$FUNCTION_NAME, ARG.RDB$ARGUMENT_POSITION)SQL";

// The library's own texts for the first pass, which declares every procedure with an empty body
// so that procedures that call each other can be created in any order.
const QString kCreateProcedure = QStringLiteral("CREATE PROCEDURE %s ");
// Both %s take the statement terminator "^" and CRLF, as Declaration fills them.
const QString kEmptyBody = QStringLiteral("BEGIN EXIT; END %s%s");
// A selectable procedure's stub stays selectable, so what selects from it compiles before its body.
const QString kEmptySelectableBody = QStringLiteral("BEGIN SUSPEND; END %s%s");
// A function's stub must still return something, so it returns NULL whatever the declared type.
const QString kEmptyFunctionBody = QStringLiteral("BEGIN RETURN NULL; END %s%s");

// True for a name of more than four characters that starts with "RDB$" or "SQL$" followed by a
// digit: "SQL$12" is true, "SQL$X" false, and "RDB$" alone false because it has only four
// characters. GeneratorLines writes nothing for such names.
bool IsSystemGeneratorName(const QString& name) {
    return name.size() > 4 && (name.startsWith("RDB$") || name.startsWith("SQL$")) && name.at(4).isDigit();
}

// Adds a key only when its Space is not 0, its Name is not empty and it is not listed yet. So a
// database trigger, with an empty relation, adds no table, and a type met twice is listed once.
void AddUse(QList<TObjectKey>& uses, const TObjectKey& key) {
    if (key.Space != 0 && !key.Name.isEmpty() && !uses.contains(key)) uses += key;
}

// Takes uses by value and appends the dependencies through AddUse, keeping the first occurrence of
// each key in order.
QList<TObjectKey> WithDependencies(QList<TObjectKey> uses, const QList<TObjectKey>& dependencies) {
    for (const TObjectKey& key : dependencies) AddUse(uses, key);
    return uses;
}

}  // namespace

// Indents by two spaces and quotes the name only where QuoteIfNeeded decides it must; used for
// procedure parameters and function inputs, not for a function's return.
QString TPxoExtractObjects::ParameterLine(TExtractRows& row, QList<TObjectKey>& uses) {
    return "  " + C.QuoteIfNeeded(row.Trimmed("RDB$PARAMETER_NAME")) + " " + TypeClauses(row, uses);
}

// Two branches. A type taken from a domain or a table column is written by that name, and the
// domain or table is recorded in uses. An own type writes its type text and character set clause.
// In both, NOT NULL comes before the collation, and the default, when the row has one, comes last.
QString TPxoExtractObjects::TypeClauses(TExtractRows& row, QList<TObjectKey>& uses) {
    // Servers with packages keep what a parameter's type was declared by, and its own NOT NULL.
    const bool declared = C.ODSMajorVersion() >= 12;
    // RDB$NULL_FLAG, RDB$DEFAULT_SOURCE and the type-source columns are selected only on ODS 12 or
    // later (kTypedParameterColumns), so each is read only under declared.
    const bool notNull = declared && row.AsInteger("RDB$NULL_FLAG") == RdbFlag::Set;
    const QString source = row.Trimmed("RDB$FIELD_SOURCE");
    const int charSet = row.AsInteger("RDB$CHARACTER_SET_ID");
    const TPxoTypeSource typeSource =
        declared ? TypeSourceOf(source, row.AsInteger("RDB$PARAMETER_MECHANISM"), row.Trimmed("RDB$TYPE_RELATION"),
                                row.Trimmed("RDB$TYPE_COLUMN"))
                 : TPxoTypeSource{};
    QString line;
    if (typeSource.Kind != TPxoTypeSource::TKind::Own) {
        // Typed by a table's column or by a domain: named as it was, the type follows it.
        line = TypeSourceText(typeSource, [this](const QString& name) { return C.Quote(name); });
        // TYPE OF COLUMN T.C depends on table T; any other named source depends on the domain that
        // RDB$FIELD_SOURCE names.
        AddUse(uses, typeSource.Kind == TPxoTypeSource::TKind::TypeOfColumn ? ObjectKey(eoTable, typeSource.Relation)
                                                                            : ObjectKey(eoDomain, source));
        if (notNull) line += " NOT NULL";
        const int own = row.AsInteger("RDB$OWN_COLLATION_ID");
        // A collation is added only when the parameter declares one of its own that differs from
        // its domain's. A parameter that merely inherits the domain's collation gets no COLLATE
        // clause.
        if (!row.IsNull("RDB$OWN_COLLATION_ID") && own != row.AsInteger("RDB$DOMAIN_COLLATION_ID")) {
            line += C.GetCharacterSets(charSet, own, true);
            AddUse(uses, C.CollationKey(charSet, own));
        }
    } else {
        // Its own type, the character set and collation kept in its own domain.
        line += C.TypeText(row);
        const QString charSetClause = C.CharSetText(row);
        // NOT NULL stands between the character set and the collation.
        line += charSetClause;
        if (notNull) line += " NOT NULL";
        const int collation = row.AsInteger("RDB$COLLATION_ID");
        // COLLATE is written only after a character set clause and for a collation id other than
        // 0, but the collation key is recorded in uses either way.
        if (!charSetClause.isEmpty() && collation != 0) line += C.GetCharacterSets(charSet, collation, true);
        AddUse(uses, C.CollationKey(charSet, collation));
    }
    // A caller may leave out an input that has a default: without it the caller's ALTER fails on replay.
    if (declared && !row.IsNull("RDB$DEFAULT_SOURCE"))
        line += " " + CloseLineComment(TrimBlanks(row.AsString("RDB$DEFAULT_SOURCE")));
    return line;
}

// Headers are cached by procedure name because both passes, and RoutinePieces twice per procedure,
// ask for the same header. Only the first call runs the parameter queries.
const TPxoExtractObjects::THeader& TPxoExtractObjects::ProcedureHeaderOf(const QString& ProcName) {
    auto cached = FHeaders.constFind(ProcName);
    if (cached != FHeaders.constEnd()) return cached.value();

    // Parameters of packaged procedures share the names of standalone ones.
    const bool packages = C.ODSMajorVersion() >= 12;
    // The typed columns and the package filter exist only on ODS 12 or later. On older servers
    // both are empty strings, so the query text stays valid.
    const QString typed = packages ? kTypedParameterColumns : "";
    const QString standalone = packages ? "AND PRM.RDB$PACKAGE_NAME IS NULL" : "";
    // The first text reads one procedure's parameters of one type; the second reads every
    // standalone procedure's parameters. Both are ordered by name, type and number, and keyed by
    // procedure name and parameter type.
    const TKeyedQuery query{
        QString(kProcedureParameters)
            .arg(typed, "WHERE PRM.RDB$PROCEDURE_NAME = :PROCNAME AND PRM.RDB$PARAMETER_TYPE = :Input " + standalone),
        QString(kProcedureParameters).arg(typed, packages ? "WHERE PRM.RDB$PACKAGE_NAME IS NULL" : ""),
        {"RDB$PROCEDURE_NAME", "RDB$PARAMETER_TYPE"}};
    THeader header;
    // Input 0 gives the inputs in "(" … ")", and input 1 gives the outputs under "RETURNS". A kind
    // with no rows returns early, so a procedure without outputs writes no RETURNS at all.
    for (int input = 0; input <= 1; ++input) {
        C.ForRows(query, {"PROCNAME", "INPUT"}, {ProcName, input}, [&](TExtractRows& q) {
            if (q.Eof()) return;
            header.Lines += input == 0 ? QString("(") : "RETURNS" + CRLF + "(";
            while (!q.Eof()) {
                QString line = ParameterLine(q, header.Uses);
                q.Next();
                // The comma is decided after Next, so every line but the last of a kind gets one.
                if (!q.Eof()) line += ",";
                header.Lines += line;
            }
            header.Lines += ")";
        });
    }
    // The header always ends with "AS"; Declaration puts the stub body after it and Definition the
    // real source.
    header.Lines += "AS";
    return FHeaders.insert(ProcName, header).value();
}

// With Passes set to Declaration, ReadProcedures skips the sources, since only stubs are written.
void TPxoExtractObjects::ExtractProcedures(const QString& Name, TRoutinePasses Passes) {
    // Packaged procedures belong to their package, not to the standalone ones.
    QStringList conditions;
    if (!Name.isEmpty()) conditions << "RDB$PROCEDURE_NAME = :ProcedureName";
    if (C.ODSMajorVersion() >= 12) conditions << "RDB$PACKAGE_NAME IS NULL";
    auto q = C.Query(QString(kProceduresQuery).arg(WhereClause(conditions)));
    if (!Name.isEmpty()) q->SetParam("PROCEDURENAME", Name);
    q->ExecQuery();
    WriteRoutines(eoProcedure, ReadProcedures(*q, Passes != TRoutinePasses::Declaration), Passes);
}

// RDB$PROCEDURE_TYPE is read only on ODS 12 or later, so on older servers every procedure counts
// as not selectable and gets the EXIT stub. Source stays nullopt when it is not asked for or is
// NULL.
QList<TPxoExtractObjects::TRoutine> TPxoExtractObjects::ReadProcedures(TExtractRows& q, bool withSources) {
    // Both passes go over the same procedures: their rows are read once, a source only when written.
    const bool typed = C.ODSMajorVersion() >= 12;
    QList<TRoutine> procedures;
    for (; !q.Eof(); q.Next()) {
        TRoutine procedure{q.Trimmed("RDB$PROCEDURE_NAME"),
                           typed && q.AsInteger("RDB$PROCEDURE_TYPE") == RdbProcedureType::Selectable, std::nullopt};
        if (withSources && !q.IsNull("RDB$PROCEDURE_SOURCE")) procedure.Source = q.AsString("RDB$PROCEDURE_SOURCE");
        procedures.append(std::move(procedure));
    }
    return procedures;
}

// Function headers come only from FFunctionHeaders, which ReadFunctions fills. For a name not read
// there, QHash::operator[] inserts and returns an empty header, so ReadFunctions must run first.
const TPxoExtractObjects::THeader& TPxoExtractObjects::HeaderOf(TExtractObjectTypes Kind, const QString& Name) {
    if (Kind == eoFunction) return FFunctionHeaders[Name];
    return ProcedureHeaderOf(Name);
}

// Picks the stub: RETURN NULL for a function, SUSPEND for a selectable procedure, EXIT otherwise.
// It then writes CREATE, the full header and that stub, ended by "^" and CRLF.
QStringList TPxoExtractObjects::Declaration(TExtractObjectTypes Kind, const TRoutine& routine) {
    const bool function = Kind == eoFunction;
    const QString& body = function ? kEmptyFunctionBody : routine.Selectable ? kEmptySelectableBody : kEmptyBody;
    return QStringList{Format(function ? "CREATE FUNCTION %s " : kCreateProcedure, {C.Quote(routine.Name)})} +
           HeaderOf(Kind, routine.Name).Lines + QStringList{Format(body, {"^", CRLF})};
}

// Repeats the same header after ALTER, so the only change from the declaration is the body, taken
// from the routine's source.
QStringList TPxoExtractObjects::Definition(TExtractObjectTypes Kind, const TRoutine& routine) {
    QStringList lines{
        Format("%sALTER %s %s ", {CRLF, Kind == eoFunction ? "FUNCTION" : "PROCEDURE", C.Quote(routine.Name)})};
    lines += HeaderOf(Kind, routine.Name).Lines;
    if (routine.Source) AddLines(lines, *routine.Source);
    lines += Format(" %s%s", {"^", CRLF});
    return lines;
}

// Frames the statements with COMMIT WORK, SET AUTODDL OFF and SET TERM. Passes chooses the stubs,
// the ALTERs, or both. Every declaration comes before any definition, so each ALTER finds
// everything it calls already declared.
void TPxoExtractObjects::WriteRoutines(TExtractObjectTypes Kind, const QList<TRoutine>& routines,
                                       TRoutinePasses Passes) {
    if (routines.isEmpty()) return;
    C.Items.Add("");
    C.Items.Add("COMMIT WORK;");
    C.Items.Add("SET AUTODDL OFF;");
    C.Items.Add(Format("SET TERM %s %s", {"^", ";"}));
    C.Items.Add(CRLF + (Kind == eoFunction ? "/* Functions */" : "/* Stored procedures */") + CRLF);
    // Declared with an empty body first, so routines that call each other can be created in any order.
    if (Passes != TRoutinePasses::Definition)
        for (const TRoutine& routine : routines) C.Items.AddStrings(Declaration(Kind, routine));
    if (Passes != TRoutinePasses::Declaration)
        for (const TRoutine& routine : routines) C.Items.AddStrings(Definition(Kind, routine));
    C.Items.Add(Format("SET TERM %s %s", {";", "^"}));
    C.Items.Add("COMMIT WORK;");
    C.Items.Add("SET AUTODDL ON;");
    // Descriptions are written only once the definitions are, not after a declaration-only pass.
    if (Passes == TRoutinePasses::Declaration) return;
    TPxoExtractComments comments(C);
    for (const TRoutine& routine : routines) comments.Write(Kind, routine.Name);
}

// Two pieces per routine. The declaration needs only what its header's types name (domains,
// tables, collations), while the definition needs what C.Dependencies() records for the routine.
// Splitting them lets mutually calling routines be ordered.
QList<TScriptPiece> TPxoExtractObjects::RoutinePieces(TExtractObjectTypes Kind, const QList<TRoutine>& routines) {
    QList<TScriptPiece> pieces;
    for (const TRoutine& routine : routines) {
        // The declaration uses what its parameters' types name; the definition what its body uses.
        const QStringList declaration = Declaration(Kind, routine);
        pieces.append(
            {Kind, routine.Name, {}, TPiecePart::Declaration, true, declaration, HeaderOf(Kind, routine.Name).Uses});
        pieces.append({Kind,
                       routine.Name,
                       {},
                       TPiecePart::Definition,
                       true,
                       Definition(Kind, routine),
                       C.Dependencies().value(ObjectKey(Kind, routine.Name))});
    }
    return pieces;
}

// Every standalone procedure, with its source read, since definition pieces are always built.
QList<TScriptPiece> TPxoExtractObjects::ProcedurePieces() {
    auto q = C.Query(QString(kProceduresQuery).arg(C.ODSMajorVersion() >= 12 ? "WHERE RDB$PACKAGE_NAME IS NULL" : ""));
    q->ExecQuery();
    return RoutinePieces(eoProcedure, ReadProcedures(*q, true));
}

// Argument position 0 becomes the RETURNS clause; the others become inputs in argument order. An
// input list is bracketed only when there are inputs. For inputs A and B the lines are "(", "  A
// …,", "  B …", ")", then "RETURNS … DETERMINISTIC" when the flag is set, then "AS".
TPxoExtractObjects::THeader TPxoExtractObjects::FunctionHeader(const QString& FunctionName, bool Deterministic) {
    // Static, so it is built once and reused; its text does not depend on the server or on the
    // function asked for.
    static const TKeyedQuery query{QString(kPsqlFunctionArguments).arg("AND ARG.RDB$FUNCTION_NAME = :FUNCTION_NAME"),
                                   QString(kPsqlFunctionArguments).arg(QString()),
                                   {"RDB$FUNCTION_NAME"}};
    THeader header;
    QStringList inputs;
    QString returns;
    C.ForRows(query, {"FUNCTION_NAME"}, {FunctionName}, [&](TExtractRows& args) {
        for (; !args.Eof(); args.Next()) {
            if (args.AsInteger("RDB$ARGUMENT_POSITION") == 0)
                returns = "RETURNS " + TypeClauses(args, header.Uses);
            else
                inputs += ParameterLine(args, header.Uses);
        }
    });
    if (!inputs.isEmpty()) {
        for (int i = 0; i + 1 < inputs.size(); ++i) inputs[i] += ",";
        header.Lines << "(" << inputs << ")";
    }
    if (Deterministic) returns += " DETERMINISTIC";
    header.Lines << returns << "AS";
    return header;
}

// Reads the standalone PSQL functions and builds each one's header once. The function query is
// closed before FunctionHeader runs its own argument queries.
QList<TPxoExtractObjects::TRoutine> TPxoExtractObjects::ReadFunctions(const QString& Name) {
    QList<TRoutine> functions;
    if (C.ODSMajorVersion() < 12) return functions;  // no PSQL functions before Firebird 3
    auto q = C.Query(QString(kPsqlFunctions).arg(Name.isEmpty() ? "" : "AND RDB$FUNCTION_NAME = :FunctionName"));
    if (!Name.isEmpty()) q->SetParam("FUNCTIONNAME", Name);
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        TRoutine function{
            q->Trimmed("RDB$FUNCTION_NAME"), false, std::nullopt,
            !q->IsNull("RDB$DETERMINISTIC_FLAG") && q->AsInteger("RDB$DETERMINISTIC_FLAG") == RdbFlag::Set};
        if (!q->IsNull("RDB$FUNCTION_SOURCE")) function.Source = q->AsString("RDB$FUNCTION_SOURCE");
        functions.append(std::move(function));
    }
    q->Close();
    for (const TRoutine& function : functions)
        if (!FFunctionHeaders.contains(function.Name))
            FFunctionHeaders.insert(function.Name, FunctionHeader(function.Name, function.Deterministic));
    return functions;
}

void TPxoExtractObjects::ExtractFunctions(const QString& Name, TRoutinePasses Passes) {
    WriteRoutines(eoFunction, ReadFunctions(Name), Passes);
}

// Pieces for the legacy external functions (on ODS 12 or later those with RDB$LEGACY_FLAG = 1,
// before that every row), then a declaration and a definition piece for each PSQL function.
QList<TScriptPiece> TPxoExtractObjects::FunctionPieces() {
    QStringList conditions;
    if (C.ODSMajorVersion() >= 12) conditions << "RDB$LEGACY_FLAG = 1";
    auto q = C.Query(QString(kFunctions).arg(WhereClause(conditions)));
    QList<TScriptPiece> pieces = C.RowPieces(*q, eoFunction, "RDB$FUNCTION_NAME",
                                             [this](TExtractRows& row) { return ExternalFunctionLines(row); });
    pieces += RoutinePieces(eoFunction, ReadFunctions(QString()));
    return pieces;
}

QStringList TPxoExtractObjects::TriggerLines(TExtractRows& q) {
    TStringList lines;
    const QString activity =
        q.IsNull("RDB$TRIGGER_INACTIVE") || q.AsInteger("RDB$TRIGGER_INACTIVE") == RdbFlag::Set ? "INACTIVE" : "ACTIVE";
    const bool commented = q.AsInteger("RDB$FLAGS") != RdbTriggerFlag::Sql;
    if (commented) lines.Add("/* ");
    // A DDL trigger's event bits run past 32 bits: the type is read whole.
    const qint64 type = q.AsString("RDB$TRIGGER_TYPE").toLongLong();
    const QString typeText = TriggerTypeText(type);
    // A database trigger (ON CONNECT, ON TRANSACTION COMMIT, ANY DDL STATEMENT...) belongs to no table.
    const QString relation = q.Trimmed("RDB$RELATION_NAME");
    // With no relation there is no FOR clause, e.g. "CREATE TRIGGER X " followed by CRLF, the
    // activity, the type text and "POSITION 0".
    const QString target = relation.isEmpty() ? QString() : "FOR " + C.Quote(relation) + " ";
    lines.Add(
        Format("CREATE TRIGGER %s %s%s%s %s POSITION %d", {C.Quote(q.Trimmed("RDB$TRIGGER_NAME")), target, CRLF,
                                                           activity, typeText, q.AsInteger("RDB$TRIGGER_SEQUENCE")}));
    if (!q.IsNull("RDB$TRIGGER_SOURCE")) AddLines(lines, q.AsString("RDB$TRIGGER_SOURCE"));
    lines.Add(" ^" + CRLF);
    if (commented) lines.Add(" */");
    return lines.Lines();
}

// The header lines passed to WriteRows switch the terminator to "^". The closing COMMIT and SET
// TERM follow only when at least one trigger was written. The privileges granted to each written
// trigger follow its descriptions.
void TPxoExtractObjects::ExtractTriggers(const QString& Name, TExtractType Selection) {
    // Triggers the server made itself (a view's CHECK OPTION) have no source and are made again with
    // their owner: only user triggers are written.
    auto q = C.NarrowedQuery(kTriggers, Name, Selection, "REL.RDB$RELATION_NAME", "TRG.RDB$TRIGGER_NAME");
    const QStringList written =
        C.WriteRows(*q, "RDB$TRIGGER_NAME",
                    {"", Format("SET TERM %s %s%s", {"^", ";", CRLF}),
                     Format("%s/* Triggers only will work for SQL triggers */%s", {CRLF, CRLF})},
                    [this](TExtractRows& row) { return TriggerLines(row); });
    if (written.isEmpty()) return;
    C.Items.Add("COMMIT WORK ^");
    C.Items.Add("SET TERM ;^");
    // A trigger's descriptions, and what is granted to it.
    TPxoExtractComments comments(C);
    TPxoExtractGrants grants(C);
    for (const QString& trigger : written) {
        comments.Write(eoTrigger, trigger);
        C.Items.AddStrings(grants.PrivilegeLines(eoTrigger, trigger));
    }
}

// Each trigger's piece carries its table, as the piece's third field and in its uses, plus its
// recorded dependencies. For a database trigger the empty table name adds no use.
QList<TScriptPiece> TPxoExtractObjects::TriggerPieces() {
    QList<TScriptPiece> pieces;
    auto q = C.Query(QString(kTriggers).arg(QString()));
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        const QString name = q->Trimmed("RDB$TRIGGER_NAME");
        const QString relation = q->Trimmed("RDB$RELATION_NAME");
        QList<TObjectKey> uses;
        AddUse(uses, ObjectKey(eoTable, relation));
        pieces.append({eoTrigger, name, relation, TPiecePart::Definition, true, TriggerLines(*q),
                       WithDependencies(uses, C.Dependencies().value(ObjectKey(eoTrigger, name)))});
    }
    return pieces;
}

// Opens with a comment naming the view and its owner, then lists the columns from the catalog in
// position order and the stored source after AS. For columns A and B the list lines are "  A, "
// and "  B", each name quoted.
QStringList TPxoExtractObjects::ViewLines(TExtractRows& q) {
    const QString view = q.Trimmed("RDB$RELATION_NAME");
    TStringList lines;
    lines.Add(Format("%s/* View: %s, Owner: %s */%s", {CRLF, view, q.Trimmed("RDB$OWNER_NAME"), CRLF}));
    lines.Add(Format("CREATE VIEW %s (", {C.Quote(view)}));
    static const TKeyedQuery viewColumns{kViewColumns, kAllViewColumns, {"RDB$RELATION_NAME"}};
    C.ForRows(viewColumns, {"RELATION_NAME"}, {view}, [&](TExtractRows& columns) {
        while (!columns.Eof()) {
            QString line = "  " + C.Quote(columns.Trimmed("RDB$FIELD_NAME"));
            columns.Next();
            if (!columns.Eof()) line += ", ";
            lines.Add(line);
        }
    });
    lines.Add(Format(") AS%s", {CRLF}));
    if (!q.IsNull("RDB$VIEW_SOURCE")) AddLines(lines, q.AsString("RDB$VIEW_SOURCE"));
    lines.Add(Format("%s%s", {";", CRLF}));
    return lines.Lines();
}

// The names WriteRows returns are the views actually written, so descriptions are written for just
// those.
void TPxoExtractObjects::ExtractViews(const QString& Name) {
    auto q = C.Query(QString(kViews).arg(Name.isEmpty() ? "" : "AND RDB$RELATION_NAME = :ViewName"));
    if (!Name.isEmpty()) q->SetParam("VIEWNAME", Name);
    TPxoExtractComments(C).Write(
        eoView, C.WriteRows(*q, "RDB$RELATION_NAME", {}, [this](TExtractRows& row) { return ViewLines(row); }));
}

QList<TScriptPiece> TPxoExtractObjects::ViewPieces() {
    auto q = C.Query(QString(kViews).arg(QString()));
    return C.RowPieces(*q, eoView, "RDB$RELATION_NAME", [this](TExtractRows& row) { return ViewLines(row); });
}

// Returns nothing for system-named sequences. On ODS 12 or later, a start other than 0 and a step
// other than 1 are added, e.g. start 100 and step 1 give "CREATE GENERATOR <name> START WITH
// 100;". Both values are read as text into 64 bits.
QStringList TPxoExtractObjects::GeneratorLines(TExtractRows& q) {
    const QString generator = q.Trimmed("RDB$GENERATOR_NAME");
    if (IsSystemGeneratorName(generator)) return {};
    QString line = Format("CREATE GENERATOR %s", {C.Quote(generator)});
    if (C.ODSMajorVersion() >= 12) {
        // Where it starts and how it steps, when not the server's defaults.
        const qint64 start = q.AsString("RDB$INITIAL_VALUE").toLongLong();
        const qint64 step = q.AsString("RDB$GENERATOR_INCREMENT").toLongLong();
        if (start != 0) line += " START WITH " + QString::number(start);
        if (step != 1) line += " INCREMENT " + QString::number(step);
    }
    return {line + ";"};
}

// The start and step columns are selected only on ODS 12 or later, matching when GeneratorLines
// reads them.
void TPxoExtractObjects::ExtractGenerators(const QString& Name) {
    const QString values = C.ODSMajorVersion() >= 12 ? ", RDB$INITIAL_VALUE, RDB$GENERATOR_INCREMENT" : "";
    auto q = C.Query(QString(kGenerators).arg(values, Name.isEmpty() ? "" : "AND RDB$GENERATOR_NAME = :GeneratorName"));
    if (!Name.isEmpty()) q->SetParam("GENERATORNAME", Name);
    C.Items.Add("");
    TPxoExtractComments(C).Write(eoGenerator, C.WriteRows(*q, "RDB$GENERATOR_NAME", {},
                                                          [this](TExtractRows& row) { return GeneratorLines(row); }));
}

// The same query without a name filter, one piece per sequence.
QList<TScriptPiece> TPxoExtractObjects::GeneratorPieces() {
    const QString values = C.ODSMajorVersion() >= 12 ? ", RDB$INITIAL_VALUE, RDB$GENERATOR_INCREMENT" : "";
    auto q = C.Query(QString(kGenerators).arg(values, QString()));
    return C.RowPieces(*q, eoGenerator, "RDB$GENERATOR_NAME",
                       [this](TExtractRows& row) { return GeneratorLines(row); });
}

// The header lines are handed to WriteRows, which writes each exception as one CREATE EXCEPTION.
void TPxoExtractObjects::ExtractExceptions(const QString& Name) {
    auto q = C.Query(QString(kExceptions).arg(Name.isEmpty() ? "" : "WHERE RDB$EXCEPTION_NAME = :ExceptionName"));
    if (!Name.isEmpty()) q->SetParam("EXCEPTIONNAME", Name);
    TPxoExtractComments(C).Write(eoException, C.WriteRows(*q, "RDB$EXCEPTION_NAME", {"", "/*  Exceptions */", ""},
                                                          [this](TExtractRows& row) { return ExceptionLines(row); }));
}

// The message goes through QuotedLiteral, so it is written as a string literal.
QStringList TPxoExtractObjects::ExceptionLines(TExtractRows& q) {
    return {Format("CREATE EXCEPTION %s %s%s",
                   {C.Quote(q.Trimmed("RDB$EXCEPTION_NAME")), QuotedLiteral(q.AsString("RDB$MESSAGE")), ";"})};
}

QList<TScriptPiece> TPxoExtractObjects::ExceptionPieces() {
    auto q = C.Query(QString(kExceptions).arg(QString()));
    return C.RowPieces(*q, eoException, "RDB$EXCEPTION_NAME",
                       [this](TExtractRows& row) { return ExceptionLines(row); });
}

// Returns the DECLARE FILTER line with numeric input and output subtypes, the entry point and
// module line ended by ";", and an empty line after them. Entry point and module are trimmed and
// put in single quotes as they are.
QStringList TPxoExtractObjects::BlobFilterLines(TExtractRows& q) {
    return {Format("DECLARE FILTER %s INPUT_TYPE %d OUTPUT_TYPE %d",
                   {C.QuoteIfNeeded(q.Trimmed("RDB$FUNCTION_NAME")), q.AsInteger("RDB$INPUT_SUB_TYPE"),
                    q.AsInteger("RDB$OUTPUT_SUB_TYPE")}),
            Format("%sENTRY_POINT '%s' MODULE_NAME '%s'%s",
                   {TAB, q.Trimmed("RDB$ENTRYPOINT"), q.Trimmed("RDB$MODULE_NAME"), ";"}),
            ""};
}

// One DECLARE FILTER per row, under a comment header, followed by the filters' descriptions.
void TPxoExtractObjects::ExtractBlobFilters(const QString& Name) {
    auto q = C.Query(QString(kBlobFilters).arg(Name.isEmpty() ? "" : "WHERE RDB$FUNCTION_NAME = :FunctionName"));
    if (!Name.isEmpty()) q->SetParam("FUNCTIONNAME", Name);
    TPxoExtractComments(C).Write(eoBLOBFilter,
                                 C.WriteRows(*q, "RDB$FUNCTION_NAME", {"", "/*  BLOB Filter declarations */", ""},
                                             [this](TExtractRows& row) { return BlobFilterLines(row); }));
}

// One piece per filter, with the same lines as ExtractBlobFilters.
QList<TScriptPiece> TPxoExtractObjects::BlobFilterPieces() {
    auto q = C.Query(QString(kBlobFilters).arg(QString()));
    return C.RowPieces(*q, eoBLOBFilter, "RDB$FUNCTION_NAME",
                       [this](TExtractRows& row) { return BlobFilterLines(row); });
}

// Reads the function's arguments in position order, each with its type and character set text.
// ArgumentRole sorts each one by its position, its mechanism, RDB$RETURN_ARGUMENT and the last
// position. An argument returned by parameter gives "RETURNS PARAMETER n" and, through the
// fallthrough, is also listed among the declared arguments.
QStringList TPxoExtractObjects::ExternalFunctionLines(TExtractRows& q) {
    const QString function = q.Trimmed("RDB$FUNCTION_NAME");
    QStringList lines{"DECLARE EXTERNAL FUNCTION " + C.QuoteIfNeeded(function)};
    const int returnArgument = q.AsInteger("RDB$RETURN_ARGUMENT");
    struct TArgument {
        int Position;
        int Mechanism;
        QString Type;
    };
    QList<TArgument> arguments;
    auto args =
        C.Query(QString(kFunctionArguments).arg(C.ODSMajorVersion() >= 12 ? "AND RDB$PACKAGE_NAME IS NULL" : ""));
    args->SetParam("FUNCTION_NAME", function);
    for (args->ExecQuery(); !args->Eof(); args->Next())
        arguments.append(TArgument{args->AsInteger("RDB$ARGUMENT_POSITION"), args->AsInteger("RDB$MECHANISM"),
                                   C.TypeText(*args, {}, true) + C.CharSetText(*args)});
    QStringList declared;
    QString returns;
    for (const TArgument& argument : arguments) {
        // arguments.last() is reached only inside the loop, so the list is never empty there.
        switch (ArgumentRole(argument.Position, argument.Mechanism, returnArgument, arguments.last().Position)) {
            case TPxoArgumentRole::Returned:
                returns = "RETURNS " + argument.Type + MechanismClause(argument.Mechanism, true);
                break;
            case TPxoArgumentRole::ReturnedParameter:
                returns = "RETURNS PARAMETER " + QString::number(returnArgument);
                [[fallthrough]];
            case TPxoArgumentRole::Argument:
                declared += argument.Type + MechanismClause(argument.Mechanism, false);
                break;
        }
    }
    lines << declared.join(", ") << returns
          << Format("ENTRY_POINT '%s' MODULE_NAME '%s'%s%s%s",
                    {q.Trimmed("RDB$ENTRYPOINT"), q.Trimmed("RDB$MODULE_NAME"), ";", CRLF, CRLF});
    return lines;
}

// A name filter and, on ODS 12 or later, the legacy flag are combined by WhereClause into one
// WHERE.
void TPxoExtractObjects::ExtractExternalFunctions(const QString& Name) {
    // Firebird 3 keeps PSQL and packaged functions in the same table: only the legacy ones are external.
    QStringList conditions;
    if (!Name.isEmpty()) conditions << "RDB$FUNCTION_NAME = :FunctionName";
    if (C.ODSMajorVersion() >= 12) conditions << "RDB$LEGACY_FLAG = 1";
    auto q = C.Query(QString(kFunctions).arg(WhereClause(conditions)));
    if (!Name.isEmpty()) q->SetParam("FUNCTIONNAME", Name);
    TPxoExtractComments(C).Write(
        eoFunction, C.WriteRows(*q, "RDB$FUNCTION_NAME", {CRLF + "/*  External Function declarations */" + CRLF},
                                [this](TExtractRows& row) { return ExternalFunctionLines(row); }));
}

// PAD SPACE or NO PAD is always written, the insensitivity bits only when set. Attributes with
// PadSpace and CaseInsensitive give "CREATE COLLATION <name> FOR <set> PAD SPACE CASE
// INSENSITIVE;". A non-empty specific-attributes text is appended as a literal.
QStringList TPxoExtractObjects::CollationLines(TExtractRows& q) {
    const int attributes = q.AsInteger("RDB$COLLATION_ATTRIBUTES");
    QString statement = Format("CREATE COLLATION %s FOR %s",
                               {C.Quote(q.Trimmed("RDB$COLLATION_NAME")), q.Trimmed("RDB$CHARACTER_SET_NAME")});
    if (!q.IsNull("RDB$BASE_COLLATION_NAME"))
        statement += " FROM EXTERNAL (" + QuotedLiteral(q.Trimmed("RDB$BASE_COLLATION_NAME")) + ")";
    // Every attribute is written: one left out would be taken from the base collation.
    statement += (attributes & RdbCollationAttribute::PadSpace) != 0 ? " PAD SPACE" : " NO PAD";
    if ((attributes & RdbCollationAttribute::CaseInsensitive) != 0) statement += " CASE INSENSITIVE";
    if ((attributes & RdbCollationAttribute::AccentInsensitive) != 0) statement += " ACCENT INSENSITIVE";
    const QString specific = q.AsString("RDB$SPECIFIC_ATTRIBUTES");
    if (!specific.isEmpty()) statement += " " + QuotedLiteral(specific);
    return {statement + ";"};
}

// Before ODS 12 nothing is written, as for CollationPieces.
void TPxoExtractObjects::ExtractCollations(const QString& Name) {
    if (C.ODSMajorVersion() < 12) return;
    auto q = C.Query(QString(kCollations).arg(Name.isEmpty() ? "" : "AND COL.RDB$COLLATION_NAME = :CollationName"));
    if (!Name.isEmpty()) q->SetParam("COLLATIONNAME", Name);
    TPxoExtractComments(C).Write(eoCollation, C.WriteRows(*q, "RDB$COLLATION_NAME", {CRLF + "/*  Collations */"},
                                                          [this](TExtractRows& row) { return CollationLines(row); }));
}

// Only user collations, one piece each, with the same lines as ExtractCollations.
QList<TScriptPiece> TPxoExtractObjects::CollationPieces() {
    if (C.ODSMajorVersion() < 12) return {};
    auto q = C.Query(QString(kCollations).arg(QString()));
    return C.RowPieces(*q, eoCollation, "RDB$COLLATION_NAME",
                       [this](TExtractRows& row) { return CollationLines(row); });
}
