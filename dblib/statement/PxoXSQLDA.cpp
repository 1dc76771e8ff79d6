/*
 * Converts values between the server's XSQLVAR descriptors and client types, and manages the
 * descriptor area that owns them. The readers decode sqldata by type and scale, and any value that
 * does not fit raises client error 38. The writers retype a variable and copy the value into its
 * own buffer. They write every variable that shares its name, using the area's groups. TPxoXSQLDA
 * owns the raw XSQLDA buffer and one wrapper per slot. SetCount sizes the area. After the server
 * describes it, LayoutVars gives each variable a data buffer and an indicator, names the
 * variables, and records the described type, length and character set that StoreText checks
 * against. Blob contents pass through the value context's CreateBlob and ReadBlob.
 */
#include "PxoXSQLDA.h"

#include <QBuffer>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Pxo.h"
#include "PxoBlob.h"
#include "PxoCatalogCodes.h"
#include "PxoIntf.h"
#include "PxoUtils.h"
#include "PxoWire.h"
#include "TextCodec.h"

namespace {

// sqllen is 16-bit: no value may be longer.
constexpr int kMaxValueLength = 32767;

// Every conversion failure in this file is client error 38.
[[noreturn]] void RaiseConversionError() {
    RaiseClientError(38);
}

bool IsTextType(int type) {
    return type == SQL_TEXT || type == SQL_VARYING;
}

bool IsFloatType(int type) {
    return type == SQL_DOUBLE || type == SQL_FLOAT || type == SQL_D_FLOAT;
}

bool IsDateTimeType(int type) {
    return type == SQL_TIMESTAMP || type == SQL_TYPE_DATE || type == SQL_TYPE_TIME || type == SQL_TIMESTAMP_TZ ||
           type == SQL_TIME_TZ;
}

// The conversions of the wire primitives, refused as client error 38 when the value does not fit.
qint64 Truncated(qint64 raw, int scale) {
    qint64 result = 0;
    if (!ScaleTruncated(raw, scale, result)) RaiseConversionError();
    return result;
}

// The 4 asks for the four decimals of Currency's raw value. The float branch of AsCurrency also
// scales by 10000.
qint64 ScaledToCurrency(qint64 raw, int scale) {
    qint64 result = 0;
    if (!ScaleRounded(raw, scale, 4, result)) RaiseConversionError();
    return result;
}

// The double truncated toward zero.
qint64 TruncatedDouble(double value) {
    // Truncating first means only a whole number is tested for range: -2.7 becomes -2.
    qint64 result = 0;
    if (!WholeDoubleToInt64(std::trunc(value), result)) RaiseConversionError();
    return result;
}

// Binary text is one character per byte; characters beyond one byte do not convert.
QByteArray BinaryBytes(const QString& text) {
    // U+00E9 passes as one byte; U+20AC raises 38.
    for (const QChar c : text)
        if (c.unicode() > 0xFF) RaiseConversionError();
    return text.toLatin1();
}

TDateTime FromServer(ISC_DATE date, ISC_TIME time) {
    TDateTime value;
    if (!ServerToDateTime(date, time, value)) RaiseConversionError();
    return value;
}

ISC_TIMESTAMP ToServer(const TDateTime& value) {
    ISC_TIMESTAMP stamp{};
    if (!DateTimeToServer(value, stamp.timestamp_date, stamp.timestamp_time)) RaiseConversionError();
    return stamp;
}

}  // namespace

// ---- readings -------------------------------------------------------------------------------

const TextCodec& TPxoXSQLVAR::Codec() const {
    return FParent->Codec();
}

TPxoValueContext& TPxoXSQLVAR::Context() const {
    return FParent->Context();
}

// A VARYING value starts with a 2-byte length, and the length used is never more than sqllen.
// Fixed text is padded, so trailing bytes up to blank are dropped unless the value is binary:
// CHAR(5) "ab   " gives length 2.
void TPxoXSQLVAR::TextSpan(const char*& Data, int& Length) const {
    const XSQLVAR& v = *FXSQLVAR;
    if ((v.sqltype & ~1) == SQL_VARYING) {
        Data = v.sqldata + 2;
        Length = std::min<int>(LoadServerValue<quint16>(v.sqldata), std::max<int>(v.sqllen, 0));
        return;
    }
    Data = v.sqldata;
    Length = std::max<int>(v.sqllen, 0);
    if (!FBinary)
        while (Length > 0 && static_cast<unsigned char>(Data[Length - 1]) <= ' ') --Length;
}

// Returns false without reading for non-integer types. The callers below reach it only for integer
// types and ignore the result.
bool TPxoXSQLVAR::RawInteger(qint64& Value) const {
    if (!IsServerIntegerType(SQLType())) return false;
    if (!LoadServerInteger(SQLType(), FXSQLVAR->sqldata, Value)) RaiseConversionError();
    return true;
}

qint64 TPxoXSQLVAR::ScaledInteger() const {
    qint64 raw = 0;
    RawInteger(raw);
    return Truncated(raw, FXSQLVAR->sqlscale);
}

