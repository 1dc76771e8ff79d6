#include "PxoExtractObjects.h"

#include <optional>
#include <vector>

#include "Format.h"
#include "PxoCatalogCodes.h"
#include "PxoExtractContext.h"
#include "PxoUtils.h"

namespace {

// Catalog texts, one clause a line; %1 and %2 stand for what depends on the server or on the
// object asked for.

const char kProcedureParameters[] = R"SQL(
SELECT *
FROM RDB$PROCEDURE_PARAMETERS PRM
JOIN RDB$FIELDS FLD ON PRM.RDB$FIELD_SOURCE = FLD.RDB$FIELD_NAME
WHERE PRM.RDB$PROCEDURE_NAME = :PROCNAME
  %1
  AND PRM.RDB$PARAMETER_TYPE = :Input
ORDER BY PRM.RDB$PARAMETER_NUMBER)SQL";

const char kAllProcedureParameters[] = R"SQL(
SELECT PRM.RDB$PROCEDURE_NAME, PRM.RDB$PARAMETER_TYPE, PRM.RDB$PARAMETER_NAME, PRM.RDB$COLLATION_ID, %1
       FLD.RDB$FIELD_TYPE, FLD.RDB$FIELD_SCALE, FLD.RDB$FIELD_SUB_TYPE, FLD.RDB$FIELD_PRECISION,
       FLD.RDB$FIELD_LENGTH, FLD.RDB$CHARACTER_LENGTH, FLD.RDB$CHARACTER_SET_ID
FROM RDB$PROCEDURE_PARAMETERS PRM
JOIN RDB$FIELDS FLD ON PRM.RDB$FIELD_SOURCE = FLD.RDB$FIELD_NAME
%2
ORDER BY PRM.RDB$PROCEDURE_NAME, PRM.RDB$PARAMETER_TYPE, PRM.RDB$PARAMETER_NUMBER)SQL";

const char kTriggers[] = R"SQL(
SELECT *
FROM RDB$TRIGGERS TRG
LEFT JOIN RDB$RELATIONS REL ON TRG.RDB$RELATION_NAME = REL.RDB$RELATION_NAME
WHERE (REL.RDB$SYSTEM_FLAG <> 1 OR REL.RDB$SYSTEM_FLAG IS NULL)
  AND (TRG.RDB$SYSTEM_FLAG = 0 OR TRG.RDB$SYSTEM_FLAG IS NULL)
  AND (TRG.RDB$RELATION_NAME IS NOT NULL OR BIN_AND(TRG.RDB$TRIGGER_TYPE, 24576) IN (8192, 16384))
  %1
  AND NOT EXISTS (SELECT *
                  FROM RDB$CHECK_CONSTRAINTS CHK
                  WHERE TRG.RDB$TRIGGER_NAME = CHK.RDB$TRIGGER_NAME)
ORDER BY TRG.RDB$RELATION_NAME, TRG.RDB$TRIGGER_TYPE, TRG.RDB$TRIGGER_SEQUENCE, TRG.RDB$TRIGGER_NAME)SQL";

const char kViews[] = R"SQL(
SELECT RDB$RELATION_NAME, RDB$OWNER_NAME, RDB$VIEW_SOURCE
FROM RDB$RELATIONS
WHERE (RDB$SYSTEM_FLAG <> 1 OR RDB$SYSTEM_FLAG IS NULL)
  AND NOT RDB$VIEW_BLR IS NULL
  AND RDB$FLAGS = 1
  %1
ORDER BY RDB$RELATION_ID)SQL";

const char kViewColumns[] = R"SQL(
SELECT RDB$FIELD_NAME
FROM RDB$RELATION_FIELDS
WHERE RDB$RELATION_NAME = :RELATION_NAME
ORDER BY RDB$FIELD_POSITION)SQL";

