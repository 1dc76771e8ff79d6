/*
 * Builds COMMENT ON statements from the catalog's descriptions. Descriptions assembles one query
 * that unions every described user object kind: tables and their columns, routines and their
 * parameters, the kinds in kDescribedAlone, and the database itself, each row keyed by name space
 * and name. Lines runs that query for one object and formats each row with CommentStatement. Write
 * appends those lines to the context's output. CommentPieces turns them into one comment piece per
 * defined object of a script, plus one for the database.
 */
#include "PxoExtractComments.h"

#include <QSet>

#include "PxoDatabase.h"
#include "PxoExtractContext.h"
#include "PxoExtractScript.h"
#include "PxoUtils.h"

namespace {

// Every description of a user object, keyed by the object's name space (as TObjectKey writes it)
// and name; SUB_NAME is a column or parameter, SEQ orders them after their object's own. %1: the
// condition that narrows it to one object; %2: the objects described alone (kDescribedAlone).
const char kDescriptions[] = R"SQL(
SELECT D.OBJ_SPACE, D.OBJ_NAME, D.SEQ, D.WORD, D.SUB_NAME, D.DESCR
FROM (
  SELECT CAST('R' AS CHAR(1)) AS OBJ_SPACE, RDB$RELATION_NAME AS OBJ_NAME, 0 AS SEQ,
         CAST(IIF(RDB$VIEW_BLR IS NULL, 'TABLE', 'VIEW') AS VARCHAR(20)) AS WORD,
         CAST(NULL AS CHAR(63)) AS SUB_NAME, RDB$DESCRIPTION AS DESCR
  FROM RDB$RELATIONS
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'R', RFR.RDB$RELATION_NAME, 1 + RFR.RDB$FIELD_POSITION, 'COLUMN', RFR.RDB$FIELD_NAME, RFR.RDB$DESCRIPTION
  FROM RDB$RELATION_FIELDS RFR
  JOIN RDB$RELATIONS REL ON REL.RDB$RELATION_NAME = RFR.RDB$RELATION_NAME
  WHERE COALESCE(REL.RDB$SYSTEM_FLAG, 0) = 0 AND RFR.RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'P', RDB$PROCEDURE_NAME, 0, 'PROCEDURE', NULL, RDB$DESCRIPTION
  FROM RDB$PROCEDURES
  WHERE RDB$PACKAGE_NAME IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'P', RDB$PROCEDURE_NAME, 1 + RDB$PARAMETER_TYPE * 100000 + RDB$PARAMETER_NUMBER, 'PROCEDURE PARAMETER',
         RDB$PARAMETER_NAME, RDB$DESCRIPTION
  FROM RDB$PROCEDURE_PARAMETERS
  WHERE RDB$PACKAGE_NAME IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'F', RDB$FUNCTION_NAME, 0, IIF(RDB$LEGACY_FLAG = 1, 'EXTERNAL FUNCTION', 'FUNCTION'), NULL, RDB$DESCRIPTION
  FROM RDB$FUNCTIONS
  WHERE RDB$PACKAGE_NAME IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'F', RDB$FUNCTION_NAME, 1 + RDB$ARGUMENT_POSITION, 'FUNCTION PARAMETER', RDB$ARGUMENT_NAME, RDB$DESCRIPTION
  FROM RDB$FUNCTION_ARGUMENTS
  WHERE RDB$PACKAGE_NAME IS NULL AND RDB$ARGUMENT_NAME IS NOT NULL AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
%2
  SELECT 'B', '', 0, 'DATABASE', NULL, RDB$DESCRIPTION
  FROM RDB$DATABASE
  WHERE RDB$DESCRIPTION IS NOT NULL
) D
%1
ORDER BY D.OBJ_SPACE, D.OBJ_NAME, D.SEQ)SQL";

// The user objects that hold nothing described but themselves: their name space, the word COMMENT ON
// names them by, their catalog table and its name column.
struct TDescribedAlone {
    // Matched against OBJ_SPACE and the space that ObjectKey gives the kind.
    char Space;
    const char* Word;
    const char* Table;
    const char* NameColumn;
};
// Each entry becomes one SELECT in the %2 slot of kDescriptions.
constexpr TDescribedAlone kDescribedAlone[] = {
    {'D', "DOMAIN", "RDB$FIELDS", "RDB$FIELD_NAME"},
    {'E', "EXCEPTION", "RDB$EXCEPTIONS", "RDB$EXCEPTION_NAME"},
    {'G', "SEQUENCE", "RDB$GENERATORS", "RDB$GENERATOR_NAME"},
    {'I', "INDEX", "RDB$INDICES", "RDB$INDEX_NAME"},
    {'O', "ROLE", "RDB$ROLES", "RDB$ROLE_NAME"},
    {'T', "TRIGGER", "RDB$TRIGGERS", "RDB$TRIGGER_NAME"},
    {'C', "COLLATION", "RDB$COLLATIONS", "RDB$COLLATION_NAME"},
    {'X', "FILTER", "RDB$FILTERS", "RDB$FUNCTION_NAME"},
};