// A null value gives a null QString, not "0" or "".
QString TPxoXSQLVAR::AsString() const {
    if (IsNull()) return QString();
    const int type = SQLType();
    switch (type) {
        case SQL_TEXT:
        case SQL_VARYING: {
            const char* data;
            int length;
            TextSpan(data, length);
            return FBinary ? QString::fromLatin1(data, length) : Codec().Decode(data, length);
        }
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_D_FLOAT:
            return FloatToStr(AsDouble());
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_INT128: {
            qint64 raw = 0;
            RawInteger(raw);
            const int scale = FXSQLVAR->sqlscale;
            if (scale == 0) return QString::number(raw);
            // A positive scale appends zeros: raw 12 with scale 2 gives "1200". Raw 12345 with
            // scale -2 goes through Decimal{12345, 2}.
            if (scale > 0) return QString::number(raw) + QString(scale, u'0');
            return Decimal{raw, -scale}.ToString();
        }
        case SQL_TIMESTAMP:
        case SQL_TIMESTAMP_TZ:
            return DateTimeToStr(AsDateTime().ToDateTime());
        case SQL_TYPE_TIME:
        case SQL_TIME_TZ:
            return TimeToStr(AsDateTime().Time());
        case SQL_TYPE_DATE:
            // In dialect 1 a DATE holds a full timestamp. Any dialect other than 1 or 3 gives "".
            switch (Context().SQLDialect()) {
                case 1:
                    return DateTimeToStr(AsDateTime().ToDateTime());
                case 3:
                    return DateToStr(AsDateTime().Date());
                default:
                    return QString();
            }
        case SQL_BLOB:
            // The whole blob is read into memory, then decoded with the connection codec.
            return Codec().Decode(BlobBytes());
        case SQL_ARRAY:
            return QStringLiteral("(Array)");
        case SQL_BOOLEAN:
            return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        default:
            RaiseConversionError();
    }
}

// The range is checked after scaling. Text is parsed, and a float is truncated toward zero, so
// -3.9 gives -3. A BOOLEAN gives 1 or 0.
int TPxoXSQLVAR::AsInteger() const {
    if (IsNull()) return 0;
    const int type = SQLType();
    if (IsServerIntegerType(type)) {
        const qint64 value = ScaledInteger();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) RaiseConversionError();
        return static_cast<int>(value);
    }
    if (IsTextType(type)) {
        int value = 0;
        if (!TryStrToInt(AsString(), value)) RaiseConversionError();
        return value;
    }
    if (IsFloatType(type)) {
        const qint64 value = TruncatedDouble(AsDouble());
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) RaiseConversionError();
        return static_cast<int>(value);
    }
    if (type == SQL_BOOLEAN) return AsBoolean() ? 1 : 0;
    RaiseConversionError();
}

// Built on AsInteger, so 40000 passes there but raises 38 here.
short TPxoXSQLVAR::AsShort() const {
    const int value = AsInteger();
    if (value < std::numeric_limits<short>::min() || value > std::numeric_limits<short>::max()) RaiseConversionError();
    return static_cast<short>(value);
}

// Unlike AsInteger, this has no BOOLEAN branch, so a BOOLEAN raises 38.
qint64 TPxoXSQLVAR::AsInt64() const {
    if (IsNull()) return 0;
    const int type = SQLType();
    if (IsServerIntegerType(type)) return ScaledInteger();
    if (IsTextType(type)) {
        qint64 value = 0;
        if (!TryStrToInt64(AsString(), value)) RaiseConversionError();
        return value;
    }
    if (IsFloatType(type)) return TruncatedDouble(AsDouble());
    RaiseConversionError();
}

double TPxoXSQLVAR::AsDouble() const {
    if (IsNull()) return 0;
    const char* p = FXSQLVAR->sqldata;
    switch (SQLType()) {
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return LoadServerValue<double>(p);
        case SQL_FLOAT:
            return LoadServerValue<float>(p);
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_INT128: {
            qint64 raw = 0;
            RawInteger(raw);
            const int scale = FXSQLVAR->sqlscale;
            // A positive scale multiplies: raw 5 with scale 3 gives 5000.0.
            if (scale > 0) return static_cast<double>(raw) * std::pow(10.0, scale);
            return Decimal{raw, -scale}.ToDouble();
        }
        case SQL_TEXT:
        case SQL_VARYING: {
            double value = 0;
            if (!TryStrToFloat(AsString(), value)) RaiseConversionError();
            return value;
        }
        default:
            RaiseConversionError();
    }
}

float TPxoXSQLVAR::AsFloat() const {
    float value = 0;
    if (!DoubleToFloat(AsDouble(), value)) RaiseConversionError();
    return value;
}

// Unlike AsInteger, integers are rounded here to four decimals rather than truncated.
Currency TPxoXSQLVAR::AsCurrency() const {
    if (IsNull()) return Currency{};
    const int type = SQLType();
    if (IsServerIntegerType(type)) {
        qint64 raw = 0;
        RawInteger(raw);
        return Currency::FromRaw(ScaledToCurrency(raw, FXSQLVAR->sqlscale));
    }
    if (IsTextType(type)) {
        qint64 raw = 0;
        if (!TryStrToCurr(AsString(), raw)) RaiseConversionError();
        return Currency::FromRaw(raw);
    }
    if (IsFloatType(type)) {
        const double scaled = AsDouble() * 10000.0;
        // NaN fails both comparisons, so it raises 38 along with values out of range. For example,
        // 1.23456 scales to 12345.6 and is rounded.
        if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0)) RaiseConversionError();
        return Currency::FromRaw(Round(scaled));
    }
    RaiseConversionError();
}

