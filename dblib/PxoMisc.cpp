#include "PxoMisc.h"

#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "PxoUtils.h"

TPxoMisc::TPxoMisc(QObject* AOwner) : QObject(AOwner), FSQL(std::make_unique<TPxoSQL>()) {
    FSQL->ParamCheck = true;
}

TPxoMisc::~TPxoMisc() = default;

void TPxoMisc::SetDatabase(TPxoDatabase* Value) {
    FDatabase = Value;
    if (!FTransaction && Value && Value->DefaultTransaction()) FTransaction = Value->DefaultTransaction();
}

void TPxoMisc::SetTransaction(TPxoTransaction* Value) {
    FTransaction = Value;
    if (!FDatabase && Value && Value->DefaultDatabase()) FDatabase = Value->DefaultDatabase();
}

QString TPxoMisc::LastSQL() const {
    return FSQL->SQL().Text().trimmed();
}

bool TPxoMisc::Select(const QString& expression, const QString& TableName, const QString& Filter,
                      const std::function<void(TPxoXSQLVAR&)>& read) {
    if (!FDatabase) RaiseClientError(24);
    if (!FTransaction) RaiseClientError(25);
    FSQL->SetDatabase(FDatabase);
    FSQL->SetTransaction(FTransaction);
    QString text = "SELECT " + expression + " FROM " + TableName;
    if (!Filter.isEmpty()) text += " WHERE " + Filter;
    FSQL->SetSQL(text);
    FSQL->ExecQuery();
    struct CloseOnExit {
        TPxoSQL& sql;
        ~CloseOnExit() {
            try {
                sql.Close();
            } catch (...) {
            }
        }
    } closer{*FSQL};
    if (FSQL->Eof()) return false;
    read(FSQL->Fields(0));
    return true;
}

Currency TPxoMisc::AsCurrency(const QString& FieldName, const QString& TableName, const QString& Filter) {
    Currency value;
    Select(FieldName, TableName, Filter, [&](TPxoXSQLVAR& v) { value = v.AsCurrency(); });
    return value;
}

TDateTime TPxoMisc::AsDate(const QString& FieldName, const QString& TableName, const QString& Filter) {
    TDateTime value;
    Select(FieldName, TableName, Filter, [&](TPxoXSQLVAR& v) { value = v.AsDate(); });
    return value;
}

TDateTime TPxoMisc::AsDateTime(const QString& FieldName, const QString& TableName, const QString& Filter) {
    TDateTime value;
    Select(FieldName, TableName, Filter, [&](TPxoXSQLVAR& v) { value = v.AsDateTime(); });
    return value;
}

TDateTime TPxoMisc::AsTime(const QString& FieldName, const QString& TableName, const QString& Filter) {
    TDateTime value;
    Select(FieldName, TableName, Filter, [&](TPxoXSQLVAR& v) { value = v.AsTime(); });
    return value;
}

double TPxoMisc::AsFloat(const QString& FieldName, const QString& TableName, const QString& Filter) {
    double value = 0;
    Select(FieldName, TableName, Filter, [&](TPxoXSQLVAR& v) { value = v.AsFloat(); });
    return value;
}

qint64 TPxoMisc::AsInt64(const QString& FieldName, const QString& TableName, const QString& Filter) {
    qint64 value = 0;
    Select(FieldName, TableName, Filter, [&](TPxoXSQLVAR& v) { value = v.AsInt64(); });
    return value;
}

int TPxoMisc::AsInteger(const QString& FieldName, const QString& TableName, const QString& Filter) {
    int value = 0;
    Select(FieldName, TableName, Filter, [&](TPxoXSQLVAR& v) { value = v.AsInteger(); });
    return value;
}

QString TPxoMisc::AsString(const QString& FieldName, const QString& TableName, const QString& Filter) {
    QString value;
    Select(FieldName, TableName, Filter, [&](TPxoXSQLVAR& v) { value = v.AsString(); });
    return value;
}

int TPxoMisc::Count(const QString& FieldName, const QString& TableName, const QString& Filter) {
    return AsInteger(FieldName.isEmpty() ? QStringLiteral("COUNT(*)") : Agg("COUNT", FieldName), TableName, Filter);
}

QString TPxoMisc::GeneratorName(const QString& GenName) const {
    const int dialect = FDatabase ? FDatabase->SQLDialect() : 3;
    return QuoteIdentifierForDialect(dialect, NormalizeIdentifier(dialect, GenName));
}

qint64 TPxoMisc::GetGenerator(const QString& GenName, qint64 Increment) {
    if (!FDatabase) RaiseClientError(24);
    return AsInt64("GEN_ID(" + GeneratorName(GenName) + "," + QString::number(Increment) + ")", "RDB$DATABASE");
}

void TPxoMisc::SetGenerator(const QString& GenName, qint64 Value) {
    if (!FDatabase) RaiseClientError(24);
    Execute("SET GENERATOR " + GeneratorName(GenName) + " TO " + QString::number(Value));
}

int TPxoMisc::Execute(const QString& SQL) {
    if (!FDatabase) RaiseClientError(24);
    if (!FTransaction) RaiseClientError(25);
    FSQL->SetDatabase(FDatabase);
    FSQL->SetTransaction(FTransaction);
    FSQL->SetSQL(SQL);
    FSQL->ExecQuery();
    const int rows = FSQL->RowsAffected();
    FSQL->Close();
    return rows;
}
