/*
 * Turns each posted or deleted grid row into literal SQL statements run on a private attachment
 * and transaction that OpenAttachment builds from a TAttachTo; AllOrNothing, Execute and
 * WriteArray attach again from the kept target whenever the attachment is gone. SetTable, called
 * directly or through BuildDataSetSQL, fixes the table, its insertable fields, key columns and
 * array element map. RememberKey must run as editing starts so PostUpdate can refuse a changed
 * key. PostRow dispatches to PostInsert or PostUpdate, then keeps the key for LocateRowKey. Each
 * post runs inside AllOrNothing, while Execute fills blob and array parameters and checks that one
 * row was reached.
 */
#include "RowEditingEngine.h"

#include <algorithm>

#include "DataSet.h"
#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoArray.h"
#include "PxoCustomDataSet.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "Scoped.h"
#include "uFieldProperties.h"
#include "udmPxo.h"

namespace TD = TableDataStatements;

namespace {

// Filled by Execute with the affected row count and the trimmed statement.
const QString kNotOneRow =
    QStringLiteral("A gravação foi interrompida: a instrução alcançou %1 registros, e não exatamente 1.\n%2");
// Raised by KeyLiteral for a key column that is absent, null or a blob, and by PostUpdate with all
// key columns joined when no key was remembered.
const QString kNoKeyValue =
    QStringLiteral("A coluna %1 da chave primária não tem valor: o registro não pode ser achado.");
// Raised by PostUpdate when a key literal differs from the one RememberKey kept.
const QString kKeyChanged = QStringLiteral(
    "A coluna %1 é da chave primária e não muda numa edição: desfaça a mudança dela para gravar o registro.");
// Raised by RequireKey, which PostInsert calls directly and CurrentKey calls for every update and
// delete.
const QString kReadOnly =
    QStringLiteral("A tabela não tem chave primária: seus registros não podem ser gravados aqui.");

// AllOrNothing both sets this savepoint and rolls back to it.
const QString kSavepoint = QStringLiteral("QUARVEL_ROW");

// The field of exactly that column: a column is never written from a namesake that differs in
// case only (NAME and "name" are two columns).
TField* ColumnField(TDataSet& rows, const QString& column) {
    TField* field = rows.FindField(column);
    // The exact-name check rejects a field found under another case, and a field of unknown type
    // counts as absent.
    return field && field->FieldName() == column && field->DataType() != ftUnknown ? field : nullptr;
}

// The value a write carries: "?" for a blob that has one, whose value goes as a parameter (a
// literal cannot hold more than 64 KB); the field's own value as a literal otherwise. A blob
// written in this edit holds what was written, though the row keeps no id for it yet.
TD::TColumnLiteral Written(TField& field, QList<TField*>& blobs) {
    // A blob changed in this edit is judged by its bytes, an untouched one by IsNull. So a blob
    // emptied in the edit (Modified, no bytes) falls through and is written as NULL.
    if (field.IsBlob() && (field.Modified ? !field.AsBytes().isEmpty() : !field.IsNull())) {
        blobs << &field;
        return {field.FieldName(), "?"};
    }
    // A blob without content and any null field both become the NULL literal.
    if (field.IsBlob() || field.IsNull()) return {field.FieldName(), TD::Literal(std::nullopt)};
    TFieldValue value;
    field.GetData(value);
    return {field.FieldName(), TD::Literal(value)};
}

}  // namespace

// The private attachment opens the same database with the same library, user, password, character
// set and dialect.
TRowEditingEngine::TAttachTo TRowEditingEngine::OpenDatabase(const TfdmPxo& dm) {
    return {dm.PxoDatabase.DatabaseName(),
            dm.PxoDatabase.LibraryName(),
            dm.CurrentUserName,
            dm.CurrentPassword,
            dm.CurrentCharSet,
            dm.PxoDatabase.SQLDialect()};
}

