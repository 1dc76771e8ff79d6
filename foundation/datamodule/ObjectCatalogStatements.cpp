// foundation/datamodule/ObjectCatalogStatements.cpp
#include "ObjectCatalogStatements.h"

#include <QStringList>

#include "CatalogStatements.h"
#include "FormatSettings.h"
#include "PxoUtils.h"

namespace ObjectCatalogStatements {

namespace {

// The filter of user objects: a system flag of 0 or null. It is put in as %1 text, so it follows a
// bare "where" or comes before an "and" line.
const char kUserObjects[] = "(rdb$system_flag = 0 or rdb$system_flag is null)";

// A positive column gives its position in the select list, counted from 1: {3, true} gives
// "\norder by 3 desc". A column of 0 or less orders by the name column, so {} gives "\norder by
// <name column>". The leading line break puts the clause on its own line after any statement's
// last condition.
QString OrderBy(const QString& nameColumn, TListOrder order) {
    return "\norder by " + (order.column > 0 ? QString::number(order.column) : nameColumn) +
           (order.descending ? " desc" : "");
}

// The domain columns; the detail adds the blob columns, which the list leaves out. A character set
// and collation are read by name, a collation without its own number as its set's default.
QString DomainSelect(bool precisionAndScale, bool detail) {
    // The text begins with a line break and ends with a comma, and it lands right after
    // "Segmento,". The detail's three blob columns therefore come between Segmento and Nulo. The
    // list's empty text leaves "Segmento,\n Nulo".
    const QString blobs = detail ? QStringLiteral(R"SQL(
       rdb$default_source as Valor_Padrao,
       rdb$validation_source as Restricao,
       rdb$description as Descricao,)SQL")
                                 : QString();
    // The collation's id is read through coalesce with 0, so a domain with a null collation id
    // reads collation 0 of its set. The scale is stored negative and multiplied by -1: a stored -2
    // reads Escala 2. Without precisionAndScale, both columns are literal 0, and the statement
    // never names the catalog columns. The where ends with the UserDomains filter, so a caller can
    // append "and" conditions.
    return QString(R"SQL(
select rdb$field_name,
       rdb$field_type as Tipo_Dado,
       rdb$field_length as Tamanho,
       %1 as Precisao,
       %2 as Escala,
       (select cs.rdb$character_set_name
        from rdb$character_sets cs
        where cs.rdb$character_set_id = rdb$fields.rdb$character_set_id) as Conjunto_Caracteres,
       (select co.rdb$collation_name
        from rdb$collations co
        where co.rdb$character_set_id = rdb$fields.rdb$character_set_id
          and co.rdb$collation_id = coalesce(rdb$fields.rdb$collation_id, 0)) as Ordenacao,
       rdb$field_sub_type as Subtipo,
       rdb$segment_length as Segmento,%3
       rdb$null_flag as Nulo
from rdb$fields
where %4)SQL")
        .arg(precisionAndScale ? "rdb$field_precision" : "0", precisionAndScale ? "(rdb$field_scale * -1)" : "0", blobs,
             CatalogStatements::UserDomains());
}

// Where the catalog keeps packages, a packaged routine may share a standalone one's name: the
// detail reads the standalone routine's rows only.
QString StandaloneDetail(bool packages, const QStringList& aliases) {
    // Without packages the text is empty, so the statement names no package column.
    QString text;
    if (packages)
        for (const QString& alias : aliases) text += "\n  and " + alias + ".rdb$package_name is null";
    return text;
}

}  // namespace

// The list leaves out DomainSelect's blob columns.
QString DomainList(bool precisionAndScale, TListOrder order) {
    return DomainSelect(precisionAndScale, false) + OrderBy("rdb$field_name", order);
}

QString DomainDetail(bool precisionAndScale, const QString& name) {
    // The name condition is appended after the UserDomains filter, so the name of a domain that
    // filter leaves out gives no row.
    return DomainSelect(precisionAndScale, true) + "\n  and rdb$field_name = " + NameLiteral(name);
}

QString SequenceList(TListOrder order) {
    // The name column is the only one selected, so a clicked column 1 orders the same as the
    // default.
    return QString(R"SQL(
select rdb$generator_name
from rdb$generators
where %1)SQL")
               .arg(kUserObjects) +
           OrderBy("rdb$generator_name", order);
}

QString SequenceDetail(const QString& name) {
    // A sequence's name whose system flag is neither 0 nor null gives no row.
    return QString(R"SQL(
select rdb$generator_name
from rdb$generators
where %1
  and rdb$generator_name = %2)SQL")
        .arg(kUserObjects, NameLiteral(name));
}

QString ExceptionList(TListOrder order) {
    return QString(R"SQL(
select rdb$exception_name, rdb$message
from rdb$exceptions
where %1)SQL")
               .arg(kUserObjects) +
           OrderBy("rdb$exception_name", order);
}

QString ExceptionDetail(const QString& name) {
    // As in the list, only user exceptions match, so a system exception's name gives no row.
    return QString(R"SQL(
select rdb$exception_name, rdb$message
from rdb$exceptions
where %1
  and rdb$exception_name = %2)SQL")
        .arg(kUserObjects, NameLiteral(name));
}

QString RoleList(bool hasSystemFlag, TListOrder order) {
    // With no system flag column there is no where clause at all, and every role is listed. The
    // where text starts with its own line break.
    return QString(R"SQL(
select rdb$role_name
from rdb$roles%1)SQL")
               .arg(hasSystemFlag ? QString("\nwhere ") + kUserObjects : QString()) +
           OrderBy("rdb$role_name", order);
}

QString RoleSortedList(TListOrder order) {
    // No filter: system roles come in too.
    return R"SQL(
select rdb$role_name, rdb$owner_name
from rdb$roles)SQL" +
           OrderBy("rdb$role_name", order);
}

