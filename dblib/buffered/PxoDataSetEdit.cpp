// Editing a buffered dataset: field writes into the cached row, posting and deleting through the
// update statements (or only marking the row under cached updates), row refresh and blob streams.
#include <QBuffer>
#include <QIODevice>
#include <cstring>

#include "Hourglass.h"
#include "PxoBlob.h"
#include "PxoCustomDataSet.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "PxoWire.h"

namespace {

// A statement counts as present only when its SQL has non-blank text; SQL made only of whitespace
// is treated as absent.
bool HasText(TPxoSQL& statement) {
    return !statement.SQL().Text().trimmed().isEmpty();
}

// The lines are joined with no separator before trimming, so an empty list or a list of blank
// lines gives false.
bool HasText(const QStringList& lines) {
    return !lines.join("").trimmed().isEmpty();
}

}  // namespace

// Inserting is allowed when the dataset's own insert statement has text or the update object's
// insert SQL has text. The update object is consulted only when one is set.
bool TPxoCustomDataSet::CanInsertRows() const {
    return HasText(*FQInsert) || (FUpdateObject && HasText(FUpdateObject->GetSQL(ukInsert)));
}

// Besides a modify source, a row inserted under cached updates and not yet applied may be edited.
// A missing active row or a row with empty data gives false.
bool TPxoCustomDataSet::CanEditRows() const {
    if (HasText(*FQModify) || (FUpdateObject && HasText(FUpdateObject->GetSQL(ukModify)))) return true;
    const TPxoRecord* row = ActiveRecord();
    return FCachedUpdates && row && !row->Data.empty() && TPxoRowLayout::CachedStatus(row->Row()) == cusInserted;
}

bool TPxoCustomDataSet::CanDeleteRows() const {
    return HasText(*FQDelete) || (FUpdateObject && HasText(FUpdateObject->GetSQL(ukDelete)));
}

// The update object's refresh SQL counts as a source; RefreshRowSQL makes the same choice between
// it and FQRefresh.
bool TPxoCustomDataSet::CanRefreshRows() const {
    return HasText(*FQRefresh) || (FUpdateObject && HasText(FUpdateObject->RefreshSQL().Lines()));
}

// Any non-blank insert, modify or delete statement is enough. An update object also makes the
// dataset modifiable whatever its SQL holds.
bool TPxoCustomDataSet::CanModify() const {
    return HasText(*FQInsert) || HasText(*FQModify) || HasText(*FQDelete) || FUpdateObject;
}

// Compares the edited row with the image saved in FOldBuffer by DoBeforeEdit. Outside edit state,
// for an unknown column, or when the saved image has a different record number, the base class
// decides.
bool TPxoCustomDataSet::FieldChanged(const TField* field) {
    const int col = ColumnOfField(field);
    const TPxoRecord* row = ActiveRecord();
    if (State() != dsEdit || col < 0 || !row || FOldBuffer.Data.empty() ||
        TPxoRowLayout::RecordNumber(FOldBuffer.Row()) != TPxoRowLayout::RecordNumber(row->Row()))
        return TDataSet::FieldChanged(field);
    if (FLayout.Column(col).BlobIndex >= 0) return field->Modified;  // its id stays until the row is applied
    // Null flags are compared first: if either side is null, the field changed exactly when only
    // one side is null, so null to null gives false.
    const bool wasNull = FLayout.IsNull(FOldBuffer.Row(), col);
    if (wasNull || FLayout.IsNull(row->Row(), col)) return wasNull != FLayout.IsNull(row->Row(), col);
    // When both sides are non-null they are compared as raw server bytes, so writing a value back
    // with the same bytes counts as unchanged.
    return FLayout.ServerValue(FOldBuffer.Row(), col) != FLayout.ServerValue(row->Row(), col);
}

