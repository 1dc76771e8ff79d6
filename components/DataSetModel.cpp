/*
 * A Qt table model over the dataset of a data source: its columns are the fields that were visible
 * at Reset, and its rows are the dataset's view rows, grown by fetchMore in steps of FetchBatch.
 * To read a cell, the dataset's view row is moved to the wanted row for the length of a scope, and
 * each visited row's texts, contents, colours and record number are cached in FDisplayRows. Reset,
 * Sync, CurrentRowChanged and ContentsChanged clear that cache and emit the matching Qt signals.
 * Edits go through setData and ToggleBoolean, which put the dataset into editing, and failures are
 * reported through errorOccurred.
 */
#include "DataSetModel.h"

#include <QImage>

#include "DataSet.h"
#include "ErrorText.h"
#include "FormatSettings.h"

namespace {

// When either limit is reached, the whole cache is dropped at the next row that is not in it,
// rather than only its oldest rows.
constexpr int kMaxDisplayRows = 1024;                     // rows kept read; far more than a window shows
// The check uses ">", and a row is counted after it is decoded, so the last row read can take the
// total past this limit.
constexpr qsizetype kMaxPictureBytes = 64 * 1024 * 1024;  // of the decoded pictures kept with them

// Reads one row through the fields and always returns the dataset to its current row.
class TViewRowScope {
public:
    // The destructor resets the view row even when a read throws; copying is deleted so that this
    // reset happens once.
    TViewRowScope(TDataSet* dataSet, int row) : FDataSet(dataSet) { FDataSet->SetViewRow(row); }
    ~TViewRowScope() { FDataSet->SetViewRow(-1); }
    TViewRowScope(const TViewRowScope&) = delete;
    TViewRowScope& operator=(const TViewRowScope&) = delete;

private:
    TDataSet* FDataSet;
};

}  // namespace

// -1 means the field has no content role of its own.
int DataSetModel::ContentRoleOf(const TField* field) {
    switch (field->DataType()) {
        case ftBoolean:
            return Qt::CheckStateRole;
        case ftMemo:
            return MemoTextRole;
        case ftBlob:
            return PictureRole;
        default:
            return -1;
    }
}

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

DataSetModel::~DataSetModel() = default;

void DataSetModel::SetDataSource(TDataSource* source) {
    FLink.SetDataSource(source);
    Reset();
}

void DataSetModel::Reset() {
    beginResetModel();
    FDisplayRows.clear();
    FPictureBytes = 0;
    FFields.clear();
    FRows = 0;
    if (TDataSet* ds = DataSet()) {
        // The columns are a snapshot: a field whose visibility changes later is only added or
        // removed by another Reset.
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields()[i]->Visible()) FFields << ds->Fields()[i];
        FRows = ds->ViewRowCount();
    }
    endResetModel();
    // Called after endResetModel; currentRowChanged is emitted only if the row differs from the
    // one last reported.
    UpdateCurrentRow();
}

void DataSetModel::Sync(bool contents) {
    FDisplayRows.clear();
    FPictureBytes = 0;
    TDataSet* ds = DataSet();
    const int rows = ds ? ds->ViewRowCount() : 0;
    // The columns stay as they are and only the row count follows the dataset: going from 100 rows
    // to 150 inserts rows 100 to 149.
    if (rows > FRows) {
        beginInsertRows(QModelIndex(), FRows, rows - 1);
        FRows = rows;
        endInsertRows();
    } else if (rows < FRows) {
        beginRemoveRows(QModelIndex(), rows, FRows - 1);
        FRows = rows;
        endRemoveRows();
    }
    if (contents && FRows > 0 && !FFields.isEmpty())
        emit dataChanged(index(0, 0), index(FRows - 1, static_cast<int>(FFields.size()) - 1));
    UpdateCurrentRow();
}

void DataSetModel::CurrentRowChanged() {
    Sync(false);
    // Only the new current row gets dataChanged; the previous one is redrawn only once it is read
    // again from the now empty cache.
    if (FCurrentRow >= 0 && !FFields.isEmpty())
        emit dataChanged(index(FCurrentRow, 0), index(FCurrentRow, static_cast<int>(FFields.size()) - 1));
}

void DataSetModel::UpdateCurrentRow() {
    TDataSet* ds = DataSet();
    const int row = ds ? ds->ViewCurrentRow() : -1;
    if (row == FCurrentRow) return;
    FCurrentRow = row;
    emit currentRowChanged(row);
}