// Nothing attaches here. FTarget is set only by OpenAttachment, and the write paths reuse it
// whenever they find no live attachment.
TRowEditingEngine::TRowEditingEngine(TfdmPxo& dm) : FDm(dm) {}

TRowEditingEngine::~TRowEditingEngine() {
    DropAttachment();
}

void TRowEditingEngine::SetTable(int dialect, const QString& table, const QStringList& fields, const QStringList& keys,
                                 const ArrayColumns::TArrayMap& arrays) {
    // Replacing the table discards the remembered key, which would name the previous table's
    // columns.
    FDialect = dialect;
    FTable = table;
    FFields = fields;
    FKeys = keys;
    FArrays = arrays;
    FRememberedKey.clear();
}

// The dialect is the data module's connection's. Key columns are those with a KeyPosition of 0 or
// more, in that order. For example, positions B=1 and A=0 give the keys A, B.
TD::TDataSetStatements TRowEditingEngine::BuildDataSetSQL(const QString& table) {
    const int dialect = FDm.PxoDatabase.SQLDialect();
    // The key comes with the columns: one catalog read for the table.
    const QList<TSelectColumn> columns = GetSelectColumns(FDm, table);
    QList<const TSelectColumn*> keyColumns;
    for (const TSelectColumn& c : columns)
        if (c.KeyPosition >= 0) keyColumns << &c;
    std::sort(keyColumns.begin(), keyColumns.end(),
              [](const TSelectColumn* a, const TSelectColumn* b) { return a->KeyPosition < b->KeyPosition; });
    QStringList keys;
    for (const TSelectColumn* c : keyColumns) keys << c->FieldName;
    TD::TDataSetStatements statements = TD::DataSetStatements(dialect, table, columns, keys);
    // The writable fields are the grid statements' Fields, not every catalog column.
    SetTable(dialect, table, statements.Fields, keys, ArrayColumns::Map(dialect, columns));
    return statements;
}

void TRowEditingEngine::OpenAttachment(const TAttachTo& target) {
    // A previous attachment goes first, its pending writes rolled back. FTarget is kept even when
    // Open below throws, so a later write retries the same target.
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
    // "nowait" makes a lock conflict an immediate error, and "concurrency" gives the transaction a
    // stable snapshot.
    transaction->SetParams({"write", "nowait", "concurrency"});
    // DropAttachment ends the transaction by this default action, so pending writes are rolled
    // back there.
    transaction->SetDefaultAction(TARollback);
    attachment->Open();
    auto statement = std::make_unique<TPxoSQL>();
    statement->SetDatabase(attachment.get());
    statement->SetTransaction(transaction.get());
    // Literal statements whose blobs go as "?" parameters; a ":" in a quoted text or name stays text.
    statement->GenerateParamNames = true;
    // The members take the objects only after Open succeeded. A failed attach frees the locals and
    // leaves the engine unattached.
    FAttachment = std::move(attachment);
    FTransaction = std::move(transaction);
    FStatement = std::move(statement);
}

void TRowEditingEngine::DropAttachment() {
    FStatement.reset();
    // Each end and close runs inside QuietCleanUp so its failure cannot stop the resets that
    // follow.
    if (FTransaction) QuietCleanUp([this] { FTransaction->EndByDefaultAction(true); });
    FTransaction.reset();
    if (FAttachment) QuietCleanUp([this] { FAttachment->ForceClose(); });
    FAttachment.reset();
}

bool TRowEditingEngine::Attached() const {
    // A lost connection counts as unattached, so the next write attaches anew.
    return FAttachment && FAttachment->Connected();
}

bool TRowEditingEngine::Pending() const {
    return FTransaction && FTransaction->Active();
}

void TRowEditingEngine::Commit() {
    // Without an active transaction there is nothing to commit, and nothing happens.
    if (Pending()) FTransaction->Commit();
}

void TRowEditingEngine::Rollback() {
    if (Pending()) FTransaction->Rollback();
}