const char kAllViewColumns[] = R"SQL(
SELECT RFR.RDB$RELATION_NAME, RFR.RDB$FIELD_NAME
FROM RDB$RELATION_FIELDS RFR
JOIN RDB$RELATIONS REL ON REL.RDB$RELATION_NAME = RFR.RDB$RELATION_NAME
WHERE REL.RDB$VIEW_BLR IS NOT NULL
ORDER BY RFR.RDB$RELATION_NAME, RFR.RDB$FIELD_POSITION)SQL";

const char kGenerators[] = R"SQL(
SELECT RDB$GENERATOR_NAME
FROM RDB$GENERATORS
WHERE (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG <> 1)
  %1
ORDER BY RDB$GENERATOR_NAME)SQL";

const char kExceptions[] = R"SQL(
SELECT *
FROM RDB$EXCEPTIONS
%1
ORDER BY RDB$EXCEPTION_NAME)SQL";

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
ORDER BY COL.RDB$COLLATION_NAME)SQL";

const char kCharacterSet[] = R"SQL(
SELECT *
FROM RDB$CHARACTER_SETS
WHERE RDB$CHARACTER_SET_ID = :CHARACTER_SET_ID)SQL";

const char kFunctions[] = R"SQL(
SELECT *
FROM RDB$FUNCTIONS
%1
ORDER BY RDB$FUNCTION_NAME)SQL";

const char kFunctionArguments[] = R"SQL(
SELECT *
FROM RDB$FUNCTION_ARGUMENTS
WHERE :FUNCTION_NAME = RDB$FUNCTION_NAME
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

// Position 0 is the return value. A collation given with the type is kept on the argument's own
// domain.
const char kPsqlFunctionArguments[] = R"SQL(
SELECT ARG.RDB$ARGUMENT_NAME AS RDB$PARAMETER_NAME, ARG.RDB$ARGUMENT_POSITION, ARG.RDB$NULL_FLAG,
       ARG.RDB$DEFAULT_SOURCE, COALESCE(ARG.RDB$COLLATION_ID, FLD.RDB$COLLATION_ID) AS RDB$COLLATION_ID,
       FLD.RDB$FIELD_TYPE, FLD.RDB$FIELD_SCALE, FLD.RDB$FIELD_SUB_TYPE, FLD.RDB$FIELD_PRECISION,
       FLD.RDB$FIELD_LENGTH, FLD.RDB$CHARACTER_LENGTH, FLD.RDB$CHARACTER_SET_ID
FROM RDB$FUNCTION_ARGUMENTS ARG
JOIN RDB$FIELDS FLD ON ARG.RDB$FIELD_SOURCE = FLD.RDB$FIELD_NAME
WHERE ARG.RDB$FUNCTION_NAME = :FUNCTION_NAME
  AND ARG.RDB$PACKAGE_NAME IS NULL
ORDER BY ARG.RDB$ARGUMENT_POSITION)SQL";

// The library's own texts for the first pass, which declares every procedure with an empty body
// so that procedures that call each other can be created in any order.
const QString kCreateProcedure = QStringLiteral("CREATE PROCEDURE %s ");
const QString kEmptyBody = QStringLiteral("BEGIN EXIT; END %s%s");
// A selectable procedure's stub stays selectable, so what selects from it compiles before its body.
const QString kEmptySelectableBody = QStringLiteral("BEGIN SUSPEND; END %s%s");
const QString kEmptyFunctionBody = QStringLiteral("BEGIN RETURN NULL; END %s%s");

bool IsSystemGeneratorName(const QString& name) {
    return name.size() > 4 && (name.startsWith("RDB$") || name.startsWith("SQL$")) && name.at(4).isDigit();
}

}  // namespace

QString TPxoExtractObjects::ParameterLine(TExtractRows& row, bool notNull) {
    return Format("  %s ", {row.AsString("RDB$PARAMETER_NAME")}) + TypeClauses(row, notNull);
}