bool DataSetModel::SetCurrentRow(int row) {
    TDataSet* ds = DataSet();
    // Without a dataset the result is false; asking for the row that is already current gives true
    // and does not move.
    if (!ds || row == FCurrentRow) return ds != nullptr;
    try {
        const TBookmark bookmark = ds->ViewRowBookmark(row);
        // A row with no bookmark cannot be reached.
        if (bookmark.isEmpty()) return false;
        ds->GotoBookmark(bookmark);
    } catch (const std::exception& e) {
        emit errorOccurred(ErrorText(e));
        return false;
    }
    // FCurrentRow is read back from the dataset, so it follows where GotoBookmark actually landed.
    UpdateCurrentRow();
    return true;
}

void DataSetModel::SetReadMemoText(bool value) {
    if (value == FReadMemoText) return;
    FReadMemoText = value;
    ContentsChanged();
}

void DataSetModel::SetReadPictures(bool value) {
    if (value == FReadPictures) return;
    FReadPictures = value;
    ContentsChanged();
}

void DataSetModel::SetCellColoring(TCellColoring coloring) {
    FCellColoring = std::move(coloring);
    ContentsChanged();
}

void DataSetModel::ContentsChanged() {
    FDisplayRows.clear();
    FPictureBytes = 0;
    if (FRows > 0 && !FFields.isEmpty())
        emit dataChanged(index(0, 0), index(FRows - 1, static_cast<int>(FFields.size()) - 1));
}

bool DataSetModel::ToggleBoolean(const QModelIndex& index) {
    // Only a cell of the current row can be toggled; the result is false when the field is not
    // boolean, cannot change, or Edit fails.
    if (!DataSet() || !index.isValid() || index.row() != FCurrentRow || index.column() >= FFields.size()) return false;
    TField* field = FFields[index.column()];
    if (field->DataType() != ftBoolean || !field->CanModify() || !FLink.Edit()) return false;
    field->SetAsBoolean(!field->AsBoolean());
    return true;
}

TField* DataSetModel::FieldOfColumn(int column) const {
    TField* field = FFields.value(column);
    TDataSet* ds = DataSet();
    if (!field || !ds) return nullptr;
    // FFields may hold pointers from before the dataset's fields changed, so a column's field is
    // returned only while it is still one of them; value() already gives null for a column out of
    // range.
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields()[i] == field) return field;
    return nullptr;
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FRows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FFields.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    TDataSet* ds = DataSet();
    if (!ds || !index.isValid() || index.row() >= FRows || index.column() >= FFields.size()) return {};
    TField* field = FFields[index.column()];
    if (role == Qt::TextAlignmentRole)
        // A number shown as words (a catalog code's meaning) reads as text.
        return QVariant::fromValue(field->IsNumeric() && !field->OnGetText ? Qt::AlignRight | Qt::AlignVCenter
                                                                           : Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::DisplayRole) return DisplayRow(ds, index.row()).Texts.value(index.column());
    if (role == Qt::ToolTipRole) {
        // The whole text of a cell too narrow for it: a memo's own text when it is read.
        const TViewRow& cells = DisplayRow(ds, index.row());
        const QVariant memo = field->DataType() == ftMemo ? cells.Contents.value(index.column()) : QVariant();
        return memo.isValid() ? memo : cells.Texts.value(index.column());
    }
    if (role == RecNoRole) return DisplayRow(ds, index.row()).RecNo;
    if (role == Qt::BackgroundRole) return DisplayRow(ds, index.row()).Brushes.value(index.column());
    if (role == Qt::ForegroundRole) return DisplayRow(ds, index.row()).Fonts.value(index.column());
    if (role == ContentRoleOf(field)) return DisplayRow(ds, index.row()).Contents.value(index.column());
    // Roles not handled above give nothing; EditRole reads field->Text() fresh in a scope,
    // bypassing the cache.
    if (role != Qt::EditRole) return {};
    try {
        TViewRowScope scope(ds, index.row());
        return field->Text();
    } catch (const std::exception&) {
        return {};  // a value that cannot be shown stays empty
    }
}

