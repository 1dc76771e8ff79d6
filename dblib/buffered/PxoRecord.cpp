#include "PxoRecord.h"

#include <cstring>

#include "PxoCatalogCodes.h"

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
        c.SQLType = static_cast<short>(v.sqltype & ~1);
        c.Nullable = v.sqltype & 1;
        c.Scale = v.sqlscale;
        c.SubType = v.sqlsubtype;
        c.Length = v.sqllen;
        c.DBKey = static_cast<size_t>(v.aliasname_length) == aliasLength &&
                  std::memcmp(v.aliasname, dbKeyAlias, aliasLength) == 0;
        c.Text = !c.DBKey && (c.SQLType == SQL_TEXT || c.SQLType == SQL_VARYING);
        c.Fixed = c.SQLType == SQL_TEXT;
        c.CharSet = c.Text ? c.SubType & 0xFF : 0;
        c.Octets = c.Text && c.CharSet == RdbCharSet::Octets;
        c.Characters = c.Text ? c.Length / CharSetBytesPerCharacter(c.CharSet) : 0;
        if (c.SQLType == SQL_BLOB && !c.DBKey) c.BlobIndex = FBlobCount++;
        if (c.DBKey) FHasKey = true;
        if (c.Text) textTotal += c.Length;
    }
    FHeaderSize = FHasKey ? 12 + KeySize : 12;
    FNullOffset = FHeaderSize;
    int offset = FNullOffset + (n + 7) / 8;
    for (TPxoColumn& c : FColumns) {
        if (c.Text || c.DBKey) continue;
        c.Offset = offset;
        offset += c.Length > 0 ? c.Length : 1;
    }
    FMarkSize = textTotal > 0xFFFF ? 4 : 2;
    for (int i = 0; i < n; ++i) {
        TPxoColumn& c = FColumns[i];
        if (!c.Text) continue;
        c.Offset = offset;
        c.TextOrder = static_cast<int>(FTextColumns.size());
        FTextColumns.push_back(i);
        offset += FMarkSize;
    }
    FFixedSize = offset;
}

int TPxoRowLayout::ReadInt(const char* p) {
    int v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void TPxoRowLayout::WriteInt(char* p, int value) {
    std::memcpy(p, &value, sizeof value);
}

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

int TPxoRowLayout::TextStart(const char* row, int col) const {
    const int order = FColumns[col].TextOrder;
    return order == 0 ? 0 : TextEnd(row, FTextColumns[order - 1]);
}

int TPxoRowLayout::RowSize(const char* row) const {
    return FTextColumns.empty() ? FFixedSize : FFixedSize + TextEnd(row, FTextColumns.back());
}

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
    if (c.SQLType == SQL_VARYING) {
        short length;
        std::memcpy(&length, v.sqldata, sizeof length);
        return length < 0 ? 0 : (length > c.Length ? c.Length : length);
    }
    int length = c.Length;
    if (!c.Octets)
        while (length > 0 && v.sqldata[length - 1] == ' ') --length;
    return length;
}

bool FetchedNull(const TPxoColumn& c, const XSQLVAR& v) {
    return c.Nullable && v.sqlind && *v.sqlind == -1;
}

}  // namespace

int TPxoRowLayout::FetchedSize(const XSQLDA* area) const {
    int size = FFixedSize;
    for (int col : FTextColumns) {
        const XSQLVAR& v = area->sqlvar[col];
        if (!FetchedNull(FColumns[col], v)) size += StoredTextLength(FColumns[col], v);
    }
    return size;
}

void TPxoRowLayout::PackFetchedInto(const XSQLDA* area, char* dest) const {
    std::memset(dest, 0, FFixedSize);
    SetOldImage(dest, -1);
    const int n = ColumnCount();
    for (int i = 0; i < n; ++i) {
        const TPxoColumn& c = FColumns[i];
        const XSQLVAR& v = area->sqlvar[i];
        if (c.DBKey) {
            if (c.Length <= KeySize) std::memcpy(dest + 12, v.sqldata, c.Length);
            continue;
        }
        if (FetchedNull(c, v)) {
            SetNullBit(dest, i, true);
            continue;
        }
        if (!c.Text) std::memcpy(dest + c.Offset, v.sqldata, c.Length > 0 ? c.Length : 1);
    }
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

void TPxoRowLayout::PackFetched(const XSQLDA* area, std::vector<char>& out) const {
    out.resize(FetchedSize(area));
    PackFetchedInto(area, out.data());
}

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

void TPxoRowLayout::SetNull(std::vector<char>& row, int col) const {
    if (FColumns[col].Text) SetText(row, col, nullptr, 0);
    SetNullBit(row.data(), col, true);
}

void TPxoRowLayout::SetFixed(std::vector<char>& row, int col, const void* value) const {
    const TPxoColumn& c = FColumns[col];
    std::memcpy(row.data() + c.Offset, value, c.Length > 0 ? c.Length : 1);
    SetNullBit(row.data(), col, false);
}

void TPxoRowLayout::SetText(std::vector<char>& row, int col, const char* data, int length) const {
    const int start = TextStart(row.data(), col);
    const int end = TextEnd(row.data(), col);
    const int delta = length - (end - start);
    const auto at = row.begin() + FFixedSize + start;
    if (delta > 0) row.insert(at + (end - start), delta, '\0');
    if (delta < 0) row.erase(at + length, at + (end - start));
    if (length > 0) std::memcpy(row.data() + FFixedSize + start, data, length);
    const int order = FColumns[col].TextOrder;
    for (size_t k = order; k < FTextColumns.size(); ++k)
        SetTextEnd(row.data(), FTextColumns[k], TextEnd(row.data(), FTextColumns[k]) + delta);
    SetNullBit(row.data(), col, false);
}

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
