// Navigating a buffered dataset: bookmarks, Locate and Lookup, the master link, and what is left
// of the provider interface and batch input/output.
#include <cstring>

#include "PxoCustomDataSet.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"

namespace {

// A bookmark holds exactly one int record number; any other size gives -1, which BookmarkValid
// rejects.
int RecordOfBookmark(const TBookmark& bookmark) {
    int recno = -1;
    if (bookmark.size() == sizeof recno) std::memcpy(&recno, bookmark.constData(), sizeof recno);
    return recno;
}

QString WithoutTrailingBlanks(QString text) {
    while (text.endsWith(' ')) text.chop(1);
    return text;
}

}  // namespace

void TPxoCustomDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
    // Bookmark and buffer positioning both just set FCurrentRecord to the stored record number.
    FCurrentRecord = RecordOfBookmark(bookmark);
}

void TPxoCustomDataSet::InternalSetToRecord(TRecordBuffer* buffer) {
    FCurrentRecord = TPxoRowLayout::RecordNumber(static_cast<TPxoRecord*>(buffer)->Row());
}

TBookmark TPxoCustomDataSet::GetBookmarkData(TRecordBuffer* buffer) {
    const int recno = TPxoRowLayout::RecordNumber(static_cast<TPxoRecord*>(buffer)->Row());
    // The bookmark is the raw sizeof(int) bytes of the record number, so record 5 becomes those
    // bytes holding 5.
    return TBookmark(reinterpret_cast<const char*>(&recno), sizeof recno);
}

TBookmarkFlag TPxoCustomDataSet::GetBookmarkFlag(TRecordBuffer* buffer) {
    return TPxoRowLayout::BookmarkFlag(static_cast<TPxoRecord*>(buffer)->Row());
}

bool TPxoCustomDataSet::BookmarkValid(const TBookmark& bookmark) {
    const int recno = RecordOfBookmark(bookmark);
    // Valid only while the dataset is open and 0 <= recno < FRecordCount; with 10 records, recno
    // 10 is invalid.
    return FOpen && recno >= 0 && recno < FRecordCount;
}

int TPxoCustomDataSet::CompareBookmarks(const TBookmark& b1, const TBookmark& b2) {
    // Two empty bookmarks are equal, and an empty one sorts after any non-empty one; otherwise
    // record numbers decide.
    if (b1.isEmpty() && b2.isEmpty()) return 0;
    if (b2.isEmpty()) return -1;
    if (b1.isEmpty()) return 1;
    const int r1 = RecordOfBookmark(b1);
    const int r2 = RecordOfBookmark(b2);
    return r1 < r2 ? -1 : (r1 > r2 ? 1 : 0);
}

// One key field against its value: nulls match only nulls; the field's value is taken in the
// key value's type (a value that does not convert differs); strings ignore trailing blanks.
bool TPxoCustomDataSet::RowMatches(const QList<TField*>& fields, const QVariant& keyValues, TLocateOptions options) {
    // With several fields, keys come by position from the list. A single field takes the whole
    // variant, or the first element when the variant is a list. Missing list entries read as null
    // keys.
    const QVariantList values = keyValues.typeId() == QMetaType::QVariantList ? keyValues.toList() : QVariantList();
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant key = fields.size() > 1 || !values.isEmpty() ? values.value(i) : keyValues;
        TField* field = fields[i];
        const bool fieldNull = field->IsNull();
        if (fieldNull || key.isNull()) {
            if (fieldNull != key.isNull()) return false;
            continue;
        }
        // String keys compare as text after trailing blanks are cut. Case and partial options
        // apply only to ftString fields, where 'Smi' with loPartialKey matches 'Smith  '.
        if (key.typeId() == QMetaType::QString) {
            QString a = WithoutTrailingBlanks(field->AsString());
            QString b = WithoutTrailingBlanks(key.toString());
            if (field->DataType() != ftString) {
                if (a != b) return false;
                continue;
            }
            if (options & loCaseInsensitive) {
                a = a.toUpper();
                b = b.toUpper();
            }
            if ((options & loPartialKey) ? !a.startsWith(b) : a != b) return false;
            continue;
        }
        QVariant value = field->AsVariant();
        // Other keys convert the field value to the key's type, and a failed conversion counts as
        // no match.
        if (!value.convert(key.metaType()) || value != key) return false;
    }
    return true;
}

