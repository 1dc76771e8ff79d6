// Cached updates of a buffered dataset (apply, cancel, revert, undelete), the update object and
// the generator link with the column defaults of a new row.
#include "PxoCustomDataSet.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "PxoUtils.h"
#include "TextCodec.h"

namespace {

// The default of a column's domain.
const char kDefaultSource[] = R"SQL(
SELECT RDB$DEFAULT_SOURCE AS DEFAULT_SOURCE
FROM RDB$FIELDS
WHERE (RDB$FIELD_NAME = (SELECT RDB$FIELD_SOURCE
                         FROM RDB$RELATION_FIELDS
                         WHERE (RDB$FIELD_NAME = :FIELD_NAME)
                           AND (RDB$RELATION_NAME = :TABLE_NAME))))SQL";

// The default of the column itself.
const char kColumnDefaultSource[] = R"SQL(
SELECT RDB$DEFAULT_SOURCE
FROM RDB$RELATION_FIELDS
WHERE RDB$FIELD_NAME = :FIELD_NAME
  AND RDB$RELATION_NAME = :TABLE_NAME)SQL";

// The statuses that ApplyUpdates and CancelUpdates show while they run, so that navigation visits
// only pending rows and unmodified rows stay hidden.
constexpr TPxoUpdateRecordTypes kChangedRows = UpdateRecordTypesOf({cusModified, cusInserted, cusDeleted});

// Any status other than modified or inserted gives ukDelete, unmodified included; ApplyUpdates
// calls this only while the filter shows modified, inserted and deleted rows.
TUpdateKind KindOf(TCachedUpdateStatus status) {
    if (status == cusModified) return ukModify;
    if (status == cusInserted) return ukInsert;
    return ukDelete;
}

}  // namespace

// Any open edit is posted first. With controls disabled, it walks the pending rows from the first
// and sends each through OnUpdateRecord, else the update object, else the dataset's own
// statements. On both success and failure it restores the filter and the position before controls
// come back.
void TPxoCustomDataSet::ApplyUpdates() {
    if (State() == dsEdit || State() == dsInsert) Post();
    FBase.CheckDatabase();
    FBase.CheckTransaction();
    DisableControls();
    const TBookmark bookmark = GetBookmark();
    const TPxoUpdateRecordTypes types = FUpdateRecordTypes;
    // The visible rows change with the status set, so the view map is dropped each time the set is
    // swapped and again when it is restored.
    FUpdateRecordTypes = kChangedRows;
    FViewMapValid = false;
    try {
        bool skipped = false;
        First();
        while (!Eof() && RecordInBuffer()) {
            TPxoRecord& row = *ActiveRecord();
            const TUpdateKind kind = KindOf(TPxoRowLayout::CachedStatus(row.Row()));
            TPxoUpdateAction action = uaApply;
            // When both are set, OnUpdateRecord wins and the update object is not called.
            if (OnUpdateRecord || FUpdateObject) {
                if (OnUpdateRecord) {
                    ApplyRowByEvent(kind, action);
                } else {
                    ApplyRowByUpdateObject(row, kind, action);
                }
                // uaFail raises client error 56 and uaAbort raises EAbort; the catch below
                // restores the filter and position before rethrowing either. uaRetry skips Next,
                // so the same row goes to the handler again. uaApplied clears the row's marks
                // without sending anything.
                switch (action) {
                    case uaFail:
                        RaiseClientError(56);
                    case uaAbort:
                        throw EAbort();
                    case uaSkip:
                        skipped = true;
                        break;
                    case uaRetry:
                        continue;
                    case uaApplied:
                        MarkRowApplied(row);
                        break;
                    case uaApply:
                        break;
                }
            }
            // The dataset's own statements run only when there is no update object and the action
            // is still uaApply.
            if (!FUpdateObject && action == uaApply) ApplyRowByStatements(row, kind, action, skipped);
            Next();
        }
        // Pending stays set only when some row was skipped.
        FUpdatesPending = skipped;
    } catch (...) {
        FUpdateRecordTypes = types;
        FViewMapValid = false;
        // If the saved row is gone, the cursor stays on the row where the run stopped.
        if (BookmarkValid(bookmark)) GotoBookmark(bookmark);
        EnableControls();
        throw;
    }
    FUpdateRecordTypes = types;
    FViewMapValid = false;
    if (BookmarkValid(bookmark)) {
        GotoBookmark(bookmark);
    } else {
        First();
    }
    EnableControls();
}

