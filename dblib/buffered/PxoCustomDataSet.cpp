// The dataset's members, setters, link reactions, row cache and the values of its fields.
#include "PxoCustomDataSet.h"

#include <cmath>
#include <cstring>

#include "PxoBlob.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"
#include "PxoIntf.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "Scoped.h"
#include "TextCodec.h"

namespace {

constexpr qint64 kJulianDayOfServerDayZero = 2400001;  // 17 November 1858, the server's day 0

qint64 ReadSigned(const char* data, int length) {
    switch (length) {
        case 2: {
            qint16 v;
            std::memcpy(&v, data, 2);
            return v;
        }
        case 4: {
            qint32 v;
            std::memcpy(&v, data, 4);
            return v;
        }
        default: {
            qint64 v;
            std::memcpy(&v, data, 8);  // INT128: its low 64 bits
            return v;
        }
    }
}

}  // namespace

TPxoCustomDataSet::TPxoCustomDataSet(QObject* AOwner)
    : TDataSet(AOwner), FBase(this), FDataLink(this), FGeneratorLink(this) {
    EnsureClientLibrary();
    for (auto& statement : FStatements) {
        statement = std::make_unique<TPxoSQL>();
        statement->GoToFirstRecordOnExecute = false;
    }
    FQSelect = FStatements[0].get();
    FQInsert = FStatements[1].get();
    FQModify = FStatements[2].get();
    FQDelete = FStatements[3].get();
    FQRefresh = FStatements[4].get();
    FDatabaseInfo = std::make_unique<TPxoDatabaseInfo>();
    BindLinkEvents();
    if (auto* db = qobject_cast<TPxoDatabase*>(AOwner)) {
        SetDatabase(db);
    } else if (auto* tr = qobject_cast<TPxoTransaction*>(AOwner)) {
        SetTransaction(tr);
    }
}

TPxoCustomDataSet::~TPxoCustomDataSet() {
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

TPxoDatabaseInfo& TPxoCustomDataSet::DatabaseInfo() {
    // The link may have its connection from the transaction's default one, or none any more.
    FDatabaseInfo->SetDatabase(Database());
    return *FDatabaseInfo;
}

void TPxoCustomDataSet::SetCachedUpdates(bool value) {
    if (value == FCachedUpdates) return;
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
    FViewMapValid = false;
    if (Active()) First();
}

bool TPxoCustomDataSet::IsRowVisible(const char* row) const {
    if (State() == dsOldValue) return true;
    const TCachedUpdateStatus cached = TPxoRowLayout::CachedStatus(row);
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
        buffer.Data.assign(row, row + FLayout.RowSize(row));
    } else {
        buffer.Data = FModelBuffer.Data;
        TPxoRowLayout::SetRecordNumber(buffer.Row(), recno);
    }
    const auto blobs = FRowBlobs.find(recno);
    if (blobs != FRowBlobs.end()) {
        buffer.Blobs = blobs->second;
    } else {
        buffer.Blobs.assign(FLayout.BlobCount(), nullptr);
    }
    if (!oldImage) return;
    const int old = TPxoRowLayout::OldImage(buffer.Row());
    if (FCachedUpdates && old != -1) {
        const char* image = FCache.OldRow(old);
        buffer.Data.assign(image, image + FLayout.RowSize(image));
    } else if (!FOldBuffer.Data.empty() && TPxoRowLayout::RecordNumber(FOldBuffer.Row()) == recno) {
        buffer.Data = FOldBuffer.Data;
    }
}

void TPxoCustomDataSet::WriteRecordToCache(int recno, TPxoRecord& buffer) {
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
    if (FViewRow >= 0) {
        row = FViewData;
        record = &FViewBuffer;
    } else {
        record = ActiveRecordBuffer();
        row = record ? record->Row() : nullptr;
    }
    if (!row || !IsRowVisible(row)) return false;
    if (field->FieldNo() < 0) {
        const size_t slot = -field->FieldNo() - 1;
        if (slot >= record->CalcPresent.size() || !record->CalcPresent[slot]) return false;
        if (value) *value = record->Calc[slot];
        return true;
    }
    const int col = ColumnOfField(field);
    if (col < 0 || FLayout.IsNull(row, col)) return false;
    if (!value) return true;
    const TPxoColumn& c = FLayout.Column(col);
    if (c.Text) {
        const char* data;
        int length;
        FLayout.TextValue(row, col, data, length);
        *value = DecodeColumn(c, data, length);
    } else {
        *value = DecodeColumn(c, FLayout.FixedValue(row, col), c.Length);
    }
    return true;
}

