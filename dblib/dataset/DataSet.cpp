/*
 * Drives a dataset through its states (inactive, opening, browse, edit, insert, set-key,
 * calc-fields) and turns navigation and editing calls into calls on the descendant's hooks:
 * InternalOpen, GetRecord, InternalPost and the rest. Rows are read into the active buffer, or
 * into a spare buffer that is swapped in only when the read succeeds. Every state change and move
 * becomes a DataEvent for the attached data sources. While controls are disabled, those notices
 * are only recorded, and EnableControls later replays them as one change notice.
 */
#include "DataSet.h"

#include "DataSource.h"
#include "FieldClasses.h"

TDataSet::TDataSet(QObject* AOwner) : QObject(AOwner) {}

TDataSet::~TDataSet() {
    // Each attached data source is given a null dataset before this object goes away.
    FDataSources.ForEach([](TDataSource* source) { source->SetDataSet(nullptr); }, true);
}

void TDataSet::CheckActive() const {
    if (FState == dsInactive)
        DatabaseError(QString::fromUtf8("Não é possível executar esta operação em um dataset fechado"));
}

void TDataSet::CheckInactive() const {
    if (FState != dsInactive)
        DatabaseError(QString::fromUtf8("Não é possível executar esta operação em um dataset aberto"));
}

void TDataSet::SetActive(bool value) {
    if (value == Active()) return;
    if (value) {
        Fire(BeforeOpen, this);
        // During OpenCursor the state is dsOpening, so Active() is still false.
        SetState(dsOpening);
        try {
            OpenCursor();
        } catch (...) {
            // The state goes back to inactive before CloseCursor, so whatever InternalOpen built
            // is released before the error propagates.
            SetState(dsInactive);
            CloseCursor();
            throw;
        }
        if (!IsCursorOpen()) {  // a statement without a result ran once; nothing stays open
            SetState(dsInactive);
            CloseCursor();
            return;
        }
        SetState(dsBrowse);
        ReadFirst(gmNext);
        DataEvent(deDataSetChange);
        Fire(AfterOpen, this);
        // AfterScroll fires only when a first row was read; an empty result fires AfterOpen alone.
        if (FRecordInBuffer) Fire(AfterScroll, this);
    } else {
        Fire(BeforeClose, this);
        SetState(dsInactive);
        CloseCursor();
        Fire(AfterClose, this);
    }
}

void TDataSet::OpenCursor() {
    FActiveBuffer.reset();
    FTempBuffer.reset();
    // Fields added before opening mean no default fields are made, and BindFields later binds only
    // those fields.
    FDefaultFields = FFields.Count() == 0;
    InternalOpen();
    if (!IsCursorOpen()) return;
    // Buffers exist only while a cursor stays open.
    FActiveBuffer = AllocRecordBuffer();
    FTempBuffer = AllocRecordBuffer();
}

void TDataSet::CloseCursor() {
    FRecordInBuffer = false;
    // With no row, Eof, Bof and IsEmpty all report true.
    FBOF = FEOF = true;
    FInsertReturn.clear();
    InternalClose();
    FActiveBuffer.reset();
    FTempBuffer.reset();
}

void TDataSet::ReadFirst(TGetMode mode) {
    // For example, gmNext with a row gives BOF true and EOF false, and gmPrior (from Last) gives
    // BOF false and EOF true. With no row, both are true.
    FRecordInBuffer = GetRecord(FActiveBuffer.get(), mode, true) == grOK;
    FBOF = mode == gmNext || !FRecordInBuffer;
    FEOF = mode == gmPrior || !FRecordInBuffer;
}

void TDataSet::SetState(TDataSetState value) {
    // Only a real change clears FModified and notifies; SetTempState skips both.
    if (value == FState) return;
    FState = value;
    FModified = false;
    DataEvent(deUpdateState);
}

void TDataSet::CheckBiDirectional() const {
    if (IsUniDirectional()) DatabaseError(QString::fromUtf8("Operação não permitida em um dataset unidirecional"));
}

void TDataSet::First() {
    CheckBrowseMode();
    // The rows already read are gone: the first row comes only from a new run of the select.
    if (IsUniDirectional() && !FBOF) {
        SetActive(false);
        SetActive(true);
        return;
    }
    Fire(BeforeScroll, this);
    InternalFirst();
    ReadFirst(gmNext);
    DataEvent(deDataSetChange);
    Fire(AfterScroll, this);
}

void TDataSet::Last() {
    // Checked before CheckBrowseMode, so a uni-directional dataset raises before any pending edit
    // is posted.
    CheckBiDirectional();
    CheckBrowseMode();
    Fire(BeforeScroll, this);
    InternalLast();
    ReadFirst(gmPrior);
    DataEvent(deDataSetChange);
    Fire(AfterScroll, this);
}

