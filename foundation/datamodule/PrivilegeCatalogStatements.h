// foundation/datamodule/PrivilegeCatalogStatements.h — the catalog selects of the privilege editor
// and the user forms: a grantee's rights on one object, and every privilege a user holds.
#pragma once
#include <QString>

// A name reaches the text trimmed, as a literal with its quotes doubled, and is compared as the
// catalog stores it.
namespace PrivilegeCatalogStatements {

// rdb$privilege, rdb$grant_option of the grantee on the object (table, view, procedure or role).
// Neither the grantee's kind nor the object's type filters: a name held by two kinds reads both.
QString GranteeRights(const QString& grantee, const QString& object);
// rdb$privilege, rdb$relation_name of every privilege the user holds in the database.
QString UserPrivileges(const QString& user);

}  // namespace PrivilegeCatalogStatements