// The action is preset to uaFail, so a handler that sets nothing fails the row. Only an
// EDatabaseError reaches OnUpdateError. If the action is still uaFail afterwards, the error is
// rethrown. Other exceptions pass straight out.
void TPxoCustomDataSet::ApplyRowByEvent(TUpdateKind kind, TPxoUpdateAction& action) {
    action = uaFail;
    try {
        OnUpdateRecord(this, kind, action);
    } catch (EDatabaseError& e) {
        if (OnUpdateError) OnUpdateError(this, e, kind, action);
        if (action == uaFail) throw;
    }
}

// On success the row's marks are cleared. EAbort passes through untouched. After OnUpdateError the
// row is always counted as skipped, whatever action the handler chose.
void TPxoCustomDataSet::ApplyRowByUpdateObject(TPxoRecord& row, TUpdateKind kind, TPxoUpdateAction& action) {
    try {
        FUpdateObject->ApplyUpdate(kind);
        MarkRowApplied(row);
    } catch (const EAbort&) {
        throw;
    } catch (EDatabaseError& e) {
        // The row keeps its marks, so changes stay pending; without a handler nobody would know.
        if (!OnUpdateError) throw;
        OnUpdateError(this, e, kind, action);
        action = uaSkip;
    }
}

// The cached status picks the statement. An EPxoError goes to OnUpdateError with the action preset
// to uaFail. uaFail rethrows, uaAbort becomes EAbort and uaSkip records the skip. Any other action
// moves on to the next row.
void TPxoCustomDataSet::ApplyRowByStatements(TPxoRecord& row, TUpdateKind kind, TPxoUpdateAction& action,
                                             bool& skipped) {
    try {
        switch (TPxoRowLayout::CachedStatus(row.Row())) {
            case cusModified:
                PostRowSQL(*FQModify, row);
                break;
            case cusInserted:
                PostRowSQL(*FQInsert, row);
                break;
            case cusDeleted:
                DeleteRowSQL(*FQDelete, row);
                break;
            default:
                break;  // an insertion deleted again sends nothing
        }
    } catch (EPxoError& e) {
        action = uaFail;
        if (OnUpdateError) OnUpdateError(this, e, kind, action);
        if (action == uaFail) throw;
        if (action == uaAbort) throw EAbort();
        if (action == uaSkip) skipped = true;
    }
}

// A deleted row gets update status usDeleted, so it stays out of view once its cached mark is
// cleared. Others become unmodified. The row is written back under its own record number.
void TPxoCustomDataSet::MarkRowApplied(TPxoRecord& row) {
    char* data = row.Row();
    if (TPxoRowLayout::CachedStatus(data) == cusDeleted) {
        TPxoRowLayout::SetUpdateStatus(data, usDeleted);  // stays hidden
    } else {
        TPxoRowLayout::SetUpdateStatus(data, usUnmodified);
    }
    TPxoRowLayout::SetCachedStatus(data, cusUnmodified);
    WriteRecordToCache(TPxoRowLayout::RecordNumber(data), row);
}

// Any open edit is posted even when there is nothing to cancel. Nothing else happens unless the
// dataset is active, cached and has pending changes.
void TPxoCustomDataSet::CancelUpdates() {
    if (State() == dsEdit || State() == dsInsert) Post();
    if (!FCachedUpdates || !FUpdatesPending || !Active()) return;
    DisableControls();
    const TPxoUpdateRecordTypes types = FUpdateRecordTypes;
    try {
        // The filter is set through SetUpdateRecordTypes rather than the field, and the loop runs
        // from wherever that leaves the cursor.
        SetUpdateRecordTypes(kChangedRows);
        while (!Eof() && RecordInBuffer()) {
            const int recno = TPxoRowLayout::RecordNumber(ActiveRecord()->Row());
            const bool inserted = TPxoRowLayout::CachedStatus(ActiveRecord()->Row()) == cusInserted;
            RevertCachedRow(recno);
            if (!inserted) Next();  // a reverted insertion leaves the visible rows by itself
        }
    } catch (...) {
        FUpdateRecordTypes = types;
        FViewMapValid = false;
        First();
        // Pending is cleared even when a revert throws.
        FUpdatesPending = false;
        EnableControls();
        throw;
    }
    FUpdateRecordTypes = types;
    FViewMapValid = false;
    First();
    FUpdatesPending = false;
    EnableControls();
}

// After the revert, a browsing dataset reloads its active buffer from the cache so the fields show
// the restored values.
void TPxoCustomDataSet::RevertRecord() {
    if (!FCachedUpdates || !FUpdatesPending || !RecordInBuffer()) return;
    const int recno = TPxoRowLayout::RecordNumber(ActiveRecord()->Row());
    RevertCachedRow(recno);
    if (State() == dsBrowse && RecordInBuffer()) {
        ReadRecordFromCache(recno, *ActiveRecord());
        DataEvent(deRecordChange);
    }
}