QString RoleDetail(const QString& name) {
    // No system flag filter, so a system role's name also reads its row.
    return QString(R"SQL(
select rdb$role_name, rdb$owner_name
from rdb$roles
where rdb$role_name = %1)SQL")
        .arg(NameLiteral(name));
}

QString FunctionList(bool packages, TListOrder order) {
    // StandaloneRoutines' text is appended right after the user filter, as it stands.
    return QString(R"SQL(
select rdb$function_name, rdb$entrypoint, rdb$module_name
from rdb$functions
where %1%2)SQL")
               .arg(kUserObjects, CatalogStatements::StandaloneRoutines(packages)) +
           OrderBy("rdb$function_name", order);
}

QString FunctionDetail(bool packages, const QString& name) {
    // The joins are inner joins. An argument whose type code has no rdb$types row under
    // 'RDB$FIELD_TYPE' is dropped, and so is a function with no argument rows.
    return QString(R"SQL(
select f.rdb$function_name,
       f.rdb$module_name,
       f.rdb$entrypoint,
       f.rdb$return_argument,
       a.rdb$argument_position,
       t.rdb$type_name,
       a.rdb$field_type,
       a.rdb$field_length,
       a.rdb$character_length,
       a.rdb$field_precision,
       a.rdb$field_scale,
       a.rdb$field_sub_type,
       a.rdb$mechanism
from rdb$functions f
join rdb$function_arguments a on a.rdb$function_name = f.rdb$function_name
join rdb$types t on t.rdb$type = a.rdb$field_type and t.rdb$field_name = 'RDB$FIELD_TYPE'
where f.rdb$function_name = %1%2
order by a.rdb$argument_position)SQL")
        .arg(NameLiteral(name), StandaloneDetail(packages, {"f", "a"}));
}

QString ProcedureList(bool packages, TListOrder order) {
    // A null system flag makes "<> 1" unknown, so such a row is left out. The StandaloneRoutines
    // text and then the order follow the condition.
    return R"SQL(
select rdb$procedure_name, rdb$owner_name
from rdb$procedures
where rdb$system_flag <> 1)SQL" +
           CatalogStatements::StandaloneRoutines(packages) + OrderBy("rdb$procedure_name", order);
}

