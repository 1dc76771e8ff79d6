/*
 * Implements a field's typed readings and writings over its dataset's current row, plus the
 * lookups of the field list. Each As* reading calls GetData to obtain a TFieldValue from the
 * dataset, then converts according to the value's Kind; a kind it cannot read raises through
 * ConvertError. Writings build a TFieldValue, mostly chosen by the field's DataType, and pass it
 * to StoreValue. StoreValue checks read-only and hands the value to the dataset's SetFieldData, so
 * the field itself keeps nothing. Integer and boolean text is parsed by the local helpers, other
 * text by the shared format functions.
 */
#include "Field.h"

#include <cmath>

#include "ConversionErrors.h"
#include "DataSet.h"
#include "FormatSettings.h"
#include "PxoUtils.h"
#include "PxoWire.h"

namespace {

// A text that TryStrToInt64 rejects raises EConvertError instead of reading as 0.
qint64 IntegerOfText(const QString& text) {
    qint64 v = 0;
    if (!TryStrToInt64(text, v)) throw EConvertError(ConversionErrorText(TConversionKind::Integer, text));
    return v;
}

// The words are fixed, not taken from the format settings. BooleanOfText accepts them in any
// letter case, so "TRUE" reads true and any other text raises.
QString BooleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool BooleanOfText(const QString& text) {
    if (text.compare("True", Qt::CaseInsensitive) == 0) return true;
    if (text.compare("False", Qt::CaseInsensitive) == 0) return false;
    throw EConvertError(ConversionErrorText(TConversionKind::Boolean, text));
}

}  // namespace

TField::TField(TFieldType dataType, int size) : FDataType(dataType), FSize(size) {}

// A field not attached to a dataset answers -1.
int TField::Index() const {
    return FDataSet ? FDataSet->Fields().IndexOf(this) : -1;
}

// An explicit width wins. Otherwise strings and bytes use their Size, and BCD uses precision plus
// 2, so precision 18 gives 20 and an unset precision gives 10.
int TField::DisplayWidth() const {
    if (FDisplayWidth > 0) return FDisplayWidth;
    switch (FDataType) {
        case ftString:
        case ftBytes:
            return FSize;
        case ftSmallint:
        case ftWord:
            return 6;
        case ftInteger:
            return 11;
        case ftLargeint:
            return 15;
        case ftBCD:
        case ftFMTBcd:
            return FPrecision > 0 ? FPrecision + 2 : 10;
        case ftDate:
            return 10;
        case ftTime:
            return 8;
        case ftDateTime:
            return 19;
        case ftBoolean:
            return 5;
        default:
            return 10;
    }
}

// ftFloat and ftCurrency count as numeric, so integer, currency, decimal and boolean writings
// accept them.
bool IsNumericType(TFieldType type) {
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftFMTBcd:
            return true;
        default:
            return false;
    }
}

bool TField::CanModify() const {
    return !FReadOnly && FDataSet && FDataSet->CanModify();
}

// False both when there is no dataset and when the dataset reports no value; only the dataset
// fills value.
bool TField::GetData(TFieldValue& value) const {
    return FDataSet && FDataSet->GetFieldData(this, &value);
}

// Passes no buffer, asking the dataset only whether a value is present.
bool TField::IsNull() const {
    return !(FDataSet && FDataSet->GetFieldData(this, nullptr));
}

void TField::FocusControl() {
    if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(deFocusControl, this);
}

// The read-only check covers only data fields outside dsSetKey and dsFilter. Calculated fields can
// therefore be written, and read-only fields still take search keys and filter values. If
// SetFieldData raises, Modified stays as it was; in other states, such as a calculation, it is
// never set.
void TField::StoreValue(const TFieldValue* value) {
    if (!FDataSet) DatabaseError(QString("Field '%1' has no dataset").arg(FFieldName));
    const TDataSetState state = FDataSet->State();
    if (FReadOnly && FFieldKind == fkData && state != dsSetKey && state != dsFilter)
        DatabaseError(QString::fromUtf8("Campo '%1' não pode ser modificado").arg(DisplayLabel()));
    FDataSet->SetFieldData(this, value);
    // Given a value, even null: a new row's insert names the column.
    if (state == dsEdit || state == dsInsert) Modified = true;
}

void TField::ConvertError(const QString& typeName) const {
    DatabaseError(QString("Cannot access field '%1' as type %2").arg(FFieldName, typeName));
}