// Guards field writes and posting. Edit needs CanEditRows and insert needs CanInsertRows. The key,
// calculated-field, filter, new-value and internal-calc states pass unchecked, and every other
// state raises client error 47.
void TPxoCustomDataSet::RequireEditableState() {
    switch (State()) {
        case dsEdit:
            if (!CanEditRows()) RaiseClientError(50);
            break;
        case dsInsert:
            if (!CanInsertRows()) RaiseClientError(48);
            break;
        case dsSetKey:
        case dsCalcFields:
        case dsFilter:
        case dsNewValue:
        case dsInternalCalc:
            break;
        default:
            RaiseClientError(47);
    }
}

// The first change of a newly inserted row gives it record number FRecordCount and makes it
// current. Once Modified is set, later calls do nothing, and outside insert state nothing happens
// either.
void TPxoCustomDataSet::AssignInsertRecordNumber(TPxoRecord& row) {
    if (State() != dsInsert || Modified()) return;
    TPxoRowLayout::SetRecordNumber(row.Row(), FRecordCount);
    FCurrentRecord = FRecordCount;
}

void TPxoCustomDataSet::RecordModified(bool value) {
    SetModified(value);
}

void TPxoCustomDataSet::DoBeforeInsert() {
    // Permission is checked before the base class enters insert state. The insert statement is
    // prepared ahead only when no update object will run the SQL.
    if (!CanInsertRows()) RaiseClientError(48);
    if (!FUpdateObject && !FQInsert->Prepared()) FQInsert->Prepare();
    TDataSet::DoBeforeInsert();
}

void TPxoCustomDataSet::DoBeforeEdit() {
    // Editing is refused unless edit rows are allowed, the modify statement has any lines, or
    // cached updates are on with an OnUpdateRecord handler to take the change.
    if (!CanEditRows() && !(FQModify->SQL().Count() > 0 || (FCachedUpdates && OnUpdateRecord))) RaiseClientError(50);
    if (!FUpdateObject && HasText(*FQModify) && !FQModify->Prepared()) FQModify->Prepare();
    TPxoRecord* row = ActiveRecord();
    const TCachedUpdateStatus status = TPxoRowLayout::CachedStatus(row->Row());
    // Under cached updates, SaveOldImage runs only for rows whose cached status is unmodified or
    // inserted; modified and deleted rows skip it.
    if (FCachedUpdates && (status == cusUnmodified || status == cusInserted)) SaveOldImage(row);
    // FOldBuffer is the copy that FieldChanged compares against and that InternalCancel restores.
    FOldBuffer = *row;
    TDataSet::DoBeforeEdit();
}

void TPxoCustomDataSet::DoBeforeDelete() {
    if (!CanDeleteRows()) RaiseClientError(51);
    if (!FUpdateObject && HasText(*FQDelete) && !FQDelete->Prepared()) FQDelete->Prepare();
    TPxoRecord* row = ActiveRecord();
    // Only rows with an unmodified cached status call SaveOldImage before deletion, unlike
    // editing, which also covers inserted rows.
    if (FCachedUpdates && TPxoRowLayout::CachedStatus(row->Row()) == cusUnmodified) SaveOldImage(row);
    TDataSet::DoBeforeDelete();
}

void TPxoCustomDataSet::InternalInitRecord(TRecordBuffer* buffer) {
    *static_cast<TPxoRecord*>(buffer) = FModelBuffer;
}

// After base initialisation the row is flagged inserted with record number -1.
// AssignInsertRecordNumber replaces the -1 on the first field write, and InternalPost sets it
// again on post.
void TPxoCustomDataSet::InitRecord(TRecordBuffer* buffer) {
    TDataSet::InitRecord(buffer);
    char* row = static_cast<TPxoRecord*>(buffer)->Row();
    TPxoRowLayout::SetBookmarkFlag(row, bfInserted);
    TPxoRowLayout::SetRecordNumber(row, -1);
    TPxoRowLayout::SetUpdateStatus(row, usInserted);
}

void TPxoCustomDataSet::ClearCalcFields(TRecordBuffer* buffer) {
    auto* record = static_cast<TPxoRecord*>(buffer);
    // Only the presence flags are cleared: old calculated values stay in Calc but count as absent.
    record->CalcPresent.assign(record->CalcPresent.size(), false);
}

