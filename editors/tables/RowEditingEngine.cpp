#include "RowEditingEngine.h"

#include "DataSet.h"
#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoCustomDataSet.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "Scoped.h"
#include "uFieldProperties.h"
#include "udmPxo.h"

namespace S = TableDataStatements;

namespace {

const QString kNotOneRow =
    QStringLiteral("A gravação foi interrompida: a instrução alcançou %1 registros, e não exatamente 1.\n%2");
const QString kNoKeyValue =
    QStringLiteral("A coluna %1 da chave primária não tem valor: o registro não pode ser achado.");
const QString kKeyChanged = QStringLiteral(
    "A coluna %1 é da chave primária e não muda numa edição: desfaça a mudança dela para gravar o registro.");
const QString kReadOnly =
    QStringLiteral("A tabela não tem chave primária: seus registros não podem ser gravados aqui.");

// The value a write carries: a memo's text, nothing for a blob, the field's own value otherwise.
std::optional<TFieldValue> WrittenValue(const TField& field) {
    if (field.IsNull()) return std::nullopt;
    if (field.DataType() == ftMemo) return TFieldValue::FromText(field.AsString());
    TFieldValue value;
    field.GetData(value);
    return value;
}

// Columns the engine writes: a field of the row that is no binary blob.
TField* WrittenField(TDataSet& rows, const QString& column) {
    TField* field = rows.FindField(column);
    return field && field->DataType() != ftBlob && field->DataType() != ftUnknown ? field : nullptr;
}

}  // namespace

TRowEditingEngine::TAttachTo TRowEditingEngine::ProgramDatabase() {
    const TfdmPxo& dm = fdmPxo();
    return {dm.PxoDatabase.DatabaseName(),
            dm.PxoDatabase.LibraryName(),
            dm.CurrentUserName,
            dm.CurrentPassword,
            dm.CurrentCharSet,
            dm.PxoDatabase.SQLDialect()};
}

TRowEditingEngine::TRowEditingEngine() = default;

TRowEditingEngine::~TRowEditingEngine() {
    DropAttachment();
}

void TRowEditingEngine::SetTable(int dialect, const QString& table, const QStringList& fields,
                                 const QStringList& keys) {
    FDialect = dialect;
    FTable = table;
    FFields = fields;
    FKeys = keys;
    FRememberedKey.clear();
}

S::TDataSetStatements TRowEditingEngine::BuildDataSetSQL(const QString& table) {
    TfdmPxo& dm = fdmPxo();
    const int dialect = dm.PxoDatabase.SQLDialect();
    const QStringList keys = dm.GetKeyFields(table, "\n").split('\n', Qt::SkipEmptyParts);
    S::TDataSetStatements statements = S::DataSetStatements(dialect, table, GetSelectColumns(table), keys);
    SetTable(dialect, table, statements.Fields, keys);
    return statements;
}

void TRowEditingEngine::OpenAttachment(const TAttachTo& target) {
    DropAttachment();
    FTarget = target;
    auto attachment = std::make_unique<TPxoDatabase>();
    auto transaction = std::make_unique<TPxoTransaction>();
    attachment->SetLibraryName(target.LibraryName);
    attachment->SetDatabaseName(target.DatabaseName);
    attachment->SetSQLDialect(target.Dialect);
    attachment->SetParams({"user_name=" + target.UserName, "password=" + target.Password, "lc_ctype=" + target.CharSet,
                           "sql_dialect=" + QString::number(target.Dialect)});
    attachment->SetDefaultTransaction(transaction.get());
    transaction->SetDefaultDatabase(attachment.get());
    transaction->SetParams({"write", "nowait", "concurrency"});
    transaction->SetDefaultAction(TARollback);
    attachment->Open();
    auto statement = std::make_unique<TPxoSQL>();
    statement->SetDatabase(attachment.get());
    statement->SetTransaction(transaction.get());
    statement->ParamCheck = false;  // literal statements: a ":" in a text is text
    FAttachment = std::move(attachment);
    FTransaction = std::move(transaction);
    FStatement = std::move(statement);
}

void TRowEditingEngine::DropAttachment() {
    FStatement.reset();
    if (FTransaction) QuietCleanUp([this] { FTransaction->EndByDefaultAction(true); });
    FTransaction.reset();
    if (FAttachment) QuietCleanUp([this] { FAttachment->ForceClose(); });
    FAttachment.reset();
}

bool TRowEditingEngine::Attached() const {
    return FAttachment && FAttachment->Connected();
}

