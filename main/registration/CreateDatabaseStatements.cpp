#include "CreateDatabaseStatements.h"

#include "PxoLoginValues.h"
#include "PxoUtils.h"

namespace {

// Character set and collation names are plain upper-case names in every server's catalog.
QString Name(const QString& name) {
    return QuoteIdentifierIfNeeded(3, name.trimmed().toUpper());
}

}  // namespace

namespace CreateDatabaseStatements {

QStringList CreateParams(const QString& user, const QString& password, int pageSize, const QString& charSet,
                         const QString& collation, int serverVersion) {
    QString charSetClause = "default character set " + Name(charSet);
    if (serverVersion >= 2005000) charSetClause += " collation " + Name(collation);
    // The server takes them from the statement into its parameter block: what it cannot take is
    // refused here, and the user name is written as it is to read it.
    CheckLoginValues(user, password);
    return {"user " + QuotedLiteral(LoginUserName(user)), "password " + QuotedLiteral(password),
            "page_size " + QString::number(pageSize), charSetClause};
}

QString CharacterSetId(const QString& charSet) {
    return " select rdb$character_set_id  from   rdb$character_sets  where  upper(rdb$character_set_name) = " +
           QuotedLiteral(charSet.toUpper());
}

QString CollationId(const QString& collation, int charSetId) {
    return " select rdb$collation_id  from   rdb$collations  where  upper(rdb$collation_name) = " +
           QuotedLiteral(collation.toUpper()) + " and    rdb$character_set_id = " + QString::number(charSetId);
}

QString SetDefaultCollation(const QString& charSet, const QString& collation) {
    return " ALTER CHARACTER SET " + Name(charSet) + " SET DEFAULT COLLATION " + Name(collation) + ";";
}

}  // namespace CreateDatabaseStatements