void TRowEditingEngine::RequireKey() const {
    if (FKeys.isEmpty()) throw EDatabaseError(kReadOnly);
}

TD::TColumnLiteral TRowEditingEngine::KeyLiteral(TDataSet& rows, const QString& column) const {
    TField* field = ColumnField(rows, column);
    if (!field || field->IsNull() || field->IsBlob()) throw EDatabaseError(kNoKeyValue.arg(column));
    TFieldValue value;
    field->GetData(value);
    return {column, TD::Literal(value)};
}

QList<TD::TColumnLiteral> TRowEditingEngine::CurrentKey(TDataSet& rows) const {
    RequireKey();
    QList<TD::TColumnLiteral> key;
    // The literals follow FKeys order, the order KeyCondition receives them in.
    for (const QString& k : FKeys) key << KeyLiteral(rows, k);
    return key;
}

void TRowEditingEngine::RememberKey(TDataSet& rows) {
    // Cleared first, so a keyless table, an empty dataset or a failing CurrentKey leaves no stale
    // key.
    FRememberedKey.clear();
    if (!FKeys.isEmpty() && !rows.IsEmpty()) FRememberedKey = CurrentKey(rows);
}

void TRowEditingEngine::PostInsert(TDataSet& rows) {
    RequireKey();
    QList<TD::TColumnLiteral> values;
    QList<TField*> blobs;
    QStringList stored;  // read back through the insert's returning list
    // values holds only the columns given a value, while stored holds every column present. With
    // fields A, B, C and only B set, the insert names B and returns A, B, C.
    for (const QString& column : FFields) {
        TField* field = ColumnField(rows, column);
        if (!field) continue;
        // A column given no value is left to the server: its default, a trigger or an identity
        // fills it. One given a value, even an empty one, is written as given.
        if (rows.FieldChanged(field)) values << Written(*field, blobs);
        stored << column;
    }
    const QStringList arrays = ChangedArrays(rows, true);
    QVariantList returned;
    // A savepoint is needed only when array writes follow the single insert.
    AllOrNothing(!arrays.isEmpty(), [&] {
        // The insert is not checked for one row; its returning row is read through Current()
        // instead.
        Execute(TD::InsertRow(FDialect, FTable, values, stored), false, blobs);
        for (int i = 0; i < stored.size(); ++i) {
            // Index i of the returning row matches stored[i], since the returning list was built
            // from stored.
            const TPxoXSQLVAR& value = FStatement->Current()[i];
            const TField* field = ColumnField(rows, stored[i]);
            // A blob comes back as its identifier, read here in the transaction that wrote it.
            if (value.IsNull())
                returned << QVariant();
            else if (field->IsBlob())
                returned << (field->DataType() == ftMemo ? QVariant(value.AsString()) : QVariant(value.AsBytes()));
            else
                returned << value.AsVariant();
        }
        if (arrays.isEmpty()) return;
        // The arrays are written by the key the server stored; undone, the row gets back the key
        // it was typed with.
        struct TTyped {
            TField* field;
            QVariant value;
            bool given;
        };
        QList<TTyped> typed;
        // The key fields take the values the server stored, an identity's for instance, so
        // CurrentKey finds the new row. The typed values are kept to be restored on failure.
        for (int i = 0; i < stored.size(); ++i) {
            if (!FKeys.contains(stored[i])) continue;
            TField* field = ColumnField(rows, stored[i]);
            typed.append({field, field->AsVariant(), field->Modified});
            field->SetAsVariant(returned[i]);
        }
        try {
            const QString key = TD::KeyCondition(FDialect, CurrentKey(rows));
            for (const QString& column : arrays) WriteArray(rows, column, key);
        } catch (...) {
            // The row gets back its typed key and Modified flags before the error reaches
            // AllOrNothing, which then undoes the insert.
            for (const TTyped& t : typed) {
                t.field->SetAsVariant(t.value);
                t.field->Modified = t.given;
            }
            throw;
        }
    });
    // The row shows what the server stored; a blob it left null holds nothing of what was typed.
    for (int i = 0; i < stored.size(); ++i) {
        TField* field = ColumnField(rows, stored[i]);
        if (field->IsBlob() && returned[i].isNull()) field->SetAsBytes({});
        field->SetAsVariant(returned[i]);
    }
}

