/*
 * Keeps a widget in step with one field of a data source's current row through TDataLink
 * subclasses that call back into the widget. The memo loads the field's text with FLoading set, so
 * its own textChanged handler ignores it. The first change typed by the user calls the link's
 * Edit, and FModified then marks text not yet written, which UpdateData puts into the field when
 * the link asks for it and UpdateRecord pushes when focus leaves. TDBImage only reads: it decodes
 * the blob again on each activation or row change.
 */
#include "DBMemo.h"

#include "DataSet.h"
#include "Field.h"

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] { UserChange(); });
    // With no field yet, the memo starts read-only.
    UpdateReadOnly();
}

void TDBMemo::SetDataField(const QString& value) {
    FDataField = value;
    LoadMemo();
}

TField* TDBMemo::Field() const {
    TDataSet* dataSet = FLink.DataSet();
    // No field when the link is inactive, there is no dataset, no field name is set, or FindField
    // finds none; the memo then shows nothing and stays read-only.
    return FLink.Active() && dataSet && !FDataField.isEmpty() ? dataSet->FindField(FDataField) : nullptr;
}

void TDBMemo::TMemoLink::RecordChanged(TField* field) {
    // A change of this field made here is already shown, and so is what is being typed while the
    // row goes into editing; any other change of the row is loaded.
    if (FMemo->FStartingEdit || (field && field == FMemo->Field() && FMemo->FModified)) return;
    FMemo->LoadMemo();
}

void TDBMemo::LoadMemo() {
    FLoading = true;
    const TField* field = Field();
    setPlainText(field && !field->IsNull() ? field->AsString() : QString());
    FLoading = false;
    FModified = false;
    UpdateReadOnly();
}

void TDBMemo::UpdateReadOnly() {
    const TField* field = Field();
    setReadOnly(!field || !field->CanModify() || FLink.ReadOnly);
}

void TDBMemo::UserChange() {
    if (FLoading || isReadOnly()) return;
    // FStartingEdit stays set while Edit runs, so a RecordChanged fired while the row goes into
    // editing does not reload the memo and wipe what was typed.
    FStartingEdit = true;
    // Edit is called only for the first change; later keystrokes find FModified already set.
    const bool editing = FModified || FLink.Edit();
    FStartingEdit = false;
    if (!editing) {
        LoadMemo();  // the dataset refused to edit: what was typed is not kept
        return;
    }
    FModified = true;
}

void TDBMemo::UpdateData() {
    if (!FModified) return;
    if (TField* field = Field()) field->SetAsString(toPlainText());
    // FModified is cleared even when there is no field to receive the text.
    FModified = false;
}

void TDBMemo::UpdateRecord() {
    if (FModified && FLink.Editing()) FLink.UpdateRecord();
}

void TDBMemo::focusOutEvent(QFocusEvent* event) {
    UpdateRecord();
    QPlainTextEdit::focusOutEvent(event);
}

TDBImage::TDBImage(QWidget* parent) : TImageView(parent) {}

void TDBImage::SetDataField(const QString& value) {
    FDataField = value;
    LoadPicture();
}

void TDBImage::LoadPicture() {
    TDataSet* dataSet = FLink.DataSet();
    const TField* field = FLink.Active() && dataSet && !FDataField.isEmpty() ? dataSet->FindField(FDataField) : nullptr;
    SetPicture(field && !field->IsNull() ? BlobPicture(field->AsBytes()) : QImage());
}

void TDBImage::FollowRow() {
    try {
        LoadPicture();
    } catch (const EInvalidGraphic&) {
        SetPicture({});
    }
}