// A modified or deleted row takes back its old image and drops its blob streams. A deleted row
// also shows again: for example, a deleted count of 3 becomes 2. An inserted row becomes
// uninserted and counts as deleted, keeping its record number. Any open edit is cancelled before
// the reverted row is written.
void TPxoCustomDataSet::RevertCachedRow(int recno) {
    TPxoRecord current;
    TPxoRecord old;
    ReadRecordFromCache(recno, current);
    ReadRecordFromCache(recno, old, true);
    const TCachedUpdateStatus status = TPxoRowLayout::CachedStatus(current.Row());
    bool uninserted = false;
    if (status == cusModified || status == cusDeleted) {
        if (status == cusDeleted) --FDeletedRecords;
        current.Data = old.Data;
        current.Blobs.assign(FLayout.BlobCount(), nullptr);
    } else if (status == cusInserted) {
        TPxoRowLayout::SetCachedStatus(current.Row(), cusUninserted);
        ++FDeletedRecords;
        uninserted = true;
    }
    if (State() == dsEdit || State() == dsInsert || State() == dsSetKey) Cancel();
    WriteRecordToCache(recno, current);
    if (uninserted) {
        // The cursor is moved to the row that is now hidden, and Resync lets the buffers leave it.
        FCurrentRecord = recno;
        Resync();
    }
}

// Two cases are restored: an uninserted row becomes inserted again, and a deleted row still
// pending (usDeleted with cusDeleted) becomes unmodified. Each case lowers the deleted count by
// one. The row is written back in every case.
void TPxoCustomDataSet::Undelete() {
    CheckActive();
    if (!RecordInBuffer()) return;
    TPxoRecord& row = *ActiveRecord();
    char* data = row.Row();
    if (TPxoRowLayout::CachedStatus(data) == cusUninserted) {
        TPxoRowLayout::SetCachedStatus(data, cusInserted);
        --FDeletedRecords;
    } else if (TPxoRowLayout::UpdateStatus(data) == usDeleted && TPxoRowLayout::CachedStatus(data) == cusDeleted) {
        TPxoRowLayout::SetUpdateStatus(data, usUnmodified);
        TPxoRowLayout::SetCachedStatus(data, cusUnmodified);
        --FDeletedRecords;
    }
    WriteRecordToCache(TPxoRowLayout::RecordNumber(data), row);
}

// With no active dataset or no row in the buffer, this reports unmodified.
TUpdateStatus TPxoCustomDataSet::UpdateStatus() {
    if (!Active() || !RecordInBuffer()) return usUnmodified;
    return TPxoRowLayout::UpdateStatus(ActiveRecord()->Row());
}

TCachedUpdateStatus TPxoCustomDataSet::CachedUpdateStatus() {
    if (!Active() || !RecordInBuffer()) return cusUnmodified;
    return TPxoRowLayout::CachedStatus(ActiveRecord()->Row());
}

// The old object is detached only if it still points here. Taking an object from another dataset
// detaches it there. The object's texts replace the insert, modify, delete and refresh statements,
// each closed first; the select is not touched. Setting null leaves those statements' texts as
// they were.
void TPxoCustomDataSet::SetUpdateObject(TPxoDataSetUpdateObject* value) {
    if (value == FUpdateObject) return;
    if (FUpdateObject && FUpdateObject->GetDataSet() == this) FUpdateObject->SetDataSet(nullptr);
    FUpdateObject = value;
    if (!value) return;
    if (TPxoCustomDataSet* other = value->GetDataSet(); other && other != this) other->SetUpdateObject(nullptr);
    value->SetDataSet(this);
    const std::pair<TPxoSQL*, TUpdateKind> statements[] = {
        {FQInsert, ukInsert}, {FQModify, ukModify}, {FQDelete, ukDelete}};
    for (const auto& [statement, kind] : statements) {
        statement->Close();
        statement->SetSQL(value->GetSQL(kind));
    }
    FQRefresh->Close();
    FQRefresh->SetSQL(value->RefreshSQL().Lines());
}

// Only the settings are copied; the link keeps its own dataset.
void TPxoGeneratorLink::Assign(const TPxoGeneratorLink& source) {
    Field = source.Field;
    Generator = source.Generator;
    IncrementBy = source.IncrementBy;
    WhereApply = source.WhereApply;
}

