// main/window/ObjectListStatements.cpp
#include "ObjectListStatements.h"

#include "CatalogStatements.h"

namespace ObjectListStatements {

// The texts as the window has always sent them, blanks included.
QString Select(TMetadataKind kind, bool rolesHaveSystemFlag, bool packages) {
    // The fragment is built for every kind but appended only to procedures and functions. Since it
    // follows a closing parenthesis directly, it must be empty or begin with a blank and a
    // connector.
    const QString standalone = CatalogStatements::StandaloneRoutines(packages);
    switch (kind) {
        case TMetadataKind::Tabelas:
            // Tables and views both live in rdb$relations and differ only in whether
            // rdb$view_source is null. A null system flag counts as a user object.
            return " select rdb$relation_name as objName from rdb$relations   where (rdb$system_flag = 0 or "
                   "rdb$system_flag is null)     and (rdb$view_source is null)   order by rdb$relation_name ";
        case TMetadataKind::Visoes:
            return " select rdb$relation_name as objName from rdb$relations   where (rdb$system_flag = 0 or "
                   "rdb$system_flag is null)     and (rdb$view_source is not null)   order by rdb$relation_name ";
        case TMetadataKind::Procedimentos:
            return " select rdb$procedure_name as objName from rdb$procedures   where (rdb$system_flag = 0 or "
                   "rdb$system_flag is null)" +
                   standalone + "   order by rdb$procedure_name ";
        case TMetadataKind::Geradores:
            return " select rdb$generator_name as objName from rdb$generators   where (rdb$system_flag = 0 or "
                   "rdb$system_flag is null)   order by rdb$generator_name ";
        case TMetadataKind::Gatilhos:
            // The source is not selected: a blob column makes the client fetch one row per round trip.
            return " select rdb$trigger_name as objName    from rdb$triggers   where " +
                   CatalogStatements::UserTriggers() + "   order by rdb$trigger_name ";
        case TMetadataKind::Excecoes:
            return " select rdb$exception_name as objName from rdb$exceptions   where (rdb$system_flag = 0 or "
                   "rdb$system_flag is null)   order by rdb$exception_name ";
        case TMetadataKind::Funcoes:
            return " select rdb$function_name as objName from rdb$functions   where (rdb$system_flag = 0 or "
                   "rdb$system_flag is null)" +
                   standalone + "   order by rdb$function_name ";
        case TMetadataKind::Dominios:
            // As with triggers, which domains count as the user's is decided entirely by
            // UserDomains.
            return " select rdb$field_name as objName from rdb$fields   where " + CatalogStatements::UserDomains() +
                   "   order by rdb$field_name ";
        case TMetadataKind::Papeis:
            if (!rolesHaveSystemFlag)
                return " select rdb$role_name as objName from rdb$roles   order by rdb$role_name ";
            return " select rdb$role_name as objName from rdb$roles   where (rdb$system_flag = 0 or rdb$system_flag "
                   "is null)   order by rdb$role_name ";
        case TMetadataKind::TabelasSistema:
            // Any flag of one or more counts as a system table, and views are excluded, so system
            // views show in no list.
            return " select rdb$relation_name as objName from rdb$relations   where (rdb$system_flag >= 1)     and "
                   "(rdb$view_source is null)   order by rdb$relation_name ";
    }
    // This is reached only for a value outside the enumerators, and it returns an empty select.
    return {};
}

}  // namespace ObjectListStatements
