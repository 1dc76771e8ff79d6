#include "PxoExtractComments.h"

#include <QSet>

#include "PxoExtractContext.h"
#include "PxoExtractScript.h"
#include "PxoUtils.h"

namespace {

// Every description of a user object, keyed by the object's name space (as TObjectKey writes it)
// and name; SUB_NAME is a column or parameter, SEQ orders them after their object's own. %1: the
// condition that narrows it to one object.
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
  SELECT 'D', RDB$FIELD_NAME, 0, 'DOMAIN', NULL, RDB$DESCRIPTION
  FROM RDB$FIELDS
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'E', RDB$EXCEPTION_NAME, 0, 'EXCEPTION', NULL, RDB$DESCRIPTION
  FROM RDB$EXCEPTIONS
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'G', RDB$GENERATOR_NAME, 0, 'SEQUENCE', NULL, RDB$DESCRIPTION
  FROM RDB$GENERATORS
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'I', RDB$INDEX_NAME, 0, 'INDEX', NULL, RDB$DESCRIPTION
  FROM RDB$INDICES
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'O', RDB$ROLE_NAME, 0, 'ROLE', NULL, RDB$DESCRIPTION
  FROM RDB$ROLES
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'T', RDB$TRIGGER_NAME, 0, 'TRIGGER', NULL, RDB$DESCRIPTION
  FROM RDB$TRIGGERS
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'C', RDB$COLLATION_NAME, 0, 'COLLATION', NULL, RDB$DESCRIPTION
  FROM RDB$COLLATIONS
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'X', RDB$FUNCTION_NAME, 0, 'FILTER', NULL, RDB$DESCRIPTION
  FROM RDB$FILTERS
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$DESCRIPTION IS NOT NULL
  UNION ALL
  SELECT 'B', '', 0, 'DATABASE', NULL, RDB$DESCRIPTION
  FROM RDB$DATABASE
  WHERE RDB$DESCRIPTION IS NOT NULL
) D
%1
ORDER BY D.OBJ_SPACE, D.OBJ_NAME, D.SEQ)SQL";

}  // namespace

QStringList TPxoExtractComments::Lines(TExtractObjectTypes Kind, const QString& Name) {
    if (C.ODSMajorVersion() < 12) return {};
    static const TKeyedQuery query{QString(kDescriptions).arg("WHERE D.OBJ_SPACE = :SPACE AND D.OBJ_NAME = :NAME"),
                                   QString(kDescriptions).arg(QString()),
                                   {"OBJ_SPACE", "OBJ_NAME"}};
    const TObjectKey key = ObjectKey(Kind, Name);
    QStringList lines;
    C.ForRows(query, {"SPACE", "NAME"}, {QString(QChar::fromLatin1(key.Space)), Name}, [&](TExtractRows& q) {
        for (; !q.Eof(); q.Next()) {
            const QString word = q.Trimmed("WORD");
            QString target = word == "DATABASE" ? QString() : " " + C.Quote(Name);
            if (!q.IsNull("SUB_NAME")) target += "." + C.Quote(q.Trimmed("SUB_NAME"));
            lines += "COMMENT ON " + word + target + " IS " + QuotedLiteral(q.AsString("DESCR")) + ";";
        }
    });
    return lines;
}

void TPxoExtractComments::Write(TExtractObjectTypes Kind, const QString& Name) {
    C.Items.AddStrings(Lines(Kind, Name));
}

QList<TScriptPiece> TPxoExtractComments::CommentPieces(const QList<TScriptPiece>& objects) {
    QList<TScriptPiece> pieces;
    QSet<TObjectKey> seen;
    const auto add = [&](TExtractObjectTypes kind, const QString& name, const QString& table) {
        if (seen.contains(ObjectKey(kind, name))) return;
        seen.insert(ObjectKey(kind, name));
        const QStringList lines = Lines(kind, name);
        if (!lines.isEmpty()) pieces.append({kind, name, table, TPiecePart::Comments, false, lines, {}});
    };
    for (const TScriptPiece& object : objects)
        if (object.Part == TPiecePart::Definition && !object.Name.isEmpty())
            add(object.Kind, object.Name, object.Table);
    add(eoDatabase, QString(), QString());
    return pieces;
}