QString TPxoExtractObjects::TypeClauses(TExtractRows& row, bool notNull) {
    QString line;
    const int code = row.AsInteger("RDB$FIELD_TYPE");
    QString typeName;
    if (FindColumnType(code, typeName)) {
        const bool precise =
            C.ODSMajorVersion() >= 10 &&
            (code == RdbFieldType::Smallint || code == RdbFieldType::Integer || code == RdbFieldType::Bigint) &&
            C.DBSQLDialect() >= 3 && !row.IsNull("RDB$FIELD_PRECISION");
        line += ScaledTypeText(code, typeName, row.AsInteger("RDB$FIELD_SCALE"), precise,
                               row.AsInteger("RDB$FIELD_SUB_TYPE"), row.AsInteger("RDB$FIELD_PRECISION"));
    }
    if (code == RdbFieldType::Char || code == RdbFieldType::Varchar)
        line += Format("(%d)", {row.IsNull("RDB$CHARACTER_LENGTH") ? row.AsInteger("RDB$FIELD_LENGTH")
                                                                   : row.AsInteger("RDB$CHARACTER_LENGTH")});
    const bool characters = !row.IsNull("RDB$COLLATION_ID") || !row.IsNull("RDB$CHARACTER_SET_ID");
    if (notNull) {
        // NOT NULL stands between the character set and the collation.
        const int charSet = row.AsInteger("RDB$CHARACTER_SET_ID");
        const int collation = row.AsInteger("RDB$COLLATION_ID");
        if (characters) line += C.GetCharacterSets(charSet, 0, false);
        line += " NOT NULL";
        if (characters && collation != 0) line += C.GetCharacterSets(charSet, collation, true);
    } else if (characters) {
        line += C.GetCharacterSets(row.AsInteger("RDB$CHARACTER_SET_ID"), row.AsInteger("RDB$COLLATION_ID"), false);
    }
    // A caller may leave out an input that has a default: without it the caller's ALTER fails on replay.
    if (C.ODSMajorVersion() >= 12 && !row.IsNull("RDB$DEFAULT_SOURCE"))
        line += " " + CloseLineComment(TrimBlanks(row.AsString("RDB$DEFAULT_SOURCE")));
    return line;
}

QStringList TPxoExtractObjects::HeaderLines(const QString& ProcName) {
    auto cached = FHeaders.constFind(ProcName);
    if (cached != FHeaders.constEnd()) return cached.value();

    // Parameters of packaged procedures share the names of standalone ones; servers with packages
    // have parameter defaults too.
    const bool packages = C.ODSMajorVersion() >= 12;
    const TKeyedQuery query{QString(kProcedureParameters).arg(packages ? "AND PRM.RDB$PACKAGE_NAME IS NULL" : ""),
                            QString(kAllProcedureParameters)
                                .arg(packages ? "PRM.RDB$DEFAULT_SOURCE," : "")
                                .arg(packages ? "WHERE PRM.RDB$PACKAGE_NAME IS NULL" : ""),
                            {"RDB$PROCEDURE_NAME", "RDB$PARAMETER_TYPE"}};
    QStringList lines;
    for (int input = 0; input <= 1; ++input) {
        C.ForRows(query, {"PROCNAME", "Input"}, {ProcName, input}, [&](TExtractRows& q) {
            if (q.Eof()) return;
            lines += input == 0 ? QString("(") : "RETURNS" + CRLF + "(";
            while (!q.Eof()) {
                QString line = ParameterLine(q);
                q.Next();
                if (!q.Eof()) line += ",";
                lines += line;
            }
            lines += ")";
        });
    }
    lines += "AS";
    FHeaders.insert(ProcName, lines);
    return lines;
}

void TPxoExtractObjects::ProcedureHeader(const QString& ProcName) {
    C.Items.AddStrings(HeaderLines(ProcName));
}