int TDataSet::MoveBy(int distance) {
    if (distance < 0) CheckBiDirectional();
    CheckBrowseMode();
    // Nothing to move returns 0 without firing scroll events.
    if (distance == 0 || !FRecordInBuffer || (distance > 0 && FEOF) || (distance < 0 && FBOF)) return 0;
    Fire(BeforeScroll, this);
    UpdateCursorPos();
    int moved = 0;
    const TGetMode mode = distance > 0 ? gmNext : gmPrior;
    for (int left = distance > 0 ? distance : -distance; left > 0; --left) {
        // Each row is read into the spare buffer and swapped in only on success, so a failed read
        // never disturbs the active row. For example, MoveBy(3) with two rows left moves 2, sets
        // EOF and returns 2.
        if (GetRecord(FTempBuffer.get(), mode, true) != grOK) {
            (distance > 0 ? FEOF : FBOF) = true;
            break;
        }
        std::swap(FActiveBuffer, FTempBuffer);
        ++moved;
        (distance > 0 ? FBOF : FEOF) = false;
    }
    DataEvent(deDataSetScroll, nullptr, distance > 0 ? moved : -moved);
    Fire(AfterScroll, this);
    return distance > 0 ? moved : -moved;
}

void TDataSet::UpdateCursorPos() {
    if (FRecordInBuffer) InternalSetToRecord(FActiveBuffer.get());
}

void TDataSet::Resync() {
    // A row that is gone falls back to the next row, then to the previous one; without any row,
    // BOF and EOF are both set.
    FRecordInBuffer = GetRecord(FActiveBuffer.get(), gmCurrent, false) == grOK ||
                      GetRecord(FActiveBuffer.get(), gmNext, false) == grOK ||
                      GetRecord(FActiveBuffer.get(), gmPrior, false) == grOK;
    FBOF = FEOF = !FRecordInBuffer;
    DataEvent(deDataSetChange);
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    // Sent even while controls are disabled, so pending values are still collected.
    DataEvent(deCheckBrowseMode);
    switch (FState) {
        case dsEdit:
        case dsInsert:
            // Controls hand over their values before FModified decides whether to post or cancel.
            UpdateRecord();
            if (FModified) {
                Post();
            } else {
                Cancel();
            }
            break;
        case dsSetKey:
            Post();
            break;
        default:
            break;
    }
}

void TDataSet::UpdateRecord() {
    if (FState != dsEdit && FState != dsInsert && FState != dsSetKey)
        DatabaseError(QString::fromUtf8("Dataset não está em modo de edição ou inserção"));
    DataEvent(deUpdateRecord);
}

void TDataSet::Edit() {
    if (FState == dsEdit || FState == dsInsert) return;
    // With no current row, an edit becomes an insertion.
    if (!FRecordInBuffer) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify()) DatabaseError(QString::fromUtf8("Não é possível modificar um dataset somente leitura"));
    ForgetBlobWrites();
    DoBeforeEdit();
    UpdateCursorPos();
    // OnEditError may retry InternalEdit.
    CheckOperation([this] { InternalEdit(); }, OnEditError);
    // Calculated fields are computed before the state changes, and SetState then clears FModified.
    GetCalcFields(FActiveBuffer.get());
    SetState(dsEdit);
    DataEvent(deRecordChange);
    Fire(AfterEdit, this);
}

void TDataSet::Insert() {
    CheckBrowseMode();
    if (!CanModify()) DatabaseError(QString::fromUtf8("Não é possível modificar um dataset somente leitura"));
    ForgetBlobWrites();
    DoBeforeInsert();
    Fire(BeforeScroll, this);
    UpdateCursorPos();
    // An empty bookmark when there was no row, so Cancel then stays where the insertion left it.
    FInsertReturn = FRecordInBuffer ? GetBookmarkData(FActiveBuffer.get()) : TBookmark();
    InternalInsert();
    InitRecord(FActiveBuffer.get());
    FRecordInBuffer = true;
    FBOF = FEOF = false;
    SetState(dsInsert);
    try {
        DoOnNewRecord();
    } catch (...) {
        // A failing OnNewRecord abandons the insertion and returns to the former row.
        Cancel();
        throw;
    }
    // Values set in OnNewRecord do not count as changes, so a later CheckBrowseMode cancels a row
    // that holds only those defaults.
    FModified = false;
    DataEvent(deDataSetChange);
    Fire(AfterInsert, this);
    Fire(AfterScroll, this);
}

void TDataSet::Append() {
    CheckBrowseMode();
    InternalLast();  // Insert brings the cursor back to the active row
    Insert();
}

void TDataSet::ForgetBlobWrites() {
    // Clears the Modified flag that FieldChanged reads during an insertion.
    for (int i = 0; i < FFields.Count(); ++i) FFields[i]->Modified = false;
}

