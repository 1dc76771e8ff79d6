/*
 * Holds one array column's elements as a single byte buffer in slice layout. The constructor looks
 * up the column's descriptor, derives a slice descriptor that carries text as C strings, works out
 * the element size and count, and zeroes the buffer. Read and Write move the whole buffer to or
 * from the server in one slice call. Element and SetElement locate an element by row-major offset
 * and convert between its server bytes and TFieldValue. FDesc keeps the column's own type and
 * scale for conversion, and FSlice the layout the buffer really has.
 */
#include "PxoArray.h"

#include <algorithm>
#include <cstring>

#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoIntf.h"
#include "PxoTransaction.h"
#include "PxoWire.h"
#include "TextCodec.h"

namespace {

// The bytes one element takes in a slice; 0 for a type no value here carries. Text travels as
// C strings (see SliceDescriptor).
int ElementSize(const ISC_ARRAY_DESC& desc) {
    // Called with the slice descriptor, so every text type already reads as blr_cstring with its
    // widened length. For example, blr_long gives 4, and an unhandled type gives 0, which the
    // constructor rejects.
    switch (desc.array_desc_dtype) {
        case blr_short:
            return 2;
        case blr_long:
        case blr_float:
        case blr_sql_date:
        case blr_sql_time:
            return 4;
        case blr_int64:
        case blr_double:
        case blr_d_float:
        case blr_timestamp:
            return 8;
        case blr_bool:
            return 1;
        case blr_cstring:
            return desc.array_desc_length;
        default:
            return 0;
    }
}

// The six text forms, which SliceDescriptor turns into C strings.
bool IsText(unsigned char dtype) {
    return dtype == blr_text || dtype == blr_text2 || dtype == blr_varying || dtype == blr_varying2 ||
           dtype == blr_cstring || dtype == blr_cstring2;
}

// The descriptor the slice calls are given. A text element travels as a C string in the
// connection's character set, which the server converts to and from the column's: the looked-up
// length counts the column's bytes, so the string gets room for as many characters in the
// connection's widest encoding, and the server alone judges what fits the column. (The server
// moves no characters of a VARCHAR element given as such: only its length word.)
ISC_ARRAY_DESC SliceDescriptor(const ISC_ARRAY_DESC& column, int bytesPerChar) {
    ISC_ARRAY_DESC slice = column;
    if (IsText(column.array_desc_dtype)) {
        slice.array_desc_dtype = blr_cstring;
        // A 10-byte column on a connection of 4 bytes per character gets 10*4+1 = 41 bytes, the
        // extra byte for the terminating zero. The result is capped at 65535 to fit the unsigned
        // short, and a bytesPerChar below 1 counts as 1.
        slice.array_desc_length =
            static_cast<unsigned short>(std::min(65535, int(column.array_desc_length) * std::max(1, bytesPerChar) + 1));
    }
    return slice;
}

// The XSQLVAR type of an integer element, for the shared integer readers and writers.
int IntegerType(unsigned char dtype) {
    // A non-integer type gives 0, which callers use as the false branch of their if-initialiser.
    switch (dtype) {
        case blr_short:
            return SQL_SHORT;
        case blr_long:
            return SQL_LONG;
        case blr_int64:
            return SQL_INT64;
        default:
            return 0;
    }
}

// Client error 38 when DateTimeToServer rejects the value.
ISC_TIMESTAMP ServerStamp(const TDateTime& value) {
    ISC_TIMESTAMP stamp{};
    if (!DateTimeToServer(value, stamp.timestamp_date, stamp.timestamp_time)) RaiseClientError(38);
    return stamp;
}

// Client error 38 when the server's date and time words cannot be turned into a TDateTime.
TDateTime ClientStamp(ISC_DATE date, ISC_TIME time) {
    TDateTime value;
    if (!ServerToDateTime(date, time, value)) RaiseClientError(38);
    return value;
}

// A number of the value's kind as a mantissa of `decimals` decimals, halves away from zero.
qint64 Scaled(const TFieldValue& value, int decimals) {
    // Text, dates and other kinds leave fits false and raise client error 38, as does either
    // helper reporting failure.
    qint64 result = 0;
    bool fits = false;
    switch (value.Kind) {
        case TFieldValue::vkNumber:
            fits = ScaleRounded(value.Number.Mantissa, -value.Number.Scale, decimals, result);
            break;
        case TFieldValue::vkFloat:
            fits = DoubleToScaled(value.Float, decimals, result);
            break;
        case TFieldValue::vkBoolean:
            fits = ScaleRounded(value.Boolean ? 1 : 0, 0, decimals, result);
            break;
        default:
            break;
    }
    if (!fits) RaiseClientError(38);
    return result;
}

// Only numbers and floats convert here. Booleans, which Scaled accepts, raise client error 38 for
// float elements.
double Floating(const TFieldValue& value) {
    if (value.Kind == TFieldValue::vkNumber) return value.Number.ToDouble();
    if (value.Kind == TFieldValue::vkFloat) return value.Float;
    RaiseClientError(38);
}

}  // namespace

