/*
 * Rows live in FRows, each with a stable Id that serves as its bookmark, while FCursor is a plain
 * position that TDataSet's navigation moves through GetRecord. Edits go to the active record
 * buffer; InternalPost removes the old row on edit or hands out a new Id on insert, then reinserts
 * the row where the index field puts it, so a row's position can change on every post. Bookmarks,
 * RecNo and the grid view calls all translate between Id and position by linear search. Fields
 * read the active buffer or, while a grid has set a view row, that row directly.
 */
#include "MemTable.h"

#include <cstring>

#include "PxoUtils.h"

namespace {

// A bookmark of any size other than an int gives -1, which PositionOf never finds because ids are
// handed out from 0 upward.
int IdOfBookmark(const TBookmark& bookmark) {
    int id = -1;
    if (bookmark.size() == sizeof id) std::memcpy(&id, bookmark.constData(), sizeof id);
    return id;
}

// The int's bytes in native order, read back by IdOfBookmark.
TBookmark BookmarkOfId(int id) {
    return TBookmark(reinterpret_cast<const char*>(&id), sizeof id);
}

template <typename T>
int Order(const T& a, const T& b) {
    // Uses only operator<, so pairs and byte arrays work as well as numbers.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Values of one field, nulls first.
int CompareValues(const std::optional<TFieldValue>& a, const std::optional<TFieldValue>& b) {
    // A null against a value gives Order(false, true) = -1, so nulls sort first; two nulls compare
    // equal.
    if (!a || !b) return Order(a.has_value(), b.has_value());
    // Only a's Kind picks the branch; b is read as the same kind.
    switch (a->Kind) {
        case TFieldValue::vkNumber:
            return Order(a->Number.ToDouble(), b->Number.ToDouble());
        case TFieldValue::vkFloat:
            return Order(a->Float, b->Float);
        case TFieldValue::vkText:
            // QString::compare returns any sign-carrying int, not just -1 or 1; InsertPosition
            // only tests for > 0.
            return a->Text.compare(b->Text);
        case TFieldValue::vkBytes:
            return Order(a->Bytes, b->Bytes);
        case TFieldValue::vkDate:
        case TFieldValue::vkTime:
        case TFieldValue::vkDateTime:
            // Day first, then ticks within the day: (2460000, 5) sorts before (2460001, 0).
            return Order(std::pair(a->DateTime.JulianDay(), a->DateTime.Ticks()),
                         std::pair(b->DateTime.JulianDay(), b->DateTime.Ticks()));
        case TFieldValue::vkBoolean:
            return Order(a->Boolean, b->Boolean);
    }
    // Reached only for a kind not listed above; such values count as equal.
    return 0;
}

}  // namespace

// A copy of one row's values plus its Id and flag, so edits change only the buffer until
// InternalPost copies it back into FRows.
class TMemTable::TBuffer final : public TRecordBuffer {
public:
    int Id = -1;
    TBookmarkFlag Flag = bfCurrent;
    TValues Values;
};

TMemTable::TMemTable(QObject* AOwner) : TDataSet(AOwner) {}

TMemTable::~TMemTable() = default;

void TMemTable::AddFieldDef(const QString& name, TFieldType type, int size, const QString& label) {
    // Columns can change only while the table is closed.
    CheckInactive();
    FColumns.push_back({name, type, size, label});
}

void TMemTable::SetIndexFieldName(const QString& name) {
    FIndexFieldName = name;
    // While closed, or with an empty name, only the name is stored and existing rows keep their
    // order.
    if (!FOpen || name.isEmpty()) return;
    std::vector<TRow> rows;
    rows.swap(FRows);
    // Reinserting each row through InsertPosition is a stable insertion sort: a row moves only
    // before strictly greater values, so equal keys keep their previous order.
    for (TRow& row : rows) FRows.insert(FRows.begin() + InsertPosition(row.Values), std::move(row));
    // Positions have changed, so FCursor may no longer point at the row it did; navigation
    // restarts from the first row.
    First();
}

void TMemTable::CreateDataSet() {
    // Rows left from earlier use are dropped before opening.
    FRows.clear();
    Open();
}

void TMemTable::EmptyDataSet() {
    CheckActive();
    // Cancel first discards a pending insert or edit, whose buffer refers to rows about to vanish.
    Cancel();
    FRows.clear();
    First();
}

void TMemTable::InitFieldDefs() {
    FieldDefs().Clear();
    for (int i = 0; i < static_cast<int>(FColumns.size()); ++i) {
        TFieldDef* def = FieldDefs().AddFieldDef();
        def->Name = FColumns[i].Name;
        def->DataType = FColumns[i].Type;
        def->Size = FColumns[i].Size;
        // FieldNo is 1-based; GetFieldData and SetFieldData subtract 1 to index a row's values.
        def->FieldNo = i + 1;
    }
}

void TMemTable::InternalOpen() {
    InitFieldDefs();
    // Fields are built from the defs only when the program defined none; InternalClose destroys
    // only those.
    if (DefaultFields()) CreateFields();
    BindFields(true);
    for (int i = 0; i < FieldCount(); ++i) {
        TField* f = Fields()[i];
        const int column = f->FieldNo() - 1;
        // Labels are taken from AddFieldDef by column; a field whose FieldNo is out of range keeps
        // its own label.
        if (column >= 0 && column < static_cast<int>(FColumns.size())) f->SetDisplayLabel(FColumns[column].Label);
    }
    // -1 is before the first row, so the first gmNext lands on row 0.
    FCursor = -1;
    FOpen = true;
}

void TMemTable::InternalClose() {
    FOpen = false;
    FCursor = -1;
    // Drops any grid view row so that, after reopening, fields read the buffer again.
    FViewRow = -1;
    BindFields(false);
    if (DefaultFields()) DestroyFields();
}

int TMemTable::PositionOf(int id) const {
    for (int i = 0; i < static_cast<int>(FRows.size()); ++i)
        if (FRows[i].Id == id) return i;
    return -1;
}

int TMemTable::InsertPosition(const TValues& values) const {
    const int end = static_cast<int>(FRows.size());
    // Without an index name, or with a name no column has, rows are appended at the end.
    if (FIndexFieldName.isEmpty()) return end;
    int column = -1;
    for (int i = 0; i < static_cast<int>(FColumns.size()); ++i)
        if (SameName(FColumns[i].Name, FIndexFieldName)) column = i;
    if (column < 0) return end;
    int position = end;
    while (position > 0 && CompareValues(FRows[position - 1].Values[column], values[column]) > 0) --position;
    return position;
}

TGetResult TMemTable::GetRecord(TRecordBuffer* buffer, TGetMode mode, bool) {
    const int count = static_cast<int>(FRows.size());
    switch (mode) {
        case gmCurrent:
            // An empty table reports EOF for the current record, even with the cursor before the
            // first row.
            if (count == 0) return grEOF;
            if (FCursor < 0) return grBOF;
            // After the last row is deleted FCursor can equal count; it is pulled back to the new
            // last row.
            if (FCursor >= count) FCursor = count - 1;
            break;
        case gmNext:
            // Stepping past the end parks FCursor at count, the same place InternalLast sets, so a
            // later gmPrior returns the last row.
            if (FCursor + 1 >= count) {
                FCursor = count;
                return grEOF;
            }
            ++FCursor;
            break;
        case gmPrior:
            if (FCursor <= 0) {
                FCursor = -1;
                return grBOF;
            }
            // The min covers a cursor parked at count: with 3 rows and FCursor 3, gmPrior gives
            // row 2, the last one.
            FCursor = std::min(FCursor, count) - 1;
            break;
    }
    auto* b = static_cast<TBuffer*>(buffer);
    b->Id = FRows[FCursor].Id;
    b->Flag = bfCurrent;
    // The buffer gets a copy, so field changes do not reach FRows until posted.
    b->Values = FRows[FCursor].Values;
    return grOK;
}

std::unique_ptr<TRecordBuffer> TMemTable::AllocRecordBuffer() {
    auto buffer = std::make_unique<TBuffer>();
    // One empty slot per column, so every FieldNo in range indexes a slot.
    buffer->Values.resize(FColumns.size());
    return buffer;
}

void TMemTable::InternalInitRecord(TRecordBuffer* buffer) {
    auto* b = static_cast<TBuffer*>(buffer);
    b->Id = -1;
    b->Flag = bfInserted;
    // Id -1 and bfInserted mark a new record; a real Id is given only when it is posted.
    b->Values.assign(FColumns.size(), std::nullopt);
}

void TMemTable::InternalPost() {
    // The base class runs first; the row list changes only after it returns.
    TDataSet::InternalPost();
    auto* b = static_cast<TBuffer*>(ActiveBuffer());
    if (State() == dsEdit) {
        // On edit the old row is removed by Id so reinserting does not duplicate it; the Id is
        // kept, so bookmarks to it stay valid.
        const int at = PositionOf(b->Id);
        if (at >= 0) FRows.erase(FRows.begin() + at);
    } else {
        b->Id = FNextId++;
    }
    b->Flag = bfCurrent;
    // FCursor follows the posted row to its new position, even when the index moves it.
    FCursor = InsertPosition(b->Values);
    FRows.insert(FRows.begin() + FCursor, TRow{b->Id, b->Values});
}

void TMemTable::InternalDelete() {
    const int at = PositionOf(static_cast<TBuffer*>(ActiveBuffer())->Id);
    if (at >= 0) FRows.erase(FRows.begin() + at);
    // FCursor stays at the removed position, which now holds the next row; deleting the last row
    // leaves it at count, which gmCurrent pulls back.
    FCursor = at;
}

void TMemTable::InternalGotoBookmark(const TBookmark& bookmark) {
    // A bookmark of a deleted row gives -1, the position before the first row.
    FCursor = PositionOf(IdOfBookmark(bookmark));
}

void TMemTable::InternalSetToRecord(TRecordBuffer* buffer) {
    const int at = PositionOf(static_cast<TBuffer*>(buffer)->Id);
    // If the buffer's row is gone the cursor stays where it was.
    if (at >= 0) FCursor = at;
}

TBookmark TMemTable::GetBookmarkData(TRecordBuffer* buffer) {
    return BookmarkOfId(static_cast<TBuffer*>(buffer)->Id);
}

TBookmarkFlag TMemTable::GetBookmarkFlag(TRecordBuffer* buffer) {
    return static_cast<TBuffer*>(buffer)->Flag;
}

int TMemTable::RecordCount() {
    return static_cast<int>(FRows.size());
}

int TMemTable::RecNo() {
    // A record being inserted has no position yet, so it reports 0.
    if (!RecordInBuffer() || State() == dsInsert) return 0;
    return PositionOf(static_cast<TBuffer*>(ActiveBuffer())->Id) + 1;
}

void TMemTable::SetRecNo(int value) {
    if (value < 1 || value > static_cast<int>(FRows.size())) return;
    // Goes through GotoBookmark so TDataSet moves and refills its buffers the same way as for any
    // bookmark.
    GotoBookmark(BookmarkOfId(FRows[value - 1].Id));
}

bool TMemTable::BookmarkValid(const TBookmark& bookmark) {
    // A deleted row's bookmark, or any bookmark while closed, is invalid.
    return FOpen && PositionOf(IdOfBookmark(bookmark)) >= 0;
}

int TMemTable::CompareBookmarks(const TBookmark& b1, const TBookmark& b2) {
    // Compares current positions, not ids; a bookmark of a removed row gives -1 and sorts before
    // all others.
    return Order(PositionOf(IdOfBookmark(b1)), PositionOf(IdOfBookmark(b2)));
}

const TMemTable::TValues* TMemTable::ReadValues() {
    // A grid's view row is read straight from FRows without moving the cursor; a row out of range
    // gives null.
    if (FViewRow >= 0) return FViewRow < static_cast<int>(FRows.size()) ? &FRows[FViewRow].Values : nullptr;
    // In insert state the buffer is read even though no record is in it yet.
    if (!FOpen || (!RecordInBuffer() && State() != dsInsert)) return nullptr;
    return &static_cast<TBuffer*>(ActiveBuffer())->Values;
}

bool TMemTable::GetFieldData(const TField* field, TFieldValue* value) {
    const TValues* values = ReadValues();
    const int column = field->FieldNo() - 1;
    // false means null, and also covers no row and a column outside the values.
    if (!values || column < 0 || column >= static_cast<int>(values->size()) || !(*values)[column]) return false;
    // A null value pointer only tests whether the field holds data.
    if (value) *value = *(*values)[column];
    return true;
}

void TMemTable::SetFieldData(TField* field, const TFieldValue* value) {
    if (State() != dsEdit && State() != dsInsert)
        DatabaseError(QString::fromUtf8("Dataset não está em modo de edição ou inserção"));
    auto& values = static_cast<TBuffer*>(ActiveBuffer())->Values;
    const int column = field->FieldNo() - 1;
    if (column < 0 || column >= static_cast<int>(values.size())) return;
    std::optional<TFieldValue> stored;
    if (value) {
        stored = *value;
        // Text is cut to the field's size: size 5 turns "abcdefgh" into "abcde".
        if (field->DataType() == ftString && stored->Kind == TFieldValue::vkText && field->Size() > 0)
            stored->Text.truncate(field->Size());
    }
    // A null value pointer stores an empty optional, which reads back as null.
    values[column] = stored;
    SetModified(true);
    DataEvent(deFieldChange, field);
}

std::unique_ptr<QIODevice> TMemTable::CreateBlobStream(TField*, TBlobStreamMode) {
    // Any blob or memo access that reaches the stream raises here.
    DatabaseError("An in-memory table holds no blobs");
}

QString TMemTable::DecodeText(const QByteArray& bytes) const {
    // Memo text is UTF-8, matching EncodeText.
    return QString::fromUtf8(bytes);
}

QByteArray TMemTable::EncodeText(const QString& text) const {
    return text.toUtf8();
}

int TMemTable::ViewRowCount() {
    // A closed table shows no rows to a grid.
    return FOpen ? static_cast<int>(FRows.size()) : 0;
}

int TMemTable::ViewCurrentRow() {
    if (!FOpen || !RecordInBuffer() || State() == dsInsert) return -1;  // a row being added has no place yet
    return PositionOf(static_cast<TBuffer*>(ActiveBuffer())->Id);
}

TBookmark TMemTable::ViewRowBookmark(int row) {
    if (row < 0 || row >= static_cast<int>(FRows.size())) return {};
    return BookmarkOfId(FRows[row].Id);
}

int TMemTable::ViewRecNo(int row) {
    // row + 1 matches what RecNo reports for the same row.
    return row >= 0 && row < static_cast<int>(FRows.size()) ? row + 1 : -1;
}