bool TDataSet::FieldChanged(const TField* field) {
    if (FState == dsInsert) return field->Modified || !field->IsNull();
    return FState == dsEdit;  // without the value the edit began with, any field may have changed
}

void TDataSet::InitRecord(TRecordBuffer* buffer) {
    InternalInitRecord(buffer);
    ClearCalcFields(buffer);
}

void TDataSet::Post() {
    UpdateRecord();
    // A dsSetKey state passes UpdateRecord but leaves here with nothing posted.
    if (FState != dsEdit && FState != dsInsert) return;
    DataEvent(deCheckBrowseMode);
    Fire(BeforePost, this);
    CheckOperation([this] { InternalPost(); }, OnPostError);
    FInsertReturn.clear();
    SetState(dsBrowse);
    // The posted row is read again from the cursor, so values computed by the descendant appear.
    Resync();
    Fire(AfterPost, this);
}

void TDataSet::InternalPost() {
    CheckRequiredFields();
}

void TDataSet::CheckRequiredFields() {
    for (int i = 0; i < FFields.Count(); ++i) {
        TField* f = FFields[i];
        // Only writable data fields are checked, and the first null one raises with its display
        // label.
        if (f->Required() && !f->ReadOnly() && f->FieldKind() == fkData && f->IsNull())
            DatabaseError(QString("Campo '%1' deve ter um valor").arg(f->DisplayLabel()));
    }
}

void TDataSet::Cancel() {
    // Outside editing states this does nothing, so calling it twice is harmless.
    if (FState != dsEdit && FState != dsInsert && FState != dsSetKey) return;
    DataEvent(deCheckBrowseMode);
    Fire(BeforeCancel, this);
    const bool wasInserting = FState == dsInsert;
    InternalCancel();
    SetState(dsBrowse);
    // An abandoned insertion returns to the row that was current before it.
    if (wasInserting && !FInsertReturn.isEmpty() && BookmarkValid(FInsertReturn)) InternalGotoBookmark(FInsertReturn);
    FInsertReturn.clear();
    Resync();
    Fire(AfterCancel, this);
}

void TDataSet::Delete() {
    CheckActive();
    // A row not yet stored is discarded by cancelling, not deleted.
    if (FState == dsInsert || FState == dsSetKey) {
        Cancel();
        return;
    }
    if (!FRecordInBuffer) DatabaseError(QString::fromUtf8("Não é possível executar esta operação em um dataset vazio"));
    DataEvent(deCheckBrowseMode);
    DoBeforeDelete();
    Fire(BeforeScroll, this);
    UpdateCursorPos();
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    SetState(dsBrowse);
    Resync();
    Fire(AfterDelete, this);
    Fire(AfterScroll, this);
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    Fire(BeforeRefresh, this);
    UpdateCursorPos();
    InternalRefresh();
    Resync();
    Fire(AfterRefresh, this);
}

void TDataSet::DoBeforeInsert() {
    Fire(BeforeInsert, this);
}

void TDataSet::DoBeforeEdit() {
    Fire(BeforeEdit, this);
}

void TDataSet::DoBeforeDelete() {
    Fire(BeforeDelete, this);
}

void TDataSet::DoOnNewRecord() {
    Fire(OnNewRecord, this);
}

TBookmark TDataSet::GetBookmark() {
    // Empty when closed or empty, and GotoBookmark ignores an empty bookmark, so the pair is a
    // no-op there.
    if (!Active() || !FRecordInBuffer) return {};
    return GetBookmarkData(FActiveBuffer.get());
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    if (bookmark.isEmpty()) return;
    CheckBrowseMode();
    Fire(BeforeScroll, this);
    InternalGotoBookmark(bookmark);
    Resync();
    Fire(AfterScroll, this);
}

TField* TDataSet::FieldByName(const QString& name) const {
    TField* f = FFields.FindField(name);
    if (!f) DatabaseError(QString("Field '%1' not found").arg(name));
    return f;
}

QStringList TDataSet::GetFieldNames() const {
    QStringList names;
    for (int i = 0; i < FFields.Count(); ++i) names << FFields[i]->FieldName();
    return names;
}

QList<TField*> TDataSet::GetFieldList(const QString& names) const {
    QList<TField*> list;
    // For example, "NAME; CITY;;" yields NAME and CITY: empty parts are skipped and spaces
    // trimmed.
    for (const QString& name : names.split(';', Qt::SkipEmptyParts)) list << FieldByName(name.trimmed());
    return list;
}

TField* TDataSet::AddField(std::unique_ptr<TField> field) {
    CheckInactive();
    TField* f = FFields.Add(std::move(field), this);
    // Calculated fields are numbered -1, -2, … in the order they are added; a nonzero count is
    // what lets GetCalcFields run.
    if (f->Calculated()) f->FFieldNo = -(++FCalcFieldCount);
    return f;
}