void TPxoExtractObjects::ExtractProcedures(const QString& Name, TRoutinePasses Passes) {
    // Packaged procedures belong to their package, not to the standalone ones.
    QStringList conditions;
    if (!Name.isEmpty()) conditions << "RDB$PROCEDURE_NAME = :ProcedureName";
    if (C.ODSMajorVersion() >= 12) conditions << "RDB$PACKAGE_NAME IS NULL";
    auto q = C.Query(QString(kProceduresQuery).arg(WhereClause(conditions)));
    if (!Name.isEmpty()) q->SetParam("ProcedureName", Name);
    q->ExecQuery();
    WriteProcedures(*q, Passes);
}

QHash<QString, QString> TPxoExtractObjects::ProceduresDDL(const QStringList& Names) {
    const QString where = C.ODSMajorVersion() >= 12 ? "WHERE RDB$PACKAGE_NAME IS NULL" : "";
    return C.WrittenByName(QString(kProceduresQuery).arg(where), "RDB$PROCEDURE_NAME", Names,
                           [this](TExtractRows& rows, const QString&) { WriteProcedures(rows, TRoutinePasses::Both); });
}

void TPxoExtractObjects::WriteProcedures(TExtractRows& q, TRoutinePasses Passes) {
    // Both passes go over the same procedures: their rows are read once, a source only when written.
    struct TProcedure {
        QString name;
        bool selectable;
        std::optional<QString> source;
    };
    const bool typed = C.ODSMajorVersion() >= 12;
    std::vector<TProcedure> procedures;
    for (; !q.Eof(); q.Next()) {
        TProcedure procedure{q.Trimmed("RDB$PROCEDURE_NAME"),
                             typed && q.AsInteger("RDB$PROCEDURE_TYPE") == RdbProcedureType::Selectable, std::nullopt};
        if (Passes != TRoutinePasses::Declaration && !q.IsNull("RDB$PROCEDURE_SOURCE"))
            procedure.source = q.AsString("RDB$PROCEDURE_SOURCE");
        procedures.push_back(std::move(procedure));
    }
    if (procedures.empty()) return;
    C.Items.Add("");
    C.Items.Add("COMMIT WORK;");
    C.Items.Add("SET AUTODDL OFF;");
    C.Items.Add(Format("SET TERM %s %s", {"^", ";"}));
    C.Items.Add(Format("%s/* Stored procedures */%s", {CRLF, CRLF}));
    if (Passes != TRoutinePasses::Definition)
        for (const TProcedure& procedure : procedures) {
            C.Items.Add(Format(kCreateProcedure, {C.Quote(procedure.name)}));
            ProcedureHeader(procedure.name);
            C.Items.Add(Format(procedure.selectable ? kEmptySelectableBody : kEmptyBody, {"^", CRLF}));
        }
    if (Passes != TRoutinePasses::Declaration)
        for (const TProcedure& procedure : procedures) {
            C.Items.Add(Format("%sALTER PROCEDURE %s ", {CRLF, C.Quote(procedure.name)}));
            ProcedureHeader(procedure.name);
            if (procedure.source) AddLines(C.Items, *procedure.source);
            C.Items.Add(Format(" %s%s", {"^", CRLF}));
        }
    C.Items.Add(Format("SET TERM %s %s", {";", "^"}));
    C.Items.Add("COMMIT WORK;");
    C.Items.Add("SET AUTODDL ON;");
}