// Tests the current row first, then moves with Next until it finds a match or the end. If nothing
// matches it returns to the starting bookmark.
bool TPxoCustomDataSet::LocateRow(const QList<TField*>& fields, const QVariant& keyValues, TLocateOptions options) {
    const TBookmark bookmark = GetBookmark();
    bool found = false;
    while (!found && !Eof() && RecordInBuffer()) {
        found = RowMatches(fields, keyValues, options);
        if (!found) Next();
    }
    if (!found && !bookmark.isEmpty()) GotoBookmark(bookmark);
    return found;
}

bool TPxoCustomDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
    // Field names become field objects, and the search then starts from the first row.
    return Locate(GetFieldList(keyFields), keyValues, options);
}

bool TPxoCustomDataSet::Locate(const QList<TField*>& keyFields, const QVariant& keyValues, TLocateOptions options) {
    // By position: going back to the first row may run the select again and make the fields anew.
    QList<int> positions;
    for (TField* field : keyFields) positions << Fields().IndexOf(field);
    DisableControls();
    bool found = false;
    try {
        // The bookmark taken before First lets a failed search return the caller to the original
        // row. Controls are re-enabled on both success and error.
        const TBookmark bookmark = GetBookmark();
        First();
        QList<TField*> fields;
        for (const int i : positions) fields << (i >= 0 && i < FieldCount() ? Fields()[i] : nullptr);
        // A field no longer at its position, or never in Fields, raises before any search.
        if (fields.contains(nullptr)) DatabaseError("Field not found");
        found = LocateRow(fields, keyValues, options);
        if (!found && !bookmark.isEmpty()) GotoBookmark(bookmark);
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
    return found;
}

bool TPxoCustomDataSet::LocateNext(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
    DisableControls();
    bool found = false;
    try {
        // No move to the first row: the current row is tested first, so a caller wanting the next
        // match must move past the last one.
        found = LocateRow(GetFieldList(keyFields), keyValues, options);
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
    return found;
}

QVariant TPxoCustomDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
    // Searches from the first row with no options and always returns to the original bookmark. One
    // result field gives its value, several give a list, and no match or empty resultFields gives
    // a null QVariant.
    DisableControls();
    const TBookmark bookmark = GetBookmark();
    QVariant result;
    try {
        First();
        if (LocateRow(GetFieldList(keyFields), keyValues, 0) && !resultFields.isEmpty()) {
            const QList<TField*> fields = GetFieldList(resultFields);
            if (fields.size() == 1) {
                result = fields[0]->AsVariant();
            } else {
                QVariantList values;
                for (TField* f : fields) values << f->AsVariant();
                result = values;
            }
        }
    } catch (...) {
        GotoBookmark(bookmark);
        EnableControls();
        throw;
    }
    GotoBookmark(bookmark);
    EnableControls();
    return result;
}

TDataSet* TPxoDataLink::DetailDataSet() const {
    return FDataSet;
}

void TPxoDataLink::ActiveChanged() {
    // The detail reopens when the master's active state changes and the master is active.
    // RecordChanged reopens only for whole-record changes (null field), not for single-field
    // edits.
    if (FDataSet->Active()) FDataSet->ReopenForMaster();
}

void TPxoDataLink::RecordChanged(TField* field) {
    if (!field && FDataSet->Active()) FDataSet->ReopenForMaster();
}

void TPxoDataLink::CheckBrowseMode() {
    if (FDataSet->Active()) FDataSet->CheckBrowseMode();
}

// Reopens only when the master is active and not in key-setting state; controls stay disabled
// throughout and are re-enabled on error too.
void TPxoCustomDataSet::ReopenForMaster() {
    DisableControls();
    try {
        TDataSource* source = FDataLink.DataSource();
        TDataSet* master = source ? source->DataSet() : nullptr;
        if (master && master->Active() && master->State() != dsSetKey) {
            Close();
            Open();
        }
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

// Fills the select's parameters from master fields with the same names. A parameter without such a
// field keeps its previous value, and a null field binds null.
void TPxoCustomDataSet::ParamsFromMaster() {
    if (FQSelect->SQL().Text().trimmed().isEmpty()) RaiseClientError(42);
    if (!FInternalPrepared) PrepareStatements();
    TDataSource* source = FDataLink.DataSource();
    TDataSet* master = source ? source->DataSet() : nullptr;
    TPxoXSQLDA& params = FQSelect->Params();
    if (params.Count() == 0 || !master) return;
    for (int i = 0; i < params.Count(); ++i) {
        TPxoXSQLVAR& param = params[i];
        TField* field = master->FindField(param.Name());
        if (!field) continue;
        if (field->IsNull()) {
            param.SetIsNull(true);
            continue;
        }
        // Small integers and booleans bind as short, float and currency as double, and BCD as
        // currency. Any other type raises client error 4.
        switch (field->DataType()) {
            case ftString:
                param.SetAsString(field->AsString());
                break;
            case ftSmallint:
            case ftWord:
            case ftBoolean:
                param.SetAsShort(static_cast<short>(field->AsInteger()));
                break;
            case ftInteger:
                param.SetAsInteger(field->AsInteger());
                break;
            case ftFloat:
            case ftCurrency:
                param.SetAsDouble(field->AsFloat());
                break;
            case ftBCD:
                param.SetAsCurrency(field->AsCurrency());
                break;
            case ftDate:
                param.SetAsDate(TDateTime::FromDateTime(field->AsDateTime()));
                break;
            case ftTime:
                param.SetAsTime(TDateTime::FromDateTime(field->AsDateTime()));
                break;
            case ftDateTime:
                param.SetAsDateTime(TDateTime::FromDateTime(field->AsDateTime()));
                break;
            case ftBlob:
            case ftMemo:
                param.SetAsBytes(field->AsBytes());
                break;
            case ftLargeint:
                param.SetAsInt64(field->AsLargeInt());
                break;
            default:
                RaiseClientError(4);
        }
    }
}

void TPxoCustomDataSet::RunBatchInput(TPxoBatchInput&) {
    RaiseClientError(4);
}

void TPxoCustomDataSet::RunBatchOutput(TPxoBatchOutput&) {
    RaiseClientError(4);
}

QChar TPxoCustomDataSet::PSGetQuoteChar() const {
    // Double quote under SQL dialect 3; a null QChar otherwise, and also when there is no
    // database.
    return Database() && Database()->SQLDialect() == 3 ? QChar('"') : QChar();
}

QString TPxoCustomDataSet::PSGetTableName() {
    if (!FInternalPrepared) PrepareStatements();
    return FQSelect->UniqueRelationName();
}

bool TPxoCustomDataSet::PSInTransaction() const {
    return Transaction() && Transaction()->Active();
}

void TPxoCustomDataSet::PSStartTransaction() {
    // Connects first so that the transaction starts against a database.
    EnsureConnected();
    Transaction()->StartTransaction();
}

void TPxoCustomDataSet::PSEndTransaction(bool commit) {
    if (commit) {
        Transaction()->Commit();
    } else {
        Transaction()->Rollback();
    }
}

void TPxoCustomDataSet::PSReset() {
    if (Active()) {
        Close();
        Open();
    }
}

int TPxoCustomDataSet::PSExecuteStatement(const QString&) {
    RaiseClientError(4);
}

bool TPxoCustomDataSet::PSUpdateRecord(TUpdateKind kind, TDataSet*) {
    // A handler starts from uaFail, and only uaApplied counts as applied. Without a handler,
    // update SQL with text for that kind raises client error 4; otherwise false is returned.
    if (OnUpdateRecord) {
        TPxoUpdateAction action = uaFail;
        OnUpdateRecord(this, kind, action);
        return action == uaApplied;
    }
    if (FUpdateObject && !FUpdateObject->GetSQL(kind).join("").trimmed().isEmpty()) RaiseClientError(4);
    return false;
}
