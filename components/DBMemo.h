// components/DBMemo.h — data-aware controls on one field of a data source's current row: a memo that
// shows the field's text and, where the dataset may be modified, puts what is typed into the row
// being edited (the dataset's owner posts or drops it); and a picture that shows a blob's bitmap or
// JPEG image.
#pragma once
#include <QPlainTextEdit>

#include "DataSource.h"
#include "ImageView.h"

class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);

    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* value) { FLink.SetDataSource(value); }
    QString DataField() const { return FDataField; }
    void SetDataField(const QString& value);
    TField* Field() const;
    // What was typed and not yet in the row goes into it (also when the memo is left).
    void UpdateRecord();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    class TMemoLink : public TDataLink {
    public:
        explicit TMemoLink(TDBMemo* memo) : FMemo(memo) {}

    protected:
        void ActiveChanged() override { FMemo->LoadMemo(); }
        void RecordChanged(TField* field) override;
        void EditingChanged() override { FMemo->UpdateReadOnly(); }
        void UpdateData() override { FMemo->UpdateData(); }

    private:
        TDBMemo* FMemo;
    };

    void LoadMemo();        // the field's text, no change handler fired
    void UpdateReadOnly();  // typing only where the field may change
    void UserChange();      // the first key typed puts the dataset into editing
    void UpdateData();      // what was typed goes into the row being edited

    TMemoLink FLink{this};
    QString FDataField;
    bool FLoading = false;
    bool FModified = false;
    bool FStartingEdit = false;
};

class TDBImage : public TImageView {
    Q_OBJECT
public:
    explicit TDBImage(QWidget* parent = nullptr);

    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* value) { FLink.SetDataSource(value); }
    QString DataField() const { return FDataField; }
    void SetDataField(const QString& value);
    // The picture of the field in the current row (none without one); EInvalidGraphic as BlobPicture.
    void LoadPicture();

private:
    class TImageLink : public TDataLink {
    public:
        explicit TImageLink(TDBImage* image) : FImage(image) {}

    protected:
        void ActiveChanged() override { FImage->FollowRow(); }
        void RecordChanged(TField*) override { FImage->FollowRow(); }

    private:
        TDBImage* FImage;
    };

    // While the dataset moves, a value that does not read shows nothing rather than stopping the move.
    void FollowRow();

    TImageLink FLink{this};
    QString FDataField;
};
