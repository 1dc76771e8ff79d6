// foundation/datamodule/ObjectCatalogStatements.h — the catalog selects of the object editors: each
// kind's list (in its name order or by a column the user clicked) and the read of one object's detail.
#pragma once
#include <QString>

// A name reaches a detail read trimmed, as a literal with its quotes doubled, and is compared as the
// catalog stores it.
namespace ObjectCatalogStatements {

// How a list is ordered: column 0 by its name column ascending, else by that column of the list
// (from 1), descending on request.
struct TListOrder {
    int column = 0;
    bool descending = false;
};

// ---- domains ----
// The user domains with their type name (a CASE over rdb$field_type: 'DESCONHECIDO' for a code it
// does not name) and the columns Tipo_Dado, Tamanho, Precisao, Escala (positive), Conjunto_Caracteres,
// Ordenacao, Subtipo, Segmento, Valor_Padrao, Restricao, Descricao, Nulo. Without precisionAndScale
// (RDB$FIELDS lacks RDB$FIELD_PRECISION or RDB$FIELD_SCALE) Precisao and Escala read 0.
QString DomainList(bool precisionAndScale, TListOrder order = {});
// The same columns for one domain; with precisionAndScale a null character set or collation reads 0.
QString DomainDetail(bool precisionAndScale, const QString& name);
// The column CharacterSetName, resp. CollationName, of the numbers a domain row holds.
QString CharacterSetName(int charSetId);
QString CollationName(int charSetId, int collationId);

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

}  // namespace ObjectCatalogStatements