// Bytes become uppercase hex, so 0x0A 0xFF reads "0AFF". Dates, times and floats follow the
// process-wide format settings.
QString TField::AsString() const {
    TFieldValue v;
    if (!GetData(v)) return {};
    switch (v.Kind) {
        case TFieldValue::vkNumber:
            return v.Number.ToString();  // every digit, also beyond the currency range
        case TFieldValue::vkFloat:
            return FloatToStr(v.Float);
        case TFieldValue::vkText:
            return v.Text;
        case TFieldValue::vkBytes:
            return QString::fromLatin1(v.Bytes.toHex().toUpper());
        case TFieldValue::vkDate:
            return DateToStr(v.DateTime.Date());
        case TFieldValue::vkTime:
            return TimeToStr(v.DateTime.Time());
        case TFieldValue::vkDateTime:
            return DateTimeToStr(v.DateTime.ToDateTime());
        case TFieldValue::vkBoolean:
            return BooleanText(v.Boolean);
    }
    return {};
}

// A scaled number is brought to zero decimals. For example, mantissa 12345 at scale 2 (123.45) is
// rescaled; a failure of ScaleRounded raises. A float is rounded half away from zero, so 2.5 gives
// 3. Dates and bytes raise, and null reads 0.
qint64 TField::AsLargeInt() const {
    TFieldValue v;
    if (!GetData(v)) return 0;
    qint64 result = 0;
    switch (v.Kind) {
        case TFieldValue::vkNumber:
            if (!ScaleRounded(v.Number.Mantissa, -v.Number.Scale, 0, result)) ConvertError("Integer");
            return result;
        case TFieldValue::vkFloat:
            if (!WholeDoubleToInt64(std::round(v.Float), result)) ConvertError("Integer");
            return result;
        case TFieldValue::vkText:
            return IntegerOfText(v.Text);
        case TFieldValue::vkBoolean:
            return v.Boolean ? 1 : 0;
        default:
            ConvertError("Integer");
    }
}

double TField::AsFloat() const {
    TFieldValue v;
    if (!GetData(v)) return 0;
    switch (v.Kind) {
        case TFieldValue::vkNumber:
            return v.Number.ToDouble();
        case TFieldValue::vkFloat:
            return v.Float;
        case TFieldValue::vkText:
            return StrToFloat(v.Text);
        case TFieldValue::vkDate:
        case TFieldValue::vkTime:
        case TFieldValue::vkDateTime:
            return DateTimeToNumber(v.DateTime);
        default:
            ConvertError("Float");
    }
}

// Currency keeps four decimals in its raw integer. Mantissa 12345 at scale 2 becomes raw 1234500,
// and float 1.23456 becomes 12345.6, rounded to raw 12346. Booleans and dates raise.
Currency TField::AsCurrency() const {
    TFieldValue v;
    if (!GetData(v)) return {};
    qint64 result = 0;
    switch (v.Kind) {
        case TFieldValue::vkNumber:
            if (!ScaleRounded(v.Number.Mantissa, -v.Number.Scale, 4, result)) ConvertError("Currency");
            return Currency::FromRaw(result);
        case TFieldValue::vkFloat:
            if (!WholeDoubleToInt64(std::round(v.Float * 10000.0), result)) ConvertError("Currency");
            return Currency::FromRaw(result);
        case TFieldValue::vkText:
            return Currency::FromRaw(StrToCurr(v.Text));
        default:
            ConvertError("Currency");
    }
}

// Only a float is read as a date-time number; a scaled number (vkNumber) raises.
QDateTime TField::AsDateTime() const {
    TFieldValue v;
    if (!GetData(v)) return {};
    switch (v.Kind) {
        case TFieldValue::vkDate:
        case TFieldValue::vkTime:
        case TFieldValue::vkDateTime:
            return v.DateTime.ToDateTime();
        case TFieldValue::vkText:
            return StrToDateTime(v.Text);
        case TFieldValue::vkFloat:
            return DateTimeOfNumber(v.Float).ToDateTime();
        default:
            ConvertError("DateTime");
    }
}

// Any nonzero mantissa is true whatever the scale: 0.00 is false, 0.01 (mantissa 1) is true.
// Floats, dates and bytes raise.
bool TField::AsBoolean() const {
    TFieldValue v;
    if (!GetData(v)) return false;
    switch (v.Kind) {
        case TFieldValue::vkBoolean:
            return v.Boolean;
        case TFieldValue::vkNumber:
            return v.Number.Mantissa != 0;
        case TFieldValue::vkText:
            return BooleanOfText(v.Text);
        default:
            ConvertError("Boolean");
    }
}