QString ProcedureParameters(bool precisionAndScale, bool packages, const QString& name) {
    // A collation given with a type of its own is kept on the parameter's own domain; one given with
    // a domain, on the parameter.
    return QString(R"SQL(
select p.rdb$procedure_name,
       pp.rdb$parameter_name,
       pp.rdb$parameter_type,
       pp.rdb$parameter_number,
       pp.rdb$field_source,
       %1,
       t.rdb$type_name,
       f.rdb$field_type,
       f.rdb$field_length,
       f.rdb$character_length,
       %2 as rdb$field_precision,
       %3 as rdb$field_scale,
       f.rdb$field_sub_type,
       f.rdb$segment_length,
       cs.rdb$character_set_name,
       iif(co.rdb$collation_name = cs.rdb$default_collate_name, null, co.rdb$collation_name) as rdb$collation_name,
       iif(pp.rdb$collation_id is distinct from f.rdb$collation_id and pp.rdb$collation_id is not null, 1, 0)
         as own_collation
from rdb$procedures p
join rdb$procedure_parameters pp on pp.rdb$procedure_name = p.rdb$procedure_name
join rdb$fields f on f.rdb$field_name = pp.rdb$field_source
join rdb$types t on t.rdb$type = f.rdb$field_type and t.rdb$field_name = 'RDB$FIELD_TYPE'
left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id
left join rdb$collations co
  on co.rdb$character_set_id = f.rdb$character_set_id
 and co.rdb$collation_id = coalesce(pp.rdb$collation_id, f.rdb$collation_id)
where p.rdb$system_flag <> 1
  and p.rdb$procedure_name = %4%5
order by pp.rdb$parameter_type, pp.rdb$parameter_number)SQL")
        .arg(packages ? "pp.rdb$parameter_mechanism, pp.rdb$relation_name, pp.rdb$field_name"
                      : "0 as rdb$parameter_mechanism, null as rdb$relation_name, null as rdb$field_name",
             precisionAndScale ? "f.rdb$field_precision" : "0", precisionAndScale ? "f.rdb$field_scale" : "0",
             NameLiteral(name), StandaloneDetail(packages, {"p", "pp"}));
}

QString TriggerList(int serverVersion, TListOrder order) {
    // The raw flag is kept only on a server of version exactly 1000000.
    QString inactive = "rdb$trigger_inactive";
    if (serverVersion != 1000000) {
        // The case has no else, so a stored value other than 0 or 1 reads null. The alias keeps
        // the column's name in both forms.
        inactive = R"SQL(case rdb$trigger_inactive
         when 0 then 'Ativo'
         when 1 then 'Inativo'
       end as rdb$trigger_inactive)SQL";
    }
    return QString(R"SQL(
select rdb$trigger_name,
       rdb$relation_name,
       rdb$trigger_sequence,
       rdb$trigger_type,
       %1
from rdb$triggers
where %2)SQL")
               .arg(inactive, CatalogStatements::UserTriggers()) +
           OrderBy("rdb$relation_name, rdb$trigger_name", order);
}

QString TriggerDetail(const QString& name) {
    // The filter is the user flag, not the UserTriggers filter of the list.
    return QString(R"SQL(
select rdb$trigger_name,
       rdb$relation_name,
       rdb$trigger_sequence,
       rdb$trigger_type,
       rdb$trigger_source,
       rdb$description,
       rdb$trigger_inactive,
       rdb$system_flag
from rdb$triggers
where %1
  and rdb$trigger_name = %2)SQL")
        .arg(kUserObjects, NameLiteral(name));
}

QString ViewList(TListOrder order) {
    // rdb$relations holds tables and views; a non-null view source keeps only the views.
    return QString(R"SQL(
select rdb$relation_name, rdb$owner_name
from rdb$relations
where %1
  and rdb$view_source is not null)SQL")
               .arg(kUserObjects) +
           OrderBy("rdb$relation_name", order);
}

QString ViewDetail(const QString& name) {
    // A table's name gives no row.
    return QString(R"SQL(
select rdb$relation_name, rdb$owner_name
from rdb$relations
where %1
  and rdb$view_source is not null
  and rdb$relation_name = %2)SQL")
        .arg(kUserObjects, NameLiteral(name));
}

}  // namespace ObjectCatalogStatements
