/*
 * Packs fetched server rows into compact row images and reads and writes single columns of them.
 * TPxoColumn::Of takes each described column's shape, and Build places every column once per
 * select: a 12-byte header (plus KeySize key bytes when a row-key column is present), one null bit
 * per column, the fixed values in column order, then one end mark per text column, with the text
 * bytes after that fixed part. FetchedSize and PackFetchedInto must see the same filled area, so
 * the destination holds exactly the bytes packed. Value and SetValue convert between a column's
 * stored server form and TFieldValue, raising client error 38 on failure, and SetText grows or
 * shrinks the row vector and shifts the later end marks.
 */
#include "PxoRecord.h"

#include <cstring>

#include "Pxo.h"
#include "PxoCatalogCodes.h"
#include "PxoWire.h"
#include "TextCodec.h"

// The low bit of sqltype is the nullable flag and is cleared to get the type; a text column's
// character set is the low byte of its subtype. Characters is Length divided by the set's bytes
// per character, so a 40-byte column in a 4-byte set holds 10 characters.
TPxoColumn TPxoColumn::Of(const XSQLVAR& v) {
    TPxoColumn c;
    c.SQLType = static_cast<short>(v.sqltype & ~1);
    c.Nullable = v.sqltype & 1;
    c.Scale = v.sqlscale;
    c.SubType = v.sqlsubtype;
    c.Length = v.sqllen;
    c.Text = c.SQLType == SQL_TEXT || c.SQLType == SQL_VARYING;
    c.Fixed = c.SQLType == SQL_TEXT;
    c.CharSet = c.Text ? c.SubType & 0xFF : 0;
    c.Octets = c.Text && c.CharSet == RdbCharSet::Octets;
    c.Characters = c.Text ? c.Length / CharSetBytesPerCharacter(c.CharSet) : 0;
    return c;
}

// A layout without columns: header, null offset and fixed part are all 12 bytes, so an empty row
// is just its header.
void TPxoRowLayout::Clear() {
    FColumns.clear();
    FTextColumns.clear();
    FHeaderSize = FNullOffset = FFixedSize = 12;
    FMarkSize = 2;
    FBlobCount = 0;
    FHasKey = false;
}

void TPxoRowLayout::Build(const XSQLDA* area, const char* dbKeyAlias) {
    Clear();
    const int n = area ? area->sqld : 0;
    FColumns.resize(n);
    const size_t aliasLength = std::strlen(dbKeyAlias);
    qint64 textTotal = 0;
    for (int i = 0; i < n; ++i) {
        const XSQLVAR& v = area->sqlvar[i];
        TPxoColumn& c = FColumns[i];
        c = TPxoColumn::Of(v);
        // A column is the row key only when its alias matches dbKeyAlias exactly in both length
        // and bytes; it then loses its text flags, gets no blob slot and no offset, and its bytes
        // sit at offset 12 in the header.
        c.DBKey = static_cast<size_t>(v.aliasname_length) == aliasLength &&
                  std::memcmp(v.aliasname, dbKeyAlias, aliasLength) == 0;
        if (c.DBKey) c.Text = c.Fixed = c.Octets = false;
        if (c.SQLType == SQL_BLOB && !c.DBKey) c.BlobIndex = FBlobCount++;
        if (c.DBKey) FHasKey = true;
        if (c.Text) textTotal += c.Length;
    }
    // The header grows by KeySize only when a key column was found, so rows of a select without
    // one carry no key bytes.
    FHeaderSize = FHasKey ? 12 + KeySize : 12;
    FNullOffset = FHeaderSize;
    // One null bit per column, rounded up to whole bytes: 10 columns take 2 bytes.
    int offset = FNullOffset + (n + 7) / 8;
    for (TPxoColumn& c : FColumns) {
        if (c.Text || c.DBKey) continue;
        c.Offset = offset;
        // A zero-length fixed column still takes one byte, matching the one byte PackFetchedInto
        // and SetFixed copy for it.
        offset += c.Length > 0 ? c.Length : 1;
    }
    // A 2-byte end mark can only reach 65535, so 4-byte marks are used when the declared text
    // lengths of a row add up to more.
    FMarkSize = textTotal > 0xFFFF ? 4 : 2;
    for (int i = 0; i < n; ++i) {
        TPxoColumn& c = FColumns[i];
        if (!c.Text) continue;
        c.Offset = offset;
        // TextOrder is the column's place in FTextColumns, which lists text columns in column
        // order; TextStart uses it to find the previous text column.
        c.TextOrder = static_cast<int>(FTextColumns.size());
        FTextColumns.push_back(i);
        offset += FMarkSize;
    }
    FFixedSize = offset;
}

