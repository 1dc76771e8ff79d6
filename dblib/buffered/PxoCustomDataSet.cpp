// The dataset's members, setters, link reactions, row cache and the values of its fields.
#include "PxoCustomDataSet.h"

#include "PxoBlob.h"
#include "PxoDatabase.h"
#include "PxoIntf.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "Scoped.h"
#include "TextCodec.h"

TPxoCustomDataSet::TPxoCustomDataSet(QObject* AOwner)
    : TDataSet(AOwner), FBase(this), FDataLink(this), FGeneratorLink(this) {
    // The client library is ensured before any statement object is created.
    EnsureClientLibrary();
    // Five statements are created, in the order select, insert, modify, delete and refresh. None
    // of them moves to its first record on execute; the dataset fetches rows itself through
    // FetchNext.
    for (auto& statement : FStatements) {
        statement = std::make_unique<TPxoSQL>();
        statement->GoToFirstRecordOnExecute = false;
    }
    FQSelect = FStatements[0].get();
    FQInsert = FStatements[1].get();
    FQModify = FStatements[2].get();
    FQDelete = FStatements[3].get();
    FQRefresh = FStatements[4].get();
    BindLinkEvents();
    // An owner that is a database or transaction becomes the dataset's own, and through the
    // setters each statement's as well.
    if (auto* db = qobject_cast<TPxoDatabase*>(AOwner)) {
        SetDatabase(db);
    } else if (auto* tr = qobject_cast<TPxoTransaction*>(AOwner)) {
        SetTransaction(tr);
    }
}

TPxoCustomDataSet::~TPxoCustomDataSet() {
    // The order is: close, detach the data source, clear the update object only if it still points
    // at this dataset, then free the blob streams.
    QuietCleanUp([this] { Close(); });
    FDataLink.SetDataSource(nullptr);
    if (FUpdateObject && FUpdateObject->GetDataSet() == this) FUpdateObject->SetDataSet(nullptr);
    FreeBlobStreams();
}

void TPxoCustomDataSet::BindLinkEvents() {
    FBase.BeforeDatabaseDisconnect = [this](TPxoBase*) {
        FDidActivate = false;  // its transactions have been ended already
        if (Active()) Close();
        FInternalPrepared = false;
        if (BeforeDatabaseDisconnect) BeforeDatabaseDisconnect(this);
    };
    FBase.AfterDatabaseDisconnect = [this](TPxoBase*) {
        if (AfterDatabaseDisconnect) AfterDatabaseDisconnect(this);
    };
    FBase.OnDatabaseFree = [this](TPxoBase*) {
        if (DatabaseFree) DatabaseFree(this);
    };
    FBase.BeforeTransactionEnd = [this](TPxoBase*) {
        FDidActivate = false;  // the transaction is ending: closing must not end it again
        if (Active()) Close();
        // Every statement's handle is freed before the transaction ends.
        for (const auto& s : FStatements) s->FreeHandle();
        if (BeforeTransactionEnd) BeforeTransactionEnd(this);
    };
    FBase.AfterTransactionEnd = [this](TPxoBase*) {
        if (AfterTransactionEnd) AfterTransactionEnd(this);
    };
    FBase.OnTransactionFree = [this](TPxoBase*) {
        if (TransactionFree) TransactionFree(this);
    };
}

void TPxoCustomDataSet::SetDatabase(TPxoDatabase* value) {
    if (value == Database()) return;
    // The connection cannot change while the dataset is open (error 33). All five statements
    // always follow the dataset's database and transaction.
    if (FOpen) RaiseClientError(33);
    FBase.SetDatabase(value);
    for (const auto& s : FStatements) s->SetDatabase(value);
}

void TPxoCustomDataSet::SetTransaction(TPxoTransaction* value) {
    if (value == Transaction()) return;
    if (FOpen) RaiseClientError(33);
    FBase.SetTransaction(value);
    for (const auto& s : FStatements) s->SetTransaction(value);
}

void TPxoCustomDataSet::SetCachedUpdates(bool value) {
    if (value == FCachedUpdates) return;
    // Switching cached updates on requires a closed dataset. Switching them off is allowed while
    // open and first discards pending changes through CancelUpdates.
    if (value && FOpen) RaiseClientError(33);
    if (!value) CancelUpdates();
    FCachedUpdates = value;
}

void TPxoCustomDataSet::SetUniDirectional(bool value) {
    if (FOpen) RaiseClientError(33);
    FUniDirectional = value;
}

