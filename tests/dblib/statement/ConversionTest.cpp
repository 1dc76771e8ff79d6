// Descriptor areas laid out by hand as the server describes them, converting without a database:
// the readings and writings of each type, and what Firebird 3 never describes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <cstring>
#include <optional>

#include "FbFixture.h"
#include "FormatSettings.h"
#include "PxoXSQLDA.h"
#include "TextCodec.h"

using fbtest::ClientFailureOf;

namespace {

// A dialect to set, UTF-8 text and blobs kept in memory.
class TMemoryContext : public TPxoValueContext {
public:
    // Reported by SQLDialect; tests change it to see how the dialect alters conversions without
    // laying the area again.
    int Dialect = 3;
    int SQLDialect() const override { return Dialect; }
    const TextCodec& Codec() override { return TextCodec::Utf8(); }
    // Keeps the whole device from its start and returns an identifier whose low part is the blob's
    // position counted from 1, so the first blob is {0, 1}; ReadBlob subtracts 1 to find it.
    ISC_QUAD CreateBlob(QIODevice& Stream) override {
        Stream.seek(0);
        FBlobs.push_back(Stream.readAll());
        return ISC_QUAD{0, static_cast<ISC_ULONG>(FBlobs.size())};
    }
    // Writes the kept bytes to Stream; an identifier that CreateBlob did not make throws
    // std::out_of_range from at().
    void ReadBlob(const ISC_QUAD& BlobID, QIODevice& Stream) override {
        Stream.write(FBlobs.at(BlobID.gds_quad_low - 1));
    }

private:
    std::vector<QByteArray> FBlobs;
};

// The value, or nothing when reading it raises client error 38.
template <typename F>
auto Converted(F read) -> std::optional<decltype(read())> {
    // Only error 38 becomes an empty result, so a reading that fails any other way still fails the
    // test.
    try {
        return read();
    } catch (const EPxoClientError& e) {
        if (e.SQLCode() != 38) throw;
        return std::nullopt;
    }
}

// Returns the object's bytes as they lie in memory, in the host's byte order, which is how Put
// lays numbers into a variable's data.
template <typename T>
QByteArray BytesOf(const T& value) {
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// Builds a TDateTime from a date and ten-thousandths of a second since midnight: 10:20:30 is (10 ×
// 3600 + 20 × 60 + 30) × 10000 = 372300000.
TDateTime At(int y, int mo, int d, int h, int mi, int s, int tenThousandths) {
    return TDateTime(QDate(y, mo, d), static_cast<quint32>((h * 3600 + mi * 60 + s) * 10000 + tenThousandths));
}

}  // namespace

// Fills a TPxoXSQLDA by hand from type, length, scale and alias and puts raw fetched bytes into
// its variables, so conversions run against FContext without a server.
class HandLaidArea : public ::testing::Test {
protected:
    struct Var {
        int type;
        int length;
        int scale;
        QByteArray alias;
        int subType = 0;
    };
    // The expected texts assume these formats: a decimal comma and day/month/year dates, as in
    // "123,45" and "01/02/2024".
    void SetUp() override { FormatSettings() = TFormatSettings::Brazilian(); }
    // Resizes the area to vars and fills each XSQLVAR as a server describe would, then calls
    // LayoutVars to set up the variables from those descriptions; an unknown type makes Lay raise,
    // as TypesOfLaterServers checks.
    void Lay(const std::vector<Var>& vars) {
        FArea.SetCount(static_cast<int>(vars.size()));
        for (int i = 0; i < static_cast<int>(vars.size()); ++i) {
            XSQLVAR& v = *FArea[i].Data();
            // ORing 1 sets the nullable bit, so each variable gets a null indicator that Put can
            // clear.
            v.sqltype = static_cast<short>(vars[i].type | 1);
            v.sqllen = static_cast<short>(vars[i].length);
            v.sqlscale = static_cast<short>(vars[i].scale);
            v.sqlsubtype = static_cast<short>(vars[i].subType);
            // The alias is zeroed first so a shorter name keeps no bytes of the previous one, and
            // aliasname_length then records its real length.
            std::memset(v.aliasname, 0, sizeof v.aliasname);
            std::memcpy(v.aliasname, vars[i].alias.constData(), vars[i].alias.size());
            v.aliasname_length = static_cast<short>(vars[i].alias.size());
        }
        FArea.LayoutVars();
    }
    // The bytes the server would have fetched into variable i, its null indicator cleared.
    void Put(int i, const QByteArray& bytes) {
        // bytes must fit the data laid for the variable; for VARYING they include the two-byte
        // length prefix.
        std::memcpy(FArea[i].Data()->sqldata, bytes.constData(), bytes.size());
        *FArea[i].Data()->sqlind = 0;
    }
    template <typename T>
    void Put(int i, const T& value) {
        Put(i, BytesOf(value));
    }