void TPxoCustomDataSet::SetFieldData(TField* field, const TFieldValue* value) {
    StoreFieldValue(field, value);
}

void TPxoCustomDataSet::StoreFieldValue(TField* field, const TFieldValue* value) {
    const TDataSetState state = State();
    // Field-change notifications are suppressed in calculated-field, filter and new-value states.
    const bool notify = state != dsCalcFields && state != dsFilter && state != dsNewValue;
    // Calculated fields (negative FieldNo) write into the active buffer's Calc slots without the
    // edit checks. The slot is -FieldNo-1, so FieldNo -1 uses slot 0, and a slot beyond Calc's
    // size is silently ignored.
    if (field->FieldNo() < 0) {
        TPxoRecord* record = ActiveRecordBuffer();
        if (!record) RaiseClientError(47);
        const size_t slot = -field->FieldNo() - 1;
        if (slot >= record->Calc.size()) return;
        // A null value clears the presence flag and leaves the previous Calc entry in place.
        record->CalcPresent[slot] = value != nullptr;
        if (value) record->Calc[slot] = *value;
        if (notify) DataEvent(deFieldChange, field);
        return;
    }
    // For data fields, the permission check and the insert record number come first. OnValidate
    // then runs before anything is stored, so a validator that throws leaves the row unchanged.
    RequireEditableState();
    TPxoRecord& row = *ActiveRecord();
    AssignInsertRecordNumber(row);
    const int col = ColumnOfField(field);
    if (col < 0) return;
    if (field->OnValidate) field->OnValidate(field);
    // A null value, or empty text written to a string field, is stored as SQL null.
    const bool empty = !value || (dynamic_cast<TPxoStringField*>(field) && value->Kind == TFieldValue::vkText &&
                                  value->Text.isEmpty());
    if (empty) {
        FLayout.SetNull(row.Data, col);
    } else {
        FLayout.SetValue(row.Data, col, *value, *FCodec);
    }
    char* data = row.Row();
    // Statuses are set only on a row's first change; later writes leave usModified or usInserted
    // as they are. Under cached updates the cached status and the pending flag follow the same
    // rule.
    if (TPxoRowLayout::UpdateStatus(data) == usUnmodified) {
        const bool inserting = state == dsInsert;
        if (FCachedUpdates) {
            FUpdatesPending = true;
            TPxoRowLayout::SetCachedStatus(data, inserting ? cusInserted : cusModified);
        }
        TPxoRowLayout::SetUpdateStatus(data, inserting ? usInserted : usModified);
    }
    // The changed row goes back into the cache under its record number straight away, before the
    // field-change event fires.
    WriteRecordToCache(TPxoRowLayout::RecordNumber(data), row);
    RecordModified(true);
    if (notify) DataEvent(deFieldChange, field);
}

// Under cached updates, posting only marks the row and stores it in the cache. Otherwise the
// insert or modify statement runs at once through PostRowSQL.
void TPxoCustomDataSet::InternalPost() {
    THourglass hourglass;
    TDataSet::InternalPost();
    TPxoRecord& row = *ActiveRecord();
    RequireEditableState();
    AssignInsertRecordNumber(row);
    char* data = row.Row();
    TPxoSQL* statement;
    bool added = false;
    // An insert takes record number FRecordCount and becomes current. The count is raised only at
    // the end, after the statement ran, so a failing insert leaves FRecordCount unchanged.
    if (State() == dsInsert) {
        statement = FQInsert;
        TPxoRowLayout::SetUpdateStatus(data, usInserted);
        TPxoRowLayout::SetCachedStatus(data, cusInserted);
        TPxoRowLayout::SetRecordNumber(data, FRecordCount);
        WriteRecordToCache(FRecordCount, row);
        FCurrentRecord = FRecordCount;
        added = true;
    } else {
        statement = FQModify;
        // An unchanged row becomes modified. A row inserted and then deleted under cached updates
        // (cusUninserted) comes back as inserted, and FDeletedRecords drops by one to undo the
        // count InternalDelete added.
        if (TPxoRowLayout::CachedStatus(data) == cusUnmodified) {
            TPxoRowLayout::SetUpdateStatus(data, usModified);
            TPxoRowLayout::SetCachedStatus(data, cusModified);
        } else if (TPxoRowLayout::CachedStatus(data) == cusUninserted) {
            TPxoRowLayout::SetCachedStatus(data, cusInserted);
            --FDeletedRecords;
        }
    }
    if (FCachedUpdates) {
        WriteRecordToCache(TPxoRowLayout::RecordNumber(data), row);
        FUpdatesPending = true;
    } else {
        PostRowSQL(*statement, row);
    }
    if (added) ++FRecordCount;
}