Decimal TPxoXSQLVAR::AsBcd() const {
    if (IsNull()) return Decimal{};
    const int type = SQLType();
    Decimal value;
    if (IsServerIntegerType(type)) {
        qint64 raw = 0;
        RawInteger(raw);
        const int scale = FXSQLVAR->sqlscale;
        // A positive scale is folded into the mantissa, leaving scale 0. A negative sqlscale
        // becomes that many decimal places.
        return scale > 0 ? Decimal{Truncated(raw, scale), 0} : Decimal{raw, -scale};
    }
    if (IsTextType(type)) {
        if (!Decimal::TryParse(AsString(), value)) RaiseConversionError();
        return value;
    }
    if (IsFloatType(type)) {
        // A float reaches Decimal through its text form.
        if (!Decimal::TryParse(FloatToStr(AsDouble()), value)) RaiseConversionError();
        return value;
    }
    RaiseConversionError();
}

TDateTime TPxoXSQLVAR::AsDateTime() const {
    if (IsNull()) return TDateTime();
    const char* p = FXSQLVAR->sqldata;
    switch (SQLType()) {
        case SQL_TIMESTAMP:
        case SQL_TIMESTAMP_TZ: {
            const auto stamp = LoadServerValue<ISC_TIMESTAMP>(p);
            return FromServer(stamp.timestamp_date, stamp.timestamp_time);
        }
        case SQL_TYPE_DATE:
            return FromServer(LoadServerValue<ISC_DATE>(p), 0);
        case SQL_TYPE_TIME:
        case SQL_TIME_TZ: {
            TDateTime time;
            if (!ServerToTime(LoadServerValue<ISC_TIME>(p), time)) RaiseConversionError();
            return time;
        }
        case SQL_TEXT:
        case SQL_VARYING: {
            QDate date;
            if (!TryStrToDate(AsString(), date)) RaiseConversionError();
            // Text yields only a date; any time part is lost.
            return TDateTime(date);
        }
        default:
            RaiseConversionError();
    }
}

bool TPxoXSQLVAR::AsBoolean() const {
    if (IsNull()) return false;
    if (SQLType() != SQL_BOOLEAN) RaiseConversionError();
    // Only a byte of 1 is true; any other byte reads as false.
    return *FXSQLVAR->sqldata == 1;
}

ISC_QUAD TPxoXSQLVAR::AsQuad() const {
    if (IsNull()) return ISC_QUAD{};
    const int type = SQLType();
    if (type != SQL_BLOB && type != SQL_ARRAY && type != SQL_QUAD) RaiseConversionError();
    return LoadServerValue<ISC_QUAD>(FXSQLVAR->sqldata);
}

QVariant TPxoXSQLVAR::AsVariant() const {
    if (IsNull()) return QVariant();
    const int type = SQLType();
    switch (type) {
        case SQL_TEXT:
        case SQL_VARYING:
            return FBinary ? QVariant(AsBytes()) : QVariant(AsString());
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_D_FLOAT:
            return AsDouble();
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_INT128: {
            const int scale = FXSQLVAR->sqlscale;
            // Scale 0 gives int for SHORT and LONG, otherwise qint64. Scales -1 to -4 and positive
            // scales give Currency. Below -4 gives Decimal, so NUMERIC(18,6) gives Decimal.
            if (scale == 0) return type == SQL_SHORT || type == SQL_LONG ? QVariant(AsInteger()) : QVariant(AsInt64());
            if (scale < -4) return QVariant::fromValue(AsBcd());
            return QVariant::fromValue(AsCurrency());
        }
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIMESTAMP_TZ:
        case SQL_TIME_TZ:
            return QVariant::fromValue(AsDateTime());
        case SQL_BLOB:
            // A blob gives this placeholder, not its content.
            return QStringLiteral("(Blob)");
        case SQL_ARRAY:
            return QStringLiteral("(Array)");
        case SQL_BOOLEAN:
            return AsBoolean();
        default:
            RaiseConversionError();
    }
}

// Text comes back as its raw bytes, not decoded; non-binary text loses trailing blanks. A blob
// gives its content. Any other type gives AsString encoded with the codec.
QByteArray TPxoXSQLVAR::AsBytes() const {
    if (IsNull()) return QByteArray();
    const int type = SQLType();
    if (type == SQL_BLOB) return BlobBytes();
    if (IsTextType(type)) {
        const char* data;
        int length;
        TextSpan(data, length);
        return QByteArray(data, length);
    }
    return Codec().Encode(AsString());
}

QByteArray TPxoXSQLVAR::BlobBytes() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    return bytes;
}

// ---- writings -------------------------------------------------------------------------------

const std::vector<TPxoXSQLVAR*>& TPxoXSQLVAR::SameNamed() {
    // The group holds every variable that shares this one's name, this one included. An unnamed
    // variable is a group of one.
    return FParent->Group(*this);
}

void TPxoXSQLVAR::BeginWrite() {
    // Only a nullable variable has an indicator to clear.
    if (IsNullable()) SetIsNull(false);
}

// Bit 0 of sqltype, the nullable flag, is kept while type, length and scale are replaced. The
// buffer has at least one byte, so sqldata is never null even when Length is 0.
void TPxoXSQLVAR::Store(int Type, int Length, int Scale, const void* Value) {
    for (TPxoXSQLVAR* w : SameNamed()) {
        XSQLVAR& v = *w->FXSQLVAR;
        v.sqltype = static_cast<short>(Type | (v.sqltype & 1));
        v.sqllen = static_cast<short>(Length);
        v.sqlscale = static_cast<short>(Scale);
        w->FBuffer.assign(std::max(Length, 1), '\0');
        v.sqldata = w->FBuffer.data();
        std::memcpy(v.sqldata, Value, static_cast<size_t>(Length));
        w->Modified = true;
    }
}