// memcpy lets the int sit at any byte offset of the packed row, whatever its alignment.
int TPxoRowLayout::ReadInt(const char* p) {
    int v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void TPxoRowLayout::WriteInt(char* p, int value) {
    std::memcpy(p, &value, sizeof value);
}

// An end mark counts bytes from the start of the text area, just past FFixedSize, to one past the
// column's last byte.
int TPxoRowLayout::TextEnd(const char* row, int col) const {
    const char* p = row + FColumns[col].Offset;
    if (FMarkSize == 2) {
        quint16 v;
        std::memcpy(&v, p, 2);
        return v;
    }
    return ReadInt(p);
}

void TPxoRowLayout::SetTextEnd(char* row, int col, int value) const {
    char* p = row + FColumns[col].Offset;
    if (FMarkSize == 2) {
        const quint16 v = static_cast<quint16>(value);
        std::memcpy(p, &v, 2);
    } else {
        WriteInt(p, value);
    }
}

// Text values lie back to back: a column starts where the previous text column ends, the first at
// 0. Marks 5, 5, 12 make the second column empty and the third 7 bytes long.
int TPxoRowLayout::TextStart(const char* row, int col) const {
    const int order = FColumns[col].TextOrder;
    return order == 0 ? 0 : TextEnd(row, FTextColumns[order - 1]);
}

// The last text column's end mark is the total of all text bytes, so it gives the row's variable
// part.
int TPxoRowLayout::RowSize(const char* row) const {
    return FTextColumns.empty() ? FFixedSize : FFixedSize + TextEnd(row, FTextColumns.back());
}

// Column col uses bit col % 8 of null byte col / 8; column 10 is bit 2 of the second null byte.
void TPxoRowLayout::SetNullBit(char* row, int col, bool isNull) const {
    char& byte = row[FNullOffset + col / 8];
    const char bit = static_cast<char>(1 << (col % 8));
    byte = isNull ? static_cast<char>(byte | bit) : static_cast<char>(byte & ~bit);
}

bool TPxoRowLayout::IsNull(const char* row, int col) const {
    return row[FNullOffset + col / 8] & (1 << (col % 8));
}

namespace {

// The bytes a fetched text column keeps: VARYING as long as its prefix says, TEXT without the
// blanks the server padded it with (OCTETS whole: its padding is not a blank).
int StoredTextLength(const TPxoColumn& c, const XSQLVAR& v) {
    // A negative VARYING prefix counts as 0 and one past Length is cut to Length. A CHAR of only
    // blanks is stored as zero bytes.
    if (c.SQLType == SQL_VARYING) {
        const auto length = LoadServerValue<short>(v.sqldata);
        return length < 0 ? 0 : (length > c.Length ? c.Length : length);
    }
    int length = c.Length;
    if (!c.Octets)
        while (length > 0 && v.sqldata[length - 1] == ' ') --length;
    return length;
}

// Only a nullable column with an indicator of -1 is null; a column without an indicator pointer
// counts as not null.
bool FetchedNull(const TPxoColumn& c, const XSQLVAR& v) {
    return c.Nullable && v.sqlind && *v.sqlind == -1;
}

}  // namespace

// Uses the same null test and stored lengths as PackFetchedInto, so the size matches the bytes it
// will write.
int TPxoRowLayout::FetchedSize(const XSQLDA* area) const {
    int size = FFixedSize;
    for (int col : FTextColumns) {
        const XSQLVAR& v = area->sqlvar[col];
        if (!FetchedNull(FColumns[col], v)) size += StoredTextLength(FColumns[col], v);
    }
    return size;
}

// The zeroed fixed part leaves null columns with zero value bytes and every null bit clear until
// set below.
void TPxoRowLayout::PackFetchedInto(const XSQLDA* area, char* dest) const {
    std::memset(dest, 0, FFixedSize);
    SetOldImage(dest, -1);
    const int n = ColumnCount();
    for (int i = 0; i < n; ++i) {
        const TPxoColumn& c = FColumns[i];
        const XSQLVAR& v = area->sqlvar[i];
        if (c.DBKey) {
            // The key is copied only when its declared length fits KeySize; otherwise the key
            // bytes stay zero.
            if (c.Length <= KeySize) std::memcpy(dest + 12, v.sqldata, c.Length);
            continue;
        }
        if (FetchedNull(c, v)) {
            SetNullBit(dest, i, true);
            continue;
        }
        if (!c.Text) std::memcpy(dest + c.Offset, v.sqldata, c.Length > 0 ? c.Length : 1);
    }
    // end runs through the text area; a null text column still gets an end mark equal to the
    // running end, so it takes zero bytes and later columns keep their starts.
    int end = 0;
    for (int col : FTextColumns) {
        const TPxoColumn& c = FColumns[col];
        const XSQLVAR& v = area->sqlvar[col];
        if (!IsNull(dest, col)) {
            const int length = StoredTextLength(c, v);
            const char* data = c.SQLType == SQL_VARYING ? v.sqldata + 2 : v.sqldata;
            std::memcpy(dest + FFixedSize + end, data, length);
            end += length;
        }
        SetTextEnd(dest, col, end);
    }
}

// The vector is sized first from the same area, so PackFetchedInto writes within it.
void TPxoRowLayout::PackFetched(const XSQLDA* area, std::vector<char>& out) const {
    out.resize(FetchedSize(area));
    PackFetchedInto(area, out.data());
}

// The zeroed fixed part sets every text end mark to 0, so each text value is empty as well as
// null.
void TPxoRowLayout::EmptyRow(std::vector<char>& out) const {
    out.assign(FFixedSize, 0);
    SetOldImage(out.data(), -1);
    for (int i = 0; i < ColumnCount(); ++i) SetNullBit(out.data(), i, true);
}

QByteArray TPxoRowLayout::Key(const char* row) const {
    return FHasKey ? QByteArray(row + 12, KeySize) : QByteArray(KeySize, '\0');
}

void TPxoRowLayout::TextValue(const char* row, int col, const char*& data, int& length) const {
    const int start = TextStart(row, col);
    data = row + FFixedSize + start;
    length = TextEnd(row, col) - start;
}

// A text column first drops its bytes through SetText, which shrinks the row; SetText clears the
// null bit, so it is set again afterwards.
void TPxoRowLayout::SetNull(std::vector<char>& row, int col) const {
    if (FColumns[col].Text) SetText(row, col, nullptr, 0);
    SetNullBit(row.data(), col, true);
}

// Copies the column's declared Length bytes (one for a zero-length column) and marks the column
// not null.
void TPxoRowLayout::SetFixed(std::vector<char>& row, int col, const void* value) const {
    const TPxoColumn& c = FColumns[col];
    std::memcpy(row.data() + c.Offset, value, c.Length > 0 ? c.Length : 1);
    SetNullBit(row.data(), col, false);
}

// delta is the new length minus the old. Growing inserts zero bytes at the old end, shrinking
// erases the tail; then this and every later end mark moves by delta. Old bytes 3..8 replaced by 2
// bytes: delta is -3, three bytes are erased after start + 2, and this column's end becomes 5.
void TPxoRowLayout::SetText(std::vector<char>& row, int col, const char* data, int length) const {
    const int start = TextStart(row.data(), col);
    const int end = TextEnd(row.data(), col);
    const int delta = length - (end - start);
    // at is used by at most one of the insert and the erase, and the copy re-reads row.data()
    // because an insert may reallocate the vector.
    const auto at = row.begin() + FFixedSize + start;
    if (delta > 0) row.insert(at + (end - start), delta, '\0');
    if (delta < 0) row.erase(at + length, at + (end - start));
    if (length > 0) std::memcpy(row.data() + FFixedSize + start, data, length);
    const int order = FColumns[col].TextOrder;
    for (size_t k = order; k < FTextColumns.size(); ++k)
        SetTextEnd(row.data(), FTextColumns[k], TextEnd(row.data(), FTextColumns[k]) + delta);
    SetNullBit(row.data(), col, false);
}

// Rebuilds what the server expects from the stored bytes: a CHAR(5) stored as "ab" goes back as
// "ab" followed by three blanks, an OCTETS one padded with zero bytes instead.
QByteArray TPxoRowLayout::ServerValue(const char* row, int col) const {
    const TPxoColumn& c = FColumns[col];
    if (!c.Text) return QByteArray(FixedValue(row, col), c.Length);
    const char* data;
    int length;
    TextValue(row, col, data, length);
    if (c.SQLType == SQL_VARYING) {
        QByteArray value(2 + length, '\0');
        const short prefix = static_cast<short>(length);
        std::memcpy(value.data(), &prefix, 2);
        std::memcpy(value.data() + 2, data, length);
        return value;
    }
    QByteArray value(data, length);
    if (value.size() < c.Length) value.append(c.Length - value.size(), c.Octets ? '\0' : ' ');
    return value;
}

namespace {

[[noreturn]] void RaiseConversionError() {
    RaiseClientError(38);
}

// Raises client error 38 instead of returning a value from a failed server date conversion.
TFieldValue DateTimeValue(TFieldValue::TKind kind, bool valid, const TDateTime& value) {
    if (!valid) RaiseConversionError();
    return TFieldValue::FromDateTime(kind, value);
}

}  // namespace

// Fixed columns pass their declared Length; text passes only its stored bytes, so ValueOf sees
// CHAR without its padding.
TFieldValue TPxoRowLayout::Value(const char* row, int col, const TextCodec& codec) const {
    const TPxoColumn& c = FColumns[col];
    if (!c.Text) return ValueOf(c, FixedValue(row, col), c.Length, codec);
    const char* data;
    int length;
    TextValue(row, col, data, length);
    return ValueOf(c, data, length, codec);
}

TFieldValue TPxoRowLayout::ValueOf(const TPxoColumn& c, const char* data, int length, const TextCodec& codec) {
    switch (c.SQLType) {
        case SQL_TEXT:
        case SQL_VARYING: {
            if (c.Octets) return TFieldValue::FromBytes(QByteArray(data, length));
            // Blanks are added by characters, not bytes, because in a multi-byte set one character
            // may take several bytes.
            QString text = codec.Decode(data, length);
            // CHAR keeps its blanks up to its declared characters, counted in its own set.
            const int missing = c.Fixed ? c.Characters - CharSetCharacters(c.CharSet, data, length) : 0;
            if (missing > 0) text += QString(missing, ' ');
            return TFieldValue::FromText(text);
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_INT128: {
            qint64 raw = 0;
            qint64 whole = 0;  // a positive scale multiplies
            if (!LoadServerInteger(c.SQLType, data, raw) || !ScaleTruncated(raw, c.Scale > 0 ? c.Scale : 0, whole))
                RaiseConversionError();
            // A negative scale becomes the number's count of decimals: raw 12345 at scale -2 gives
            // 12345 with 2 decimals.
            return TFieldValue::FromNumber(whole, c.Scale < 0 ? -c.Scale : 0);
        }
        case SQL_FLOAT:
            return TFieldValue::FromFloat(LoadServerValue<float>(data));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return TFieldValue::FromFloat(LoadServerValue<double>(data));
        case SQL_TIMESTAMP:
        case SQL_TIMESTAMP_TZ: {
            const auto stamp = LoadServerValue<ISC_TIMESTAMP>(data);
            TDateTime value;
            const bool valid = ServerToDateTime(stamp.timestamp_date, stamp.timestamp_time, value);
            return DateTimeValue(TFieldValue::vkDateTime, valid, value);
        }
        case SQL_TYPE_DATE: {
            TDateTime value;
            const bool valid = ServerToDateTime(LoadServerValue<ISC_DATE>(data), 0, value);
            return DateTimeValue(TFieldValue::vkDate, valid, value);
        }
        case SQL_TYPE_TIME:
        case SQL_TIME_TZ: {
            TDateTime value;
            const bool valid = ServerToTime(LoadServerValue<ISC_TIME>(data), value);
            return DateTimeValue(TFieldValue::vkTime, valid, value);
        }
        case SQL_BOOLEAN:
            return TFieldValue::FromBoolean(data[0] != 0);
        case SQL_DEC16:
        case SQL_DEC34:
            RaiseConversionError();  // not decoded; written back as read
        default:
            // Types without a conversion of their own come back as their raw bytes.
            return TFieldValue::FromBytes(QByteArray(data, length));
    }
}

// Text takes bytes, text, or a number written as text; other kinds store empty text. OCTETS
// accepts raw bytes or hex text, and every result is cut to the column's declared byte length.
void TPxoRowLayout::SetValue(std::vector<char>& row, int col, const TFieldValue& value, const TextCodec& codec) const {
    const TPxoColumn& c = FColumns[col];
    switch (c.SQLType) {
        case SQL_TEXT:
        case SQL_VARYING: {
            QByteArray bytes;
            if (c.Octets) {
                bytes = value.Kind == TFieldValue::vkBytes ? value.Bytes : QByteArray::fromHex(value.Text.toLatin1());
                bytes.truncate(c.Length);
            } else if (value.Kind == TFieldValue::vkBytes) {
                bytes = value.Bytes.left(c.Length);
            } else {
                const QString text = value.Kind == TFieldValue::vkText     ? value.Text
                                     : value.Kind == TFieldValue::vkNumber ? value.Number.ToString()
                                                                           : QString();
                bytes = codec.EncodeCut(text, c.Length);
            }
            // Trimming keeps an edited CHAR in the same form as a fetched one, so ServerValue pads
            // it again on the way back.
            if (c.Fixed && !c.Octets)
                while (bytes.endsWith(' ')) bytes.chop(1);  // kept without the padding the server adds
            SetText(row, col, bytes.constData(), static_cast<int>(bytes.size()));
            return;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_INT128: {
            // A number or float is first rounded to the column's decimals; a boolean stores 1 or
            // 0.
            const int decimals = c.Scale < 0 ? -c.Scale : 0;
            qint64 number = 0;
            bool fits = true;
            if (value.Kind == TFieldValue::vkNumber) {
                fits = ScaleRounded(value.Number.Mantissa, -value.Number.Scale, decimals, number);
            } else if (value.Kind == TFieldValue::vkFloat) {
                fits = DoubleToScaled(value.Float, decimals, number);
            } else if (value.Kind == TFieldValue::vkBoolean) {
                number = value.Boolean ? 1 : 0;
            } else {
                RaiseConversionError();
            }
            // Sixteen bytes hold the widest integer type, SQL_INT128.
            char buffer[16] = {};
            if (c.Scale > 0) fits = fits && ScaleTruncated(number, -c.Scale, number);  // a positive scale divides
            if (!fits || !StoreServerInteger(c.SQLType, number, buffer)) RaiseConversionError();
            SetFixed(row, col, buffer);
            return;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d = 0;
            if (value.Kind == TFieldValue::vkNumber) {
                d = value.Number.ToDouble();
            } else if (value.Kind == TFieldValue::vkFloat) {
                d = value.Float;
            } else {
                RaiseConversionError();
            }
            if (c.SQLType == SQL_FLOAT) {
                float f = 0;
                // A double out of float range does not convert and raises client error 38.
                if (!DoubleToFloat(d, f)) RaiseConversionError();
                SetFixed(row, col, &f);
            } else {
                SetFixed(row, col, &d);
            }
            return;
        }
        case SQL_TIMESTAMP:
        case SQL_TIMESTAMP_TZ:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIME_TZ: {
            ISC_TIMESTAMP stamp{};
            const bool dated = value.Kind == TFieldValue::vkDate || value.Kind == TFieldValue::vkTime ||
                               value.Kind == TFieldValue::vkDateTime;
            if (!dated || !DateTimeToServer(value.DateTime, stamp.timestamp_date, stamp.timestamp_time))
                RaiseConversionError();
            char buffer[16] = {};
            std::memcpy(buffer, FixedValue(row.data(), col), c.Length);  // keeps a zone
            // A DATE column takes only the date part and the time types only the time part;
            // timestamps take both.
            if (c.SQLType == SQL_TYPE_DATE) {
                StoreServerValue(buffer, stamp.timestamp_date);
            } else if (c.SQLType == SQL_TYPE_TIME || c.SQLType == SQL_TIME_TZ) {
                StoreServerValue(buffer, stamp.timestamp_time);
            } else {
                StoreServerValue(buffer, stamp);
            }
            SetFixed(row, col, buffer);
            return;
        }
        case SQL_BOOLEAN: {
            char b = 0;
            if (value.Kind == TFieldValue::vkBoolean) {
                b = value.Boolean ? 1 : 0;
            } else if (value.Kind == TFieldValue::vkNumber) {
                // Any number with a nonzero mantissa stores true.
                b = value.Number.Mantissa != 0 ? 1 : 0;
            } else {
                RaiseConversionError();
            }
            SetFixed(row, col, &b);
            return;
        }
        default: {
            // Other types take only raw bytes of exactly the declared length.
            if (value.Kind != TFieldValue::vkBytes || value.Bytes.size() != c.Length) RaiseConversionError();
            SetFixed(row, col, value.Bytes.constData());
        }
    }
}
