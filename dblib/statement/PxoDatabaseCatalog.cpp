// The connection's catalog lists and checks: they stand on the statement and
// database-information components, which are built above the connection.
#include <QScopeGuard>

#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "PxoUtils.h"
#include "Scoped.h"

bool TPxoDatabase::TestConnected() {
    if (!Connected()) return false;
    TPxoDatabaseInfo info;
    info.SetDatabase(this);
    try {
        info.BaseLevel();
    } catch (const EPxoError&) {
        ForceClose();
        return false;
    }
    return true;
}

bool TPxoDatabase::IsReadOnly() {
    TPxoDatabaseInfo info;
    info.SetDatabase(this);
    return info.ODSMajorVersion() > 9 && info.ReadOnly() != 0;
}

namespace {

// %1: the condition that leaves the system tables out, or nothing.
const char kTableNames[] = R"SQL(
SELECT RDB$RELATION_NAME
FROM RDB$RELATIONS
WHERE RDB$VIEW_BLR IS NULL
  %1)SQL";

const char kFieldNames[] = R"SQL(
SELECT R.RDB$FIELD_NAME
FROM RDB$RELATION_FIELDS R, RDB$FIELDS F
WHERE R.RDB$RELATION_NAME = :RELATION_NAME
  AND R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME
ORDER BY R.RDB$FIELD_POSITION)SQL";

// Runs a catalog select on the internal transaction and adds column 0 of every row, trailing
// blanks removed; the statement is freed and the transaction committed whatever happens. A
// relation name, when given, is bound to the select's only parameter.
void ReadNames(TPxoDatabase& db, const QString& text, TStringList& List, const QString* relation = nullptr) {
    if (!db.Connected()) db.Open();
    TPxoTransaction* tr = db.InternalTransaction();
    if (!tr->Active()) tr->StartTransaction();
    const auto commit = qScopeGuard([tr] {
        QuietCleanUp([tr] {
            if (tr->Active()) tr->Commit();
        });
    });
    TPxoSQL sql;
    sql.GoToFirstRecordOnExecute = false;
    sql.SetDatabase(&db);
    sql.SetTransaction(tr);
    sql.SetSQL(text);
    sql.Prepare();
    if (relation) sql.Params()[0].SetAsString(*relation);
    sql.ExecQuery();
    List.BeginUpdate();
    List.Clear();
    while (!sql.Eof() && sql.Next()) {
        List.Add(CatalogName(sql.Fields(0).AsString()));
    }
    List.EndUpdate();
}

}  // namespace

void TPxoDatabase::GetTableNames(TStringList& List, bool SystemTables) {
    if (Loading()) return;
    ReadNames(*this, QString(kTableNames).arg(SystemTables ? "" : "AND RDB$SYSTEM_FLAG = 0"), List);
}

void TPxoDatabase::GetFieldNames(const QString& TableName, TStringList& List) {
    if (TableName.isEmpty()) RaiseClientError(75);
    if (Loading()) return;
    // The catalog's own spelling, compared as it is: Upper() would never find a mixed-case table.
    const QString table = NormalizeIdentifier(SQLDialect(), TableName);
    ReadNames(*this, kFieldNames, List, &table);
}
