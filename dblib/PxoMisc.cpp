/*
 * Runs single-value queries and statements through one owned TPxoSQL. Select builds a SELECT,
 * executes it, passes the first column of the first row to a callback, and closes the statement.
 * The typed As wrappers, Count and GetGenerator all go through Read and Select; SetGenerator and
 * Execute run non-query statements. Every run needs a database and a transaction, or it raises
 * client error 24 or 25. SetDatabase and SetTransaction fill in each other's defaults.
 */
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
    // The database's default transaction is taken only when none is set yet. A transaction set
    // earlier is never replaced here.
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
    // The expression, table name and filter are joined into the statement text exactly as given.
    QString text = "SELECT " + expression + " FROM " + TableName;
    if (!Filter.isEmpty()) text += " WHERE " + Filter;
    FSQL->SetSQL(text);
    FSQL->ExecQuery();
    // The guard closes the statement on every exit after ExecQuery, including when the callback
    // throws. Errors from Close are swallowed so they cannot replace the one already in flight.
    struct CloseOnExit {
        TPxoSQL& sql;
        ~CloseOnExit() {
            try {
                sql.Close();
            } catch (...) {
            }
        }
    } closer{*FSQL};
    // When there is no row, the callback is not called and false is returned.
    if (FSQL->Eof()) return false;
    read(FSQL->Fields(0));
    return true;
}

template <typename T>
T TPxoMisc::Read(const QString& expression, const QString& TableName, const QString& Filter,
                 T (TPxoXSQLVAR::*reader)() const) {
    // With no row, the result stays value-initialised: 0 for numbers, empty for strings.
    T value{};
    Select(expression, TableName, Filter, [&](TPxoXSQLVAR& v) { value = (v.*reader)(); });
    return value;
}

Currency TPxoMisc::AsCurrency(const QString& FieldName, const QString& TableName, const QString& Filter) {
    return Read<Currency>(FieldName, TableName, Filter, &TPxoXSQLVAR::AsCurrency);
}

TDateTime TPxoMisc::AsDate(const QString& FieldName, const QString& TableName, const QString& Filter) {
    return Read<TDateTime>(FieldName, TableName, Filter, &TPxoXSQLVAR::AsDate);
}

TDateTime TPxoMisc::AsDateTime(const QString& FieldName, const QString& TableName, const QString& Filter) {
    return Read<TDateTime>(FieldName, TableName, Filter, &TPxoXSQLVAR::AsDateTime);
}

TDateTime TPxoMisc::AsTime(const QString& FieldName, const QString& TableName, const QString& Filter) {
    return Read<TDateTime>(FieldName, TableName, Filter, &TPxoXSQLVAR::AsTime);
}

double TPxoMisc::AsFloat(const QString& FieldName, const QString& TableName, const QString& Filter) {
    return Read<float>(FieldName, TableName, Filter, &TPxoXSQLVAR::AsFloat);
}

qint64 TPxoMisc::AsInt64(const QString& FieldName, const QString& TableName, const QString& Filter) {
    return Read<qint64>(FieldName, TableName, Filter, &TPxoXSQLVAR::AsInt64);
}

int TPxoMisc::AsInteger(const QString& FieldName, const QString& TableName, const QString& Filter) {
    return Read<int>(FieldName, TableName, Filter, &TPxoXSQLVAR::AsInteger);
}

QString TPxoMisc::AsString(const QString& FieldName, const QString& TableName, const QString& Filter) {
    return Read<QString>(FieldName, TableName, Filter, &TPxoXSQLVAR::AsString);
}

int TPxoMisc::Count(const QString& FieldName, const QString& TableName, const QString& Filter) {
    // An empty field name counts all rows with COUNT(*). Otherwise the name goes through Agg.
    return AsInteger(FieldName.isEmpty() ? QStringLiteral("COUNT(*)") : Agg("COUNT", FieldName), TableName, Filter);
}

QString TPxoMisc::GeneratorName(const QString& GenName) const {
    // Dialect 3 is used only when there is no database. Both generator calls check for a database
    // first, so they always use the connection's dialect.
    const int dialect = FDatabase ? FDatabase->SQLDialect() : 3;
    return QuoteIdentifierForDialect(dialect, NormalizeIdentifier(dialect, GenName));
}

qint64 TPxoMisc::GetGenerator(const QString& GenName, qint64 Increment) {
    if (!FDatabase) RaiseClientError(24);
    // GEN_ID is read from the single-row RDB$DATABASE table. An Increment of 0 reads the
    // generator's value without moving it.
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
    // The affected row count is read before Close, while the statement still holds it.
    const int rows = FSQL->RowsAffected();
    FSQL->Close();
    return rows;
}
