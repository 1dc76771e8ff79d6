// dblib/dataset/DataSource.h — how controls follow a dataset: a data source passes the dataset's notices
// to every data link that points at it.
#pragma once
#include <QObject>
#include <functional>

#include "DataSetTypes.h"
#include "PxoSlotList.h"

class TDataLink;
class TDataSet;
class TField;

class TDataSource : public QObject {
    Q_OBJECT
public:
    using TDataChangeEvent = std::function<void(TDataSource* Sender, TField* Field)>;
    using TSourceNotifyEvent = std::function<void(TDataSource* Sender)>;

    explicit TDataSource(QObject* AOwner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool AutoEdit = true;
    TDataSetState State() const { return FState; }
    // Puts the dataset into edit mode when AutoEdit allows and it is browsing.
    void Edit();
    // True when dataSet is this source's dataset or reaches it through master links.
    bool IsLinkedTo(const TDataSet* dataSet) const;

    TSourceNotifyEvent OnStateChange;
    TDataChangeEvent OnDataChange;
    TSourceNotifyEvent OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, TField* field, int info);
    void NotifyLinks(TDataEvent event, TField* field, int info);

    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    TDataSetState FState = dsInactive;
    TPxoSlotList<TDataLink> FDataLinks;
};

class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* value);
    TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    bool Active() const { return FActive; }
    bool Editing() const { return FEditing; }
    bool ReadOnly = false;
    // Asks the source to edit; true when the dataset is editing afterwards.
    bool Edit();
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void EditingChanged() {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* /*field*/) {}
    virtual void UpdateData() {}
    // A control that shows the field (without one, the current row) takes the focus on it and
    // answers true; none does by default.
    virtual bool FocusControl(TField* /*field*/) { return false; }

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField* field, int info);
    void UpdateState();

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FUpdating = false;
};

// A link through which a detail dataset follows its master.
class TDetailDataLink : public TDataLink {
public:
    virtual TDataSet* DetailDataSet() const { return nullptr; }
};
