// foundation/datamodule/ObjectCatalogStatements.cpp
#include "ObjectCatalogStatements.h"

#include <QStringList>

#include "CatalogStatements.h"
#include "FormatSettings.h"
#include "PxoExtractTypes.h"
#include "PxoUtils.h"

namespace ObjectCatalogStatements {

namespace {

const char kUserObjects[] = "(rdb$system_flag = 0 or rdb$system_flag is null)";

QString OrderBy(const QString& nameColumn, TListOrder order) {
    return "\norder by " + (order.column > 0 ? QString::number(order.column) : nameColumn) +
           (order.descending ? " desc" : "");
}

// The domain columns; detail reads a null character set or collation as 0 where the server has the
// precision and scale columns, and the blob columns, which the list leaves out.
QString DomainSelect(bool precisionAndScale, bool detail) {
    const bool coalesce = precisionAndScale && detail;
    const QString blobs = detail ? QStringLiteral(R"SQL(
       rdb$default_source as Valor_Padrao,
       rdb$validation_source as Restricao,
       rdb$description as Descricao,)SQL")
                                 : QString();
    return QString(R"SQL(
select rdb$field_name,
       case rdb$field_type
         when 7 then 'SMALLINT'
         when 8 then 'INTEGER'
         when 10 then 'FLOAT'
         when 12 then 'DATE'
         when 13 then 'TIME'
         when 14 then 'CHAR'
         when 16 then 'BIGINT'
         when 23 then 'BOOLEAN'
         when 24 then 'DECFLOAT(16)'
         when 25 then 'DECFLOAT(34)'
         when 26 then 'INT128'
         when 27 then 'DOUBLE'
         when 28 then 'TIME WITH TIME ZONE'
         when 29 then 'TIMESTAMP WITH TIME ZONE'
         when 35 then 'TIMESTAMP'
         when 37 then 'VARCHAR'
         when 261 then 'BLOB'
         else 'DESCONHECIDO'
       end as Tipo_Dado,
       rdb$field_length as Tamanho,
       %1 as Precisao,
       %2 as Escala,
       %3 as Conjunto_Caracteres,
       %4 as Ordenacao,
       rdb$field_sub_type as Subtipo,
       rdb$segment_length as Segmento,%5
       rdb$null_flag as Nulo
from rdb$fields
where %6)SQL")
        .arg(precisionAndScale ? "rdb$field_precision" : "0", precisionAndScale ? "(rdb$field_scale * -1)" : "0",
             coalesce ? "coalesce(rdb$character_set_id, 0)" : "rdb$character_set_id",
             coalesce ? "coalesce(rdb$collation_id, 0)" : "rdb$collation_id", blobs, CatalogStatements::UserDomains());
}

// Where the catalog keeps packages, a packaged routine may share a standalone one's name: the
// detail reads the standalone routine's rows only.
QString StandaloneDetail(bool packages, const QStringList& aliases) {
    QString text;
    if (packages)
        for (const QString& alias : aliases) text += "\n  and " + alias + ".rdb$package_name is null";
    return text;
}

}  // namespace

QString DomainList(bool precisionAndScale, TListOrder order) {
    return DomainSelect(precisionAndScale, false) + OrderBy("rdb$field_name", order);
}

QString DomainDetail(bool precisionAndScale, const QString& name) {
    return DomainSelect(precisionAndScale, true) + "\n  and rdb$field_name = " + NameLiteral(name);
}

QString CharacterSetName(int charSetId) {
    return QString(R"SQL(
select rdb$character_set_name as CharacterSetName
from rdb$character_sets
where rdb$character_set_id = %1)SQL")
        .arg(charSetId);
}

QString CollationName(int charSetId, int collationId) {
    return QString(R"SQL(
select rdb$collation_name as CollationName
from rdb$collations
where rdb$character_set_id = %1
  and rdb$collation_id = %2)SQL")
        .arg(charSetId)
        .arg(collationId);
}

QString SequenceList(TListOrder order) {
    return QString(R"SQL(
select rdb$generator_name
from rdb$generators
where %1)SQL")
               .arg(kUserObjects) +
           OrderBy("rdb$generator_name", order);
}

QString SequenceDetail(const QString& name) {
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
    return QString(R"SQL(
select rdb$exception_name, rdb$message
from rdb$exceptions
where %1
  and rdb$exception_name = %2)SQL")
        .arg(kUserObjects, NameLiteral(name));
}

QString RoleList(bool hasSystemFlag, TListOrder order) {
    return QString(R"SQL(
select rdb$role_name
from rdb$roles%1)SQL")
               .arg(hasSystemFlag ? QString("\nwhere ") + kUserObjects : QString()) +
           OrderBy("rdb$role_name", order);
}

QString RoleSortedList(TListOrder order) {
    return R"SQL(
select rdb$role_name, rdb$owner_name
from rdb$roles)SQL" +
           OrderBy("rdb$role_name", order);
}