void TPxoCustomDataSet::SetUpdateRecordTypes(TPxoUpdateRecordTypes value) {
    FUpdateRecordTypes = value;
    // Changing which record types show invalidates the row map. An active dataset moves back to
    // its first record.
    FViewMapValid = false;
    if (Active()) First();
}

bool TPxoCustomDataSet::IsRowVisible(const char* row) const {
    if (State() == dsOldValue) return true;
    const TCachedUpdateStatus cached = TPxoRowLayout::CachedStatus(row);
    // Each cached status has one bit in FUpdateRecordTypes. An unmodified row whose update status
    // is usDeleted is also hidden. In dsOldValue every row is visible.
    return (FUpdateRecordTypes & (1 << cached)) &&
           !(cached == cusUnmodified && TPxoRowLayout::UpdateStatus(row) == usDeleted);
}

void TPxoCustomDataSet::ResetCaches() {
    FCache.Clear();
    FLayout.Clear();
    FRowBlobs.clear();
    FModelBuffer = TPxoRecord();
    FOldBuffer = TPxoRecord();
    FFilterBuffer = TPxoRecord();
    FViewBuffer = TPxoRecord();
    FCurrentRecord = -1;
    FRecordCount = FDeletedRecords = 0;
    FUpdatesPending = false;  // the cached changes went with the cache
    FViewRow = -1;
    FViewData = nullptr;
    FViewMap.clear();
    FViewMapScanned = 0;
    FViewMapValid = false;
}

void TPxoCustomDataSet::ReadRecordFromCache(int recno, TPxoRecord& buffer, bool oldImage) {
    const char* row = FCache.Row(recno);
    if (row) {
        // Rows are copied with their own size from the layout. A record missing from the cache
        // gets the empty model buffer stamped with that record number.
        buffer.Data.assign(row, row + FLayout.RowSize(row));
    } else {
        buffer.Data = FModelBuffer.Data;
        TPxoRowLayout::SetRecordNumber(buffer.Row(), recno);
    }
    const auto blobs = FRowBlobs.find(recno);
    if (blobs != FRowBlobs.end()) {
        // The row's blob stream pointers are copied from the map. A row without an entry gets one
        // null slot per blob column.
        buffer.Blobs = blobs->second;
    } else {
        buffer.Blobs.assign(FLayout.BlobCount(), nullptr);
    }
    if (!oldImage) return;
    const int old = TPxoRowLayout::OldImage(buffer.Row());
    // The old image comes from the cache's saved copy when cached updates are on and the row has
    // one. Otherwise FOldBuffer is used, but only if it belongs to the same record. Failing both,
    // the current image stays in the buffer.
    if (FCachedUpdates && old != -1) {
        const char* image = FCache.OldRow(old);
        buffer.Data.assign(image, image + FLayout.RowSize(image));
    } else if (!FOldBuffer.Data.empty() && TPxoRowLayout::RecordNumber(FOldBuffer.Row()) == recno) {
        buffer.Data = FOldBuffer.Data;
    }
}

void TPxoCustomDataSet::WriteRecordToCache(int recno, TPxoRecord& buffer) {
    // A row without a record number, such as an insert not yet given one, is not written. The blob
    // map keeps an entry only while at least one stream is set.
    if (recno < 0) return;
    FCache.Write(recno, buffer.Row());
    FViewMapValid = false;
    if (FLayout.BlobCount() == 0) return;
    bool any = false;
    for (TPxoBlobStream* s : buffer.Blobs) any = any || s;
    if (any) {
        FRowBlobs[recno] = buffer.Blobs;
    } else {
        FRowBlobs.erase(recno);
    }
}

void TPxoCustomDataSet::SaveOldImage(TPxoRecord* row) {
    if (!row) return;
    const int recno = TPxoRowLayout::RecordNumber(row->Row());
    if (recno < 0) return;
    // The saved image never holds blob streams: those live with the current image only.
    int index = TPxoRowLayout::OldImage(row->Row());
    // On the first save, SaveOld(-1) allocates a slot. The index is then stamped into the row, the
    // image is saved again so the stored copy carries its index, and the current row is rewritten
    // so the cache knows its old image. Later saves overwrite the same slot.
    if (index == -1) {
        index = FCache.SaveOld(-1, row->Row());
        TPxoRowLayout::SetOldImage(row->Row(), index);
        FCache.SaveOld(index, row->Row());
        FCache.Write(recno, row->Row());
    } else {
        FCache.SaveOld(index, row->Row());
    }
}