// Under cached updates, deleting only marks the row: an unapplied insert becomes cusUninserted and
// any other row becomes deleted. Otherwise the delete statement runs now. Both paths count the
// deletion and set the pending flag.
void TPxoCustomDataSet::InternalDelete() {
    THourglass hourglass;
    TPxoRecord& row = *ActiveRecord();
    if (!CanDeleteRows()) RaiseClientError(51);
    char* data = row.Row();
    if (FCachedUpdates) {
        if (TPxoRowLayout::CachedStatus(data) == cusInserted) {
            TPxoRowLayout::SetCachedStatus(data, cusUninserted);
        } else {
            TPxoRowLayout::SetUpdateStatus(data, usDeleted);
            TPxoRowLayout::SetCachedStatus(data, cusDeleted);
        }
        WriteRecordToCache(TPxoRowLayout::RecordNumber(data), row);
    } else {
        DeleteRowSQL(*FQDelete, row);
    }
    ++FDeletedRecords;
    FUpdatesPending = true;
}

void TPxoCustomDataSet::InternalCancel() {
    // Cancelling an edit restores FOldBuffer and writes it back to the cache, undoing what
    // StoreFieldValue already cached. Cancelling an insert resets the buffer from FModelBuffer and
    // flags it deleted, unmodified and EOF.
    TPxoRecord* row = ActiveRecord();
    if (!row) return;
    // Saved because AssignInsertRecordNumber may move FCurrentRecord to FRecordCount for an
    // unchanged insert; the insert branch puts it back.
    const int current = FCurrentRecord;
    AssignInsertRecordNumber(*row);
    if (State() == dsEdit) {
        *row = FOldBuffer;
        WriteRecordToCache(TPxoRowLayout::RecordNumber(row->Row()), *row);
    } else {
        *row = FModelBuffer;
        TPxoRowLayout::SetUpdateStatus(row->Row(), usDeleted);
        TPxoRowLayout::SetCachedStatus(row->Row(), cusUnmodified);
        TPxoRowLayout::SetBookmarkFlag(row->Row(), bfEOF);
        FCurrentRecord = current;
    }
}

void TPxoCustomDataSet::InternalRefresh() {
    RefreshRowSQL();
}

// Runs one row's statement and then sets both statuses to unmodified, clears Modified and caches
// the row. With ForcedRefresh or FNeedsRefresh set and a refresh source available, the row is then
// read back.
void TPxoCustomDataSet::PostRowSQL(TPxoSQL& statement, TPxoRecord& row) {
    // Blobs written in this row become new server blobs; one emptied by the user posts as null.
    for (int col = 0; col < FLayout.ColumnCount(); ++col) {
        // Only changed streams are finalized, and their new ids or nulls replace the row's values
        // before parameters are bound.
        const int slot = FLayout.Column(col).BlobIndex;
        TPxoBlobStream* stream = slot >= 0 && slot < static_cast<int>(row.Blobs.size()) ? row.Blobs[slot] : nullptr;
        if (!stream || !stream->Modified()) continue;
        stream->Finalize();
        if (stream->BlobSize() == 0) {
            FLayout.SetNull(row.Data, col);
        } else {
            const ISC_QUAD id = stream->BlobID();
            FLayout.SetFixed(row.Data, col, &id);
        }
    }
    if (!FUpdateObject) {
        BindUpdateParams(statement, &row);
        statement.ExecQuery();
    } else {
        // The kind follows from which of the dataset's statements was passed: FQDelete gives
        // ukDelete, FQInsert gives ukInsert, and any other statement gives ukModify.
        const TUpdateKind kind = &statement == FQDelete ? ukDelete : &statement == FQInsert ? ukInsert : ukModify;
        FUpdateObject->ApplyUpdate(kind);
    }
    TPxoRowLayout::SetUpdateStatus(row.Row(), usUnmodified);
    TPxoRowLayout::SetCachedStatus(row.Row(), cusUnmodified);
    RecordModified(false);
    WriteRecordToCache(TPxoRowLayout::RecordNumber(row.Row()), row);
    if ((ForcedRefresh || FNeedsRefresh) && CanRefreshRows()) RefreshRowSQL();
}

