// The packed rows of a buffered dataset and their cache, fed with result areas built here as the
// client library fills them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoRecordCache.h"
#include "PxoWire.h"
#include "TextCodec.h"

namespace {

// The alias that marks a column as the row key when it is passed to Build exactly as written.
const char kKeyAlias[] = "PXO_INTERNAL_DBKEY";

// One fetched row's result area: each column's type, its value bytes and its null indicator.
class TArea {
public:
    // The descriptor bytes are sized by XSQLDA_LENGTH for the given column count. Each column's
    // data buffer and null indicator live in FData and FInd, which the descriptor points into.
    explicit TArea(int columns) : FBytes(XSQLDA_LENGTH(columns), 0), FData(columns), FInd(columns, 0) {
        Area()->version = SQLDA_VERSION1;
        Area()->sqln = Area()->sqld = static_cast<short>(columns);
    }
    XSQLDA* Area() { return reinterpret_cast<XSQLDA*>(FBytes.data()); }
    void Column(int i, short type, short length, const char* alias = "C", short subType = 0) {
        XSQLVAR& v = Area()->sqlvar[i];
        // Setting the low bit marks the column as nullable, so sqlind is used. A varying column
        // gets two more bytes for its length prefix. sqldata points into FData[i], so that vector
        // must not be resized afterwards.
        v.sqltype = static_cast<short>(type | 1);
        v.sqllen = length;
        v.sqlsubtype = subType;
        v.aliasname_length = static_cast<short>(std::strlen(alias));
        std::memcpy(v.aliasname, alias, v.aliasname_length);
        FData[i].assign(length + (type == SQL_VARYING ? 2 : 0), '\0');
        v.sqldata = FData[i].data();
        v.sqlind = &FInd[i];
    }
    // Clears the null indicator and copies the bytes; a varying value is preceded by a two-byte
    // length.
    void Set(int i, const QByteArray& value) {
        XSQLVAR& v = Area()->sqlvar[i];
        FInd[i] = 0;
        if ((v.sqltype & ~1) == SQL_VARYING) {
            const short length = static_cast<short>(value.size());
            std::memcpy(v.sqldata, &length, 2);
            std::memcpy(v.sqldata + 2, value.constData(), value.size());
        } else {
            std::memcpy(v.sqldata, value.constData(), value.size());
        }
    }
    void SetNull(int i) { FInd[i] = -1; }
    void Scale(int i, short scale) { Area()->sqlvar[i].sqlscale = scale; }

private:
    std::vector<char> FBytes;
    std::vector<std::vector<char>> FData;
    std::vector<short> FInd;
};

// Returns the text column's bytes as TextValue reports them, copied out of the packed row.
QByteArray TextOf(const TPxoRowLayout& layout, const char* row, int col) {
    const char* data;
    int length;
    layout.TextValue(row, col, data, length);
    return QByteArray(data, length);
}

// 2 to the power 70, a value that needs more than 64 bits.
const __int128 kBeyond64 = __int128(1) << 70;

// The four bytes of v in the machine's own byte order, as a SQL_LONG column holds them.
QByteArray Int32(qint32 v) {
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

}  // namespace

TEST(DataSetRowStore, CharPaddingNullsKeysAndBlobs) {
    TArea a(6);
    a.Column(0, SQL_TEXT, 10);
    a.Column(1, SQL_TEXT, 4, "OCT", 1);  // OCTETS: its bytes are not padding
    a.Column(2, SQL_LONG, 4);
    a.Column(3, SQL_BLOB, 8);
    a.Column(4, SQL_TEXT, 8, kKeyAlias);
    a.Column(5, SQL_BLOB, 8);
    a.Set(0, "ab        ");
    a.Set(1, QByteArray("a\0 \0", 4));
    a.SetNull(2);
    a.Set(3, "BLOBID01");
    a.Set(4, "ROWKEY42");
    a.Set(5, "BLOBID02");
    TPxoRowLayout layout;
    // Two columns are blobs, and each gets an index in the order in which it appears: column 3
    // gets 0 and column 5 gets 1.
    layout.Build(a.Area(), kKeyAlias);
    EXPECT_EQ(layout.BlobCount(), 2);
    EXPECT_EQ(layout.Column(3).BlobIndex, 0);
    EXPECT_EQ(layout.Column(5).BlobIndex, 1);
    std::vector<char> row;
    layout.PackFetched(a.Area(), row);
    // The CHAR's trailing spaces are not stored, and ServerValue pads the value back to its
    // declared length of 10.
    EXPECT_EQ(TextOf(layout, row.data(), 0), "ab");
    EXPECT_EQ(layout.ServerValue(row.data(), 0), "ab        ");  // padded again for the server
    EXPECT_EQ(TextOf(layout, row.data(), 1), QByteArray("a\0 \0", 4));
    EXPECT_EQ(layout.ServerValue(row.data(), 1), QByteArray("a\0 \0", 4));
    EXPECT_TRUE(layout.IsNull(row.data(), 2));
    EXPECT_FALSE(layout.IsNull(row.data(), 0));
    EXPECT_EQ(QByteArray(layout.FixedValue(row.data(), 3), 8), "BLOBID01");
    EXPECT_EQ(QByteArray(layout.FixedValue(row.data(), 5), 8), "BLOBID02");
    EXPECT_EQ(layout.Key(row.data()), "ROWKEY42");
    EXPECT_EQ(TPxoRowLayout::OldImage(row.data()), -1);

    // A blank CHAR keeps nothing but comes back whole; a null text takes no bytes.
    const int size = layout.RowSize(row.data());
    layout.SetText(row, 0, "", 0);
    EXPECT_EQ(layout.ServerValue(row.data(), 0), "          ");
    layout.SetNull(row, 1);
    EXPECT_TRUE(layout.IsNull(row.data(), 1));
    EXPECT_EQ(layout.RowSize(row.data()), size - 6);
    const qint32 n = -7;
    // Writing a fixed value clears the column's null flag.
    layout.SetFixed(row, 2, &n);
    EXPECT_FALSE(layout.IsNull(row.data(), 2));
    EXPECT_EQ(QByteArray(layout.FixedValue(row.data(), 2), 4), Int32(-7));

    // Without the exact alias the key column is an ordinary one and rows carry no key.
    TPxoRowLayout plain;
    // The alias comparison is case-sensitive, so a lower-case alias finds no key column: Key
    // returns eight zero bytes and column 4 reads as ordinary text.
    plain.Build(a.Area(), "pxo_internal_dbkey");
    plain.PackFetched(a.Area(), row);
    EXPECT_EQ(plain.Key(row.data()), QByteArray(8, '\0'));
    EXPECT_EQ(TextOf(plain, row.data(), 4), "ROWKEY42");

    std::vector<char> empty;
    // An empty row has every data column null; the key column is not checked.
    layout.EmptyRow(empty);
    for (int col : {0, 1, 2, 3, 5}) EXPECT_TRUE(layout.IsNull(empty.data(), col)) << col;
}

// Three varying columns of up to 32000 bytes, so a row's texts can together exceed 64 KB; a
// one-byte value still takes its two-byte length prefix in ServerValue.
TEST(DataSetRowStore, LongVaryingTextsKeepEachOther) {
    TArea a(4);
    a.Column(0, SQL_VARYING, 32000);
    a.Column(1, SQL_LONG, 4);
    a.Column(2, SQL_VARYING, 32000);
    a.Column(3, SQL_VARYING, 32000);  // more than 64 KB of text per row
    const QByteArray first(32000, 'a'), second(31999, 'b');
    a.Set(0, first);
    a.Set(1, Int32(5));
    a.Set(2, second);
    a.Set(3, "c");
    TPxoRowLayout layout;
    layout.Build(a.Area(), kKeyAlias);
    std::vector<char> row;
    layout.PackFetched(a.Area(), row);
    EXPECT_EQ(TextOf(layout, row.data(), 0), first);
    EXPECT_EQ(TextOf(layout, row.data(), 2), second);
    EXPECT_EQ(TextOf(layout, row.data(), 3), "c");
    const QByteArray server = layout.ServerValue(row.data(), 3);
    EXPECT_EQ(server.size(), 3);  // length prefix and the one character
    EXPECT_EQ(server.mid(2), "c");

    // Shrinking column 0 to one byte moves columns 2 and 3 down, and growing column 2 to 32000
    // bytes moves column 3 up; the fixed column 1 keeps its value through both moves.
    layout.SetText(row, 0, "x", 1);  // shrinks: the texts after it move down
    EXPECT_EQ(TextOf(layout, row.data(), 0), "x");
    EXPECT_EQ(TextOf(layout, row.data(), 2), second);
    EXPECT_EQ(TextOf(layout, row.data(), 3), "c");
    layout.SetText(row, 2, first.constData(), static_cast<int>(first.size()));  // grows
    EXPECT_EQ(TextOf(layout, row.data(), 0), "x");
    EXPECT_EQ(TextOf(layout, row.data(), 2), first);
    EXPECT_EQ(TextOf(layout, row.data(), 3), "c");
    EXPECT_EQ(QByteArray(layout.FixedValue(row.data(), 1), 4), Int32(5));
    layout.SetNull(row, 2);
    EXPECT_EQ(TextOf(layout, row.data(), 3), "c");
}

struct ValueCase {
    int col;
    TFieldValue value;
    // An empty stored text means the value must be refused.
    QString stored;  // the value read back as text; empty: refused with client error 38
};

// Turns a value into text that can be compared. A date or time also gets the last digit of its
// ticks, so a sub-millisecond part would show.
QString ValueText(const TFieldValue& v) {
    switch (v.Kind) {
        case TFieldValue::vkNumber:
            return v.Number.ToString();
        case TFieldValue::vkFloat:
            return QString::number(v.Float, 'g', 17);
        case TFieldValue::vkDate:
        case TFieldValue::vkTime:
        case TFieldValue::vkDateTime:
            return v.DateTime.ToDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz") + "+" +
                   QString::number(v.DateTime.Ticks() % 10);
        case TFieldValue::vkBoolean:
            return v.Boolean ? "true" : "false";
        default:
            return v.Text;
    }
}

// Values go into a row in the column's own type, rounded half away from zero to its scale; one
// that does not fit the type is refused and the row keeps what it had.
TEST(DataSetRowStore, ValuesConvertToTheColumnsTypeOrAreRefused) {
    // The Brazilian settings print a comma as the decimal separator, as in "123,5".
    FormatSettings() = TFormatSettings::Brazilian();
    TArea a(7);
    a.Column(0, SQL_SHORT, 2);
    a.Column(1, SQL_SHORT, 2);
    a.Scale(1, -1);  // NUMERIC(4,1)
    a.Column(2, SQL_INT128, 16);
    a.Scale(2, -2);
    a.Column(3, SQL_FLOAT, 4);
    a.Column(4, SQL_TYPE_DATE, 4);
    a.Column(5, SQL_TIMESTAMP, 8);
    a.Column(6, SQL_LONG, 4);
    a.Scale(6, 2);  // a positive scale: hundreds
    TPxoRowLayout layout;
    layout.Build(a.Area(), kKeyAlias);
    const TDateTime lastInstant(QDate(9999, 12, 31), TDateTime::TicksPerDay - 1);
    // Worked cases: 123.45 at scale 1 rounds away from zero to 123.5 and -123.45 to -123.5; 4000.0
    // at scale 1 needs 40000, which exceeds a SQL_SHORT; 1e17 at scale 2 needs 1e19, which is
    // beyond the 64 bits the INT128 column takes; the positive scale stores hundreds, so 12399
    // reads back as 12300.
    const ValueCase cases[] = {
        {0, TFieldValue::FromNumber(32767), "32767"},
        {0, TFieldValue::FromNumber(32768), ""},
        {0, TFieldValue::FromFloat(-32768.4), "-32768"},
        {0, TFieldValue::FromFloat(std::nan("")), ""},
        {1, TFieldValue::FromNumber(12345, 2), "123,5"},
        {1, TFieldValue::FromNumber(-12345, 2), "-123,5"},
        {1, TFieldValue::FromNumber(40000, 1), ""},
        {2, TFieldValue::FromNumber(std::numeric_limits<qint64>::max(), 2), "92233720368547758,07"},
        {2, TFieldValue::FromFloat(1e17), ""},
        {3, TFieldValue::FromFloat(3.4e38), QString::number(double(3.4e38f), 'g', 17)},
        {3, TFieldValue::FromFloat(1e39), ""},
        {4, TFieldValue::FromDateTime(TFieldValue::vkDate, TDateTime(QDate(1, 1, 1))), "0001-01-01 00:00:00.000+0"},
        {4, TFieldValue::FromDateTime(TFieldValue::vkDate, TDateTime(QDate(10000, 1, 1))), ""},
        {5, TFieldValue::FromDateTime(TFieldValue::vkDateTime, lastInstant), "9999-12-31 23:59:59.999+9"},
        {5, TFieldValue::FromText("ontem"), ""},
        {6, TFieldValue::FromNumber(12399), "12300"},
        {6, TFieldValue::FromBoolean(true), "0"},
    };
    // Each case starts from an empty row. A refused value must raise client error 38 and leave the
    // column null.
    for (const ValueCase& c : cases) {
        std::vector<char> row;
        layout.EmptyRow(row);
        const std::string name = std::to_string(c.col) + " " + c.stored.toStdString();
        try {
            layout.SetValue(row, c.col, c.value, TextCodec::Utf8());
            EXPECT_FALSE(c.stored.isEmpty()) << name << ": taken";
            EXPECT_EQ(ValueText(layout.Value(row.data(), c.col, TextCodec::Utf8())), c.stored) << name;
        } catch (const EPxoClientError& e) {
            EXPECT_EQ(e.SQLCode(), 38) << name;
            EXPECT_TRUE(c.stored.isEmpty()) << name << ": refused";
            EXPECT_TRUE(layout.IsNull(row.data(), c.col)) << name;
        }
    }
    // An INT128 the server sends beyond 64 bits is refused, not cut to its low bits.
    a.Set(2, QByteArray(reinterpret_cast<const char*>(&kBeyond64), 16));
    std::vector<char> row;
    layout.PackFetched(a.Area(), row);
    EXPECT_THROW(layout.Value(row.data(), 2, TextCodec::Utf8()), EPxoClientError);
}

// A row layout with an integer column holding the record number and a varying text column of recno
// % 5 copies of one letter.
class DataSetRowCache : public ::testing::Test {
protected:
    void SetUp() override {
        FArea.Column(0, SQL_LONG, 4);
        FArea.Column(1, SQL_VARYING, 20);
        FLayout.Build(FArea.Area(), kKeyAlias);
    }
    void Fetch(TPxoRecordCache& cache, int recno) {
        FArea.Set(0, Int32(recno));
        FArea.Set(1, QByteArray(recno % 5, 'a' + recno % 26));
        cache.WriteFetched(recno, FArea.Area());
    }
    static qint32 IdOf(const TPxoRowLayout& layout, const char* row) {
        qint32 v;
        std::memcpy(&v, layout.FixedValue(row, 0), 4);
        return v;
    }
    TArea FArea{2};
    TPxoRowLayout FLayout;
};

TEST_F(DataSetRowCache, RowsSurviveGrowthAndRewrites) {
    TPxoRecordCache cache;
    // Three rows per index step, so ten rows fill several steps and the index must grow while
    // earlier rows stay in place.
    cache.Reset(&FLayout, 3, false);  // three rows per index step
    for (int i = 0; i < 10; ++i) Fetch(cache, i);
    EXPECT_EQ(cache.Slots(), 10);
    EXPECT_EQ(cache.Row(10), nullptr);
    std::vector<char> row(cache.Row(7), cache.Row(7) + FLayout.RowSize(cache.Row(7)));
    // Row 7's text grows from 2 to 18 bytes, so Write must store the row somewhere else; every
    // other row must be untouched.
    FLayout.SetText(row, 1, "a much longer text", 18);  // no longer fits where it was
    cache.Write(7, row.data());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(IdOf(FLayout, cache.Row(i)), i);
        EXPECT_EQ(TPxoRowLayout::RecordNumber(cache.Row(i)), i);
        EXPECT_EQ(TextOf(FLayout, cache.Row(i), 1), i == 7 ? "a much longer text" : QByteArray(i % 5, 'a' + i));
    }
    // The first image of a changed row is kept once and overwritten in place.
    EXPECT_EQ(cache.SaveOld(-1, cache.Row(2)), 0);
    EXPECT_EQ(cache.SaveOld(0, cache.Row(7)), 0);
    EXPECT_EQ(cache.OldCount(), 1);
    EXPECT_EQ(TextOf(FLayout, cache.OldRow(0), 1), "a much longer text");
    EXPECT_EQ(cache.SaveOld(-1, cache.Row(3)), 1);
    EXPECT_EQ(IdOf(FLayout, cache.OldRow(0)), 7);
    EXPECT_EQ(IdOf(FLayout, cache.OldRow(1)), 3);
}

TEST_F(DataSetRowCache, UniDirectionalKeepsTwoSlots) {
    TPxoRecordCache cache;
    // In unidirectional mode only two slots are kept: even record numbers share one and odd ones
    // the other, so Row(2) returns row 4, the last even row written.
    cache.Reset(&FLayout, 1000, true);
    for (int i = 0; i < 6; ++i) Fetch(cache, i);
    EXPECT_EQ(cache.Row(0), cache.Row(4));  // rows 0, 2, 4 share one slot
    EXPECT_EQ(IdOf(FLayout, cache.Row(2)), 4);
    EXPECT_EQ(IdOf(FLayout, cache.Row(5)), 5);
    EXPECT_EQ(cache.Row(1), cache.Row(5));
}