// The space fills %1 alone; the next arg then fills the lowest remaining markers, %2 to %4, with
// column, word and table. Every branch ends in UNION ALL, and the database branch after %2 closes
// the chain, so the union stays valid for any number of entries.
QString Descriptions(const QString& condition) {
    QString alone;
    for (const TDescribedAlone& d : kDescribedAlone)
        alone += QString(
                     "  SELECT '%1', %2, 0, '%3', NULL, RDB$DESCRIPTION\n"
                     "  FROM %4\n"
                     "  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL\n"
                     "  UNION ALL")
                     .arg(QChar::fromLatin1(d.Space))
                     .arg(QLatin1String(d.NameColumn), QLatin1String(d.Word), QLatin1String(d.Table));
    // An empty condition leaves no WHERE and reads every description. The ORDER BY puts an
    // object's own row (SEQ 0) first; a procedure parameter of type 0 and number 2 gets SEQ 3, one
    // of type 1 and number 0 gets 100001.
    return QString(kDescriptions).arg(condition, alone);
}

}  // namespace

QString CommentStatement(int dialect, const QString& word, const QString& object, const QString& sub,
                         const QString& text, TSqlCase words) {
    // An empty object leaves out the name, as for COMMENT ON DATABASE IS; a sub name adds ".C", as
    // in COMMENT ON COLUMN T.C IS, followed by the quoted text.
    QString target = object.isEmpty() ? QString() : " " + QuoteIdentifierIfNeeded(dialect, object);
    if (!sub.isEmpty()) target += "." + QuoteIdentifierIfNeeded(dialect, sub);
    return InSqlCase(words, "COMMENT ON " + word) + target + InSqlCase(words, " IS ") + QuotedLiteral(text);
}

QStringList TPxoExtractComments::Lines(TExtractObjectTypes Kind, const QString& Name) {
    // Below ODS 12 no query runs and there are no lines.
    if (C.ODSMajorVersion() < 12) return {};
    // Built once per process. It holds the query narrowed by :SPACE and :NAME, the one over every
    // description, and the two key columns.
    static const TKeyedQuery query{
        Descriptions("WHERE D.OBJ_SPACE = :SPACE AND D.OBJ_NAME = :NAME"), Descriptions({}), {"OBJ_SPACE", "OBJ_NAME"}};
    const TObjectKey key = ObjectKey(Kind, Name);
    QStringList lines;
    C.ForRows(query, {"SPACE", "NAME"}, {QString(QChar::fromLatin1(key.Space)), Name}, [&](TExtractRows& q) {
        for (; !q.Eof(); q.Next()) {
            const QString word = q.Trimmed("WORD");
            // A DATABASE row names no object; each statement ends with ";".
            lines += CommentStatement(C.Database.SQLDialect(), word, word == "DATABASE" ? QString() : Name,
                                      q.Trimmed("SUB_NAME"), q.AsString("DESCR")) +
                     ";";
        }
    });
    return lines;
}

void TPxoExtractComments::Write(TExtractObjectTypes Kind, const QString& Name) {
    C.Items.AddStrings(Lines(Kind, Name));
}

void TPxoExtractComments::Write(TExtractObjectTypes Kind, const QStringList& Names) {
    // One Lines call per name, in order; a name listed twice is written twice.
    for (const QString& name : Names) Write(Kind, name);
}

QList<TScriptPiece> TPxoExtractComments::CommentPieces(const QList<TScriptPiece>& objects) {
    QList<TScriptPiece> pieces;
    QSet<TObjectKey> seen;
    const auto add = [&](TExtractObjectTypes kind, const QString& name, const QString& table) {
        // The key is taken before the lines are read, so an object is queried at most once, even
        // when it has no description.
        if (seen.contains(ObjectKey(kind, name))) return;
        seen.insert(ObjectKey(kind, name));
        const QStringList lines = Lines(kind, name);
        if (!lines.isEmpty()) pieces.append({kind, name, table, TPiecePart::Comments, false, lines, {}});
    };
    for (const TScriptPiece& object : objects)
        if (object.Part == TPiecePart::Definition && !object.Name.isEmpty())
            add(object.Kind, object.Name, object.Table);
    // The database's own description comes last and becomes a piece only when one exists.
    add(eoDatabase, QString(), QString());
    return pieces;
}