bool TRowEditingEngine::Pending() const {
    return FTransaction && FTransaction->Active();
}

void TRowEditingEngine::Commit() {
    if (Pending()) FTransaction->Commit();
}

void TRowEditingEngine::Rollback() {
    if (Pending()) FTransaction->Rollback();
}

void TRowEditingEngine::RequireKey() const {
    if (FKeys.isEmpty()) throw EDatabaseError(kReadOnly);
}

S::TColumnLiteral TRowEditingEngine::KeyLiteral(TDataSet& rows, const QString& column) const {
    TField* field = WrittenField(rows, column);
    if (!field || field->IsNull() || field->DataType() == ftMemo) throw EDatabaseError(kNoKeyValue.arg(column));
    return {column, S::Literal(WrittenValue(*field))};
}

QList<S::TColumnLiteral> TRowEditingEngine::CurrentKey(TDataSet& rows) const {
    RequireKey();
    QList<S::TColumnLiteral> key;
    for (const QString& k : FKeys) key << KeyLiteral(rows, k);
    return key;
}

void TRowEditingEngine::RememberKey(TDataSet& rows) {
    FRememberedKey.clear();
    if (!FKeys.isEmpty() && !rows.IsEmpty()) FRememberedKey = CurrentKey(rows);
}

void TRowEditingEngine::PostInsert(TDataSet& rows) {
    RequireKey();
    QList<S::TColumnLiteral> values;
    for (const QString& column : FFields) {
        TField* field = WrittenField(rows, column);
        if (!field) continue;
        if (field->IsNull() && field->DataType() == ftBoolean) field->SetAsBoolean(false);
        if (field->IsNull() && field->DataType() == ftTime) {
            const TFieldValue midnight = TFieldValue::FromDateTime(TFieldValue::vkTime, TDateTime());
            field->StoreValue(&midnight);
        }
        values << S::TColumnLiteral{column, S::Literal(WrittenValue(*field))};
    }
    if (values.isEmpty()) return;
    Execute(S::InsertRow(FDialect, FTable, values), false);
}

void TRowEditingEngine::PostUpdate(TDataSet& rows) {
    const QList<S::TColumnLiteral> current = CurrentKey(rows);
    if (rows.State() == dsEdit) {
        // An edited key would never be written: the post is refused rather than shown as done.
        if (FRememberedKey.size() != current.size()) throw EDatabaseError(kNoKeyValue.arg(FKeys.join(", ")));
        for (int i = 0; i < current.size(); ++i)
            if (current[i].Literal != FRememberedKey[i].Literal)
                throw EDatabaseError(kKeyChanged.arg(current[i].Column));
    }
    const QString key = S::KeyCondition(FDialect, current);
    for (const QString& column : FFields) {
        if (FKeys.contains(column)) continue;
        TField* field = WrittenField(rows, column);
        if (!field) continue;
        Execute(S::UpdateColumn(FDialect, FTable, {column, S::Literal(WrittenValue(*field))}, key), true);
    }
}

void TRowEditingEngine::PostDelete(TDataSet& rows) {
    Execute(S::DeleteRow(FDialect, FTable, S::KeyCondition(FDialect, CurrentKey(rows))), true);
}

void TRowEditingEngine::PostRow(TDataSet& rows) {
    SaveRowKey(rows);
    if (rows.State() == dsInsert) PostInsert(rows);
    PostUpdate(rows);
}

void TRowEditingEngine::SaveRowKey(TDataSet& rows) {
    FRowKey.clear();
    for (const QString& k : FKeys) {
        const TField* field = rows.FindField(k);
        if (!field || field->IsNull()) {
            FRowKey.clear();
            return;
        }
        FRowKey << field->AsVariant();
    }
}

bool TRowEditingEngine::LocateRowKey(TPxoCustomDataSet& rows) {
    const QVariantList key = FRowKey;
    FRowKey.clear();
    if (key.isEmpty() || !rows.Active()) return false;
    return rows.Locate(FKeys.join(";"), key, 0);
}

void TRowEditingEngine::Execute(const QString& statement, bool oneRow) {
    if (!Attached()) OpenAttachment(FTarget);
    if (!FTransaction->Active()) FTransaction->StartTransaction();
    if (OnStatement) OnStatement(statement);
    FStatement->SetSQL(statement);
    FStatement->ExecQuery();
    if (!oneRow) return;
    const int rowsAffected = FStatement->RowsAffected();
    if (rowsAffected != 1) throw EDatabaseError(kNotOneRow.arg(rowsAffected).arg(statement.trimmed()));
}