TPxoArray::TPxoArray(TPxoDatabase& Database, TPxoTransaction& Transaction, const QString& Table, const QString& Column)
    : FDatabase(Database), FTransaction(Transaction) {
    // Client error 15 without a connection. An inactive transaction is started here and is still
    // active on return.
    if (!FDatabase.Connected()) RaiseClientError(15);
    if (!FTransaction.Active()) FTransaction.StartTransaction();
    const QByteArray table = Table.toUtf8(), column = Column.toUtf8();
    isc_db_handle db = FDatabase.Handle();
    isc_tr_handle tr = FTransaction.Handle();
    FDatabase.Call(FDatabase.Api().isc_array_lookup_bounds(ThreadStatusVector(), &db, &tr, table.constData(),
                                                           column.constData(), &FDesc),
                   true);
    // Must come before ElementSize, which reads the widened text length from the slice descriptor.
    FSlice = SliceDescriptor(FDesc, FDatabase.Codec().MaxBytesPerChar());
    FElementSize = ElementSize(FSlice);
    // Client error 63 for a type with no element size here, or a column with no dimensions.
    if (FElementSize <= 0 || FDesc.array_desc_dimensions < 1) RaiseClientError(63);
    FCount = 1;
    // The count is the product of each dimension's span: bounds 1..3 and 0..4 give 3*5 = 15
    // elements.
    for (int d = 0; d < Dimensions(); ++d) FCount *= Upper(d) - Lower(d) + 1;
    Clear();
}

int TPxoArray::Lower(int Dimension) const {
    if (Dimension < 0 || Dimension >= Dimensions()) RaiseClientError(36);
    return FDesc.array_desc_bounds[Dimension].array_bound_lower;
}

int TPxoArray::Upper(int Dimension) const {
    if (Dimension < 0 || Dimension >= Dimensions()) RaiseClientError(36);
    return FDesc.array_desc_bounds[Dimension].array_bound_upper;
}

int TPxoArray::Capacity() const {
    return FSlice.array_desc_length - 1;  // the string's terminating zero
}

void TPxoArray::Clear() {
    // Zero bytes are every type's empty value: 0, false, an empty C string.
    FBuffer = QByteArray(qsizetype(FElementSize) * FCount, '\0');
}

void TPxoArray::Read(const ISC_QUAD& ArrayID) {
    // A zero identifier is a null column, so no server call is made.
    if (ArrayID.gds_quad_high == 0 && ArrayID.gds_quad_low == 0) {
        Clear();
        return;
    }
    // Fetched into a separate buffer of the full slice size, so a failed call leaves the current
    // elements intact.
    QByteArray slice(FBuffer.size(), '\0');
    ISC_QUAD id = ArrayID;
    ISC_LONG length = static_cast<ISC_LONG>(slice.size());
    isc_db_handle db = FDatabase.Handle();
    isc_tr_handle tr = FTransaction.Handle();
    FTransaction.Call(
        FDatabase.Api().isc_array_get_slice(ThreadStatusVector(), &db, &tr, &id, &FSlice, slice.data(), &length), true);
    FBuffer = slice;
}

ISC_QUAD TPxoArray::Write() {
    // Starts the transaction when it is inactive. The returned identifier is the one the put call
    // filled in.
    if (!FTransaction.Active()) FTransaction.StartTransaction();
    ISC_QUAD id{};  // zero: a new array
    ISC_LONG length = static_cast<ISC_LONG>(FBuffer.size());
    isc_db_handle db = FDatabase.Handle();
    isc_tr_handle tr = FTransaction.Handle();
    FTransaction.Call(
        FDatabase.Api().isc_array_put_slice(ThreadStatusVector(), &db, &tr, &id, &FSlice, FBuffer.data(), &length),
        true);
    return id;
}

// Row-major order with the last index fastest. For bounds 1..3 and 0..4, indices {2,3} give
// (0*3+1)*5+3 = 8, times FElementSize bytes. Client error 36 for a wrong index count or an index
// out of bounds.
qsizetype TPxoArray::Offset(const QList<int>& Indices) const {
    if (Indices.size() != Dimensions()) RaiseClientError(36);
    qsizetype position = 0;
    for (int d = 0; d < Dimensions(); ++d) {
        if (Indices[d] < Lower(d) || Indices[d] > Upper(d)) RaiseClientError(36);
        position = position * (Upper(d) - Lower(d) + 1) + (Indices[d] - Lower(d));
    }
    return position * FElementSize;
}

char* TPxoArray::At(const QList<int>& Indices) {
    return FBuffer.data() + Offset(Indices);
}

const char* TPxoArray::At(const QList<int>& Indices) const {
    return FBuffer.constData() + Offset(Indices);
}