QStringList TPxoExtractObjects::FunctionHeaderLines(const QString& FunctionName, bool Deterministic) {
    auto args = C.Query(kPsqlFunctionArguments);
    args->SetParam("FUNCTION_NAME", FunctionName);
    QStringList inputs;
    QString returns;
    for (args->ExecQuery(); !args->Eof(); args->Next()) {
        const bool notNull = !args->IsNull("RDB$NULL_FLAG") && args->AsInteger("RDB$NULL_FLAG") == RdbFlag::Set;
        if (args->AsInteger("RDB$ARGUMENT_POSITION") == 0)
            returns = "RETURNS " + TypeClauses(*args, notNull);
        else
            inputs += ParameterLine(*args, notNull);
    }
    QStringList lines;
    if (!inputs.isEmpty()) {
        for (int i = 0; i + 1 < inputs.size(); ++i) inputs[i] += ",";
        lines << "(" << inputs << ")";
    }
    if (Deterministic) returns += " DETERMINISTIC";
    lines << returns << "AS";
    return lines;
}

void TPxoExtractObjects::ExtractFunctions(const QString& Name, TRoutinePasses Passes) {
    if (C.ODSMajorVersion() < 12) return;  // no PSQL functions before Firebird 3
    auto q = C.Query(QString(kPsqlFunctions).arg(Name.isEmpty() ? "" : "AND RDB$FUNCTION_NAME = :FunctionName"));
    if (!Name.isEmpty()) q->SetParam("FunctionName", Name);
    struct Function {
        QString name;
        QStringList header;
        QString source;
        bool hasSource;
    };
    QList<Function> functions;
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        const QString name = q->Trimmed("RDB$FUNCTION_NAME");
        const bool deterministic =
            !q->IsNull("RDB$DETERMINISTIC_FLAG") && q->AsInteger("RDB$DETERMINISTIC_FLAG") == RdbFlag::Set;
        functions.append({name, {}, q->AsString("RDB$FUNCTION_SOURCE"), !q->IsNull("RDB$FUNCTION_SOURCE")});
        functions.last().header = FunctionHeaderLines(name, deterministic);
    }
    q->Close();
    if (functions.isEmpty()) return;

    C.Items.Add("");
    C.Items.Add("COMMIT WORK;");
    C.Items.Add("SET AUTODDL OFF;");
    C.Items.Add(Format("SET TERM %s %s", {"^", ";"}));
    C.Items.Add(Format("%s/* Functions */%s", {CRLF, CRLF}));
    // Declared with an empty body first, as procedures are, so functions and procedures that call
    // each other can be created in any order.
    if (Passes != TRoutinePasses::Definition) {
        for (const Function& f : functions) {
            C.Items.Add(Format("CREATE FUNCTION %s ", {C.Quote(f.name)}));
            C.Items.AddStrings(f.header);
            C.Items.Add(Format(kEmptyFunctionBody, {"^", CRLF}));
        }
    }
    if (Passes != TRoutinePasses::Declaration) {
        for (const Function& f : functions) {
            C.Items.Add(Format("%sALTER FUNCTION %s ", {CRLF, C.Quote(f.name)}));
            C.Items.AddStrings(f.header);
            if (f.hasSource) AddLines(C.Items, f.source);
            C.Items.Add(Format(" %s%s", {"^", CRLF}));
        }
    }
    C.Items.Add(Format("SET TERM %s %s", {";", "^"}));
    C.Items.Add("COMMIT WORK;");
    C.Items.Add("SET AUTODDL ON;");
}

void TPxoExtractObjects::ExtractTriggers(const QString& Name, TExtractType Selection) {
    // Triggers the server made itself (a view's CHECK OPTION) have no source and are made again with
    // their owner: only user triggers are written.
    auto q = C.NarrowedQuery(kTriggers, Name, Selection, "REL.RDB$RELATION_NAME", "TRG.RDB$TRIGGER_NAME");
    q->ExecQuery();
    WriteTriggers(*q);
}

QHash<QString, QString> TPxoExtractObjects::TriggersDDL(const QStringList& Names) {
    return C.WrittenByName(QString(kTriggers).arg(QString()), "RDB$TRIGGER_NAME", Names,
                           [this](TExtractRows& rows, const QString&) { WriteTriggers(rows); });
}