void TPxoCustomDataSet::DeleteRowSQL(TPxoSQL& statement, TPxoRecord& row) {
    // The update object is used only when its delete SQL has text; otherwise the dataset's own
    // delete statement runs. Afterwards the row is flagged deleted with an unmodified cached
    // status.
    if (FUpdateObject && HasText(FUpdateObject->GetSQL(ukDelete))) {
        FUpdateObject->ApplyUpdate(ukDelete);
    } else {
        BindUpdateParams(statement, &row);
        statement.ExecQuery();
    }
    TPxoRowLayout::SetUpdateStatus(row.Row(), usDeleted);
    TPxoRowLayout::SetCachedStatus(row.Row(), cusUnmodified);
    WriteRecordToCache(TPxoRowLayout::RecordNumber(row.Row()), row);
}

// Parameters take their values by name: plain and NEW_ names from the row, OLD_ names from the
// row's image before the change, PXO_INTERNAL_DBKEY from the row key. A parameter that names no
// column of the select keeps the value it had (from the previous row, too).
void TPxoCustomDataSet::BindUpdateParams(TPxoSQL& statement, TPxoRecord* row) {
    // A null row raises client error 53. Statements are prepared first if needed, because the
    // parameter list comes from the prepared statement.
    if (!row) RaiseClientError(53);
    if (!FInternalPrepared) PrepareStatements();
    TPxoXSQLDA& params = statement.Params();
    // The old image is read from the cache at most once per call, on the first OLD_ parameter;
    // OLD_ID and OLD_NAME share one read.
    TPxoRecord old;
    bool oldRead = false;
    for (int i = 0; i < params.Count(); ++i) {
        TPxoXSQLVAR& param = params[i];
        QString name = param.Name();
        const TPxoRecord* source = row;
        // The prefix is dropped before the lookup, so OLD_NAME and NEW_NAME both find column NAME,
        // each from its own source row.
        if (name.startsWith("OLD_")) {
            name = name.mid(4);
            if (!oldRead) {
                ReadRecordFromCache(TPxoRowLayout::RecordNumber(row->Row()), old, true);
                oldRead = true;
            }
            source = &old;
        } else if (name.startsWith("NEW_")) {
            name = name.mid(4);
        }
        const int col = FQSelect->GetFieldIndex(name);
        if (col < 0 || col >= FLayout.ColumnCount()) continue;
        // The unprefixed parameter name is compared, and the select lookup above runs first. So
        // PXO_INTERNAL_DBKEY gets the row key only when the select has a column of that name.
        if (param.Name() == "PXO_INTERNAL_DBKEY") {
            param.SetAsBytes(FLayout.Key(source->Row()));
        } else if (FLayout.IsNull(source->Row(), col)) {
            param.SetIsNull(true);
        } else {
            BindColumn(param, *source, col);
        }
    }
}

