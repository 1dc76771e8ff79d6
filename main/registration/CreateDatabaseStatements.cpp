#include "CreateDatabaseStatements.h"

#include "PxoLoginValues.h"
#include "PxoUtils.h"

namespace {

// A character set or collation as its box holds it, read as a statement reads a name: "utf8" is UTF8.
QString Name(const QString& typed) {
    return QuoteTypedIdentifier(3, typed);
}

QString Literal(const QString& typed) {
    return NameLiteral(NormalizeIdentifier(3, typed));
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
    return " select rdb$character_set_id  from   rdb$character_sets  where  rdb$character_set_name = " +
           Literal(charSet);
}

QString CollationId(const QString& collation, int charSetId) {
    return " select rdb$collation_id  from   rdb$collations  where  rdb$collation_name = " + Literal(collation) +
           " and    rdb$character_set_id = " + QString::number(charSetId);
}

QString SetDefaultCollation(const QString& charSet, const QString& collation) {
    return " ALTER CHARACTER SET " + Name(charSet) + " SET DEFAULT COLLATION " + Name(collation) + ";";
}

}  // namespace CreateDatabaseStatements