void TPxoXSQLVAR::StoreText(const QByteArray& Bytes) {
    // Clamping to one past the limit keeps the int cast in range while still catching oversize
    // input: 100000 bytes becomes 32768 and is refused.
    const auto size = static_cast<int>(std::min<qsizetype>(Bytes.size(), kMaxValueLength + 1));
    if (size > kMaxValueLength) RaiseConversionError();
    const std::vector<TPxoXSQLVAR*>& group = SameNamed();
    // Every variable of the group is checked before any is written, so a refused value leaves all
    // of them unchanged. Variables not described as text are not checked.
    for (const TPxoXSQLVAR* w : group) {
        if (w->FDBKey) {
            // A row key takes at most its described length in bytes.
            if (size > w->FXSQLVAR->sqllen) RaiseConversionError();
            continue;
        }
        if (!IsTextType(w->FDescribedType) || w->FDescribedLength <= 0) continue;
        // A column of a multi-byte set holds characters, each of up to its most bytes: the server
        // counts characters.
        const bool tooLong =
            size > w->FDescribedLength || CharSetCharacters(w->FDescribedCharSet, Bytes.constData(), size) >
                                              w->FDescribedLength / CharSetBytesPerCharacter(w->FDescribedCharSet);
        // VARCHAR(10) in a set of up to 4 bytes per character has a described length of 40. Eleven
        // one-byte characters fit in 40 bytes but exceed 40/4 = 10 characters, so they are
        // refused.
        if (tooLong) RaiseConversionError();
    }
    BeginWrite();
    for (TPxoXSQLVAR* w : group) {
        XSQLVAR& v = *w->FXSQLVAR;
        if (w->FDBKey) {
            // The key buffer is zero-filled, so a shorter value is padded with zeros.
            w->FBuffer.assign(std::max<int>(v.sqllen, 1), '\0');  // a row key keeps its type and length
        } else {
            v.sqltype = static_cast<short>(SQL_TEXT | (v.sqltype & 1));
            v.sqllen = static_cast<short>(size);
            v.sqlscale = 0;
            // The extra byte leaves a zero after the text.
            w->FBuffer.assign(size + 1, '\0');
        }
        v.sqldata = w->FBuffer.data();
        std::memcpy(v.sqldata, Bytes.constData(), static_cast<size_t>(size));
        w->Modified = true;
    }
}

