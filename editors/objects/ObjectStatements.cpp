// editors/objects/ObjectStatements.cpp
#include "ObjectStatements.h"

#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoUtils.h"

namespace ObjectStatements {

namespace {

// The one place the create texts apply the identifier rule.
QString Identifier(int dialect, const QString& name) {
    return QuoteIdentifierIfNeeded(dialect, name);
}

}  // namespace

QString CreateSequence(int dialect, const QString& name) {
    return "create generator " + Identifier(dialect, name) + ";";
}

QString CreateException(int dialect, const QString& name, const QString& message) {
    // E.g. "  falha x " becomes the literal 'FALHA X'; trimming happens before upper-casing, then
    // QuotedLiteral writes it.
    return "create exception " + Identifier(dialect, name) + " " + QuotedLiteral(AnsiUpperCase(TrimBlanks(message))) +
           ";";
}

QString CreateRole(int dialect, const QString& name) {
    return "create role " + Identifier(dialect, name) + ";";
}

TExceptionDetail ReadException(TDataSet& row) {
    // Both columns are read as stored, without trimming.
    return {row.FieldByName("RDB$EXCEPTION_NAME")->AsString(), row.FieldByName("RDB$MESSAGE")->AsString()};
}

TRoleDetail ReadRole(TDataSet& row) {
    // Same as ReadException: name and owner untrimmed.
    return {row.FieldByName("RDB$ROLE_NAME")->AsString(), row.FieldByName("RDB$OWNER_NAME")->AsString()};
}

}  // namespace ObjectStatements