TPxoRecord* TPxoCustomDataSet::ActiveRecordBuffer() {
    switch (State()) {
        case dsBrowse:
            return RecordInBuffer() ? ActiveRecord() : nullptr;
        case dsCalcFields:
            return static_cast<TPxoRecord*>(CalcBuffer());
        case dsFilter:
            return &FFilterBuffer;
        case dsOldValue:
            // FOldBuffer stands in only when it holds the active record; otherwise the active
            // record itself is returned.
            if (!FOldBuffer.Data.empty() && RecordInBuffer() &&
                TPxoRowLayout::RecordNumber(FOldBuffer.Row()) == TPxoRowLayout::RecordNumber(ActiveRecord()->Row()))
                return &FOldBuffer;
            return ActiveRecord();
        case dsEdit:
        case dsInsert:
        case dsNewValue:
            return ActiveRecord();
        default:
            return FOpen ? ActiveRecord() : nullptr;
    }
}

std::unique_ptr<TRecordBuffer> TPxoCustomDataSet::AllocRecordBuffer() {
    auto buffer = std::make_unique<TPxoRecord>(FModelBuffer);
    return buffer;
}

int TPxoCustomDataSet::ColumnOfField(const TField* field) const {
    const int no = field->FieldNo();
    // FieldNo and the mapped positions are both 1-based, and 0 or out-of-range means no column.
    // For example, FieldNo 3 with FMappedFieldPosition[2] = 5 gives column 4.
    if (no <= 0 || no > static_cast<int>(FMappedFieldPosition.size())) return -1;
    const int p = FMappedFieldPosition[no - 1];
    return p <= 0 || p > FLayout.ColumnCount() ? -1 : p - 1;
}

const char* TPxoCustomDataSet::ViewRow() const {
    return FViewData;
}

bool TPxoCustomDataSet::GetFieldData(const TField* field, TFieldValue* value) {
    return FieldValueToBuffer(field, value);
}

bool TPxoCustomDataSet::FieldValueToBuffer(const TField* field, TFieldValue* value) {
    const char* row;
    TPxoRecord* record;
    // A row chosen with SetViewRow takes precedence over the active record, so fields of any
    // cached row can be read without moving the cursor.
    if (FViewRow >= 0) {
        row = FViewData;
        record = &FViewBuffer;
    } else {
        record = ActiveRecordBuffer();
        row = record ? record->Row() : nullptr;
    }
    if (!row || !IsRowVisible(row)) return false;
    // Negative field numbers are calculated-field slots: -1 is slot 0 and -2 is slot 1. A slot
    // that was never filled reads as absent.
    if (field->FieldNo() < 0) {
        const size_t slot = -field->FieldNo() - 1;
        if (slot >= record->CalcPresent.size() || !record->CalcPresent[slot]) return false;
        if (value) *value = record->Calc[slot];
        return true;
    }
    const int col = ColumnOfField(field);
    if (col < 0 || FLayout.IsNull(row, col)) return false;
    // A null value pointer only asks whether the field has data.
    if (!value) return true;
    *value = FLayout.Value(row, col, *FCodec);
    return true;
}

QString TPxoCustomDataSet::DecodeText(const QByteArray& bytes) const {
    // Without a codec, text is decoded and encoded as Windows-1252.
    return FCodec ? FCodec->Decode(bytes) : TextCodec::Windows1252().Decode(bytes);
}

QByteArray TPxoCustomDataSet::EncodeText(const QString& text) const {
    return FCodec ? FCodec->Encode(text) : TextCodec::Windows1252().Encode(text);
}

void TPxoCustomDataSet::SetDataSource(TDataSource* value) {
    // A data source already linked to this dataset is refused with error 54.
    if (value && value->IsLinkedTo(this)) RaiseClientError(54);
    FDataLink.SetDataSource(value);
}

// Views read the cache directly; while rows are hidden a map turns visible rows into records.

bool TPxoCustomDataSet::ViewIsIdentity() const {
    // In the identity case there are no deleted records, the default record types all show, no
    // filter event is active, and the dataset is bidirectional. View row n is then simply record
    // n.
    return FDeletedRecords == 0 && (FUpdateRecordTypes & kDefaultUpdateRecordTypes) == kDefaultUpdateRecordTypes &&
           !(Filtered() && OnFilterRecord) && !FUniDirectional;
}