// Makes a new blob from the bytes; LoadFromStream stores its id in the group.
void TPxoXSQLVAR::StoreBlob(const QByteArray& Bytes) {
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

void TPxoXSQLVAR::SetAsString(const QString& Value) {
    const int type = WriteType();
    // Choosing by WriteType decides the conversion made here rather than left to the server.
    if (IsTextType(type)) return StoreText(FBinary ? BinaryBytes(Value) : Codec().Encode(Value));
    if (type == SQL_BLOB) return StoreBlob(Codec().Encode(Value));
    // An empty string given to a non-text, non-blob variable sets null: "" into an INTEGER
    // parameter is null, not 0.
    if (Value.isEmpty()) return SetIsNull(true);
    if (type == SQL_BOOLEAN) {
        // The server reads no digits into a BOOLEAN: the truth value is taken here.
        const QString text = Value.trimmed();
        qint64 number = 0;
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return SetAsBoolean(true);
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return SetAsBoolean(false);
        // "2" is true and "0" is false; "yes" raises 38.
        if (!TryStrToInt64(text, number)) RaiseConversionError();
        return SetAsBoolean(number != 0);
    }
    if (IsDateTimeType(type)) {
        QDateTime dateTime;
        if (!TryStrToDateTime(Value, dateTime)) RaiseConversionError();
        return SetAsDateTime(TDateTime::FromDateTime(dateTime));
    }
    if (IsServerIntegerType(type)) {
        Decimal number;
        // Parsing to Decimal keeps "12.50" exact instead of going through a double.
        if (!Decimal::TryParse(Value, number)) RaiseConversionError();
        return SetAsBcd(number);
    }
    if (IsFloatType(type)) {
        double number = 0;
        if (!TryStrToFloat(Value, number)) RaiseConversionError();
        return SetAsDouble(number);
    }
    StoreText(Codec().Encode(Value));  // the server converts the text
}

template <typename T>
void TPxoXSQLVAR::StoreNumber(int Type, T Value) {
    // A BOOLEAN target takes any nonzero value as true. Any other target is retyped to the value's
    // own type with scale 0, whatever was described.
    if (WritesBoolean()) return SetAsBoolean(Value != 0);
    BeginWrite();
    Store(Type, sizeof Value, 0, &Value);
}

void TPxoXSQLVAR::SetAsInteger(int Value) {
    StoreNumber(SQL_LONG, Value);
}

void TPxoXSQLVAR::SetAsShort(short Value) {
    StoreNumber(SQL_SHORT, Value);
}

void TPxoXSQLVAR::SetAsInt64(qint64 Value) {
    StoreNumber(SQL_INT64, Value);
}

void TPxoXSQLVAR::SetAsDouble(double Value) {
    StoreNumber(SQL_DOUBLE, Value);
}

void TPxoXSQLVAR::SetAsFloat(float Value) {
    StoreNumber(SQL_FLOAT, Value);
}

void TPxoXSQLVAR::SetAsCurrency(Currency Value) {
    if (WritesBoolean()) return SetAsBoolean(Value.Raw != 0);
    // Dialects below 3 store a double instead of a scaled INT64.
    if (Context().SQLDialect() < 3) return SetAsDouble(Value.ToDouble());
    BeginWrite();
    // 12.34 is stored as INT64 123400 with sqlscale -4.
    Store(SQL_INT64, sizeof Value.Raw, -4, &Value.Raw);
}

void TPxoXSQLVAR::SetAsBcd(const Decimal& Value) {
    if (WritesBoolean()) return SetAsBoolean(Value.Mantissa != 0);
    if (Context().SQLDialect() < 3) return SetAsDouble(Value.ToDouble());
    qint64 mantissa = Value.Mantissa;
    int scale = Value.Scale;
    // A negative Decimal scale multiplies the mantissa, as in AsBcd: Decimal{5, -2} is stored as
    // 500 with scale 0. Decimal{12345, 2} is stored as 12345 with sqlscale -2.
    if (scale < 0) {
        mantissa = Truncated(mantissa, -scale);
        scale = 0;
    }
    BeginWrite();
    Store(SQL_INT64, sizeof mantissa, -scale, &mantissa);
}

void TPxoXSQLVAR::SetAsDate(const TDateTime& Value) {
    // Dialects below 3 have no separate DATE or TIME, so a timestamp is written.
    if (Context().SQLDialect() < 3) return SetAsDateTime(Value);
    const ISC_DATE date = ToServer(Value).timestamp_date;
    BeginWrite();
    Store(SQL_TYPE_DATE, sizeof date, 0, &date);
}

void TPxoXSQLVAR::SetAsTime(const TDateTime& Value) {
    if (Context().SQLDialect() < 3) return SetAsDateTime(Value);
    const ISC_TIME time = ToServer(Value).timestamp_time;
    BeginWrite();
    Store(SQL_TYPE_TIME, sizeof time, 0, &time);
}

void TPxoXSQLVAR::SetAsDateTime(const TDateTime& Value) {
    const ISC_TIMESTAMP stamp = ToServer(Value);
    BeginWrite();
    Store(SQL_TIMESTAMP, sizeof stamp, 0, &stamp);
}

void TPxoXSQLVAR::SetAsBoolean(bool Value) {
    // Always stored as a one-byte SQL_BOOLEAN, whatever the described type.
    const char byte = Value ? 1 : 0;
    BeginWrite();
    Store(SQL_BOOLEAN, 1, 0, &byte);
}

void TPxoXSQLVAR::SetAsQuad(const ISC_QUAD& Value) {
    const std::vector<TPxoXSQLVAR*>& group = SameNamed();
    // Only blob and array targets take an id. All are checked before any is written, and each
    // keeps its own write type.
    for (const TPxoXSQLVAR* w : group)
        if (w->WriteType() != SQL_BLOB && w->WriteType() != SQL_ARRAY) RaiseConversionError();
    BeginWrite();
    for (TPxoXSQLVAR* w : group) {
        XSQLVAR& v = *w->FXSQLVAR;
        v.sqltype = static_cast<short>(w->WriteType() | (v.sqltype & 1));
        v.sqllen = sizeof Value;
        w->FBuffer.assign(sizeof Value, '\0');
        v.sqldata = w->FBuffer.data();
        std::memcpy(v.sqldata, &Value, sizeof Value);
        w->Modified = true;
    }
}

// Null means SQL NULL. Otherwise exactly sqllen bytes are copied from Value as SQL_TEXT, so the
// pointer must cover that many.
void TPxoXSQLVAR::SetAsPointer(const void* Value) {
    if (!Value) return SetIsNull(true);
    BeginWrite();
    for (TPxoXSQLVAR* w : SameNamed()) {
        XSQLVAR& v = *w->FXSQLVAR;
        const int length = std::max<int>(v.sqllen, 0);
        v.sqltype = static_cast<short>(SQL_TEXT | (v.sqltype & 1));
        w->FBuffer.assign(std::max(length, 1), '\0');
        v.sqldata = w->FBuffer.data();
        std::memcpy(v.sqldata, Value, static_cast<size_t>(length));
        w->Modified = true;
    }
}

void TPxoXSQLVAR::SetAsVariant(const QVariant& Value) {
    // Unsigned 64-bit values above the qint64 maximum raise 38. Lists raise client error 4 and
    // unknown types raise client error 5.
    if (!Value.isValid() || Value.isNull()) return SetIsNull(true);
    const int id = Value.typeId();
    switch (id) {
        case QMetaType::Int:
        case QMetaType::Short:
            return SetAsInteger(Value.toInt());
        case QMetaType::Double:
        case QMetaType::Float:
            return SetAsDouble(Value.toDouble());
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Char:
            return SetAsInt64(Value.toLongLong());
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong n = Value.toULongLong();
            if (n > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) RaiseConversionError();
            return SetAsInt64(static_cast<qint64>(n));
        }
        case QMetaType::Bool:
            return SetAsInteger(Value.toBool() ? 1 : 0);  // a BOOLEAN parameter takes it as one
        case QMetaType::QString:
        case QMetaType::QChar:
            return SetAsString(Value.toString());
        case QMetaType::QByteArray:
            return SetAsBytes(Value.toByteArray());
        case QMetaType::QDateTime:
            return SetAsDateTime(TDateTime::FromDateTime(Value.toDateTime()));
        case QMetaType::QDate:
            return SetAsDateTime(TDateTime(Value.toDate()));
        case QMetaType::QTime:
            return SetAsDateTime(TDateTime::FromTime(Value.toTime()));
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            RaiseClientError(4);
        default:
            break;
    }
    if (id == qMetaTypeId<Currency>()) return SetAsCurrency(Value.value<Currency>());
    if (id == qMetaTypeId<Decimal>()) return SetAsBcd(Value.value<Decimal>());
    if (id == qMetaTypeId<TDateTime>()) return SetAsDateTime(Value.value<TDateTime>());
    RaiseClientError(5);
}