void TRowEditingEngine::PostUpdate(TDataSet& rows) {
    const QList<TD::TColumnLiteral> current = CurrentKey(rows);
    // Only an edit compares keys. The size test catches an edit started when RememberKey kept
    // nothing, such as a null key.
    if (rows.State() == dsEdit) {
        // An edited key would never be written: the post is refused rather than shown as done.
        if (FRememberedKey.size() != current.size()) throw EDatabaseError(kNoKeyValue.arg(FKeys.join(", ")));
        for (int i = 0; i < current.size(); ++i)
            if (current[i].Literal != FRememberedKey[i].Literal)
                throw EDatabaseError(kKeyChanged.arg(current[i].Column));
    }
    const QString key = TD::KeyCondition(FDialect, current);
    QList<TField*> changed;
    for (const QString& column : FFields) {
        // Key columns are never written by an update.
        TField* field = FKeys.contains(column) ? nullptr : ColumnField(rows, column);
        if (field && rows.FieldChanged(field)) changed << field;
    }
    const QStringList arrays = ChangedArrays(rows, false);
    // For example, one changed column and one changed array make two writes, so a savepoint guards
    // them inside a pending transaction.
    AllOrNothing(changed.size() + arrays.size() > 1, [&] {
        for (const QString& column : arrays) WriteArray(rows, column, key);
        for (TField* field : changed) {
            // A fresh blob list per statement, since each update has at most its own single "?"
            // parameter.
            QList<TField*> blobs;
            Execute(TD::UpdateColumn(FDialect, FTable, Written(*field, blobs), key), true, blobs);
        }
    });
}

QStringList TRowEditingEngine::ChangedArrays(TDataSet& rows, bool inserting) const {
    QStringList arrays;
    for (const ArrayColumns::TArrayElement& element : FArrays) {
        // Several element columns belong to one array column, which is listed once.
        if (arrays.contains(element.Column)) continue;
        TField* field = ColumnField(rows, element.Name);
        if (field && (inserting ? !field->IsNull() : rows.FieldChanged(field))) arrays << element.Column;
    }
    return arrays;
}

void TRowEditingEngine::WriteArray(TDataSet& rows, const QString& column, const QString& key) {
    const ArrayColumns::TArrayMap elements = ArrayColumns::ElementsOf(FArrays, column);
    const bool empty = std::all_of(elements.begin(), elements.end(), [&](const ArrayColumns::TArrayElement& e) {
        const TField* field = ColumnField(rows, e.Name);
        return !field || field->IsNull();
    });
    // With every element null the column is set to NULL instead of writing an array.
    if (empty) {
        Execute(TD::UpdateColumn(FDialect, FTable, {column, TD::Literal(std::nullopt)}, key), true);
        return;
    }
    // TPxoArray works on the attachment itself, so one must exist before it is built.
    if (!Attached()) OpenAttachment(FTarget);
    TPxoArray array(*FAttachment, *FTransaction, FTable, column);
    for (const ArrayColumns::TArrayElement& e : elements) {
        TField* field = ColumnField(rows, e.Name);
        if (!field || field->IsNull()) continue;  // its type's empty value
        TFieldValue value;
        field->GetData(value);
        array.SetElement(e.Indices, value);
    }
    // The array goes as the only "?" parameter, since no blob list is passed.
    Execute(TD::UpdateColumn(FDialect, FTable, {column, "?"}, key), true, {}, &array);
}

