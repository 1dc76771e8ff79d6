// dblib/dataset/Field.h — one column of a dataset as code and controls see it, and the dataset's list
// of them. A field holds no value: it reads and writes the dataset's current row.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "DataSetTypes.h"

class TDataSet;

// Integer, floating, currency and decimal types.
bool IsNumericType(TFieldType type);

class TField {
public:
    using TFieldNotifyEvent = std::function<void(TField* Sender)>;

    explicit TField(TFieldType dataType = ftUnknown, int size = 0);
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet* DataSet() const { return FDataSet; }
    TFieldType DataType() const { return FDataType; }
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind value) { FFieldKind = value; }
    bool Calculated() const { return FFieldKind != fkData; }
    int FieldNo() const { return FFieldNo; }  // the column's 1-based position; below 0 for calculated fields
    int Index() const;                        // position in the dataset's Fields
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& value) { FFieldName = value; }
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& value) { FDisplayLabel = value; }
    // In characters; a type's default until set.
    int DisplayWidth() const;
    void SetDisplayWidth(int value) { FDisplayWidth = value; }
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }
    int Precision() const { return FPrecision; }
    void SetPrecision(int value) { FPrecision = value; }
    QString Origin() const { return FOrigin; }
    void SetOrigin(const QString& value) { FOrigin = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool Required() const { return FRequired; }
    void SetRequired(bool value) { FRequired = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    bool IsBlob() const { return FDataType == ftBlob || FDataType == ftMemo; }
    bool IsNumeric() const { return IsNumericType(FDataType); }
    bool Modified = false;  // written, even to null, since the current edit or insertion began
    int Tag = 0;            // free for the program; a data grid never sorts by a field tagged -1
    bool CanModify() const;
    // Asks a control linked to the open dataset that shows this field to take the focus on it; the
    // first one that can takes it.
    void FocusControl();

    TFieldNotifyEvent OnChange;    // after the dataset stored a new value
    TFieldNotifyEvent OnValidate;  // before; may throw to refuse the value
    // The text a grid shows in place of the value's own (a catalog code's meaning); it may read the
    // other fields of the row shown.
    std::function<QString(const TField& Sender)> OnGetText;

    // Readings of the current row. A null value reads as empty text, 0, false, an invalid
    // date-time, an empty byte array and a null variant. Variants carry integers as int or
    // qlonglong, scaled numbers as Currency (up to four decimals) or Decimal, date and time
    // values as TDateTime.
    bool IsNull() const;
    virtual QString AsString() const;
    int AsInteger() const { return static_cast<int>(AsLargeInt()); }
    qint64 AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    virtual QVariant AsVariant() const;
    virtual QByteArray AsBytes() const;
    QVariant Value() const { return AsVariant(); }
    // The text a grid shows, and the text an editor starts from.
    QString DisplayText() const { return OnGetText ? OnGetText(*this) : GetText(true); }
    QString Text() const { return GetText(false); }

    // Writings; the dataset must be editing. Text is read by the field's type with the
    // process-wide format settings; an empty text clears every field but a string field.
    virtual void SetAsString(const QString& value);
    void SetAsInteger(int value) { SetAsLargeInt(value); }
    void SetAsLargeInt(qint64 value);
    void SetAsFloat(double value);
    void SetAsCurrency(Currency value);
    void SetAsDateTime(const QDateTime& value);
    void SetAsBoolean(bool value);
    void SetAsVariant(const QVariant& value);
    virtual void SetAsBytes(const QByteArray& value);
    void SetValue(const QVariant& value) { SetAsVariant(value); }
    void SetText(const QString& value) { SetAsString(value); }
    void Clear() { StoreValue(nullptr); }

    // The value in its exact form; false when null or no row.
    bool GetData(TFieldValue& value) const;
    // Stores value (null = clear) through the dataset; raises when the field is read-only.
    void StoreValue(const TFieldValue* value);

protected:
    virtual QString GetText(bool displayText) const;
    [[noreturn]] void ConvertError(const QString& typeName) const;

private:
    friend class TDataSet;
    friend class TFields;

    TDataSet* FDataSet = nullptr;
    TFieldType FDataType;
    TFieldKind FFieldKind = fkData;
    int FFieldNo = 0;
    QString FFieldName;
    QString FDisplayLabel;
    int FDisplayWidth = 0;
    int FSize;
    int FPrecision = 0;
    QString FOrigin;
    bool FReadOnly = false;
    bool FRequired = false;
    bool FVisible = true;
};

class TFields {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TField* operator[](int i) const { return FItems.at(i).get(); }
    TField* Fields(int i) const { return FItems.at(i).get(); }
    int IndexOf(const TField* field) const;
    // The field of exactly that name (SameName): the columns NAME and "name" are two fields, and a
    // name in another letter case finds none; null when absent.
    TField* FindField(const QString& name) const;
    TField* FieldByNumber(int fieldNo) const;
    TField* Add(std::unique_ptr<TField> field, TDataSet* dataSet);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TField>> FItems;
};