QString RoleDetail(const QString& name) {
    return QString(R"SQL(
select rdb$role_name, rdb$owner_name
from rdb$roles
where rdb$role_name = %1)SQL")
        .arg(NameLiteral(name));
}

QString FunctionList(bool packages, TListOrder order) {
    return QString(R"SQL(
select rdb$function_name, rdb$entrypoint, rdb$module_name
from rdb$functions
where %1%2)SQL")
               .arg(kUserObjects, CatalogStatements::StandaloneRoutines(packages)) +
           OrderBy("rdb$function_name", order);
}

QString FunctionDetail(bool packages, const QString& name) {
    return QString(R"SQL(
select f.rdb$function_name,
       f.rdb$module_name,
       f.rdb$entrypoint,
       f.rdb$return_argument,
       a.rdb$argument_position,
       t.rdb$type_name,
       a.rdb$field_type,
       a.rdb$field_length,
       a.rdb$field_precision,
       a.rdb$field_scale,
       a.rdb$field_sub_type
from rdb$functions f
join rdb$function_arguments a on a.rdb$function_name = f.rdb$function_name
join rdb$types t on t.rdb$type = a.rdb$field_type and t.rdb$field_name = 'RDB$FIELD_TYPE'
where f.rdb$function_name = %1%2
order by a.rdb$argument_position)SQL")
        .arg(NameLiteral(name), StandaloneDetail(packages, {"f", "a"}));
}

QString ProcedureList(bool packages, TListOrder order) {
    return R"SQL(
select rdb$procedure_name, rdb$owner_name
from rdb$procedures
where rdb$system_flag <> 1)SQL" +
           CatalogStatements::StandaloneRoutines(packages) + OrderBy("rdb$procedure_name", order);
}

QString ProcedureParameters(bool precisionAndScale, bool packages, const QString& name) {
    return QString(R"SQL(
select p.rdb$procedure_name,
       pp.rdb$parameter_name,
       pp.rdb$parameter_type,
       pp.rdb$parameter_number,
       pp.rdb$field_source,
       t.rdb$type_name,
       f.rdb$field_length,
       f.rdb$character_length,
       %1 as rdb$field_precision,
       %2 as rdb$field_scale,
       f.rdb$field_sub_type
from rdb$procedures p
join rdb$procedure_parameters pp on pp.rdb$procedure_name = p.rdb$procedure_name
join rdb$fields f on f.rdb$field_name = pp.rdb$field_source
join rdb$types t on t.rdb$type = f.rdb$field_type and t.rdb$field_name = 'RDB$FIELD_TYPE'
where p.rdb$system_flag <> 1
  and p.rdb$procedure_name = %3%4
order by pp.rdb$parameter_type, pp.rdb$parameter_number)SQL")
        .arg(precisionAndScale ? "f.rdb$field_precision" : "0", precisionAndScale ? "f.rdb$field_scale" : "0",
             NameLiteral(name), StandaloneDetail(packages, {"p", "pp"}));
}

QString TriggerList(int serverVersion, TListOrder order) {
    QString type = "rdb$trigger_type";
    QString inactive = "rdb$trigger_inactive";
    if (serverVersion != 1000000) {
        // The names the detail shows, from the extractor's one table of trigger types.
        QStringList cases;
        for (const TTriggerType& named : TriggerTypes)
            if (named.TriggerType != 0)
                cases << "         when " + QString::number(named.TriggerType) + " then " +
                             QuotedLiteral(QString::fromLatin1(named.TriggerText));
        type = "case rdb$trigger_type\n" + cases.join("\n") +
               "\n         else rdb$trigger_type\n       end as rdb$trigger_type";
        inactive = R"SQL(case rdb$trigger_inactive
         when 0 then 'Ativo'
         when 1 then 'Inativo'
       end as rdb$trigger_inactive)SQL";
    }
    return QString(R"SQL(
select rdb$trigger_name,
       rdb$relation_name,
       rdb$trigger_sequence,
       %1,
       %2
from rdb$triggers
where %3)SQL")
               .arg(type, inactive, CatalogStatements::UserTriggers()) +
           OrderBy("rdb$relation_name, rdb$trigger_name", order);
}

QString TriggerDetail(const QString& name) {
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
    return QString(R"SQL(
select rdb$relation_name, rdb$owner_name
from rdb$relations
where %1
  and rdb$view_source is not null)SQL")
               .arg(kUserObjects) +
           OrderBy("rdb$relation_name", order);
}

QString ViewDetail(const QString& name) {
    return QString(R"SQL(
select rdb$relation_name, rdb$owner_name
from rdb$relations
where %1
  and rdb$view_source is not null
  and rdb$relation_name = %2)SQL")
        .arg(kUserObjects, NameLiteral(name));
}

}  // namespace ObjectCatalogStatements