void TPxoXSQLVAR::SetAsBytes(const QByteArray& Value) {
    const int type = WriteType();
    if (type == SQL_BLOB) return StoreBlob(Value);
    if (IsTextType(type)) return StoreText(Value);
    // Other targets get the bytes decoded with the codec and parsed as text.
    SetAsString(Codec().Decode(Value));
}

void TPxoXSQLVAR::SetAsXSQLVAR(const XSQLVAR& Value) {
    // The source may be one of the variables written to: take its value first.
    const XSQLVAR record = Value;
    // A VARYING value copies its 2-byte length too: VARCHAR(10) copies 12 bytes. Missing source
    // data gives zeros.
    const int length = std::max<int>((record.sqltype & ~1) == SQL_VARYING ? record.sqllen + 2 : record.sqllen, 0);
    const QByteArray data = record.sqldata ? QByteArray(record.sqldata, length) : QByteArray(length, '\0');
    const short indicator = record.sqlind ? *record.sqlind : 0;
    for (TPxoXSQLVAR* w : SameNamed()) {
        XSQLVAR& v = *w->FXSQLVAR;
        // The whole descriptor is copied, including type, names and scale. Only the data and
        // indicator pointers are redirected to this variable's own storage.
        v = record;
        if (record.sqltype & 1) {
            w->FIndicator = indicator;
            v.sqlind = &w->FIndicator;
        } else {
            v.sqlind = nullptr;
        }
        w->FBuffer.assign(std::max(length, 1), '\0');
        std::memcpy(w->FBuffer.data(), data.constData(), static_cast<size_t>(length));
        v.sqldata = w->FBuffer.data();
        w->Modified = true;
    }
}

// Setting null makes a non-nullable group nullable first. Clearing null on a non-nullable one does
// nothing. The data is kept either way.
void TPxoXSQLVAR::SetIsNull(bool Value) {
    if (Value) {
        if (!IsNullable()) SetIsNullable(true);
    } else if (!IsNullable()) {
        return;
    }
    for (TPxoXSQLVAR* w : SameNamed()) {
        if (!w->FXSQLVAR->sqlind) continue;
        *w->FXSQLVAR->sqlind = Value ? -1 : 0;
        w->Modified = true;
    }
}

// Turning nullability on starts the indicator at 0, meaning not null.
void TPxoXSQLVAR::SetIsNullable(bool Value) {
    for (TPxoXSQLVAR* w : SameNamed()) {
        if (w->IsNullable() == Value) continue;
        XSQLVAR& v = *w->FXSQLVAR;
        if (Value) {
            v.sqltype = static_cast<short>(v.sqltype | 1);
            w->FIndicator = 0;
            v.sqlind = &w->FIndicator;
        } else {
            v.sqltype = static_cast<short>(v.sqltype & ~1);
            v.sqlind = nullptr;
        }
    }
}

void TPxoXSQLVAR::Assign(const TPxoXSQLVAR& Source) {
    // Array values are skipped without error. If neither side is a blob, the descriptor is copied.
    // Otherwise the value is moved through its bytes. Only this variable is written, not its
    // group.
    if (Source.IsNull()) return SetIsNull(true);
    const int sourceType = Source.SQLType();
    const int type = SQLType();
    if (sourceType == SQL_ARRAY || type == SQL_ARRAY) return;
    if (sourceType != SQL_BLOB && type != SQL_BLOB) return SetAsXSQLVAR(Source.AsXSQLVAR());

    QByteArray bytes;
    if (sourceType == SQL_BLOB)
        bytes = Source.BlobBytes();
    else if (IsTextType(sourceType))
        bytes = Source.AsBytes();
    else
        bytes = QByteArray(Source.FXSQLVAR->sqldata, std::max<int>(Source.FXSQLVAR->sqllen, 0));

    XSQLVAR& v = *FXSQLVAR;
    if (type == SQL_BLOB) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // A blob target gets a new blob built from the source bytes, and its id is written into
        // the existing buffer.
        const ISC_QUAD id = Context().CreateBlob(buffer);
        std::memcpy(v.sqldata, &id, sizeof id);
        if (v.sqlind) *v.sqlind = 0;
    } else {
        if (bytes.size() > kMaxValueLength) RaiseConversionError();
        v.sqltype = SQL_TEXT;
        v.sqllen = static_cast<short>(bytes.size());
        FBuffer.assign(bytes.size() + 1, '\0');
        std::memcpy(FBuffer.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
        v.sqldata = FBuffer.data();
    }
    Modified = true;
}