TFieldValue TPxoArray::Element(const QList<int>& Indices) const {
    const char* data = At(Indices);
    // Uses the column's type, not the slice's, so fixed text can still be told apart from varying
    // text.
    const unsigned char dtype = FDesc.array_desc_dtype;
    if (const int type = IntegerType(dtype)) {
        qint64 raw = 0;
        LoadServerInteger(type, data, raw);
        // The column's scale is passed negated, matching the -array_desc_scale decimals that
        // SetElement rounds to.
        return TFieldValue::FromNumber(raw, -FDesc.array_desc_scale);
    }
    const TextCodec& codec = FDatabase.Codec();
    switch (dtype) {
        case blr_float:
            return TFieldValue::FromFloat(LoadServerValue<float>(data));
        case blr_double:
        case blr_d_float:
            return TFieldValue::FromFloat(LoadServerValue<double>(data));
        case blr_bool:
            return TFieldValue::FromBoolean(*data != 0);
        case blr_sql_date:
            // A date element carries time 0.
            return TFieldValue::FromDateTime(TFieldValue::vkDate, ClientStamp(LoadServerValue<ISC_DATE>(data), 0));
        case blr_sql_time: {
            TDateTime time;
            if (!ServerToTime(LoadServerValue<ISC_TIME>(data), time)) RaiseClientError(38);
            return TFieldValue::FromDateTime(TFieldValue::vkTime, time);
        }
        case blr_timestamp: {
            const auto stamp = LoadServerValue<ISC_TIMESTAMP>(data);
            return TFieldValue::FromDateTime(TFieldValue::vkDateTime,
                                             ClientStamp(stamp.timestamp_date, stamp.timestamp_time));
        }
        default: {
            // A fixed text comes padded with blanks, which it loses, as a column's does.
            int length = int(qstrnlen(data, Capacity()));
            if (dtype == blr_text || dtype == blr_text2)
                while (length > 0 && data[length - 1] == ' ') --length;
            return TFieldValue::FromText(codec.Decode(data, length));
        }
    }
}

void TPxoArray::SetElement(const QList<int>& Indices, const std::optional<TFieldValue>& Value) {
    char* data = At(Indices);
    const unsigned char dtype = FDesc.array_desc_dtype;
    // The element is built aside and copied only once the conversion succeeded.
    QByteArray element(FElementSize, '\0');
    // No value writes zero bytes, the type's empty value.
    if (!Value) {
        std::memcpy(data, element.constData(), size_t(FElementSize));
        return;
    }
    const TFieldValue& value = *Value;
    char* out = element.data();
    if (const int type = IntegerType(dtype)) {
        // Numbers, floats and booleans are rounded to the column's decimals. Client error 38 when
        // StoreServerInteger rejects the result.
        if (!StoreServerInteger(type, Scaled(value, -FDesc.array_desc_scale), out)) RaiseClientError(38);
    } else if (IsText(dtype)) {
        if (value.Kind != TFieldValue::vkText && value.Kind != TFieldValue::vkBytes) RaiseClientError(38);
        // Bytes go through unencoded, while text is encoded in the connection's character set,
        // whose bytes Capacity counts. A 10-byte column at 4 bytes per character accepts up to 40
        // bytes.
        const QByteArray bytes = value.Kind == TFieldValue::vkText ? FDatabase.Codec().Encode(value.Text) : value.Bytes;
        // A zero byte would end the string early: the text would be cut silently.
        if (bytes.size() > Capacity() || bytes.contains('\0')) RaiseClientError(38);
        std::memcpy(out, bytes.constData(), size_t(bytes.size()));
    } else {
        switch (dtype) {
            case blr_float: {
                float f = 0;
                // DoubleToFloat can reject the double, which raises client error 38.
                if (!DoubleToFloat(Floating(value), f)) RaiseClientError(38);
                StoreServerValue(out, f);
                break;
            }
            case blr_double:
            case blr_d_float:
                StoreServerValue(out, Floating(value));
                break;
            case blr_bool:
                // A boolean, or any number rounded to no decimals with nonzero meaning true: 0.4
                // rounds to 0 and gives false, while 0.5 rounds to 1 and gives true.
                if (value.Kind == TFieldValue::vkBoolean)
                    *out = value.Boolean ? 1 : 0;
                else
                    *out = Scaled(value, 0) != 0 ? 1 : 0;
                break;
            case blr_sql_date:
                // Only the date word is stored, so a date-time loses its time.
                if (value.Kind != TFieldValue::vkDate && value.Kind != TFieldValue::vkDateTime) RaiseClientError(38);
                StoreServerValue(out, ServerStamp(value.DateTime).timestamp_date);
                break;
            case blr_sql_time:
                if (value.Kind != TFieldValue::vkTime && value.Kind != TFieldValue::vkDateTime) RaiseClientError(38);
                // Only the time word is stored, so a date-time loses its date.
                StoreServerValue(out, ServerStamp(value.DateTime).timestamp_time);
                break;
            case blr_timestamp:
                // Any of the three date and time kinds is stored whole as a timestamp.
                if (value.Kind != TFieldValue::vkDate && value.Kind != TFieldValue::vkTime &&
                    value.Kind != TFieldValue::vkDateTime)
                    RaiseClientError(38);
                StoreServerValue(out, ServerStamp(value.DateTime));
                break;
            default:
                RaiseClientError(38);
        }
    }
    // The buffer changes only here, after every conversion has passed, so an error leaves the
    // element as it was.
    std::memcpy(data, element.constData(), size_t(FElementSize));
}