// The column's value exactly as the server sent it: text as its bytes, everything else in the
// column's own type, so that nothing is rounded on the way back.
void TPxoCustomDataSet::BindColumn(TPxoXSQLVAR& param, const TPxoRecord& row, int col) {
    // Text columns bind their stored bytes. Other columns bind a copy of the parameter's
    // descriptor, rewritten to the column's type, scale, subtype and length and pointing at the
    // stored server bytes.
    const TPxoColumn& c = FLayout.Column(col);
    if (c.Text) {
        const char* data;
        int length;
        FLayout.TextValue(row.Row(), col, data, length);
        param.SetAsBytes(QByteArray(data, length));
        return;
    }
    QByteArray value = FLayout.ServerValue(row.Row(), col);
    short indicator = 0;
    XSQLVAR record = *param.Data();
    // In the XSQLVAR convention an odd sqltype marks a nullable value whose sqlind is read, and
    // indicator 0 means not null.
    record.sqltype = static_cast<short>(c.SQLType | 1);
    record.sqlscale = c.Scale;
    record.sqlsubtype = c.SubType;
    record.sqllen = static_cast<short>(c.Length);
    record.sqldata = value.data();
    record.sqlind = &indicator;
    param.SetAsXSQLVAR(record);
}

void TPxoCustomDataSet::RefreshRowSQL() {
    THourglass hourglass;
    TPxoRecord* row = ActiveRecord();
    // A missing refresh source raises client error 52, and no row in the buffer makes this a
    // no-op. Refresh SQL with text on the update object wins over FQRefresh and runs in a
    // temporary statement on the dataset's database and transaction.
    if (!CanRefreshRows()) RaiseClientError(52);
    if (!row || !RecordInBuffer()) return;
    std::unique_ptr<TPxoSQL> own;
    TPxoSQL* statement = FQRefresh;
    if (FUpdateObject && HasText(FUpdateObject->RefreshSQL().Lines())) {
        own = std::make_unique<TPxoSQL>();
        own->SetDatabase(Database());
        own->SetTransaction(Transaction());
        own->GoToFirstRecordOnExecute = false;
        own->SQL().Assign(FUpdateObject->RefreshSQL().Lines());
        statement = own.get();
    }
    // Any failure closes the statement before rethrowing, so the cursor is not left open.
    try {
        BindUpdateParams(*statement, row);
        statement->ExecQuery();
        // A procedure yields its row without a fetch. A select must return a row, or the buffer is
        // left unchanged.
        if (statement->SQLType() == SQLExecProcedure || statement->Next()) {
            // FetchRowToBuffer resets the old-image link to -1. Under cached updates, a row that
            // had an image gets the link back, is cached, and SaveOldImage runs on the refreshed
            // values.
            const int old = TPxoRowLayout::OldImage(row->Row());
            FetchRowToBuffer(*statement, *row);
            if (FCachedUpdates && old != -1) {
                TPxoRowLayout::SetOldImage(row->Row(), old);
                WriteRecordToCache(TPxoRowLayout::RecordNumber(row->Row()), *row);
                SaveOldImage(row);
            }
        }
    } catch (...) {
        statement->Close();
        throw;
    }
    statement->Close();
}