// Growth is zero-filled: going from 4 to 8 zeroes bytes 4 to 7. sqldata is re-pointed because
// resize may move the storage.
void TPxoXSQLVAR::SetDataSize(int OldSize, int NewSize) {
    FBuffer.resize(static_cast<size_t>(std::max(NewSize, 1)));
    if (NewSize > OldSize) std::fill(FBuffer.begin() + std::max(OldSize, 0), FBuffer.begin() + NewSize, '\0');
    FXSQLVAR->sqldata = FBuffer.data();
}

// The new blob's id goes through SetAsQuad, so every variable of the same name receives it.
void TPxoXSQLVAR::LoadFromStream(QIODevice& Stream) {
    SetAsQuad(Context().CreateBlob(Stream));
}

void TPxoXSQLVAR::LoadFromFile(const QString& FileName) {
    LoadFromFileWith(FileName, [this](QIODevice& file) { LoadFromStream(file); });
}

void TPxoXSQLVAR::SaveToStream(QIODevice& Stream) const {
    Context().ReadBlob(AsQuad(), Stream);
}

void TPxoXSQLVAR::SaveToFile(const QString& FileName) const {
    SaveToFileWith(FileName, [this](QIODevice& file) { SaveToStream(file); });
}

// ---- the area -------------------------------------------------------------------------------

const TextCodec& TPxoXSQLDA::Codec() const {
    // LayoutVars sets the codec and SetCount clears it. The area decodes with the codec it was
    // laid out with, else with the context's current one.
    return FCodec ? *FCodec : FContext.Codec();
}

// The buffer only grows. Going from 3 to 5 allocates room for 5 and copies the 3 existing
// descriptors. The wrappers are then re-pointed because the buffer moved. Names and groups are
// cleared whatever the size.
void TPxoXSQLDA::SetCount(int Value) {
    FNames.clear();
    FCodec = nullptr;
    FGroupsValid = false;
    FCount = Value;
    if (Value > FSize) {
        const int bytes = XsqldaByteLength(Value);
        auto buffer = std::make_unique<char[]>(static_cast<size_t>(bytes));  // zeroed
        if (FBuffer) std::memcpy(buffer.get(), FBuffer.get(), static_cast<size_t>(XsqldaByteLength(FSize)));
        FBuffer = std::move(buffer);
        XSQLDA* da = AsXSQLDA();
        da->version = SQLDA_VERSION1;
        da->sqldabc = bytes;
        while (static_cast<int>(FXSQLVARs.size()) < Value) FXSQLVARs.push_back(std::make_unique<TPxoXSQLVAR>(this));
        for (int i = 0; i < Value; ++i) FXSQLVARs[i]->FXSQLVAR = &da->sqlvar[i];
        FSize = Value;
    }
    if (Value == 0) FUniqueRelationName.clear();
    if (FBuffer) AsXSQLDA()->sqln = AsXSQLDA()->sqld = static_cast<short>(Value);
}

// Slots past FCount that are kept from a larger count also raise client error 26.
TPxoXSQLVAR& TPxoXSQLDA::GetXSQLVAR(int Idx) const {
    if (Idx < 0 || Idx >= FCount) RaiseClientError(26);
    return *FXSQLVARs[Idx];
}

TPxoXSQLVAR* TPxoXSQLDA::FindByName(const QString& Name) const {
    const qsizetype at = IndexOfName(FNames, Name);
    // A name found at or past FCount counts as absent.
    return at < 0 || at >= FCount ? nullptr : FXSQLVARs[at].get();
}

TPxoXSQLVAR& TPxoXSQLDA::ByName(const QString& Name) const {
    TPxoXSQLVAR* var = FindByName(Name);
    if (!var) RaiseClientError(46, {Name});
    return *var;
}

void TPxoXSQLDA::AddName(const QString& Name, int Idx) {
    // The name is normalized for the connection's dialect before it is stored.
    SetName(NormalizeIdentifier(Context().SQLDialect(), Name), Idx);
}

// Missing earlier slots get empty names. Groups are rebuilt at the next write.
void TPxoXSQLDA::SetName(const QString& Name, int Idx) {
    while (FNames.size() <= Idx) FNames.append(QString());
    FNames[Idx] = Name;
    TPxoXSQLVAR& var = *FXSQLVARs[Idx];
    var.FName = Name;
    var.FIndex = Idx;
    FGroupsValid = false;
}

bool TPxoXSQLDA::Modified() const {
    for (int i = 0; i < FCount; ++i)
        if (FXSQLVARs[i]->Modified) return true;
    return false;
}

QString TPxoXSQLDA::Names() const {
    QString text;
    // Each name is followed by CR LF, the last one too.
    for (const QString& name : FNames) text += name + "\r\n";
    return text;
}

int TPxoXSQLDA::RecordSize() const {
    // Counts the allocated slots (FSize), not only the used ones.
    return static_cast<int>(sizeof(int)) + XsqldaByteLength(FSize);
}

QString TPxoXSQLDA::DecodeName(const char* Name, int Length) const {
    // Reads at most 32 bytes and stops at the first zero byte.
    const int length = static_cast<int>(strnlen(Name, static_cast<size_t>(std::clamp(Length, 0, 32))));
    return Codec().Decode(Name, length);
}