const DataSetModel::TViewRow& DataSetModel::DisplayRow(TDataSet* dataSet, int row) const {
    const auto kept = FDisplayRows.constFind(row);
    if (kept != FDisplayRows.cend()) return *kept;
    // Clearing happens before the new row is built, so the row about to be returned is never
    // dropped.
    if (FDisplayRows.size() >= kMaxDisplayRows || FPictureBytes > kMaxPictureBytes) {
        FDisplayRows.clear();
        FPictureBytes = 0;
    }
    // Each visit to a row decodes it and computes its calculated fields: one visit serves every cell.
    TViewRow cells;
    cells.Texts.reserve(FFields.size());
    cells.Contents.reserve(FFields.size());
    try {
        cells.RecNo = dataSet->ViewRecNo(row);
        TViewRowScope scope(dataSet, row);
        for (TField* field : FFields) {
            // Each cell has its own try, so one value that fails does not blank the rest of the
            // row.
            try {
                cells.Texts << field->DisplayText();
            } catch (const std::exception&) {
                cells.Texts << QVariant();  // a value that cannot be shown stays empty
            }
            try {
                cells.Contents << ContentOf(field);
            } catch (const std::exception&) {
                cells.Contents << QVariant();  // a blob that cannot be read shows its text
            }
            // Only decoded pictures count toward the byte limit.
            if (cells.Contents.last().typeId() == QMetaType::QImage)
                FPictureBytes += cells.Contents.last().value<QImage>().sizeInBytes();
            // Without a colouring callback the brush and font lists stay empty, and value() then
            // gives an invalid QVariant for every column.
            if (FCellColoring) {
                TColor brush = clNone, font = clNone;
                try {
                    FCellColoring(field, brush, font);
                } catch (const std::exception&) {  // a cell that cannot be coloured keeps the grid's colours
                }
                cells.Brushes << (brush == clNone ? QVariant() : QVariant(brush));
                cells.Fonts << (font == clNone ? QVariant() : QVariant(font));
            }
        }
    } catch (const std::exception&) {
        // Pads the lists to one empty value per column, so every cell of the row reads as empty.
        cells.Texts.resize(FFields.size());  // the row could not be read at all
        cells.Contents.resize(FFields.size());
    }
    // A row that failed is cached too, so it is not read again until the cache is cleared.
    return *FDisplayRows.insert(row, cells);
}

QVariant DataSetModel::ContentOf(TField* field) const {
    switch (ContentRoleOf(field)) {
        case Qt::CheckStateRole:
            return int(field->AsBoolean() ? Qt::Checked : Qt::Unchecked);
        case MemoTextRole:
            // A memo's text is cut to MaxMemoChars, and nothing is read while reading memo text is
            // off.
            return FReadMemoText ? QVariant(field->AsString().left(MaxMemoChars)) : QVariant();
        case PictureRole: {
            if (!FReadPictures || field->IsNull()) return {};
            // Qt's image readers: PNG, BMP, GIF, JPEG and the other formats its plugins read.
            const QImage picture = QImage::fromData(field->AsBytes());
            // Data that is not a readable image gives no picture.
            return picture.isNull() ? QVariant() : QVariant(picture);
        }
        default:
            return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections out of range come from the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= FFields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    TField* field = FFields[section];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return field->DisplayLabel();
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Blob columns are never editable in the cell.
    if (index.column() < FFields.size() && FFields[index.column()]->CanModify() && !FFields[index.column()]->IsBlob())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TDataSet* ds = DataSet();
    if (!ds || role != Qt::EditRole || !index.isValid() || index.column() >= FFields.size()) return false;
    // A cell left as it was is no change: a column of a new row passed through keeps the server's
    // default, and a row passed through is not edited.
    if (value.toString() == data(index, Qt::EditRole).toString()) return true;
    try {
        // A row being inserted at the current position is still in the insert; any other row is
        // made current and put into editing.
        if (ds->State() != dsInsert || index.row() != FCurrentRow) {
            // SetCurrentRow has already reported its own failure.
            if (!SetCurrentRow(index.row())) return false;
            ds->Edit();
        }
        FFields[index.column()]->SetText(value.toString());
    } catch (const EDatabaseError& e) {
        // A database error is reported by its own message; other exceptions go through ErrorText.
        emit errorOccurred(e.Message());
        return false;
    } catch (const std::exception& e) {
        emit errorOccurred(ErrorText(e));
        return false;
    }
    return true;
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const {
    TDataSet* ds = DataSet();
    return !parent.isValid() && ds && ds->ViewCanFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex& parent) {
    TDataSet* ds = DataSet();
    if (parent.isValid() || !ds) return;
    try {
        ds->ViewFetchMore(FetchBatch);
    } catch (const std::exception& e) {
        emit errorOccurred(ErrorText(e));
    }
    // The rows are synced even after a failed fetch, so rows read before the failure still appear.
    Sync(false);
}
