/*
 * Carries notices from a dataset to its controls in two steps: a TDataSet lists TDataSource
 * objects, and each source lists TDataLink objects. SetDataSet and SetDataSource keep both sides
 * of each pair registered, and the destructors unregister, so neither list keeps a pointer to a
 * destroyed object. The dataset calls a source's DataEvent. The source recomputes its own state on
 * deUpdateState; for other events it drops them when disabled or inactive, then passes them to its
 * links and its handlers. Each link turns an event into a call to a virtual hook that a control
 * overrides.
 */
#include "DataSource.h"

#include "DataSet.h"

TDataSource::TDataSource(QObject* AOwner) : QObject(AOwner) {}

// The source leaves the dataset first, so no further notices arrive. Each link's
// SetDataSource(nullptr) then removes it from FDataLinks and lets it see the inactive state.
TDataSource::~TDataSource() {
    SetDataSet(nullptr);
    FDataLinks.ForEach([](TDataLink* link) { link->SetDataSource(nullptr); }, true);
}

// The deUpdateState notice recomputes FState from the new dataset; with nullptr it becomes
// dsInactive, and the links deactivate.
void TDataSource::SetDataSet(TDataSet* value) {
    if (value == FDataSet) return;
    if (FDataSet) FDataSet->FDataSources.Remove(this);
    FDataSet = value;
    if (FDataSet) FDataSet->FDataSources.Add(this);
    DataEvent(deUpdateState, nullptr, 0);
}

// Disabling turns FState into dsInactive while the dataset stays open, so the links deactivate
// without closing it.
void TDataSource::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    DataEvent(deUpdateState, nullptr, 0);
}

// The check uses the source's own FState rather than the dataset's, so a disabled source never
// starts an edit.
void TDataSource::Edit() {
    if (AutoEdit && FState == dsBrowse) FDataSet->Edit();
}

// Walks from a dataset to that dataset's own master source. For example, if this source shows
// detail D and D's source shows M, IsLinkedTo(M) is true after two steps. A null dataset anywhere
// in the chain ends it with false.
bool TDataSource::IsLinkedTo(const TDataSet* dataSet) const {
    const TDataSource* source = this;
    for (int guard = 0; source && guard < 1000; ++guard) {
        const TDataSet* linked = source->FDataSet;
        if (!linked) return false;
        if (linked == dataSet) return true;
        source = linked->GetDataSource();
    }
    return source != nullptr;  // a chain this long is a cycle
}

void TDataSource::DataEvent(TDataEvent event, TField* field, int info) {
    // deUpdateState passes even while disabled, because disabling itself is announced this way; an
    // unchanged state sends nothing.
    if (event == deUpdateState) {
        const TDataSetState state = FDataSet && FEnabled && FDataSet->Active() ? FDataSet->State() : dsInactive;
        if (state == FState) return;
        FState = state;
        NotifyLinks(deUpdateState, nullptr, 0);
        if (OnStateChange) OnStateChange(this);
        return;
    }
    if (!FEnabled || FState == dsInactive) return;
    // Because || short-circuits, FocusControl is not called once a link has answered true, so only
    // the first capable control takes the focus. The handlers are not called for this event.
    if (event == deFocusControl) {
        bool taken = false;
        FDataLinks.ForEach([&](TDataLink* link) { taken = taken || link->FocusControl(field); });
        return;
    }
    // Links hear the event before the handlers. OnDataChange receives the field only for
    // deFieldChange; the other change kinds pass null.
    NotifyLinks(event, field, info);
    switch (event) {
        case deFieldChange:
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            if (OnDataChange) OnDataChange(this, event == deFieldChange ? field : nullptr);
            break;
        case deUpdateRecord:
            if (OnUpdateData) OnUpdateData(this);
            break;
        default:
            break;
    }
}

void TDataSource::NotifyLinks(TDataEvent event, TField* field, int info) {
    FDataLinks.ForEach([=](TDataLink* link) { link->DataEvent(event, field, info); });
}

TDataLink::~TDataLink() {
    if (FDataSource) FDataSource->FDataLinks.Remove(this);
}

void TDataLink::SetDataSource(TDataSource* value) {
    if (value == FDataSource) return;
    if (FDataSource) FDataSource->FDataLinks.Remove(this);
    FDataSource = value;
    if (FDataSource) FDataSource->FDataLinks.Add(this);
    UpdateState();
}

// Returns FEditing as the state notices have left it after the request. A ReadOnly link never
// asks.
bool TDataLink::Edit() {
    if (!ReadOnly && FDataSource) FDataSource->Edit();
    return FEditing;
}

// While UpdateData writes control values into fields, FUpdating makes this link ignore the field
// and record notices those writes cause, so its control is not refreshed mid-write. The flag is
// reset on an exception before rethrowing.
void TDataLink::UpdateRecord() {
    FUpdating = true;
    try {
        UpdateData();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

// ActiveChanged fires before EditingChanged. Editing means not ReadOnly and a state of dsEdit,
// dsInsert or dsSetKey.
void TDataLink::UpdateState() {
    const bool active = FDataSource && FDataSource->State() != dsInactive;
    if (active != FActive) {
        FActive = active;
        ActiveChanged();
    }
    const TDataSetState state = FDataSource ? FDataSource->State() : dsInactive;
    const bool editing = !ReadOnly && (state == dsEdit || state == dsInsert || state == dsSetKey);
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent event, TField* field, int info) {
    switch (event) {
        case deUpdateState:
            UpdateState();
            break;
        case deFieldChange:
        case deRecordChange:
            if (!FUpdating) RecordChanged(field);
            break;
        case deDataSetChange:
            DataSetChanged();
            break;
        case deDataSetScroll:
            DataSetScrolled(info);
            break;
        case deLayoutChange:
            LayoutChanged();
            break;
        case deUpdateRecord:
            UpdateRecord();
            break;
        case deCheckBrowseMode:
            CheckBrowseMode();
            break;
        case deFocusControl:  // the source asks the links one by one
            break;
    }
}