// The refresh statement's columns go to the select's columns of the same name; the row's
// statuses start over.
void TPxoCustomDataSet::FetchRowToBuffer(TPxoSQL& statement, TPxoRecord& row) {
    // Works on a copy and replaces the row only once every column is read, so a failure midway
    // leaves the row as it was. Blob streams are dropped, so later blob access starts again from
    // the refreshed id.
    const int recno = TPxoRowLayout::RecordNumber(row.Row());
    TPxoRecord fresh = row;
    char* data = fresh.Row();
    TPxoRowLayout::SetBookmarkFlag(data, bfCurrent);
    TPxoRowLayout::SetCachedStatus(data, cusUnmodified);
    TPxoRowLayout::SetUpdateStatus(data, usUnmodified);
    TPxoRowLayout::SetOldImage(data, -1);
    fresh.Blobs.assign(FLayout.BlobCount(), nullptr);
    TPxoXSQLDA& columns = statement.Current();
    for (int i = 0; i < columns.Count(); ++i) {
        // Refresh columns that the select lacks are ignored.
        const int col = FQSelect->GetFieldIndex(columns[i].Name());
        if (col < 0 || col >= FLayout.ColumnCount()) continue;
        const TPxoColumn& c = FLayout.Column(col);
        const XSQLVAR& v = *columns[i].Data();
        if (c.DBKey) {
            // The key lives in the header; take it through a one-column row of the refresh.
            const QByteArray key(v.sqldata, v.sqllen < TPxoRowLayout::KeySize ? v.sqllen : TPxoRowLayout::KeySize);
            std::memcpy(fresh.Row() + 12, key.constData(), key.size());
            continue;
        }
        if (columns[i].IsNull()) {
            FLayout.SetNull(fresh.Data, col);
            continue;
        }
        const TPxoColumn shape = TPxoColumn::Of(v);
        const char* value = v.sqldata;
        int length = v.sqllen;
        // A VARYING value starts with a two-byte length. The pointer skips it and the length is
        // read from it: a stored length 3 followed by abc gives three bytes abc.
        if (shape.SQLType == SQL_VARYING) {
            value += 2;
            length = LoadServerValue<short>(v.sqldata);
        }
        // When type and scale match and the value isn't text, the bytes are copied as sent. Any
        // difference, such as a numeric with another scale, goes through a converted value stored
        // in the column's own form.
        if (shape.SQLType == c.SQLType && shape.Scale == c.Scale && !shape.Text) {
            FLayout.SetFixed(fresh.Data, col, value);  // same type: exactly as sent
        } else {
            FLayout.SetValue(fresh.Data, col, TPxoRowLayout::ValueOf(shape, value, length, *FCodec), *FCodec);
        }
    }
    row = std::move(fresh);
    WriteRecordToCache(recno, row);
}

void TPxoCustomDataSet::FreeBlobStreams() {
    // Destroys every blob stream the dataset created and empties the record-number map that
    // CreateViewBlobStream searches.
    FBlobStreamList.clear();
    FRowBlobs.clear();
}

std::unique_ptr<QIODevice> TPxoCustomDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) {
    // A read while a view row is set goes to a detached copy. Otherwise the row's existing stream
    // is reused, or a new one is created, owned by FBlobStreamList and attached to the row's blob
    // slot.
    if (FViewRow >= 0 && mode == bmRead) return CreateViewBlobStream(field);
    TPxoRecord* row = ActiveRecordBuffer();
    const int col = ColumnOfField(field);
    const int slot = col >= 0 ? FLayout.Column(col).BlobIndex : -1;
    TPxoBlobStream* stream = nullptr;
    // With no row, no row in the buffer, or a non-blob field, nothing is reused and the new stream
    // stays unattached.
    if (row && slot >= 0 && RecordInBuffer()) stream = row->Blobs[slot];
    if (!stream) {
        auto created = std::make_unique<TPxoBlobStream>();
        created->SetMode(bmReadWrite);
        created->SetDatabase(Database());
        created->SetTransaction(Transaction());
        stream = created.get();
        FBlobStreamList.push_back(std::move(created));
        if (row && slot >= 0 && RecordInBuffer()) {
            AssignInsertRecordNumber(*row);
            // The blob id is loaded from the row unless the column is null, in which case no id is
            // set.
            if (!FLayout.IsNull(row->Row(), col)) {
                stream->SetBlobID(LoadServerValue<ISC_QUAD>(FLayout.FixedValue(row->Row(), col)));
            }
            // Under cached updates the blob is read now, inside a transaction that may end before
            // the row is applied.
            if (FCachedUpdates) {
                // The connection and transaction are opened only when needed, and they are closed
                // or committed only if they were opened here.
                const bool opened = !Database()->Connected();
                if (opened) Database()->Open();
                const bool started = !Transaction()->Active();
                if (started) Transaction()->StartTransaction();
                stream->Seek(0, soBeginning);
                if (started) Transaction()->Commit();
                if (opened) Database()->Close();
            }
            // Stored in the row and cached, so the next call for this row and field reuses the
            // stream and PostRowSQL finds it.
            row->Blobs[slot] = stream;
            WriteRecordToCache(TPxoRowLayout::RecordNumber(row->Row()), *row);
        }
    }
    return std::make_unique<TPxoDSBlobStream>(this, field, mode, stream);
}

