// foundation/datamodule/PrivilegeCatalogStatements.cpp
#include "PrivilegeCatalogStatements.h"

#include "FormatSettings.h"
#include "PxoUtils.h"

namespace PrivilegeCatalogStatements {

QString GranteeRights(const QString& grantee, const QString& object) {
    // Both literals fill %1 and %2 in one arg call, so text inside a name that looks like "%2" is
    // not replaced.
    return QString(R"SQL(
select rdb$privilege, rdb$grant_option
from rdb$user_privileges
where rdb$user = %1
  and rdb$relation_name = %2)SQL")
        .arg(NameLiteral(grantee), NameLiteral(object));
}

// A user with no privileges gives no row.
QString UserPrivileges(const QString& user) {
    return QString(R"SQL(
select rdb$privilege, rdb$relation_name
from rdb$user_privileges
where rdb$user = %1)SQL")
        .arg(NameLiteral(user));
}

}  // namespace PrivilegeCatalogStatements