TFieldValue TPxoCustomDataSet::DecodeColumn(const TPxoColumn& c, const char* data, int length) const {
    switch (c.SQLType) {
        case SQL_TEXT:
        case SQL_VARYING: {
            if (c.Octets) return TFieldValue::FromBytes(QByteArray(data, length));
            QString text = FCodec->Decode(data, length);
            // CHAR keeps its blanks up to its declared characters.
            if (c.Fixed) {
                const int chars = c.Length / FCodec->MaxBytesPerChar();
                if (text.size() < chars) text += QString(chars - text.size(), ' ');
            }
            return TFieldValue::FromText(text);
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_INT128: {
            qint64 v = ReadSigned(data, c.SQLType == SQL_INT128 ? 8 : length);
            for (int i = 0; i < c.Scale; ++i) v *= 10;  // a positive scale multiplies
            return TFieldValue::FromNumber(v, c.Scale < 0 ? -c.Scale : 0);
        }
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, data, 4);
            return TFieldValue::FromFloat(f);
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d;
            std::memcpy(&d, data, 8);
            return TFieldValue::FromFloat(d);
        }
        case SQL_TIMESTAMP:
        case SQL_TIMESTAMP_TZ: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data, sizeof ts);
            return TFieldValue::FromDateTime(
                TFieldValue::vkDateTime,
                TDateTime(QDate::fromJulianDay(ts.timestamp_date + kJulianDayOfServerDayZero), ts.timestamp_time));
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, data, sizeof d);
            return TFieldValue::FromDateTime(TFieldValue::vkDate,
                                             TDateTime(QDate::fromJulianDay(d + kJulianDayOfServerDayZero)));
        }
        case SQL_TYPE_TIME:
        case SQL_TIME_TZ: {
            ISC_TIME t;
            std::memcpy(&t, data, sizeof t);
            return TFieldValue::FromDateTime(TFieldValue::vkTime, TDateTime(TDateTime::DayZero(), t));
        }
        case SQL_BOOLEAN:
            return TFieldValue::FromBoolean(data[0] != 0);
        case SQL_DEC16:
        case SQL_DEC34:
            RaiseClientError(38);  // not decoded; written back as read
        default:
            return TFieldValue::FromBytes(QByteArray(data, length));
    }
}