std::unique_ptr<QIODevice> TPxoCustomDataSet::CreateViewBlobStream(TField* field) {
    // Builds a read-only in-memory copy for the row at FViewData. A non-blob column, or a null
    // blob with no kept stream, gives an empty device.
    auto out = std::make_unique<QBuffer>();
    const int col = ColumnOfField(field);
    const int slot = col >= 0 ? FLayout.Column(col).BlobIndex : -1;
    if (slot >= 0) {
        // A stream the row already holds carries what was written to it since the row was read.
        TPxoBlobStream* kept = nullptr;
        // When the view row is the view buffer itself, its streams are used; otherwise FRowBlobs
        // is searched by the row's record number.
        if (FViewData == FViewBuffer.Row()) {
            kept = FViewBuffer.Blobs.at(slot);
        } else if (const auto blobs = FRowBlobs.find(TPxoRowLayout::RecordNumber(FViewData));
                   blobs != FRowBlobs.end()) {
            kept = blobs->second.at(slot);
        }
        QByteArray bytes;
        if (kept) {
            kept->Seek(0, soBeginning);
            // The buffer is sized to the blob, then shrunk to what Read returned, so a short read
            // leaves no trailing zero bytes.
            bytes.resize(kept->BlobSize());
            bytes.resize(kept->Read(bytes.data(), bytes.size()));
        } else if (!FLayout.IsNull(FViewData, col)) {
            // Read through a stream of its own, so the rows a view paints leave nothing behind.
            TPxoBlobStream blob;
            blob.SetMode(bmRead);
            blob.SetDatabase(Database());
            blob.SetTransaction(Transaction());
            ISC_QUAD id;
            std::memcpy(&id, FLayout.FixedValue(FViewData, col), sizeof id);
            blob.SetBlobID(id);
            blob.Seek(0, soBeginning);
            bytes.resize(blob.BlobSize());
            bytes.resize(blob.Read(bytes.data(), bytes.size()));
        }
        out->setData(bytes);
    }
    out->open(QIODevice::ReadOnly);
    return out;
}

TPxoDSBlobStream::TPxoDSBlobStream(TPxoCustomDataSet* dataSet, TField* field, TBlobStreamMode mode,
                                   TPxoBlobStream* blob)
    : FDataSet(dataSet), FField(field), FBlob(blob) {
    // Reads, writes and seeks go straight to the shared blob, whose position is reset to the start
    // here.
    FBlob->Seek(0, soBeginning);
    if (mode == bmWrite) {
        // Writing starts from nothing: an emptied blob posts as null.
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        FBlob->LoadFromStream(empty);
        if (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert) {
            FDataSet->RecordModified(true);
            FField->Modified = true;
        }
    }
    // bmRead opens read-only and bmWrite write-only; any other mode opens read-write.
    open(mode == bmRead ? QIODevice::ReadOnly : mode == bmWrite ? QIODevice::WriteOnly : QIODevice::ReadWrite);
}

qint64 TPxoDSBlobStream::size() const {
    return FBlob->BlobSize();
}

// QIODevice's own position and the blob's position are moved together; true is returned whatever
// the blob does.
bool TPxoDSBlobStream::seek(qint64 pos) {
    QIODevice::seek(pos);
    FBlob->Seek(pos, soBeginning);
    return true;
}

qint64 TPxoDSBlobStream::readData(char* data, qint64 maxSize) {
    return FBlob->Read(data, maxSize);
}

qint64 TPxoDSBlobStream::writeData(const char* data, qint64 maxSize) {
    // Writes are refused outside edit or insert state. Each write flags the row and field modified
    // first, then sends one field-change event.
    if (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert) RaiseClientError(47);
    FDataSet->RecordModified(true);
    FField->Modified = true;
    const qint64 written = FBlob->Write(data, maxSize);
    FDataSet->DataEvent(deFieldChange, FField);
    return written;
}