// A temporary query on the dataset's connection and transaction runs GEN_ID with the quoted name
// and IncrementBy. Without a database, the name is quoted as in dialect 3. An IncrementBy of 0
// reads the current value without advancing it.
qint64 TPxoGeneratorLink::GetGenValue() {
    TPxoSQL query;
    query.SetDatabase(FDataSet->Database());
    query.SetTransaction(FDataSet->Transaction());
    const int dialect = FDataSet->Database() ? FDataSet->Database()->SQLDialect() : 3;
    query.SQL().SetText(QString("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE ")
                            .arg(QuoteTypedIdentifier(dialect, Generator))
                            .arg(IncrementBy));
    try {
        query.ExecQuery();
    } catch (const EPxoError&) {
        RaiseClientError(116, {Generator});
    }
    const qint64 value = query.Fields(0).AsInt64();
    query.Close();
    return value;
}

// A link applied at post or by the server leaves the new row alone. If the link's field is not
// found, the method returns before the column defaults too.
void TPxoCustomDataSet::DoOnNewRecord() {
    TDataSet::DoOnNewRecord();
    if (FGeneratorLink.WhereApply != waNewRecord) return;
    TField* field = FindField(FGeneratorLink.Field);
    if (!field) return;
    const qint64 value = FGeneratorLink.GetGenValue();
    // A large-int field gets the value directly; any other field gets it as decimal text.
    if (field->DataType() == ftLargeint) {
        field->SetAsLargeInt(value);
    } else {
        field->SetAsString(QString::number(value));
    }
    if (LoadDefaults) LoadColumnDefaults();
}

// Each column's default as written after DEFAULT: a quoted text right after "DEFAULT " loses its
// quotes; anything else is taken from the ninth character on.
void TPxoCustomDataSet::LoadColumnDefaults() {
    TPxoSQL query;
    query.SetDatabase(Database());
    query.SetTransaction(Transaction());
    query.SQL().SetText(kDefaultSource);
    query.Prepare();
    TPxoSQL own;
    own.SetDatabase(Database());
    own.SetTransaction(Transaction());
    own.SQL().SetText(kColumnDefaultSource);
    // The relation and column names of each select output column pick the base column, and its
    // alias finds the field definition.
    TPxoXSQLDA& columns = FQSelect->Current();
    const TextCodec& codec = Database()->Codec();
    for (int i = 0; i < columns.Count(); ++i) {
        const XSQLVAR& v = *columns[i].Data();
        const QString table = codec.Decode(v.relname, v.relname_length);
        const QString column = codec.Decode(v.sqlname, v.sqlname_length);
        const QString alias = codec.Decode(v.aliasname, v.aliasname_length);
        // Both queries are reused for every column and are closed before new parameters are bound.
        query.Close();
        query.ParamByName("FIELD_NAME").SetAsString(column);
        query.ParamByName("TABLE_NAME").SetAsString(table);
        query.ExecQuery();
        const TFieldDef* def = FieldDefs().Find(alias);
        QString source = query.Eof() || query.Fields(0).IsNull() ? QString() : query.Fields(0).AsString();
        // A column's own default stands before its domain's, which is all the query above reads.
        own.Close();
        own.ParamByName("FIELD_NAME").SetAsString(column);
        own.ParamByName("TABLE_NAME").SetAsString(table);
        own.ExecQuery();
        if (!own.Eof() && !own.Fields(0).IsNull()) source = own.Fields(0).AsString();
        own.Close();
        if (source.isNull()) continue;
        // For "DEFAULT 'abc'" the quote is at index 8, so mid(9, 13 - 10) gives abc; for "DEFAULT
        // 0" mid(8) gives 0.
        const QString value = source.indexOf('\'') == 8 ? source.mid(9, source.size() - 10) : source.mid(8);
        FieldByName(def->Name)->SetAsVariant(value);
    }
    query.Close();
}

// For an insert with a valid link: a server link makes the field optional so the row posts without
// it, and a post link fetches the value now. Then the base Post runs.
void TPxoCustomDataSet::Post() {
    if (State() == dsInsert && FGeneratorLink.LinksOk()) {
        if (FGeneratorLink.WhereApply == waServer) {
            FieldByName(FGeneratorLink.Field)->SetRequired(false);
        } else if (FGeneratorLink.WhereApply == waPost) {
            if (TField* field = FindField(FGeneratorLink.Field)) {
                const qint64 value = FGeneratorLink.GetGenValue();
                if (field->DataType() == ftLargeint) {
                    field->SetAsLargeInt(value);
                } else {
                    field->SetAsString(QString::number(value));
                }
            }
        }
    }
    TDataSet::Post();
}
