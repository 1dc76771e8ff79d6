// foundation/datamodule/ObjectCatalogStatements.h — the catalog selects of the object editors: each
// kind's list (in its name order or by a column the user clicked) and the read of one object's detail
// (with a procedure's parameters and an external function's arguments).
#pragma once
#include <QString>

// A name reaches a detail read trimmed, as a literal with its quotes doubled, and is compared as the
// catalog stores it. A list selects no blob column: the server sends the rows of a statement with
// one a row per round trip, and each blob takes round trips of its own, so a list of a thousand
// objects took seconds; the detail read of the one object shown reads its blobs.
namespace ObjectCatalogStatements {

// How a list is ordered: column 0 by its name column ascending, else by that column of the list
// (from 1), descending on request.
struct TListOrder {
    int column = 0;
    bool descending = false;
};

// ---- domains ----
// The user domains with the columns Tipo_Dado (the stored rdb$field_type), Tamanho (bytes),
// Precisao, Escala (positive), Conjunto_Caracteres and Ordenacao (names: a text type's collation
// without a number of its own is its set's default), Subtipo, Segmento, Nulo. Without
// precisionAndScale (RDB$FIELDS lacks RDB$FIELD_PRECISION or RDB$FIELD_SCALE) Precisao and Escala
// read 0.
QString DomainList(bool precisionAndScale, TListOrder order = {});
// The same columns for one domain, with Valor_Padrao, Restricao and Descricao before Nulo.
QString DomainDetail(bool precisionAndScale, const QString& name);

// ---- sequences, exceptions, roles: user objects are those of system flag 0 or null ----
QString SequenceList(TListOrder order = {});
QString SequenceDetail(const QString& name);
QString ExceptionList(TListOrder order = {});  // rdb$exception_name, rdb$message
QString ExceptionDetail(const QString& name);
// The role names; the user ones only where RDB$ROLES has RDB$SYSTEM_FLAG.
QString RoleList(bool hasSystemFlag, TListOrder order = {});
// Every role, system ones included, with its owner: rdb$role_name, rdb$owner_name.
QString RoleSortedList(TListOrder order = {});
QString RoleDetail(const QString& name);  // rdb$role_name, rdb$owner_name

// ---- external functions ----
// rdb$function_name, rdb$entrypoint, rdb$module_name; packaged ones left out where the catalog has
// packages (CatalogStatements::StandaloneRoutines), as with procedures.
QString FunctionList(bool packages, TListOrder order = {});
// One row per argument in position order, the return value's among them (its rdb$argument_position
// equals rdb$return_argument): rdb$function_name, rdb$module_name, rdb$entrypoint,
// rdb$return_argument, rdb$argument_position, rdb$type_name (of its RDB$FIELD_TYPE), rdb$field_type,
// rdb$field_length (bytes), rdb$character_length, rdb$field_precision, rdb$field_scale,
// rdb$field_sub_type, rdb$mechanism. A function
// without arguments gives no row. With packages, the standalone function's rows only: a packaged one
// may have its name.
QString FunctionDetail(bool packages, const QString& name);

// ---- stored procedures: those of a system flag other than 1 (a null flag is left out too) ----
QString ProcedureList(bool packages, TListOrder order = {});  // rdb$procedure_name, rdb$owner_name
// The parameters in declaration order, inputs before outputs: rdb$procedure_name,
// rdb$parameter_name, rdb$parameter_type (0 input), rdb$parameter_number, rdb$field_source,
// rdb$parameter_mechanism, rdb$relation_name and rdb$field_name (what the type is taken from: with
// packages only, else 0 and nulls), rdb$type_name, rdb$field_type, rdb$field_length,
// rdb$character_length, rdb$field_precision, rdb$field_scale, rdb$field_sub_type, rdb$segment_length,
// rdb$character_set_name, rdb$collation_name (null when the set's default) and own_collation (1 when
// the parameter names a collation its domain does not have). Without precisionAndScale (RDB$FIELDS lacks
// RDB$FIELD_PRECISION or RDB$FIELD_SCALE) those two read 0. A procedure without parameters gives no row. With packages,
// the standalone procedure's rows only: a packaged one may have its name.
QString ProcedureParameters(bool precisionAndScale, bool packages, const QString& name);

// ---- triggers: the user ones, without those behind CHECK constraints ----
// rdb$trigger_name, rdb$relation_name, rdb$trigger_sequence, rdb$trigger_type (the stored code, which
// the editor shows as its action), rdb$trigger_inactive, by table and name. On a server of version
// exactly 1000000 the inactive flag is the stored number; on any other it reads "Ativo" or "Inativo".
QString TriggerList(int serverVersion, TListOrder order = {});
// The stored columns of one trigger, whatever its source, and rdb$system_flag.
QString TriggerDetail(const QString& name);

// ---- views ----
QString ViewList(TListOrder order = {});  // rdb$relation_name, rdb$owner_name
QString ViewDetail(const QString& name);  // rdb$relation_name, rdb$owner_name

}  // namespace ObjectCatalogStatements