std::unique_ptr<TField> TDataSet::CreateFieldOfType(TFieldType dataType) {
    return DefaultFieldOfType(dataType);
}

void TDataSet::CreateFields() {
    for (int i = 0; i < FFieldDefs.Count(); ++i) {
        const TFieldDef* def = FFieldDefs.Items(i);
        std::unique_ptr<TField> f = CreateFieldOfType(def->DataType);
        // A type with no field class gets no field.
        if (!f) continue;
        f->FFieldName = def->Name;
        f->FSize = def->Size;
        f->FPrecision = def->Precision;
        f->FRequired = def->Required();
        f->FReadOnly = def->Attributes & faReadonly;
        f->FFieldKind = def->InternalCalcField ? fkInternalCalc : fkData;
        f->FFieldNo = def->FieldNo;
        FFields.Add(std::move(f), this);
    }
}

void TDataSet::BindFields(bool binding) {
    // Default fields already carry their numbers from CreateFields.
    if (!binding || FDefaultFields) return;
    for (int i = 0; i < FFields.Count(); ++i) {
        TField* f = FFields[i];
        if (f->FFieldKind == fkCalculated) continue;
        const TFieldDef* def = FFieldDefs.Find(f->FieldName());
        // Binds by name, so a stored field follows its column even if the column order changed.
        f->FFieldNo = def->FieldNo;
    }
}

void TDataSet::DestroyFields() {
    FFields.Clear();
    // Resetting the count makes the next calculated field -1 again.
    FCalcFieldCount = 0;
}

void TDataSet::GetCalcFields(TRecordBuffer* buffer) {
    if (FCalcFieldCount == 0 || !OnCalcFields) return;
    const TDataSetState saved = FState;
    TRecordBuffer* savedBuffer = FCalcBuffer;
    // While OnCalcFields runs, field access goes to this buffer in the dsCalcFields state. The
    // outer state and buffer are restored afterwards, even on error or when calls are nested.
    FCalcBuffer = buffer;
    FState = dsCalcFields;
    try {
        ClearCalcFields(buffer);
        OnCalcFields(this);
    } catch (...) {
        FState = saved;
        FCalcBuffer = savedBuffer;
        throw;
    }
    FState = saved;
    FCalcBuffer = savedBuffer;
}

void TDataSet::CheckOperation(const std::function<void()>& op, const TDataSetErrorEvent& onError) {
    for (;;) {
        try {
            op();
            return;
        } catch (const EAbort&) {
            throw;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (onError) onError(this, e, action);
            // With no handler, the action stays daFail and the original error propagates. daAbort
            // becomes a silent abort, and any other action loops to run op again.
            if (action == daFail) throw;
            if (action == daAbort) throw EAbort();
        }
    }
}

void TDataSet::DisableControls() {
    // Calls nest, and only the outermost one records the state to compare against later.
    if (FDisableCount++ == 0) {
        FDisableState = FState;
        FEventsWhileDisabled = false;
        FLayoutChangedWhileDisabled = false;
    }
}

void TDataSet::EnableControls() {
    // Only the call that balances the first DisableControls acts; surplus calls at zero are
    // ignored.
    if (FDisableCount == 0 || --FDisableCount > 0) return;
    // If the dataset ended up closed, controls get only the state notice.
    if (FDisableState != FState) DataEvent(deUpdateState);
    if (FState == dsInactive) return;
    // Closed and opened again meanwhile: the fields the controls hold may be gone, so they rebuild.
    if (FLayoutChangedWhileDisabled)
        DataEvent(deLayoutChange);
    else if (FEventsWhileDisabled || FDisableState != FState)
        DataEvent(deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent event, TField* field, int info) {
    if (event == deFieldChange && field) {
        // OnChange and recalculation run even while controls are disabled.
        if (field->OnChange) field->OnChange(field);
        // AutoCalcFields decides only whether a change recomputes; every row read computes them.
        if (AutoCalcFields && field->FieldKind() == fkData && (FState == dsEdit || FState == dsInsert))
            GetCalcFields(FActiveBuffer.get());
    }
    if (event == deFocusControl && FDisableCount > 0) return;  // nothing is shown meanwhile
    // deUpdateRecord and deCheckBrowseMode always reach the sources so edits can be collected.
    // Other notices are only recorded for EnableControls to replay.
    if (FDisableCount > 0 && event != deUpdateRecord && event != deCheckBrowseMode) {
        FEventsWhileDisabled = true;
        if (event == deLayoutChange || (event == deUpdateState && FState == dsInactive))
            FLayoutChangedWhileDisabled = true;
        return;
    }
    FDataSources.ForEach([=](TDataSource* source) { source->DataEvent(event, field, info); });
}