void TPxoExtractObjects::WriteTriggers(TExtractRows& q) {
    bool any = false;
    for (; !q.Eof(); q.Next()) {
        if (!any) {
            C.Items.Add("");
            C.Items.Add(Format("SET TERM %s %s%s", {"^", ";", CRLF}));
            C.Items.Add(Format("%s/* Triggers only will work for SQL triggers */%s", {CRLF, CRLF}));
        }
        any = true;
        TStringList lines;
        const QString activity = q.IsNull("RDB$TRIGGER_INACTIVE") || q.AsInteger("RDB$TRIGGER_INACTIVE") == RdbFlag::Set
                                     ? "INACTIVE"
                                     : "ACTIVE";
        const bool commented = q.AsInteger("RDB$FLAGS") != RdbTriggerFlag::Sql;
        if (commented) lines.Add("/* ");
        // A DDL trigger's event bits run past 32 bits: the type is read whole.
        const qint64 type = q.AsString("RDB$TRIGGER_TYPE").toLongLong();
        QString typeText = TriggerTypeText(type);
        if (typeText.isEmpty()) typeText = QString::number(type);
        // A database trigger (ON CONNECT, ON TRANSACTION COMMIT, ANY DDL STATEMENT...) belongs to no table.
        const QString relation = q.Trimmed("RDB$RELATION_NAME");
        const QString target = relation.isEmpty() ? QString() : "FOR " + C.Quote(relation) + " ";
        lines.Add(Format("CREATE TRIGGER %s %s%s%s %s POSITION %d",
                         {C.Quote(q.Trimmed("RDB$TRIGGER_NAME")), target, CRLF, activity, typeText,
                          q.AsInteger("RDB$TRIGGER_SEQUENCE")}));
        if (!q.IsNull("RDB$TRIGGER_SOURCE")) AddLines(lines, q.AsString("RDB$TRIGGER_SOURCE"));
        lines.Add(" ^" + CRLF);
        if (commented) lines.Add(" */");
        C.Items.AddStrings(lines.Lines());
    }
    if (any) {
        C.Items.Add("COMMIT WORK ^");
        C.Items.Add("SET TERM ;^");
    }
}

void TPxoExtractObjects::ExtractViews(const QString& Name) {
    auto q = C.Query(QString(kViews).arg(Name.isEmpty() ? "" : "AND RDB$RELATION_NAME = :ViewName"));
    if (!Name.isEmpty()) q->SetParam("ViewName", Name);
    q->ExecQuery();
    WriteViews(*q);
}

QHash<QString, QString> TPxoExtractObjects::ViewsDDL(const QStringList& Names) {
    return C.WrittenByName(QString(kViews).arg(QString()), "RDB$RELATION_NAME", Names,
                           [this](TExtractRows& rows, const QString&) { WriteViews(rows); });
}

void TPxoExtractObjects::WriteViews(TExtractRows& q) {
    for (; !q.Eof(); q.Next()) {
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
        C.Items.AddStrings(lines.Lines());
    }
}

void TPxoExtractObjects::ExtractGenerators(const QString& Name) {
    auto q = C.Query(QString(kGenerators).arg(Name.isEmpty() ? "" : "AND RDB$GENERATOR_NAME = :GeneratorName"));
    if (!Name.isEmpty()) q->SetParam("GeneratorName", Name);
    q->ExecQuery();
    WriteGenerators(*q);
}

QHash<QString, QString> TPxoExtractObjects::GeneratorsDDL(const QStringList& Names) {
    return C.WrittenByName(QString(kGenerators).arg(QString()), "RDB$GENERATOR_NAME", Names,
                           [this](TExtractRows& rows, const QString&) { WriteGenerators(rows); });
}

void TPxoExtractObjects::WriteGenerators(TExtractRows& q) {
    C.Items.Add("");
    for (; !q.Eof(); q.Next()) {
        const QString generator = q.Trimmed("RDB$GENERATOR_NAME");
        if (!IsSystemGeneratorName(generator)) C.Items.Add(Format("CREATE GENERATOR %s%s", {C.Quote(generator), ";"}));
    }
}

