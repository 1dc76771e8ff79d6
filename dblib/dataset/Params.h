// dblib/dataset/Params.h — a query's own parameter list: one parameter per distinct name of its
// SQL text, in the order the names first appear.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "DataSetTypes.h"

class TParam {
public:
    explicit TParam(const QString& name) : FName(name) {}
    QString Name() const { return FName; }
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType value) { FDataType = value; }
    QVariant Value() const { return FValue; }
    // The type follows the variant: int, qlonglong (large integer), double, bool, QString,
    // QDate, QTime, QDateTime, QByteArray, Currency, TDateTime.
    void SetValue(const QVariant& value);
    bool IsNull() const { return FValue.isNull(); }
    bool Bound() const { return FBound; }
    void SetBound(bool value) { FBound = value; }
    void Clear();
    // Type, value and bound state of another parameter.
    void AssignValue(const TParam& source);

    void SetAsString(const QString& value) { Set(ftString, value); }
    void SetAsInteger(int value) { Set(ftInteger, value); }
    void SetAsSmallInt(int value) { Set(ftSmallint, value); }
    void SetAsLargeInt(qint64 value) { Set(ftLargeint, QVariant::fromValue<qlonglong>(value)); }
    void SetAsFloat(double value) { Set(ftFloat, value); }
    void SetAsCurrency(Currency value) { Set(ftCurrency, QVariant::fromValue(value)); }
    void SetAsBoolean(bool value) { Set(ftBoolean, value); }
    void SetAsDate(const QDate& value) { Set(ftDate, value); }
    void SetAsTime(const QTime& value) { Set(ftTime, value); }
    void SetAsDateTime(const QDateTime& value) { Set(ftDateTime, value); }
    void SetAsBytes(const QByteArray& value) { Set(ftBytes, value); }
    void SetAsBlob(const QByteArray& value) { Set(ftBlob, value); }
    void SetAsMemo(const QString& value) { Set(ftMemo, value); }
    QString AsString() const { return FValue.toString(); }
    int AsInteger() const { return FValue.toInt(); }

private:
    void Set(TFieldType type, const QVariant& value);

    QString FName;
    TFieldType FDataType = ftUnknown;
    QVariant FValue;
    bool FBound = false;
};

class TParams {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TParam& operator[](int i) const { return *FItems.at(i); }
    TParam* FindParam(const QString& name) const;    // the parameter of that exact name (SameName)
    TParam& ParamByName(const QString& name) const;  // the framework's error when absent
    TParam& CreateParam(const QString& name);
    void Clear() { FItems.clear(); }
    // Values of the parameters of the same name in `source` are taken over.
    void AssignValues(const TParams& source);

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};