    TMemoryContext FContext;
    // Declared after FContext, so the context already exists when the area is built with it.
    TPxoXSQLDA FArea{FContext};
};

// One reading case: the laid type and fetched bytes, the text expected under Brazilian formats
// and, for each numeric reading, the value or nothing when it raises error 38.
struct Reading {
    const char* what;
    int type;
    int length;
    int scale;
    QByteArray bytes;  // as fetched (VARYING with its length prefix)
    QString text;
    std::optional<double> asDouble;
    std::optional<int> asInteger;
    std::optional<qint64> asInt64;
    // The Currency's raw value at ten thousand per unit: 123.45 gives 1234500.
    std::optional<qint64> currencyRaw;
};

// Integer readings cut toward zero (1.99 → 1, -1.99 → -1, -0.05 → 0), and currency rounds to four
// places with halves away from zero (1.23455 → 12346, -1.23455 → -12346); readings that overflow,
// such as 5000000000 as an integer or 12345678901234567.89 as a currency, raise 38.
TEST_F(HandLaidArea, ReadingsUnderBrazilianFormats) {
    using std::nullopt;
    // CHAR text loses its trailing padding but keeps a leading blank, so ' 1,5 ' reads as " 1,5",
    // which converts to 1.5 as a double and currency but raises 38 as an integer; "RDB$RELATIONS"
    // padded to 31 loses its 18 blanks.
    const Reading cases[] = {
        {"numeric(15,2) 123.45", SQL_INT64, 8, -2, BytesOf(qint64(12345)), "123,45", 123.45, 123, 123, 1234500},
        {"numeric(18,6) 1.234567", SQL_INT64, 8, -6, BytesOf(qint64(1234567)), "1,234567", 1.234567, 1, 1, 12346},
        {"numeric(18,2) -0.05", SQL_INT64, 8, -2, BytesOf(qint64(-5)), "-0,05", -0.05, 0, 0, -500},
        {"numeric(9,2) 123.40", SQL_LONG, 4, -2, BytesOf(qint32(12340)), "123,4", 123.4, 123, 123, 1234000},
        {"numeric(18,2) beyond currency", SQL_INT64, 8, -2, BytesOf(qint64(1234567890123456789)),
         "12345678901234567,89", 12345678901234567.89, nullopt, 12345678901234567, nullopt},
        {"numeric(9,2) 1.99", SQL_LONG, 4, -2, BytesOf(qint32(199)), "1,99", 1.99, 1, 1, 19900},
        {"numeric(4,2) -1.99", SQL_SHORT, 2, -2, BytesOf(qint16(-199)), "-1,99", -1.99, -1, -1, -19900},
        {"numeric(18,5) 1.23455", SQL_INT64, 8, -5, BytesOf(qint64(123455)), "1,23455", 1.23455, 1, 1, 12346},
        {"numeric(18,5) -1.23455", SQL_INT64, 8, -5, BytesOf(qint64(-123455)), "-1,23455", -1.23455, -1, -1, -12346},
        {"bigint", SQL_INT64, 8, 0, BytesOf(qint64(5000000000)), "5000000000", 5e9, nullopt, 5000000000,
         50000000000000},
        {"integer beyond a short", SQL_LONG, 4, 0, BytesOf(qint32(40000)), "40000", 40000, 40000, 40000, 400000000},
        {"double 1.5", SQL_DOUBLE, 8, 0, BytesOf(1.5), "1,5", 1.5, 1, 1, 15000},
        {"double -2.5e10", SQL_DOUBLE, 8, 0, BytesOf(-2.5e10), "-25000000000", -2.5e10, nullopt, -25000000000,
         -250000000000000},
        {"float 0.5", SQL_FLOAT, 4, 0, BytesOf(0.5f), "0,5", 0.5, 0, 0, 5000},
        {"varchar '42'", SQL_VARYING, 10, 0, BytesOf(qint16(2)) + "42", "42", 42, 42, 42, 420000},
        {"char(5) ' 1,5 '", SQL_TEXT, 5, 0, " 1,5 ", " 1,5", 1.5, nullopt, nullopt, 15000},
        {"varchar 'abc'", SQL_VARYING, 10, 0, BytesOf(qint16(3)) + "abc", "abc", nullopt, nullopt, nullopt, nullopt},
        {"char(31) catalog name", SQL_TEXT, 31, 0, "RDB$RELATIONS" + QByteArray(18, ' '), "RDB$RELATIONS", nullopt,
         nullopt, nullopt, nullopt},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case lays a single fresh variable, so no type or data from the previous case
        // remains.
        Lay({{c.type, c.length, c.scale, "V"}});
        Put(0, c.bytes);
        const TPxoXSQLVAR& v = FArea[0];
        EXPECT_EQ(v.AsString(), c.text);
        EXPECT_EQ(Converted([&] { return v.AsDouble(); }), c.asDouble);
        EXPECT_EQ(Converted([&] { return v.AsInteger(); }), c.asInteger);
        EXPECT_EQ(Converted([&] { return v.AsInt64(); }), c.asInt64);
        EXPECT_EQ(Converted([&] { return v.AsCurrency().Raw; }), c.currencyRaw);
    }

    // NULO gets indicator -1 just below, after Put has cleared the indicators of the others.
    Lay({{SQL_TYPE_DATE, 4, 0, "D"}, {SQL_TIMESTAMP, 8, 0, "TS"}, {SQL_LONG, 4, 0, "N"}, {SQL_LONG, 4, 0, "NULO"}});
    Put(0, ISC_DATE{60341});  // 01/02/2024
    Put(1, ISC_TIMESTAMP{60341, 0});
    Put(2, qint32(40000));
    *FArea[3].Data()->sqlind = -1;
    EXPECT_EQ(FArea[0].AsString(), "01/02/2024");
    EXPECT_EQ(FArea[1].AsString(), "01/02/2024");  // the time is left out at midnight
    // 40000 does not fit a short, so AsShort raises 38; a DATE has no boolean reading and an
    // integer has no quad reading.
    EXPECT_EQ(ClientFailureOf([&] { FArea[2].AsShort(); }).code, 38);
    EXPECT_EQ(ClientFailureOf([&] { FArea[0].AsBoolean(); }).message, "Invalid data conversion");
    EXPECT_EQ(ClientFailureOf([&] { FArea[2].AsQuad(); }).code, 38);
    // A null reads as 0 instead of raising.
    EXPECT_EQ(FArea[3].AsShort(), 0);
    Put(1, ISC_TIMESTAMP{60341, TDateTime::TicksPerDay});  // no time of day the server sends
    EXPECT_EQ(ClientFailureOf([&] { FArea[1].AsDateTime(); }).code, 38);
}

// Subtype 1 makes MEMO a text blob whose writes and reads go through TMemoryContext; AsVariant
// gives the placeholder "(Blob)" rather than the contents, while bytes, zero included, come back
// exactly.
TEST_F(HandLaidArea, BlobsConvertThroughTheirContext) {
    Lay({{SQL_BLOB, 8, 0, "MEMO", 1}, {SQL_BLOB, 8, 0, "BIN"}});
    FArea[0].SetAsString("memória");
    FArea[1].SetAsBytes(QByteArray("\x00\xFF", 2));
    EXPECT_EQ(FArea[0].AsString(), "memória");
    EXPECT_EQ(FArea[0].AsVariant(), QVariant("(Blob)"));
    EXPECT_EQ(FArea[1].AsBytes(), QByteArray("\x00\xFF", 2));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    FArea[1].SaveToStream(out);
    EXPECT_EQ(out.data(), QByteArray("\x00\xFF", 2));
}

// Empty aliases become F_ plus the 1-based position; a repeated name gets the next number appended
// while its first holder keeps it, and the new name is written back into aliasname.
TEST_F(HandLaidArea, NamesColumnsUniquely) {
    Lay({{SQL_LONG, 4, 0, ""}, {SQL_LONG, 4, 0, ""}, {SQL_LONG, 4, 0, "X"}, {SQL_LONG, 4, 0, "X"}});
    EXPECT_EQ(FArea.Names(), "F_1\r\nF_2\r\nX\r\nX1\r\n");
    Lay({{SQL_LONG, 4, 0, "NOME"}, {SQL_LONG, 4, 0, "NOME"}, {SQL_LONG, 4, 0, "NOME"}});
    EXPECT_EQ(FArea.Names(), "NOME\r\nNOME1\r\nNOME2\r\n");
    EXPECT_EQ(QByteArray(FArea[2].Data()->aliasname), "NOME2");
    const QByteArray longName(31, 'L');
    // A repeated 31-character name is cut to 30 characters so that the suffix keeps it within 31.
    Lay({{SQL_LONG, 4, 0, longName}, {SQL_LONG, 4, 0, longName}, {SQL_LONG, 4, 0, "lower"}});
    EXPECT_EQ(FArea[1].Name(), QString(30, 'L') + "1");
    // A column is named, and found, exactly as the server names it, in either dialect.
    EXPECT_EQ(FArea[2].Name(), "lower");
    EXPECT_EQ(&FArea.ByName("lower"), &FArea[2]);
    EXPECT_EQ(FArea.FindByName("LOWER"), nullptr);
    EXPECT_EQ(FArea.FindByName("\"lower\""), nullptr);
    EXPECT_EQ(FArea.FindByName(" lower"), nullptr);
    // Dialect 1 changes nothing here, because lookup stays exact.
    FContext.Dialect = 1;
    EXPECT_EQ(FArea.FindByName("LOWER"), nullptr);
    EXPECT_EQ(&FArea.ByName("lower"), &FArea[2]);
    // Names differing in case only are two columns, each found by its own name.
    FContext.Dialect = 3;
    Lay({{SQL_LONG, 4, 0, "NAME"}, {SQL_LONG, 4, 0, "name"}, {SQL_LONG, 4, 0, "Name"}});
    EXPECT_EQ(QByteArray(FArea[1].Data()->aliasname), "name");
    EXPECT_EQ(&FArea.ByName("NAME"), &FArea[0]);
    EXPECT_EQ(&FArea.ByName("name"), &FArea[1]);
    EXPECT_EQ(&FArea.ByName("Name"), &FArea[2]);
    EXPECT_EQ(FArea.FindByName("nAME"), nullptr);  // no column of that name, none in another letter case
}

// INT128 with a scale reads as text, currency and int64, while 2^70 at scale 0 and DEC16 raise 38;
// arrays and blobs read as placeholders, and an array's identifier is still available through
// AsQuad.
TEST_F(HandLaidArea, TypesOfLaterServers) {
    Lay({{SQL_INT128, 16, -2, "I"},
         {SQL_INT128, 16, 0, "BIG"},
         {SQL_DEC16, 8, 0, "D"},
         {SQL_TIMESTAMP_TZ, 12, 0, "TSZ"},
         {SQL_TIME_TZ, 8, 0, "TZ"},
         {SQL_ARRAY, 8, 0, "A"},
         {SQL_BLOB, 8, 0, "B"},
         {SQL_TYPE_DATE, 4, 0, "DT"}});
    Put(0, __int128(-12345));
    Put(1, __int128(1) << 70);
    Put(3, ISC_TIMESTAMP{60341, 372300000});  // 01/02/2024 10:20:30
    Put(4, ISC_TIME{372300000});
    Put(5, ISC_QUAD{1, 2});
    Put(7, ISC_DATE{60341});
    EXPECT_EQ(FArea[0].AsString(), "-123,45");
    EXPECT_EQ(FArea[0].AsCurrency(), Currency::FromRaw(-1234500));
    EXPECT_EQ(FArea[0].AsInt64(), -123);
    EXPECT_EQ(ClientFailureOf([&] { FArea[1].AsString(); }).code, 38);
    EXPECT_EQ(ClientFailureOf([&] { FArea[2].AsString(); }).code, 38);
    EXPECT_EQ(ClientFailureOf([&] { FArea[2].AsVariant(); }).code, 38);
    EXPECT_EQ(FArea[3].AsDateTime(), At(2024, 2, 1, 10, 20, 30, 0));
    EXPECT_EQ(FArea[4].AsString(), "10:20:30");
    EXPECT_EQ(FArea[5].AsString(), "(Array)");
    EXPECT_EQ(FArea[5].AsVariant(), QVariant("(Array)"));
    EXPECT_EQ(FArea[5].AsQuad().gds_quad_low, 2u);
    EXPECT_EQ(FArea[6].AsVariant(), QVariant("(Blob)"));

    FArea[0].SetAsPointer("abcdefghijklmnopq");  // its 16 bytes, as text
    // SetAsPointer retypes the variable as SQL_TEXT of its own 16-byte length, so the 17th
    // character is dropped.
    EXPECT_EQ(FArea[0].SQLType(), SQL_TEXT);
    EXPECT_EQ(FArea[0].AsString(), "abcdefghijklmnop");
    // A null pointer makes the variable null.
    FArea[0].SetAsPointer(nullptr);
    EXPECT_TRUE(FArea[0].IsNull());

    // A DATE is date-and-time text in dialect 1, date text in dialect 3 and nothing in dialect 2.
    EXPECT_EQ(FArea[7].AsString(), "01/02/2024");
    // Under dialect 2 a DATE has no text and reads as empty.
    FContext.Dialect = 2;
    EXPECT_EQ(FArea[7].AsString(), "");
    FContext.Dialect = 1;
    EXPECT_EQ(FArea[7].AsString(), "01/02/2024");  // midnight: the time is left out

    // An unknown type code in a description raises error 35 naming the code during Lay, even after
    // a valid variable.
    const fbtest::ClientFailure unknown = ClientFailureOf([&] { Lay({{SQL_LONG, 4, 0, "OK"}, {998, 4, 0, "BAD"}}); });
    EXPECT_EQ(unknown.code, 35);
    EXPECT_EQ(unknown.message, "Unknown SQL Data type (998)");
}

// In dialect 1 a currency written to an INTEGER variable turns it into a DOUBLE (raw 12345 becomes
// 1.2345), and a date turns it into a TIMESTAMP; back in dialect 3 the same date write gives
// SQL_TYPE_DATE.
TEST_F(HandLaidArea, DialectOneWritesDoublesAndTimestamps) {
    Lay({{SQL_LONG, 4, 0, "C"}, {SQL_LONG, 4, 0, "D"}});
    FContext.Dialect = 1;
    FArea[0].SetAsCurrency(Currency::FromRaw(12345));
    FArea[1].SetAsDate(TDateTime(QDate(2024, 2, 1)));
    EXPECT_EQ(FArea[0].SQLType(), SQL_DOUBLE);
    EXPECT_EQ(FArea[0].AsDouble(), 1.2345);
    EXPECT_EQ(FArea[1].SQLType(), SQL_TIMESTAMP);
    EXPECT_EQ(FArea[1].AsDate(), TDateTime(QDate(2024, 2, 1)));
    FContext.Dialect = 3;
    FArea[1].SetAsDate(TDateTime(QDate(2024, 2, 1)));
    EXPECT_EQ(FArea[1].SQLType(), SQL_TYPE_DATE);
}
