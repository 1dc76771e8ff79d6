/*
 * Answers one-value questions by building a select and binding it to the chosen database and
 * transaction. It then reads column 0 of the first row through one owned statement. Every typed
 * reading goes through Read, which hands a member-function pointer to Select. Select closes the
 * cursor quietly on every exit, so a failing close never hides the value or the query's own error.
 * Execute and SetGenerator run other statements through the same statement object.
 */
#include "PxoMisc.h"

#include <QScopeGuard>

#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "PxoUtils.h"
#include "Scoped.h"

TPxoMisc::TPxoMisc(QObject* AOwner) : QObject(AOwner), FSQL(std::make_unique<TPxoSQL>()) {
    // With ParamCheck the statement scans its text for parameter names before preparing, instead
    // of sending the text as written.
    FSQL->ParamCheck = true;
}

TPxoMisc::~TPxoMisc() = default;

void TPxoMisc::SetDatabase(TPxoDatabase* Value) {
    FDatabase = Value;
    // Only fills an empty transaction: a transaction already set is kept.
    if (!FTransaction && Value && Value->DefaultTransaction()) FTransaction = Value->DefaultTransaction();
}

void TPxoMisc::SetTransaction(TPxoTransaction* Value) {
    FTransaction = Value;
    if (!FDatabase && Value && Value->DefaultDatabase()) FDatabase = Value->DefaultDatabase();
}

QString TPxoMisc::LastSQL() const {
    return FSQL->SQL().Text().trimmed();
}

void TPxoMisc::BindStatement(const QString& text) {
    // Checked on every call, because FDatabase and FTransaction are QPointers that turn null once
    // their objects are destroyed.
    if (!FDatabase) RaiseClientError(24);
    if (!FTransaction) RaiseClientError(25);
    FSQL->SetDatabase(FDatabase);
    FSQL->SetTransaction(FTransaction);
    // SetSQL ignores text equal to the current text, so asking the same question again reuses the
    // prepared statement; new text frees it.
    FSQL->SetSQL(text);
}

bool TPxoMisc::Select(const QString& expression, const QString& TableName, const QString& Filter,
                      const std::function<void(TPxoXSQLVAR&)>& read) {
    // The pieces are pasted in as given, with no quoting, so the expression, table and filter must
    // already be valid SQL.
    QString text = "SELECT " + expression + " FROM " + TableName;
    if (!Filter.isEmpty()) text += " WHERE " + Filter;
    BindStatement(text);
    FSQL->ExecQuery();
    // Declared after ExecQuery, so it closes only a cursor that opened; it runs both on return and
    // when read throws.
    const auto closer = qScopeGuard([this] { QuietCleanUp([this] { FSQL->Close(); }); });
    if (FSQL->Eof()) return false;
    read(FSQL->Fields(0));
    return true;
}

template <typename T>
T TPxoMisc::Read(const QString& expression, const QString& TableName, const QString& Filter,
                 T (TPxoXSQLVAR::*reader)() const) {
    // Value-initialized, so a query with no row returns 0, an empty string or a default date.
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
    // An empty FieldName gives COUNT(*), which counts every row; "ID" gives COUNT(ID), which
    // counts only rows where ID is not null.
    return AsInteger(FieldName.isEmpty() ? QStringLiteral("COUNT(*)") : Agg("COUNT", FieldName), TableName, Filter);
}

qint64 TPxoMisc::GetGenerator(const QString& GenName, qint64 Increment) {
    // Read from RDB$DATABASE, which has one row, so exactly one value comes back; the name is
    // quoted to suit the dialect.
    return AsInt64("GEN_ID(" + QuoteTypedIdentifier(Dialect(), GenName) + "," + QString::number(Increment) + ")",
                   "RDB$DATABASE");
}

void TPxoMisc::SetGenerator(const QString& GenName, qint64 Value) {
    Execute("SET GENERATOR " + QuoteTypedIdentifier(Dialect(), GenName) + " TO " + QString::number(Value));
}

int TPxoMisc::Dialect() const {
    return FDatabase ? FDatabase->SQLDialect() : 3;
}

int TPxoMisc::Execute(const QString& SQL) {
    BindStatement(SQL);
    FSQL->ExecQuery();
    const int rows = FSQL->RowsAffected();
    // RowsAffected is read before Close, while the statement is still prepared.
    FSQL->Close();
    return rows;
}
