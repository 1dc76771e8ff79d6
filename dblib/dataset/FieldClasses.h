// dblib/dataset/FieldClasses.h — the framework's field class of each field type.
#pragma once
#include "Field.h"

class TStringField : public TField {
public:
    explicit TStringField(int size = 20) : TField(ftString, size) {}
};

class TIntegerField : public TField {
public:
    explicit TIntegerField(TFieldType dataType = ftInteger) : TField(dataType) {}
};

class TLargeintField : public TField {
public:
    TLargeintField() : TField(ftLargeint) {}
};

class TFloatField : public TField {
public:
    TFloatField() : TField(ftFloat) {}
};

class TBCDField : public TField {
public:
    explicit TBCDField(int size = 4) : TField(ftBCD, size) {}
};

class TBooleanField : public TField {
public:
    TBooleanField() : TField(ftBoolean) {}
};

class TDateTimeField : public TField {
public:
    explicit TDateTimeField(TFieldType dataType = ftDateTime) : TField(dataType) {}
};

class TDateField : public TDateTimeField {
public:
    TDateField() : TDateTimeField(ftDate) {}
};

class TTimeField : public TDateTimeField {
public:
    TTimeField() : TDateTimeField(ftTime) {}
};

// Blob and memo fields read and write the whole value through the dataset's blob stream.
class TBlobField : public TField {
public:
    explicit TBlobField(TFieldType dataType = ftBlob) : TField(dataType, 8) {}
    QString AsString() const override;
    QVariant AsVariant() const override;
    QByteArray AsBytes() const override;
    void SetAsString(const QString& value) override;
    void SetAsBytes(const QByteArray& value) override;

protected:
    // "(BLOB)" or "(MEMO)" for a grid, in lower case when null.
    QString GetText(bool displayText) const override;
};

class TMemoField : public TBlobField {
public:
    TMemoField() : TBlobField(ftMemo) {}
};

// The framework's default field of a type; null for a type no field class serves.
std::unique_ptr<TField> DefaultFieldOfType(TFieldType dataType);
