// dblib/buffered/PxoRecord.h — how a buffered dataset keeps one row: a packed image holding the row's
// statuses and key, a null bit per column, the fixed-size values as the server sent them, and
// text as its own length of bytes. Values are kept in the server's own form, so a row read and
// written back reaches the server unchanged.
#pragma once
#include <ibase.h>

#include <QByteArray>
#include <vector>

#include "DataSet.h"

class TPxoBlobStream;
class TextCodec;

// One column of the select, the same for every row.
struct TPxoColumn {
    short SQLType = 0;  // nullable bit cleared
    short Scale = 0;
    short SubType = 0;
    bool Nullable = false;
    int Length = 0;       // bytes the server declares (sqllen)
    bool Text = false;    // TEXT or VARYING: stored with its own length
    bool Fixed = false;   // TEXT: the server pads it to Length
    bool Octets = false;  // OCTETS text: bytes, never through a codec; kept whole
    int CharSet = 0;      // text: the character set the server describes it in
    int Characters = 0;   // text: the characters Length holds in that set
    bool DBKey = false;   // the row-key column: kept in the row header only
    int Offset = 0;       // value (fixed columns) or end mark (text) within the row
    int BlobIndex = -1;   // BLOB columns: slot of the row's blob stream
    int TextOrder = -1;   // text columns: their place among the row's text values

    // The shape of a column the server described; its place in a row is the layout's.
    static TPxoColumn Of(const XSQLVAR& v);
};

enum TCachedUpdateStatus { cusUnmodified, cusModified, cusInserted, cusDeleted, cusUninserted };

// The layout shared by every row of one open select, and the operations on packed rows.
class TPxoRowLayout {
public:
    static constexpr int KeySize = 8;

    // Built from the described result area; `dbKeyAlias` marks the row-key column.
    void Build(const XSQLDA* area, const char* dbKeyAlias);
    void Clear();

    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    const TPxoColumn& Column(int i) const { return FColumns[i]; }
    int BlobCount() const { return FBlobCount; }
    int EmptyRowSize() const { return FFixedSize; }

    // Size of a packed row.
    int RowSize(const char* row) const;
    // Packs the fetched row of the area into out (resized to fit).
    void PackFetched(const XSQLDA* area, std::vector<char>& out) const;
    // Bytes the fetched row of the area will take.
    int FetchedSize(const XSQLDA* area) const;
    // Packs the fetched row into dest, which holds FetchedSize bytes.
    void PackFetchedInto(const XSQLDA* area, char* dest) const;
    // A row with every column null and zero statuses.
    void EmptyRow(std::vector<char>& out) const;

    // Header.
    static int RecordNumber(const char* row) { return ReadInt(row); }
    static void SetRecordNumber(char* row, int value) { WriteInt(row, value); }
    static int OldImage(const char* row) { return ReadInt(row + 4); }
    static void SetOldImage(char* row, int value) { WriteInt(row + 4, value); }
    static TCachedUpdateStatus CachedStatus(const char* row) { return TCachedUpdateStatus(row[8]); }
    static void SetCachedStatus(char* row, TCachedUpdateStatus value) { row[8] = char(value); }
    static TUpdateStatus UpdateStatus(const char* row) { return TUpdateStatus(row[9]); }
    static void SetUpdateStatus(char* row, TUpdateStatus value) { row[9] = char(value); }
    static TBookmarkFlag BookmarkFlag(const char* row) { return TBookmarkFlag(row[10]); }
    static void SetBookmarkFlag(char* row, TBookmarkFlag value) { row[10] = char(value); }
    // The row key; zero bytes when the select carries none.
    QByteArray Key(const char* row) const;

    // Columns.
    bool IsNull(const char* row, int col) const;
    const char* FixedValue(const char* row, int col) const { return row + FColumns[col].Offset; }
    // The stored bytes of a text column (TEXT without its padding, unless OCTETS).
    void TextValue(const char* row, int col, const char*& data, int& length) const;
    // Writes one column of a row image: null, a fixed value of the column's size, or text bytes.
    void SetNull(std::vector<char>& row, int col) const;
    void SetFixed(std::vector<char>& row, int col, const void* value) const;
    void SetText(std::vector<char>& row, int col, const char* data, int length) const;
    // The value as the server takes it, for a parameter of the column's own type: VARYING with
    // its length prefix, TEXT padded with blanks to its length, everything else as stored.
    QByteArray ServerValue(const char* row, int col) const;

    // The value of a column (not null), text through the connection's codec; client error 38 for
    // one that does not convert.
    TFieldValue Value(const char* row, int col, const TextCodec& codec) const;
    // The same for a value of that shape as the server sends it (VARYING after its length prefix).
    static TFieldValue ValueOf(const TPxoColumn& c, const char* data, int length, const TextCodec& codec);
    // Stores a value in the column's own type; client error 38 when it does not convert or fit.
    void SetValue(std::vector<char>& row, int col, const TFieldValue& value, const TextCodec& codec) const;

private:
    static int ReadInt(const char* p);
    static void WriteInt(char* p, int value);
    int TextStart(const char* row, int col) const;
    int TextEnd(const char* row, int col) const;
    void SetTextEnd(char* row, int col, int value) const;
    void SetNullBit(char* row, int col, bool isNull) const;

    std::vector<TPxoColumn> FColumns;
    std::vector<int> FTextColumns;  // text columns in order; their bytes follow the fixed part
    int FHeaderSize = 12;
    int FNullOffset = 12;
    int FFixedSize = 12;  // header, null bits, fixed values and text end marks
    int FMarkSize = 2;    // end marks of 2 bytes, or 4 when the text of a row may pass 64 KB
    int FBlobCount = 0;
    bool FHasKey = false;
};

// A row image the dataset works on: the packed bytes, the blob streams the row holds, and its
// calculated values.
class TPxoRecord : public TRecordBuffer {
public:
    std::vector<char> Data;
    std::vector<TPxoBlobStream*> Blobs;  // owned by the dataset's stream list
    std::vector<TFieldValue> Calc;
    std::vector<bool> CalcPresent;

    char* Row() { return Data.data(); }
    const char* Row() const { return Data.data(); }
};