// A whole number becomes qlonglong only for ftLargeint and int otherwise. Up to four decimals that
// fit Currency become Currency, so mantissa 12345 at scale 2 gives raw 1234500; a scale of 6 stays
// a Decimal.
QVariant TField::AsVariant() const {
    TFieldValue v;
    if (!GetData(v)) return {};
    switch (v.Kind) {
        case TFieldValue::vkNumber:
            if (v.Number.Scale == 0) {
                if (FDataType == ftLargeint) return QVariant::fromValue<qlonglong>(v.Number.Mantissa);
                return QVariant::fromValue(static_cast<int>(v.Number.Mantissa));
            }
            if (qint64 raw = 0; v.Number.Scale <= 4 && ScaleRounded(v.Number.Mantissa, -v.Number.Scale, 4, raw))
                return QVariant::fromValue(Currency::FromRaw(raw));
            return QVariant::fromValue(v.Number);  // more decimals, or beyond the currency range
        case TFieldValue::vkFloat:
            return v.Float;
        case TFieldValue::vkText:
            return v.Text;
        case TFieldValue::vkBytes:
            return v.Bytes;
        case TFieldValue::vkDate:
        case TFieldValue::vkTime:
        case TFieldValue::vkDateTime:
            return QVariant::fromValue(v.DateTime);
        case TFieldValue::vkBoolean:
            return v.Boolean;
    }
    return {};
}

// Only a byte value comes back as it is stored; any other kind returns the UTF-8 of AsString.
QByteArray TField::AsBytes() const {
    TFieldValue v;
    if (!GetData(v)) return {};
    if (v.Kind == TFieldValue::vkBytes) return v.Bytes;
    return AsString().toUtf8();
}

// Ignores the display flag here; subclasses may override to tell the two texts apart.
QString TField::GetText(bool) const {
    return AsString();
}

// String and bytes fields store the text as given, even empty, and as vkText. For the other types,
// whitespace-only text clears. Float, currency and BCD texts parse into an exact Decimal, not a
// double. Blob, memo and unknown types raise.
void TField::SetAsString(const QString& value) {
    TFieldValue v;
    if (FDataType == ftString || FDataType == ftBytes) {
        v = TFieldValue::FromText(value);
        StoreValue(&v);
        return;
    }
    if (value.trimmed().isEmpty()) {
        Clear();
        return;
    }
    switch (FDataType) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
            v = TFieldValue::FromNumber(IntegerOfText(value));
            break;
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftFMTBcd:
            v.Kind = TFieldValue::vkNumber;
            if (!Decimal::TryParse(value, v.Number))
                throw EConvertError(ConversionErrorText(TConversionKind::Float, value));
            break;
        case ftDate:
            v = TFieldValue::FromDateTime(TFieldValue::vkDate, TDateTime(StrToDate(value)));
            break;
        case ftTime:
            v = TFieldValue::FromDateTime(TFieldValue::vkTime, TDateTime::FromTime(StrToTime(value)));
            break;
        case ftDateTime:
            v = TFieldValue::FromDateTime(TFieldValue::vkDateTime, TDateTime::FromDateTime(StrToDateTime(value)));
            break;
        case ftBoolean:
            v = TFieldValue::FromBoolean(BooleanOfText(value));
            break;
        default:
            ConvertError("String");
    }
    StoreValue(&v);
}

// Strings receive the decimal digits, booleans take any nonzero value as true, and numeric types
// store a scale-0 number; other types raise.
void TField::SetAsLargeInt(qint64 value) {
    TFieldValue v;
    switch (FDataType) {
        case ftString:
            v = TFieldValue::FromText(QString::number(value));
            break;
        case ftBoolean:
            v = TFieldValue::FromBoolean(value != 0);
            break;
        default:
            if (!IsNumeric()) ConvertError("Integer");
            v = TFieldValue::FromNumber(value);
    }
    StoreValue(&v);
}

// For date types the number is read as a date-time and SetAsDateTime keeps the part the type
// needs. Numeric types store a vkFloat, unlike SetAsString, which stores an exact Decimal.
void TField::SetAsFloat(double value) {
    TFieldValue v;
    switch (FDataType) {
        case ftString:
            v = TFieldValue::FromText(FloatToStr(value));
            break;
        case ftDate:
        case ftTime:
        case ftDateTime:
            SetAsDateTime(DateTimeOfNumber(value).ToDateTime());
            return;
        default:
            if (!IsNumeric()) ConvertError("Float");
            v = TFieldValue::FromFloat(value);
    }
    StoreValue(&v);
}

// Stored as the raw integer at scale 4, so 123.45 becomes mantissa 1234500.
void TField::SetAsCurrency(Currency value) {
    TFieldValue v;
    if (FDataType == ftString) {
        v = TFieldValue::FromText(value.ToString());
    } else {
        if (!IsNumeric()) ConvertError("Currency");
        v = TFieldValue::FromNumber(value.Raw, 4);
    }
    StoreValue(&v);
}