void TPxoExtractObjects::ExtractExceptions(const QString& Name) {
    auto q = C.Query(QString(kExceptions).arg(Name.isEmpty() ? "" : "WHERE RDB$EXCEPTION_NAME = :ExceptionName"));
    if (!Name.isEmpty()) q->SetParam("ExceptionName", Name);
    q->ExecQuery();
    WriteExceptions(*q);
}

QHash<QString, QString> TPxoExtractObjects::ExceptionsDDL(const QStringList& Names) {
    return C.WrittenByName(QString(kExceptions).arg(QString()), "RDB$EXCEPTION_NAME", Names,
                           [this](TExtractRows& rows, const QString&) { WriteExceptions(rows); });
}

void TPxoExtractObjects::WriteExceptions(TExtractRows& q) {
    bool first = true;
    for (; !q.Eof(); q.Next()) {
        if (first) {
            C.Items.Add("");
            C.Items.Add("/*  Exceptions */");
            C.Items.Add("");
        }
        first = false;
        C.Items.Add(Format("CREATE EXCEPTION %s %s%s",
                           {C.Quote(q.Trimmed("RDB$EXCEPTION_NAME")), QuotedLiteral(q.AsString("RDB$MESSAGE")), ";"}));
    }
}

void TPxoExtractObjects::ExtractBlobFilters(const QString& Name) {
    auto q = C.Query(QString(kBlobFilters).arg(Name.isEmpty() ? "" : "WHERE RDB$FUNCTION_NAME = :FunctionName"));
    if (!Name.isEmpty()) q->SetParam("FunctionName", Name);
    bool first = true;
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        if (first) {
            C.Items.Add("");
            C.Items.Add("/*  BLOB Filter declarations */");
            C.Items.Add("");
        }
        first = false;
        C.Items.Add(Format("DECLARE FILTER %s INPUT_TYPE %d OUTPUT_TYPE %d",
                           {C.QuoteIfNeeded(q->Trimmed("RDB$FUNCTION_NAME")), q->AsInteger("RDB$INPUT_SUB_TYPE"),
                            q->AsInteger("RDB$OUTPUT_SUB_TYPE")}));
        C.Items.Add(Format("%sENTRY_POINT '%s' MODULE_NAME '%s'%s",
                           {TAB, q->Trimmed("RDB$ENTRYPOINT"), q->Trimmed("RDB$MODULE_NAME"), ";"}));
        C.Items.Add("");
    }
}

QString TPxoExtractObjects::ArgumentTypeText(TExtractRows& row) {
    const int code = row.AsInteger("RDB$FIELD_TYPE");
    QString typeName;
    FindColumnType(code, typeName);
    if (code == RdbFieldType::Char || code == RdbFieldType::Varchar || code == RdbFieldType::CString) {
        if (!row.IsNull("RDB$CHARACTER_SET_ID")) {
            auto cs = C.Query(kCharacterSet);
            cs->SetParam("CHARACTER_SET_ID", row.AsInteger("RDB$CHARACTER_SET_ID"));
            cs->ExecQuery();
            if (!cs->Eof())
                return Format(
                    "%s(%d) CHARACTER SET %s",
                    {typeName, row.AsInteger("RDB$FIELD_LENGTH") / qMax(1, cs->AsInteger("RDB$BYTES_PER_CHARACTER")),
                     cs->Trimmed("RDB$CHARACTER_SET_NAME")});
        }
        return Format("%s(%d)", {typeName, row.AsInteger("RDB$FIELD_LENGTH")});
    }
    // The argument row at hand is the one a second read would give.
    const bool precise =
        C.ODSMajorVersion() > 9 &&
        (code == RdbFieldType::Smallint || code == RdbFieldType::Integer || code == RdbFieldType::Bigint) &&
        !row.IsNull("RDB$FIELD_PRECISION");
    return ScaledTypeText(code, typeName, row.AsInteger("RDB$FIELD_SCALE"), precise,
                          row.AsInteger("RDB$FIELD_SUB_TYPE"), row.AsInteger("RDB$FIELD_PRECISION"));
}