// Makes each name unique within the area and writes it back into aliasname. Two "ID" columns
// become ID and ID1. Empty aliases become F_1, F_2 and so on. A base too long for the digits is
// cut to fit kMaxNameBytes.
void TPxoXSQLDA::NameVariable(TPxoXSQLVAR& Var, int Idx) {
    XSQLVAR& v = *Var.FXSQLVAR;
    QString base = DecodeName(v.aliasname, v.aliasname_length);
    int baseBytes =
        static_cast<int>(strnlen(v.aliasname, static_cast<size_t>(std::clamp<int>(v.aliasname_length, 0, 32))));
    int counter = 0;
    QString candidate = base;
    if (base.isEmpty()) {
        base = QStringLiteral("F_");
        baseBytes = 2;
        counter = 1;
        candidate = QStringLiteral("F_1");
    }
    // Told apart exactly, as the server tells column names apart.
    while (FNames.contains(candidate)) {
        const QString digits = QString::number(++counter);
        if (baseBytes + digits.size() > kMaxNameBytes)
            base = Codec().Decode(Codec().EncodeCut(base, kMaxNameBytes - digits.size()));
        candidate = base + digits;
    }
    const QByteArray bytes = Codec().EncodeCut(candidate, kMaxNameBytes);
    std::memset(v.aliasname, 0, sizeof v.aliasname);
    std::memcpy(v.aliasname, bytes.constData(), static_cast<size_t>(bytes.size()));
    v.aliasname_length = static_cast<short>(bytes.size());
    SetName(candidate, Idx);
}

// Meant to run after the server has filled the descriptors. Names already set are kept. Otherwise
// every variable is named from its alias.
void TPxoXSQLDA::LayoutVars() {
    if (!FBuffer) return;
    FCodec = &FContext.Codec();
    const bool naming = FNames.isEmpty();
    bool checkRelation = true;
    FUniqueRelationName.clear();
    for (int i = 0; i < FCount; ++i) {
        TPxoXSQLVAR& var = *FXSQLVARs[i];
        XSQLVAR& v = *var.FXSQLVAR;
        // Relations A, "" and A give "A", since empty relations, as of expressions, are skipped. A
        // second distinct relation clears the name and stops the check.
        if (checkRelation) {
            const QString relation = DecodeName(v.relname, v.relname_length);
            if (!relation.isEmpty()) {
                if (FUniqueRelationName.isEmpty()) {
                    FUniqueRelationName = relation;
                } else if (relation != FUniqueRelationName) {
                    FUniqueRelationName.clear();
                    checkRelation = false;
                }
            }
        }
        if (naming) NameVariable(var, i);

        const int type = v.sqltype & ~1;
        int size = 0;
        switch (type) {
            case SQL_VARYING:
                size = v.sqllen + 2;
                break;
            case SQL_TEXT:
            case SQL_DOUBLE:
            case SQL_FLOAT:
            case SQL_LONG:
            case SQL_SHORT:
            case SQL_TIMESTAMP:
            case SQL_BLOB:
            case SQL_D_FLOAT:
            case SQL_ARRAY:
            case SQL_QUAD:
            case SQL_TYPE_TIME:
            case SQL_TYPE_DATE:
            case SQL_INT64:
            case SQL_INT128:
            case SQL_TIMESTAMP_TZ:
            case SQL_TIME_TZ:
            case SQL_DEC16:
            case SQL_DEC34:
            case SQL_BOOLEAN:
            case SQL_NULL:  // a parameter the statement only tests for null
                // Every variable gets at least one byte of data.
                size = std::max<int>(v.sqllen, 1);
                break;
            default:
                // An unknown type raises client error 35 with the type number.
                RaiseClientError(35, {type});
        }
        var.FBuffer.assign(static_cast<size_t>(size), '\0');
        v.sqldata = var.FBuffer.data();
        if (v.sqltype & 1) {
            var.FIndicator = 0;
            v.sqlind = &var.FIndicator;
        } else {
            v.sqlind = nullptr;
        }
        const QByteArray column(v.sqlname,
                                static_cast<int>(strnlen(v.sqlname, std::clamp<int>(v.sqlname_length, 0, 32))));
        var.FDescribedType = type;
        var.FDescribedLength = v.sqllen;
        // For text, the character set id is the low byte of sqlsubtype.
        var.FDescribedCharSet = IsTextType(type) ? v.sqlsubtype & 0xFF : 0;
        var.FDBKey = IsTextType(type) && (column == "DB_KEY" || column == "RDB$DB_KEY");
        // Text marked binary is read and written byte for byte, without the codec: OCTETS columns
        // and row keys.
        var.FBinary = IsTextType(type) && ((v.sqlsubtype & 0xFF) == RdbCharSet::Octets || var.FDBKey);
    }
}

const std::vector<TPxoXSQLVAR*>& TPxoXSQLDA::Group(TPxoXSQLVAR& Var) {
    // The groups are built lazily over all FSize wrappers. Slots past FCount and unnamed variables
    // each get a group of their own. SetCount and SetName mark the groups stale.
    if (!FGroupsValid) {
        FGroups.clear();
        QHash<QString, int> byName;
        for (int i = 0; i < FSize; ++i) {
            TPxoXSQLVAR& var = *FXSQLVARs[i];
            const QString name = i < FCount ? FNames.value(i) : QString();
            const auto found = name.isEmpty() ? byName.constEnd() : byName.constFind(name);
            if (found != byName.constEnd()) {
                var.FGroup = *found;
                FGroups[var.FGroup].push_back(&var);
            } else {
                var.FGroup = static_cast<int>(FGroups.size());
                FGroups.push_back({&var});
                if (!name.isEmpty()) byName.insert(name, var.FGroup);
            }
        }
        FGroupsValid = true;
    }
    return FGroups[Var.FGroup];
}