// An invalid date-time clears the field. ftDate keeps only the date and ftTime only the time of
// day; non-date types other than string raise.
void TField::SetAsDateTime(const QDateTime& value) {
    if (!value.isValid()) {
        Clear();
        return;
    }
    TFieldValue v;
    switch (FDataType) {
        case ftString:
            v = TFieldValue::FromText(DateTimeToStr(value));
            break;
        case ftDate:
            v = TFieldValue::FromDateTime(TFieldValue::vkDate, TDateTime(value.date()));
            break;
        case ftTime:
            v = TFieldValue::FromDateTime(TFieldValue::vkTime, TDateTime::FromTime(value.time()));
            break;
        case ftDateTime:
            v = TFieldValue::FromDateTime(TFieldValue::vkDateTime, TDateTime::FromDateTime(value));
            break;
        default:
            ConvertError("DateTime");
    }
    StoreValue(&v);
}

// Numeric types store 1 or 0.
void TField::SetAsBoolean(bool value) {
    TFieldValue v;
    switch (FDataType) {
        case ftBoolean:
            v = TFieldValue::FromBoolean(value);
            break;
        case ftString:
            v = TFieldValue::FromText(BooleanText(value));
            break;
        default:
            if (!IsNumeric()) ConvertError("Boolean");
            v = TFieldValue::FromNumber(value ? 1 : 0);
    }
    StoreValue(&v);
}

// Null clears. The library's own variant types (Currency, TDateTime, Decimal) are checked before
// the built-in ones. Unlisted types, such as unsigned long long, raise with their type name.
void TField::SetAsVariant(const QVariant& value) {
    if (value.isNull()) {
        Clear();
        return;
    }
    const int id = value.typeId();
    if (id == qMetaTypeId<Currency>()) return SetAsCurrency(value.value<Currency>());
    if (id == qMetaTypeId<TDateTime>()) {
        const TDateTime t = value.value<TDateTime>();
        TFieldValue v = TFieldValue::FromDateTime(TFieldValue::vkDateTime, t);
        // A date field keeps the day and a time field keeps the ticks on DayZero. Other non-date
        // types raise before StoreValue, since ConvertError never returns.
        if (FDataType == ftDate) v = TFieldValue::FromDateTime(TFieldValue::vkDate, TDateTime(t.Date()));
        if (FDataType == ftTime) v = TFieldValue::FromDateTime(TFieldValue::vkTime, TDateTime(DayZero(), t.Ticks()));
        if (FDataType == ftString) return SetAsDateTime(t.ToDateTime());
        if (FDataType != ftDate && FDataType != ftTime && FDataType != ftDateTime) ConvertError("DateTime");
        return StoreValue(&v);
    }
    if (id == qMetaTypeId<Decimal>()) {
        if (FDataType == ftString) return SetAsString(value.value<Decimal>().ToString());
        if (!IsNumeric()) ConvertError("Decimal");
        // A default value already has Kind vkNumber, so only Number needs filling.
        TFieldValue v;
        v.Number = value.value<Decimal>();
        return StoreValue(&v);
    }
    switch (id) {
        case QMetaType::Bool:
            SetAsBoolean(value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
            SetAsLargeInt(value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            SetAsFloat(value.toDouble());
            break;
        case QMetaType::QDate:
            // A date is taken at midnight UTC, and a time on DayZero, before SetAsDateTime narrows
            // it to the field's type.
            SetAsDateTime(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
            break;
        case QMetaType::QTime:
            SetAsDateTime(QDateTime(DayZero(), value.toTime(), Qt::UTC));
            break;
        case QMetaType::QDateTime:
            SetAsDateTime(value.toDateTime());
            break;
        case QMetaType::QByteArray:
            SetAsBytes(value.toByteArray());
            break;
        case QMetaType::QString:
            SetAsString(value.toString());
            break;
        default:
            ConvertError(value.typeName());
    }
}

// No type check: the bytes are stored as vkBytes whatever the DataType.
void TField::SetAsBytes(const QByteArray& value) {
    const TFieldValue v = TFieldValue::FromBytes(value);
    StoreValue(&v);
}

int TFields::IndexOf(const TField* field) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].get() == field) return i;
    return -1;
}

// Linear search; the first field whose name matches under SameName wins.
TField* TFields::FindField(const QString& name) const {
    for (const auto& f : FItems)
        if (SameName(f->FieldName(), name)) return f.get();
    return nullptr;
}

// Returns the first field with that number. Calculated fields carry negative numbers, so a
// positive fieldNo finds only a column.
TField* TFields::FieldByNumber(int fieldNo) const {
    for (const auto& f : FItems)
        if (f->FieldNo() == fieldNo) return f.get();
    return nullptr;
}

// The back-pointer is set before the list takes ownership. The returned pointer stays valid only
// until Clear destroys the fields.
TField* TFields::Add(std::unique_ptr<TField> field, TDataSet* dataSet) {
    field->FDataSet = dataSet;
    FItems.push_back(std::move(field));
    return FItems.back().get();
}