void TPxoCustomDataSet::EncodeColumn(std::vector<char>& row, int col, const TFieldValue& value) const {
    const TPxoColumn& c = FLayout.Column(col);
    switch (c.SQLType) {
        case SQL_TEXT:
        case SQL_VARYING: {
            QByteArray bytes;
            if (c.Octets) {
                bytes = value.Kind == TFieldValue::vkBytes ? value.Bytes : QByteArray::fromHex(value.Text.toLatin1());
                bytes.truncate(c.Length);
            } else if (value.Kind == TFieldValue::vkBytes) {
                bytes = value.Bytes.left(c.Length);
            } else {
                const QString text = value.Kind == TFieldValue::vkText     ? value.Text
                                     : value.Kind == TFieldValue::vkNumber ? value.Number.ToString()
                                                                           : QString();
                bytes = FCodec->EncodeCut(text, c.Length);
            }
            if (c.Fixed && !c.Octets)
                while (bytes.endsWith(' ')) bytes.chop(1);  // kept without the padding the server adds
            FLayout.SetText(row, col, bytes.constData(), static_cast<int>(bytes.size()));
            return;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_INT128: {
            qint64 m = 0;
            const int decimals = c.Scale < 0 ? -c.Scale : 0;
            if (value.Kind == TFieldValue::vkNumber) {
                if (!RescaleDecimal(value.Number, decimals, m)) RaiseClientError(38);
            } else if (value.Kind == TFieldValue::vkFloat) {
                const double scaled = std::round(value.Float * std::pow(10.0, decimals));
                if (!(std::fabs(scaled) < 9.2e18)) RaiseClientError(38);
                m = static_cast<qint64>(scaled);
            } else if (value.Kind == TFieldValue::vkBoolean) {
                m = value.Boolean ? 1 : 0;
            } else {
                RaiseClientError(38);
            }
            for (int i = 0; i < c.Scale; ++i) m /= 10;
            char buffer[16] = {};
            if (c.SQLType == SQL_SHORT) {
                if (m < -32768 || m > 32767) RaiseClientError(38);
                const qint16 v = static_cast<qint16>(m);
                std::memcpy(buffer, &v, 2);
            } else if (c.SQLType == SQL_LONG) {
                if (m < INT32_MIN || m > INT32_MAX) RaiseClientError(38);
                const qint32 v = static_cast<qint32>(m);
                std::memcpy(buffer, &v, 4);
            } else {
                std::memcpy(buffer, &m, 8);
                if (c.SQLType == SQL_INT128 && m < 0) std::memset(buffer + 8, 0xFF, 8);
            }
            FLayout.SetFixed(row, col, buffer);
            return;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d = 0;
            if (value.Kind == TFieldValue::vkNumber) {
                d = value.Number.ToDouble();
            } else if (value.Kind == TFieldValue::vkFloat) {
                d = value.Float;
            } else {
                RaiseClientError(38);
            }
            if (c.SQLType == SQL_FLOAT) {
                const float f = static_cast<float>(d);
                FLayout.SetFixed(row, col, &f);
            } else {
                FLayout.SetFixed(row, col, &d);
            }
            return;
        }
        case SQL_TIMESTAMP:
        case SQL_TIMESTAMP_TZ:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIME_TZ: {
            if (value.Kind != TFieldValue::vkDate && value.Kind != TFieldValue::vkTime &&
                value.Kind != TFieldValue::vkDateTime)
                RaiseClientError(38);
            const ISC_DATE day = static_cast<ISC_DATE>(value.DateTime.JulianDay() - kJulianDayOfServerDayZero);
            const ISC_TIME ticks = value.DateTime.Ticks();
            char buffer[16] = {};
            if (c.SQLType == SQL_TYPE_DATE) {
                std::memcpy(buffer, &day, 4);
            } else if (c.SQLType == SQL_TYPE_TIME || c.SQLType == SQL_TIME_TZ) {
                std::memcpy(buffer, FLayout.FixedValue(row.data(), col), c.Length);  // keeps a zone
                std::memcpy(buffer, &ticks, 4);
            } else {
                std::memcpy(buffer, FLayout.FixedValue(row.data(), col), c.Length);
                std::memcpy(buffer, &day, 4);
                std::memcpy(buffer + 4, &ticks, 4);
            }
            FLayout.SetFixed(row, col, buffer);
            return;
        }
        case SQL_BOOLEAN: {
            char b = 0;
            if (value.Kind == TFieldValue::vkBoolean) {
                b = value.Boolean ? 1 : 0;
            } else if (value.Kind == TFieldValue::vkNumber) {
                b = value.Number.Mantissa != 0 ? 1 : 0;
            } else {
                RaiseClientError(38);
            }
            FLayout.SetFixed(row, col, &b);
            return;
        }
        default: {
            if (value.Kind != TFieldValue::vkBytes || value.Bytes.size() != c.Length) RaiseClientError(38);
            FLayout.SetFixed(row, col, value.Bytes.constData());
        }
    }
}

QString TPxoCustomDataSet::DecodeText(const QByteArray& bytes) const {
    return FCodec ? FCodec->Decode(bytes) : TextCodec::Windows1252().Decode(bytes);
}

QByteArray TPxoCustomDataSet::EncodeText(const QString& text) const {
    return FCodec ? FCodec->Encode(text) : TextCodec::Windows1252().Encode(text);
}

void TPxoCustomDataSet::SetDataSource(TDataSource* value) {
    if (value && value->IsLinkedTo(this)) RaiseClientError(54);
    FDataLink.SetDataSource(value);
}

// Views read the cache directly; while rows are hidden a map turns visible rows into records.

bool TPxoCustomDataSet::ViewIsIdentity() const {
    return FDeletedRecords == 0 && (FUpdateRecordTypes & kDefaultUpdateRecordTypes) == kDefaultUpdateRecordTypes &&
           !(Filtered() && OnFilterRecord) && !FUniDirectional;
}

void TPxoCustomDataSet::ViewMapUpTo(int recordCount) {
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
    const auto it = std::lower_bound(FViewMap.begin(), FViewMap.end(), recno);
    return it != FViewMap.end() && *it == recno ? static_cast<int>(it - FViewMap.begin()) : -1;
}

void TPxoCustomDataSet::SetViewRow(int row) {
    FViewRow = -1;
    FViewData = nullptr;
    if (row < 0 || !FOpen) return;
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
    return TBookmark(reinterpret_cast<const char*>(&recno), sizeof recno);
}