void TRowEditingEngine::PostDelete(TDataSet& rows) {
    const QString key = TD::KeyCondition(FDialect, CurrentKey(rows));
    // A single write: no savepoint is needed, but a transaction it starts is rolled back on
    // failure.
    AllOrNothing(false, [&] { Execute(TD::DeleteRow(FDialect, FTable, key), true); });
}

void TRowEditingEngine::PostRow(TDataSet& rows) {
    if (rows.State() == dsInsert)
        PostInsert(rows);
    else
        PostUpdate(rows);
    // Reached only when the post succeeded; a failed post throws past it.
    SaveRowKey(rows);
}

void TRowEditingEngine::SaveRowKey(TDataSet& rows) {
    FRowKey.clear();
    for (const QString& k : FKeys) {
        const TField* field = ColumnField(rows, k);
        // A key column that is missing or null leaves no key at all rather than a partial one.
        if (!field || field->IsNull()) {
            FRowKey.clear();
            return;
        }
        FRowKey << field->AsVariant();
    }
}

bool TRowEditingEngine::LocateRowKey(TPxoCustomDataSet& rows) {
    const QVariantList key = FRowKey;
    // The key is used once: cleared before the attempt, so a second call returns false.
    FRowKey.clear();
    if (key.isEmpty() || !rows.Active()) return false;
    QList<TField*> fields;
    for (const QString& k : FKeys) {
        TField* field = ColumnField(rows, k);
        if (!field) return false;
        fields << field;
    }
    return rows.Locate(fields, key, 0);
}

void TRowEditingEngine::AllOrNothing(bool severalWrites, const std::function<void()>& writes) {
    if (!Attached()) OpenAttachment(FTarget);
    // A transaction the writes start ends with them on failure: nothing is left pending then.
    // Otherwise a savepoint undoes them, where one statement's own failure would not undo those
    // before it (the name again replaces the previous post's savepoint).
    const bool started = !FTransaction->Active();
    // For example, a delete in an already pending transaction gets neither a start nor a
    // savepoint.
    const bool savepoint = !started && severalWrites;
    if (started) FTransaction->StartTransaction();
    if (savepoint) Run("savepoint " + kSavepoint);
    try {
        writes();
    } catch (...) {
        // Failures of the undo itself are swallowed so the original error is the one rethrown.
        QuietCleanUp([&] {
            if (started) FTransaction->Rollback();
            if (savepoint) Run("rollback to savepoint " + kSavepoint);
        });
        throw;
    }
}

void TRowEditingEngine::Execute(const QString& statement, bool oneRow, const QList<TField*>& blobs, TPxoArray* array) {
    if (!Attached()) OpenAttachment(FTarget);
    // The write joins a pending transaction or starts one, so it waits for Commit or Rollback.
    if (!FTransaction->Active()) FTransaction->StartTransaction();
    if (OnStatement) OnStatement(statement);
    FStatement->SetSQL(statement);
    // Only statements with parameters are prepared here. Params are filled in order: blobs first,
    // then the array.
    if (!blobs.isEmpty() || array) {
        FStatement->Prepare();
        for (int i = 0; i < blobs.size(); ++i) {
            if (blobs[i]->DataType() == ftMemo)
                FStatement->Params()[i].SetAsString(blobs[i]->AsString());
            else
                FStatement->Params()[i].SetAsBytes(blobs[i]->AsBytes());
        }
        if (array) FStatement->Params()[static_cast<int>(blobs.size())].SetAsQuad(array->Write());
    }
    FStatement->ExecQuery();
    // The insert passes false and skips the count; updates and deletes must reach exactly one row.
    if (!oneRow) return;
    const int rowsAffected = FStatement->RowsAffected();
    if (rowsAffected != 1) throw EDatabaseError(kNotOneRow.arg(rowsAffected).arg(statement.trimmed()));
}

void TRowEditingEngine::Run(const QString& statement) {
    // Savepoint steps bypass OnStatement and the attach and transaction checks that Execute makes.
    FStatement->SetSQL(statement);
    FStatement->ExecQuery();
}