void TPxoCustomDataSet::ViewMapUpTo(int recordCount) {
    // The map is rebuilt lazily. While it stays valid, FViewMapScanned lets later calls scan only
    // records fetched since the last call.
    if (!FViewMapValid) {
        FViewMap.clear();
        FViewMapScanned = 0;
        FViewMapValid = true;
    }
    const bool filtering = Filtered() && OnFilterRecord;
    for (; FViewMapScanned < recordCount; ++FViewMapScanned) {
        const char* row = FCache.Row(FViewMapScanned);
        if (!row || !IsRowVisible(row)) continue;
        if (filtering) {
            // The candidate row is loaded into FFilterBuffer under dsFilter, so field reads inside
            // OnFilterRecord see that row through ActiveRecordBuffer.
            ReadRecordFromCache(FViewMapScanned, FFilterBuffer);
            bool accept = true;
            const TDataSetState saved = SetTempState(dsFilter);
            try {
                OnFilterRecord(this, accept);
            } catch (...) {  // a failing filter accepts the row
            }
            RestoreState(saved);
            if (!accept) continue;
        }
        FViewMap.push_back(FViewMapScanned);
    }
}

int TPxoCustomDataSet::ViewRowCount() {
    if (!FOpen) return 0;
    int count;
    if (ViewIsIdentity()) {
        count = FRecordCount;
    } else {
        ViewMapUpTo(FRecordCount);
        count = static_cast<int>(FViewMap.size());
    }
    // While inserting, one extra row is counted at the end for the new record.
    return State() == dsInsert ? count + 1 : count;
}

int TPxoCustomDataSet::ViewRecord(int row) {
    if (ViewIsIdentity()) return row < FRecordCount ? row : -1;
    ViewMapUpTo(FRecordCount);
    return row < static_cast<int>(FViewMap.size()) ? FViewMap[row] : -1;
}

bool TPxoCustomDataSet::ViewCanFetchMore() {
    return FOpen && FQSelect->Open() && !FQSelect->Eof();
}

void TPxoCustomDataSet::ViewFetchMore(int rows) {
    for (int i = 0; i < rows && ViewCanFetchMore(); ++i) FetchNext();
}

int TPxoCustomDataSet::ViewCurrentRow() {
    if (!FOpen || !RecordInBuffer()) return -1;
    if (State() == dsInsert) return ViewRowCount() - 1;
    const int recno = TPxoRowLayout::RecordNumber(ActiveRecord()->Row());
    if (ViewIsIdentity()) return recno;
    ViewMapUpTo(FRecordCount);
    // FViewMap is ascending because records are pushed in scan order, so a binary search finds the
    // position. A current record that is hidden gives -1.
    const auto it = std::lower_bound(FViewMap.begin(), FViewMap.end(), recno);
    return it != FViewMap.end() && *it == recno ? static_cast<int>(it - FViewMap.begin()) : -1;
}

void TPxoCustomDataSet::SetViewRow(int row) {
    FViewRow = -1;
    FViewData = nullptr;
    if (row < 0 || !FOpen) return;
    // The row under edit or insert shows the active buffer, with its unsaved changes, instead of
    // the cached row.
    const bool editing = (State() == dsEdit || State() == dsInsert) && row == ViewCurrentRow();
    const int recno = editing ? -1 : ViewRecord(row);
    if (!editing && recno < 0) return;
    if (editing) {
        FViewBuffer = *ActiveRecord();
    } else if (HasCalcFields()) {
        ReadRecordFromCache(recno, FViewBuffer);
        FViewBuffer.Calc = FModelBuffer.Calc;  // the cache keeps no calculated values
        FViewBuffer.CalcPresent = FModelBuffer.CalcPresent;
        GetCalcFields(&FViewBuffer);
    } else {
        FViewData = FCache.Row(recno);
        FViewRow = row;
        return;
    }
    FViewData = FViewBuffer.Row();
    FViewRow = row;
}

TBookmark TPxoCustomDataSet::ViewRowBookmark(int row) {
    const int recno = ViewRecord(row);
    if (recno < 0) return {};
    // The bookmark is the raw bytes of the 0-based record index.
    return TBookmark(reinterpret_cast<const char*>(&recno), sizeof recno);
}

int TPxoCustomDataSet::ViewRecNo(int row) {
    if (State() == dsInsert && row == ViewCurrentRow()) {
        const int recNo = RecNo();
        // RecNo is 1-based. A value of 0 or below means there is no number yet and gives -1, while
        // cached rows give their index plus one.
        return recNo > 0 ? recNo : -1;
    }
    const int recno = ViewRecord(row);
    return recno < 0 ? -1 : recno + 1;
}