void TPxoExtractObjects::ExtractExternalFunctions(const QString& Name) {
    // Firebird 3 keeps PSQL and packaged functions in the same table: only the legacy ones are external.
    QStringList conditions;
    if (!Name.isEmpty()) conditions << "RDB$FUNCTION_NAME = :FunctionName";
    if (C.ODSMajorVersion() >= 12) conditions << "RDB$LEGACY_FLAG = 1";
    auto q = C.Query(QString(kFunctions).arg(WhereClause(conditions)));
    if (!Name.isEmpty()) q->SetParam("FunctionName", Name);

    bool first = true;
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        if (first) C.Items.Add(Format("%s/*  External Function declarations */%s", {CRLF, CRLF}));
        first = false;
        const QString function = q->Trimmed("RDB$FUNCTION_NAME");
        C.Items.Add("DECLARE EXTERNAL FUNCTION " + C.QuoteIfNeeded(function));
        const int returnArgument = q->AsInteger("RDB$RETURN_ARGUMENT");
        QString arguments;
        QString returns;
        auto args = C.Query(kFunctionArguments);
        args->SetParam("FUNCTION_NAME", function);
        for (args->ExecQuery(); !args->Eof(); args->Next()) {
            const QString type = ArgumentTypeText(*args);
            if (args->AsInteger("RDB$ARGUMENT_POSITION") == returnArgument) {
                const int mechanism = args->AsInteger("RDB$MECHANISM");
                returns = "RETURNS " + type;
                if (mechanism == 0) returns += " BY VALUE ";
                if (mechanism < 0) returns += " FREE_IT";
            } else {
                if (!arguments.isEmpty()) arguments += ", ";
                arguments += type;
            }
        }
        C.Items.Add(arguments);
        C.Items.Add(returns);
        C.Items.Add(Format("ENTRY_POINT '%s' MODULE_NAME '%s'%s%s%s",
                           {q->Trimmed("RDB$ENTRYPOINT"), q->Trimmed("RDB$MODULE_NAME"), ";", CRLF, CRLF}));
    }
}

void TPxoExtractObjects::ExtractCollations() {
    if (C.ODSMajorVersion() < 12) return;
    auto q = C.Query(kCollations);
    bool first = true;
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        if (first) C.Items.Add(Format("%s/*  Collations */", {CRLF}));
        first = false;
        const int attributes = q->AsInteger("RDB$COLLATION_ATTRIBUTES");
        QString statement = Format("CREATE COLLATION %s FOR %s",
                                   {C.Quote(q->Trimmed("RDB$COLLATION_NAME")), q->Trimmed("RDB$CHARACTER_SET_NAME")});
        if (!q->IsNull("RDB$BASE_COLLATION_NAME"))
            statement += " FROM EXTERNAL (" + QuotedLiteral(q->Trimmed("RDB$BASE_COLLATION_NAME")) + ")";
        // Every attribute is written: one left out would be taken from the base collation.
        statement += (attributes & RdbCollationAttribute::PadSpace) != 0 ? " PAD SPACE" : " NO PAD";
        if ((attributes & RdbCollationAttribute::CaseInsensitive) != 0) statement += " CASE INSENSITIVE";
        if ((attributes & RdbCollationAttribute::AccentInsensitive) != 0) statement += " ACCENT INSENSITIVE";
        const QString specific = q->AsString("RDB$SPECIFIC_ATTRIBUTES");
        if (!specific.isEmpty()) statement += " " + QuotedLiteral(specific);
        C.Items.Add(statement + ";");
    }
}
