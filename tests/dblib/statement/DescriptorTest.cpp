/*
 * Runs typed writes and reads of each column type against a real database. SetUp creates ALLTYPES
 * with one column per type. Tests fill columns through an insert's named parameters, run it, and
 * read the row back with ReadRow's select * to check each field's readings. Parameters and fields
 * are both TPxoXSQLVAR, so the same Set and As methods serve both directions. Some tests attach
 * again with another connection character set through fbtest::Attach and then read the stored rows
 * through the fixture's connection. Expected texts use a decimal comma and day/month/year dates.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QLibrary>
#include <QRandomGenerator>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "FbFixture.h"
#include "Pxo.h"
#include "PxoSQL.h"
#include "PxoXSQLDA.h"

using fbtest::ClientFailureOf;

namespace {

// Each value is cut to a char, so 0xFF and 0x80 become bytes 255 and 128, which lets tests spell
// raw octets.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values) bytes.append(static_cast<char>(v));
    return bytes;
}

// Returns 512 bytes, 0 to 255 in order twice, so any byte that is altered, dropped or cut at a
// zero shows.
QByteArray EveryByteTwice() {
    QByteArray bytes;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
    return bytes;
}

// 13:14:15.1234 gives (13 × 3600 + 14 × 60 + 15) × 10000 + 1234 = 476551234 ticks.
TDateTime At(int y, int mo, int d, int h, int mi, int s, int tenThousandths) {
    return TDateTime(QDate(y, mo, d), static_cast<quint32>((h * 3600 + mi * 60 + s) * 10000 + tenThousandths));
}

}  // namespace

class Descriptor : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // C_COMPUTED doubles C_INTEGER, which lets a test read a value beyond 32 bits; C_ARRAY
        // holds three integers.
        OpenWith(
            {"create table ALLTYPES ("
             " ID integer not null primary key,"
             " C_CHAR char(10),"
             " C_VARCHAR varchar(20),"
             " C_WIN varchar(20) character set WIN1252,"
             " C_OCTETS char(8) character set OCTETS,"
             " C_VAROCTETS varchar(16) character set OCTETS,"
             " C_SMALLINT smallint,"
             " C_INTEGER integer,"
             " C_BIGINT bigint,"
             " C_NUM41 numeric(4,1),"
             " C_NUM92 numeric(9,2),"
             " C_DEC183 decimal(18,3),"
             " C_NUM184 numeric(18,4),"
             " C_NUM186 numeric(18,6),"
             " C_NUM182 numeric(18,2),"
             " C_FLOAT float,"
             " C_DOUBLE double precision,"
             " C_DATE date,"
             " C_TIME time,"
             " C_TIMESTAMP timestamp,"
             " C_BOOLEAN boolean,"
             " C_TEXTBLOB blob sub_type text,"
             " C_BINBLOB blob sub_type binary,"
             " C_ARRAY integer[3],"
             " C_COMPUTED computed by (C_INTEGER * 2))"});
    }

    // db is passed on to Linked; tests give an attachment's database to run a statement on that
    // connection.
    std::unique_ptr<TPxoSQL> NewSQL(const QString& sql, TPxoDatabase* db = nullptr) {
        auto q = Linked<TPxoSQL>(db);
        q->SetSQL(sql);
        return q;
    }

    // One row of ALLTYPES with ID id, read back whole.
    std::unique_ptr<TPxoSQL> ReadRow(int id) {
        auto q = NewSQL("select * from ALLTYPES where ID = " + QString::number(id));
        q->ExecQuery();
        // A missing row fails the test, but the statement is still returned, positioned at its
        // end.
        EXPECT_FALSE(q->Eof());
        return q;
    }
};

// One column of a round trip: write is applied to the insert's parameter of that name, and check
// is applied to the field read back.
struct RoundTrip {
    const char* column;
    std::function<void(TPxoXSQLVAR&)> write;
    std::function<void(const TPxoXSQLVAR&)> check;
};

// Two rows of extreme and typical values go in through typed setters, each insert is committed,
// and every column is read back by name; row 2 includes the last time tick, TicksPerDay − 1, and
// the extremes of each integer range.
TEST_F(Descriptor, EveryTypeRoundTripsThroughTypedParameters) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    const QByteArray binary = EveryByteTwice();
    const QString longText = QString("texto com ação ").repeated(2000);
    const std::vector<std::vector<RoundTrip>> rows = {
        {
            {"C_CHAR", [](TPxoXSQLVAR& p) { p.SetAsString("ação"); },
             [](const TPxoXSQLVAR& c) {
                 // CHAR(10) comes back without its padding, both as text and as UTF-8 bytes.
                 EXPECT_EQ(c.AsString(), "ação");
                 EXPECT_EQ(c.AsBytes(), QString("ação").toUtf8());
             }},
            {"C_VARCHAR", [](TPxoXSQLVAR& p) { p.SetAsString("Olá, mundo"); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsString(), "Olá, mundo"); }},
            {"C_WIN", [](TPxoXSQLVAR& p) { p.SetAsString("ação €"); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsString(), "ação €"); }},
            {"C_OCTETS",
             [](TPxoXSQLVAR& p) {
                 p.SetAsBytes(Bytes({0, 0xFF, 0x80, 1, 'a', 'b', 0x20, 0}));
             },
             [](const TPxoXSQLVAR& c) {
                 // Zero bytes, the last one included, survive exactly, and an OCTETS field reads
                 // as a byte-array variant.
                 EXPECT_EQ(c.AsBytes(), Bytes({0, 0xFF, 0x80, 1, 'a', 'b', 0x20, 0}));
                 EXPECT_EQ(c.AsVariant().typeId(), QMetaType::QByteArray);
             }},
            {"C_VAROCTETS", [](TPxoXSQLVAR& p) { p.SetAsString(QString::fromLatin1("\xFE\x01 ")); },
             [](const TPxoXSQLVAR& c) {
                 // Text written to OCTETS goes in as one byte per Latin-1 character, with the
                 // trailing blank kept.
                 EXPECT_EQ(c.AsBytes(), Bytes({0xFE, 1, 0x20}));
                 EXPECT_EQ(c.AsString(), QString::fromLatin1("\xFE\x01 "));
             }},
            {"C_SMALLINT", [](TPxoXSQLVAR& p) { p.SetAsShort(-32768); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsShort(), -32768); }},
            {"C_INTEGER", [](TPxoXSQLVAR& p) { p.SetAsInteger(std::numeric_limits<int>::min()); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsInteger(), std::numeric_limits<int>::min()); }},
            {"C_BIGINT", [&](TPxoXSQLVAR& p) { p.SetAsInt64(kMin); },
             [&](const TPxoXSQLVAR& c) {
                 EXPECT_EQ(c.AsInt64(), kMin);
                 // The variant of a BIGINT holds the qint64 itself.
                 EXPECT_EQ(c.AsVariant(), QVariant(kMin));
             }},
            {"C_NUM41",
             [](TPxoXSQLVAR& p) {
                 p.SetAsBcd(Decimal{-9999, 1});
             },
             [](const TPxoXSQLVAR& c) {
                 EXPECT_EQ(c.AsBcd(), (Decimal{-9999, 1}));
                 // Decimal{-9999, 1} is -999.9 at scale 1.
                 EXPECT_EQ(c.AsString(), "-999,9");
             }},
            {"C_NUM92", [](TPxoXSQLVAR& p) { p.SetAsCurrency(Currency::FromRaw(12345600)); },
             [](const TPxoXSQLVAR& c) {
                 EXPECT_EQ(c.AsCurrency(), Currency::FromRaw(12345600));
                 // Raw 12345600 divided by 10000 is 1234.56.
                 EXPECT_EQ(c.AsString(), "1234,56");
                 EXPECT_EQ(c.AsVariant().value<Currency>(), Currency::FromRaw(12345600));
             }},
            {"C_DEC183", [](TPxoXSQLVAR& p) { p.SetAsString("-123456789012345,678"); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsString(), "-123456789012345,678"); }},
            {"C_NUM184", [&](TPxoXSQLVAR& p) { p.SetAsCurrency(Currency::FromRaw(kMax)); },
             [&](const TPxoXSQLVAR& c) {
                 EXPECT_EQ(c.AsCurrency(), Currency::FromRaw(kMax));
                 // NUMERIC(18,4) has Currency's own four places, so the largest raw value
                 // 9223372036854775807 reads as 922337203685477,5807.
                 EXPECT_EQ(c.AsString(), "922337203685477,5807");
             }},
            {"C_NUM186",
             [](TPxoXSQLVAR& p) {
                 p.SetAsBcd(Decimal{123456789012345678, 6});
             },
             [](const TPxoXSQLVAR& c) {
                 EXPECT_EQ(c.AsBcd(), (Decimal{123456789012345678, 6}));
                 // 123456789012345678 at scale 6 puts the comma six digits from the right.
                 EXPECT_EQ(c.AsString(), "123456789012,345678");
                 EXPECT_EQ(c.AsVariant().value<Decimal>(), (Decimal{123456789012345678, 6}));
             }},
            {"C_NUM182", [](TPxoXSQLVAR& p) { p.SetAsString("12345678901234567,89"); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsString(), "12345678901234567,89"); }},
            {"C_FLOAT", [](TPxoXSQLVAR& p) { p.SetAsFloat(1.5f); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsFloat(), 1.5f); }},
            {"C_DOUBLE", [](TPxoXSQLVAR& p) { p.SetAsDouble(0.1); },
             [](const TPxoXSQLVAR& c) {
                 EXPECT_EQ(c.AsDouble(), 0.1);
                 EXPECT_EQ(c.AsString(), "0,1");
             }},
            {"C_DATE", [](TPxoXSQLVAR& p) { p.SetAsDate(TDateTime(QDate(2024, 2, 29))); },
             [](const TPxoXSQLVAR& c) {
                 EXPECT_EQ(c.AsDate(), TDateTime(QDate(2024, 2, 29)));
                 EXPECT_EQ(c.AsString(), "29/02/2024");
             }},
            {"C_TIME", [](TPxoXSQLVAR& p) { p.SetAsTime(At(1899, 12, 30, 13, 14, 15, 1234)); },
             [](const TPxoXSQLVAR& c) {
                 // Times carry the date 1899-12-30; the text drops the 1234 ten-thousandths that
                 // the value keeps.
                 EXPECT_EQ(c.AsTime(), At(1899, 12, 30, 13, 14, 15, 1234));
                 EXPECT_EQ(c.AsString(), "13:14:15");
             }},
            {"C_TIMESTAMP", [](TPxoXSQLVAR& p) { p.SetAsDateTime(At(2024, 2, 29, 10, 20, 30, 9876)); },
             [](const TPxoXSQLVAR& c) {
                 EXPECT_EQ(c.AsDateTime(), At(2024, 2, 29, 10, 20, 30, 9876));
                 EXPECT_EQ(c.AsString(), "29/02/2024 10:20:30");
                 // The variant carries a TDateTime with its fraction.
                 EXPECT_EQ(c.AsVariant().value<TDateTime>(), At(2024, 2, 29, 10, 20, 30, 9876));
             }},
            {"C_BOOLEAN", [](TPxoXSQLVAR& p) { p.SetAsBoolean(true); },
             [](const TPxoXSQLVAR& c) {
                 EXPECT_TRUE(c.AsBoolean());
                 // A BOOLEAN reads as "True" and as integer 1.
                 EXPECT_EQ(c.AsString(), "True");
                 EXPECT_EQ(c.AsInteger(), 1);
                 EXPECT_EQ(c.AsVariant(), QVariant(true));
             }},
            {"C_TEXTBLOB", [&](TPxoXSQLVAR& p) { p.SetAsString(longText); },
             [&](const TPxoXSQLVAR& c) {
                 // longText is 2000 × 15 = 30000 characters, far beyond any VARCHAR here.
                 EXPECT_EQ(c.AsString(), longText);
                 EXPECT_EQ(c.AsVariant(), QVariant("(Blob)"));
             }},
            {"C_BINBLOB", [&](TPxoXSQLVAR& p) { p.SetAsBytes(binary); },
             [&](const TPxoXSQLVAR& c) {
                 EXPECT_TRUE(c.IsNullable());  // type word 521: still bytes
                 EXPECT_EQ(c.AsBytes(), binary);
             }},
        },
        {
            {"C_SMALLINT", [](TPxoXSQLVAR& p) { p.SetAsShort(32767); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsShort(), 32767); }},
            {"C_INTEGER", [](TPxoXSQLVAR& p) { p.SetAsInteger(std::numeric_limits<int>::max()); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsInteger(), std::numeric_limits<int>::max()); }},
            {"C_BIGINT", [&](TPxoXSQLVAR& p) { p.SetAsInt64(kMax); },
             [&](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsInt64(), kMax); }},
            {"C_NUM184", [&](TPxoXSQLVAR& p) { p.SetAsString("-922337203685477,5808"); },
             [&](const TPxoXSQLVAR& c) {
                 EXPECT_EQ(c.AsCurrency(), Currency::FromRaw(kMin));
                 EXPECT_EQ(c.AsString(), "-922337203685477,5808");
                 // Decimal keeps the whole kMin at scale 4.
                 EXPECT_EQ(c.AsBcd(), (Decimal{kMin, 4}));
             }},
            {"C_NUM186", [](TPxoXSQLVAR& p) { p.SetAsString("-0,000001"); },
             [](const TPxoXSQLVAR& c) {
                 EXPECT_EQ(c.AsString(), "-0,000001");
                 // -0.000001 to four places is 0, so the currency's raw value is 0.
                 EXPECT_EQ(c.AsCurrency(), Currency::FromRaw(0));
             }},
            {"C_DOUBLE", [](TPxoXSQLVAR& p) { p.SetAsDouble(-1.7976931348623157e308); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsDouble(), -1.7976931348623157e308); }},
            {"C_DATE", [](TPxoXSQLVAR& p) { p.SetAsDate(TDateTime(QDate(1, 1, 1))); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsDate().Date(), QDate(1, 1, 1)); }},
            {"C_TIME", [](TPxoXSQLVAR& p) { p.SetAsTime(At(1899, 12, 30, 23, 59, 59, 9999)); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsTime().Ticks(), TDateTime::TicksPerDay - 1); }},
            {"C_TIMESTAMP", [](TPxoXSQLVAR& p) { p.SetAsDateTime(At(9999, 12, 31, 23, 59, 59, 9999)); },
             [](const TPxoXSQLVAR& c) { EXPECT_EQ(c.AsDateTime(), At(9999, 12, 31, 23, 59, 59, 9999)); }},
            {"C_BOOLEAN", [](TPxoXSQLVAR& p) { p.SetAsBoolean(false); },
             [](const TPxoXSQLVAR& c) {
                 EXPECT_FALSE(c.AsBoolean());
                 // false is a value, not a null.
                 EXPECT_FALSE(c.IsNull());
             }},
            {"C_TEXTBLOB", [](TPxoXSQLVAR& p) { p.SetAsString(""); },  // an empty blob, not null
             [](const TPxoXSQLVAR& c) {
                 EXPECT_FALSE(c.IsNull());
                 EXPECT_EQ(c.AsString(), "");
             }},
        },
    };

    // Each insert names only ID and its round-trip columns, so every other column stays null.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        QStringList columns{"ID"}, params{":ID"};
        for (const RoundTrip& c : rows[r]) {
            columns << c.column;
            params << QString(":") + c.column;
        }
        auto insert = NewSQL("insert into ALLTYPES (" + columns.join(", ") + ") values (" + params.join(", ") + ")");
        insert->ParamByName("ID").SetAsInteger(r + 1);
        // Parameters are found by the column names because the insert names each parameter after
        // its column.
        for (const RoundTrip& c : rows[r]) c.write(insert->ParamByName(c.column));
        insert->ExecQuery();
        FTransaction->Commit();

        auto row = ReadRow(r + 1);
        for (const RoundTrip& c : rows[r]) {
            SCOPED_TRACE(QString("row %1, %2").arg(r + 1).arg(c.column).toStdString());
            c.check(row->FieldByName(c.column));
        }
    }
    // The computed column of row 1 leaves the 32-bit range: read whole, never wrapped.
    auto row = ReadRow(1);
    // Row 1 stores INT_MIN, and -2147483648 × 2 is -4294967296, which AsInt64 returns and
    // AsInteger refuses with 38.
    EXPECT_EQ(row->FieldByName("C_COMPUTED").AsInt64(), -4294967296LL);
    EXPECT_EQ(ClientFailureOf([&] { row->FieldByName("C_COMPUTED").AsInteger(); }).code, 38);
}

// Row 1 has only its ID, so every other column, computed and array included, is null, and each
// reading gives its type's zero or empty value without error; the loop starts at 1 to skip ID.
TEST_F(Descriptor, NullsReadAsZeroValues) {
    fbtest::ExecSQL(*FTransaction, "insert into ALLTYPES (ID) values (1)");
    auto row = ReadRow(1);
    for (int i = 1; i < row->Current().Count(); ++i) {
        const TPxoXSQLVAR& c = row->Current()[i];
        SCOPED_TRACE(c.Name().toStdString());
        EXPECT_TRUE(c.IsNull());
        EXPECT_FALSE(c.AsVariant().isValid());
        EXPECT_EQ(c.AsInteger(), 0);
        EXPECT_EQ(c.AsString(), "");
        EXPECT_EQ(c.AsCurrency(), Currency{});
        EXPECT_EQ(c.AsDateTime(), TDateTime());
        EXPECT_EQ(c.AsBytes(), QByteArray());
    }
}

// Fractions of .1234 and .5678 seconds come back as 1234 and 5678 ten-thousandths.
TEST_F(Descriptor, TimeFractionsOfTheServerAreKept) {
    auto q = NewSQL(
        "select cast('2024-02-01 10:20:30.1234' as timestamp), cast('10:20:30.5678' as time) "
        "from rdb$database");
    q->ExecQuery();
    EXPECT_EQ(q->Fields(0).AsDateTime(), At(2024, 2, 1, 10, 20, 30, 1234));
    EXPECT_EQ(q->Fields(1).AsTime(), At(1899, 12, 30, 10, 20, 30, 5678));

    // Read and written back unchanged, the value reaches the server unchanged.
    auto insert = NewSQL("insert into ALLTYPES (ID, C_TIMESTAMP, C_TIME) values (1, :ts, :t)");
    // The variant from AsVariant holds the TDateTime with its fraction, which SetAsVariant writes
    // back whole.
    insert->ParamByName("TS").SetAsVariant(q->Fields(0).AsVariant());
    insert->ParamByName("T").SetAsVariant(q->Fields(1).AsVariant());
    insert->ExecQuery();
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction,
                                   "select count(*) from ALLTYPES where "
                                   "C_TIMESTAMP = '2024-02-01 10:20:30.1234' and "
                                   "C_TIME = '10:20:30.5678'"),
              1);
}

// Each column converts the text by its described type: "123,45" to raw 1234500, "1,5E3" to 1500,
// "10:20" to 10:20:00, "true" to a true BOOLEAN.
TEST_F(Descriptor, TextWritesFollowTheDescribedType) {
    auto insert = NewSQL(
        "insert into ALLTYPES (ID, C_INTEGER, C_VARCHAR, C_NUM92, C_DOUBLE, C_TIMESTAMP, C_TIME, C_DATE, C_BOOLEAN) "
        "values (:ID, :C_INTEGER, :C_VARCHAR, :C_NUM92, :C_DOUBLE, :C_TIMESTAMP, :C_TIME, :C_DATE, :C_BOOLEAN)");
    const auto write = [&](int id, const QStringList& texts) {
        insert->ParamByName("ID").SetAsInteger(id);
        const QStringList names{"C_INTEGER",   "C_VARCHAR", "C_NUM92", "C_DOUBLE",
                                "C_TIMESTAMP", "C_TIME",    "C_DATE",  "C_BOOLEAN"};
        // Every parameter is written through SetAsString with the text at the same index.
        for (int i = 0; i < names.size(); ++i) insert->ParamByName(names[i]).SetAsString(texts[i]);
        insert->ExecQuery();
    };
    write(1, {"-7", "", "123,45", "1,5E3", "29/02/2024 10:20:30", "10:20", "29/02/2024", "true"});
    write(2, {"", "x", "", "", "", "", "", ""});  // the same parameters, emptied: nulls again

    auto row = ReadRow(1);
    EXPECT_EQ(row->FieldByName("C_INTEGER").AsInteger(), -7);
    EXPECT_FALSE(row->FieldByName("C_VARCHAR").IsNull());  // '' is a text, not null
    EXPECT_EQ(row->FieldByName("C_NUM92").AsCurrency(), Currency::FromRaw(1234500));
    EXPECT_EQ(row->FieldByName("C_DOUBLE").AsDouble(), 1500.0);
    EXPECT_EQ(row->FieldByName("C_TIMESTAMP").AsDateTime(), At(2024, 2, 29, 10, 20, 30, 0));
    // "10:20" gained zero seconds.
    EXPECT_EQ(row->FieldByName("C_TIME").AsString(), "10:20:00");
    EXPECT_EQ(row->FieldByName("C_DATE").AsString(), "29/02/2024");
    EXPECT_TRUE(row->FieldByName("C_BOOLEAN").AsBoolean());
    row = ReadRow(2);
    // C_VARCHAR is left out because row 2 gives it "x".
    for (const char* name : {"C_INTEGER", "C_NUM92", "C_DOUBLE", "C_TIMESTAMP", "C_TIME", "C_DATE", "C_BOOLEAN"})
        EXPECT_TRUE(row->FieldByName(name).IsNull()) << name;

    // Texts that do not convert change nothing.
    TPxoXSQLVAR& number = insert->ParamByName("C_NUM92");
    // A valid value is set first, so the check below shows that the refused writes left it alone.
    number.SetAsString("1,5");
    for (const char* text : {"1.234", "abc", "1,2,3"})
        EXPECT_EQ(ClientFailureOf([&] { number.SetAsString(text); }).code, 38) << text;
    // 1,5 is raw 15000.
    EXPECT_EQ(number.AsCurrency(), Currency::FromRaw(15000));
    // 31 February is not a date, so the write is refused.
    EXPECT_EQ(ClientFailureOf([&] { insert->ParamByName("C_TIMESTAMP").SetAsString("31/02/2024"); }).code, 38);
}

// UTF8 and WIN1252 attachments insert IDs 1 and 2, read them through their own connection and then
// through the fixture's, and then check that the VARCHAR limit is counted by the connection's own
// measure.
TEST_F(Descriptor, TextIsMeasuredInEncodedBytes) {
    for (const QString charSet : {"UTF8", "WIN1252"}) {
        fbtest::Attachment a = fbtest::Attach(FDatabasePath, fbtest::EmbeddedParams("SYSDBA", charSet));
        SCOPED_TRACE(charSet.toStdString());

        const int id = charSet == "UTF8" ? 1 : 2;
        auto insert = NewSQL(
            "insert into ALLTYPES (ID, C_VARCHAR, C_WIN, C_CHAR, C_TEXTBLOB) values (:ID, :V, :W, :C, :B)", a.db.get());
        insert->ParamByName("ID").SetAsInteger(id);
        insert->ParamByName("V").SetAsString("ação");
        insert->ParamByName("W").SetAsString("ação");
        insert->ParamByName("C").SetAsString("ãããããããããã");  // ten characters, twenty UTF-8 bytes
        insert->ParamByName("B").SetAsString("memória");
        insert->ExecQuery();
        a.tr->Commit();
        auto row = NewSQL("select C_VARCHAR, C_WIN, C_CHAR, C_TEXTBLOB from ALLTYPES where ID = " + QString::number(id),
                          a.db.get());
        row->ExecQuery();
        EXPECT_EQ(row->Fields(0).AsString(), "ação");
        EXPECT_EQ(row->Fields(1).AsString(), "ação");
        EXPECT_EQ(row->Fields(2).AsString(), "ãããããããããã");
        EXPECT_EQ(row->Fields(3).AsString(), "memória");
        row->Close();
        auto stored = ReadRow(id);  // through the UTF8 connection: the server holds the text itself
        EXPECT_EQ(stored->FieldByName("C_VARCHAR").AsString(), "ação");
        EXPECT_EQ(stored->FieldByName("C_TEXTBLOB").AsString(), "memória");
        // The select is released before the fixture's transaction commits.
        stored.reset();
        FTransaction->Commit();

        // Longer than any parameter may be: refused, never wrapped or cut.
        EXPECT_EQ(ClientFailureOf([&] { insert->ParamByName("V").SetAsString(QString(40000, 'x')); }).code, 38);
        if (charSet == "WIN1252") {  // the column's 20 bytes are the limit
            EXPECT_EQ(ClientFailureOf([&] { insert->ParamByName("V").SetAsString(QString(21, 'x')); }).code, 38);
            insert->ParamByName("V").SetAsString(QString(20, 'x'));
        } else {  // the column's 20 characters are the limit, whatever their bytes
            EXPECT_EQ(ClientFailureOf([&] { insert->ParamByName("V").SetAsString(QString(21, 'x')); }).code, 38);
            insert->ParamByName("ID").SetAsInteger(3);
            insert->ParamByName("B").Clear();  // its blob went into the row already
            // Twenty 'ã' are forty UTF-8 bytes, yet they are accepted and char_length counts 20.
            insert->ParamByName("V").SetAsString(QString(20, u'ã'));
            insert->ExecQuery();
            EXPECT_EQ(fbtest::QueryInteger(*a.tr, "select char_length(C_VARCHAR) from ALLTYPES where ID = 3"), 20);
        }
        // Row 3 is rolled back; rows 1 and 2 were committed above.
        a.tr->Rollback();
    }
}

// On a connection with character set NONE, text for the WIN1252 column is measured in that
// column's bytes: 21 'ç' are refused and 20 fit. The stored text then reads the same through the
// fixture's connection.
TEST_F(Descriptor, AccentedTextOnAConnectionWithoutCharacterSet) {
    fbtest::Attachment a = fbtest::Attach(FDatabasePath, fbtest::EmbeddedParams("SYSDBA", "NONE"));

    const QString text = "ação € Ñ";
    auto insert = NewSQL("insert into ALLTYPES (ID, C_WIN) values (1, :W)", a.db.get());
    EXPECT_EQ(ClientFailureOf([&] { insert->ParamByName("W").SetAsString(QString(21, u'ç')); }).code, 38);
    insert->ParamByName("W").SetAsString(QString(20, u'ç'));  // one byte each in Windows-1252
    insert->ParamByName("W").SetAsString(text);
    insert->ExecQuery();
    a.tr->Commit();

    auto read = NewSQL("select C_WIN from ALLTYPES where ID = 1", a.db.get());
    read->ExecQuery();
    EXPECT_EQ(read->Fields(0).AsString(), text);
    // The statement's handle is freed before the row is read through the fixture's connection.
    read->FreeHandle();
    auto utf8 = ReadRow(1);  // what the server stored is the text, not its bytes misread
    EXPECT_EQ(utf8->FieldByName("C_WIN").AsString(), text);
}

TEST_F(Descriptor, ArrayColumnsTravelAsTheirIdentifier) {
    // The array's elements go through the client's slice calls, which the library does not bind.
    QLibrary client(fbtest::kClientLibrary);
    ASSERT_TRUE(client.load());
    // Each entry point is looked up by name and cast to its declared signature; a missing one
    // fails ASSERT_TRUE below.
    const auto lookup = reinterpret_cast<decltype(&isc_array_lookup_bounds)>(client.resolve("isc_array_lookup_bounds"));
    const auto put = reinterpret_cast<decltype(&isc_array_put_slice)>(client.resolve("isc_array_put_slice"));
    const auto get = reinterpret_cast<decltype(&isc_array_get_slice)>(client.resolve("isc_array_get_slice"));
    ASSERT_TRUE(lookup && put && get);
    // The slice calls need a started transaction handle.
    FTransaction->StartTransaction();
    ISC_STATUS_ARRAY status;
    ISC_ARRAY_DESC desc;
    ASSERT_EQ(lookup(status, FDatabase->HandleAddress(), FTransaction->HandleAddress(), "ALLTYPES", "C_ARRAY", &desc),
              0);
    ISC_LONG values[3] = {7, -8, 2000000000};
    ISC_LONG length = sizeof values;
    ISC_QUAD id{};
    // put_slice fills id with the new array's identifier, which the insert then stores.
    ASSERT_EQ(put(status, FDatabase->HandleAddress(), FTransaction->HandleAddress(), &id, &desc, values, &length), 0);

    auto insert = NewSQL("insert into ALLTYPES (ID, C_ARRAY) values (:ID, :A)");
    EXPECT_EQ(insert->ParamByName("A").SQLType(), SQL_ARRAY);
    insert->ParamByName("ID").SetAsInteger(1);
    insert->ParamByName("A").SetAsQuad(id);
    insert->ExecQuery();
    insert->ParamByName("ID").SetAsInteger(2);
    insert->ParamByName("A").SetIsNull(true);
    insert->ExecQuery();

    auto row = ReadRow(1);
    const TPxoXSQLVAR& array = row->FieldByName("C_ARRAY");
    EXPECT_FALSE(array.IsNull());
    // An array reads only as placeholder text and variant and as its identifier; read as an
    // integer it raises 38.
    EXPECT_EQ(array.AsString(), "(Array)");
    EXPECT_EQ(array.AsVariant(), QVariant("(Array)"));
    EXPECT_EQ(ClientFailureOf([&] { array.AsInteger(); }).code, 38);
    ISC_QUAD stored = array.AsQuad();
    ISC_LONG read[3] = {};
    length = sizeof read;
    ASSERT_EQ(get(status, FDatabase->HandleAddress(), FTransaction->HandleAddress(), &stored, &desc, read, &length), 0);
    EXPECT_EQ(std::vector<ISC_LONG>(read, read + 3), std::vector<ISC_LONG>(values, values + 3));

    // An array is never assigned: the parameter keeps its value.
    insert->ParamByName("A").SetAsQuad(id);
    insert->ParamByName("A").Assign(array);
    EXPECT_EQ(insert->ParamByName("A").AsQuad().gds_quad_low, id.gds_quad_low);
    // Row 2's SetIsNull(true) stored a null array.
    EXPECT_TRUE(ReadRow(2)->FieldByName("C_ARRAY").IsNull());
}

// An 8-byte DB_KEY reads as bytes and as text of one Latin-1 character per byte, and either finds
// the row again as a parameter; 9 bytes, one more than the key, are refused with 38, as is the
// text "ação€".
TEST_F(Descriptor, RowKeysAndOctetsAreBytes) {
    fbtest::ExecSQL(*FTransaction, "insert into ALLTYPES (ID, C_OCTETS) values (1, x'00FF80010203FE00')");
    fbtest::ExecSQL(*FTransaction, "insert into ALLTYPES (ID) values (2)");
    auto keys = NewSQL("select RDB$DB_KEY, C_OCTETS from ALLTYPES where ID = 1");
    keys->ExecQuery();
    // The key and its text are taken before Close because both are used after it.
    const QByteArray key = keys->Fields(0).AsBytes();
    const QString keyText = keys->Fields(0).AsString();
    EXPECT_EQ(key.size(), 8);
    EXPECT_EQ(keyText, QString::fromLatin1(key));
    EXPECT_EQ(keys->Fields(1).AsBytes(), QByteArray::fromHex("00FF80010203FE00"));
    keys->Close();

    auto byKey = NewSQL("select ID from ALLTYPES where RDB$DB_KEY = :k");
    byKey->ParamByName("K").SetAsBytes(key);
    byKey->ExecQuery();
    EXPECT_EQ(byKey->Fields(0).AsInteger(), 1);
    byKey->Close();
    byKey->ParamByName("K").SetAsString(keyText);
    byKey->ExecQuery();
    EXPECT_EQ(byKey->Fields(0).AsInteger(), 1);
    byKey->Close();
    EXPECT_EQ(ClientFailureOf([&] { byKey->ParamByName("K").SetAsBytes(QByteArray(9, 'k')); }).code, 38);
    EXPECT_EQ(ClientFailureOf([&] { byKey->ParamByName("K").SetAsString("ação€"); }).code, 38);
}

// Variants convert by the parameter's described type: true into INTEGER gives 1, quint32
// 4000000000 goes into BIGINT, Currency raw -500 gives -0,05, and a QDateTime's 123 milliseconds
// become 1230 ten-thousandths.
TEST_F(Descriptor, VariantWrites) {
    auto insert = NewSQL(
        "insert into ALLTYPES (ID, C_INTEGER, C_BIGINT, C_DOUBLE, C_NUM92, C_NUM186, C_TIMESTAMP, "
        "C_BOOLEAN, C_VARCHAR, C_BINBLOB) values (1, :I, :B, :D, :N, :M, :TS, :BOOL, :V, :BLOB)");
    TPxoXSQLDA& p = insert->Params();
    p.ByName("I").SetAsVariant(QVariant(true));  // an integer column takes 1
    p.ByName("B").SetAsVariant(QVariant(quint32(4000000000u)));
    p.ByName("D").SetAsVariant(QVariant(2.25f));
    p.ByName("N").SetAsVariant(QVariant::fromValue(Currency::FromRaw(-500)));
    p.ByName("M").SetAsVariant(QVariant::fromValue(Decimal{-1234567890123456, 6}));
    p.ByName("TS").SetAsVariant(QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123), Qt::UTC)));
    p.ByName("BOOL").SetAsVariant(QVariant(true));
    p.ByName("V").SetAsVariant(QVariant(QString("texto")));
    p.ByName("BLOB").SetAsVariant(QVariant(QByteArray("\x00\x01", 2)));
    insert->ExecQuery();

    auto row = ReadRow(1);
    EXPECT_EQ(row->FieldByName("C_INTEGER").AsInteger(), 1);
    EXPECT_EQ(row->FieldByName("C_BIGINT").AsInt64(), 4000000000LL);
    EXPECT_EQ(row->FieldByName("C_DOUBLE").AsDouble(), 2.25);
    EXPECT_EQ(row->FieldByName("C_NUM92").AsString(), "-0,05");
    EXPECT_EQ(row->FieldByName("C_NUM186").AsString(), "-1234567890,123456");
    EXPECT_EQ(row->FieldByName("C_TIMESTAMP").AsDateTime(), At(2024, 5, 6, 7, 8, 9, 1230));
    EXPECT_TRUE(row->FieldByName("C_BOOLEAN").AsBoolean());
    EXPECT_EQ(row->FieldByName("C_VARCHAR").AsVariant(), QVariant(QString("texto")));
    EXPECT_EQ(row->FieldByName("C_BINBLOB").AsBytes(), QByteArray("\x00\x01", 2));

    TPxoXSQLVAR& b = p.ByName("B");
    b.SetAsVariant(QVariant(qint64(5)));
    // The largest quint64 is beyond BIGINT and is refused with 38; a list and an object pointer
    // raise the other errors below.
    EXPECT_EQ(ClientFailureOf([&] { b.SetAsVariant(QVariant(std::numeric_limits<quint64>::max())); }).code, 38);
    EXPECT_EQ(ClientFailureOf([&] { b.SetAsVariant(QVariantList{1, 2}); }).message, "Unsupported feature");
    EXPECT_EQ(
        ClientFailureOf([&] { b.SetAsVariant(QVariant::fromValue(static_cast<QObject*>(insert.get()))); }).message,
        "Not permitted");
    EXPECT_EQ(b.AsInt64(), 5);  // refused writes leave the value
    b.SetAsVariant(QVariant::fromValue(uchar(200)));
    EXPECT_EQ(b.AsInt64(), 200);
    // An invalid QVariant makes the parameter null.
    b.SetAsVariant(QVariant());
    EXPECT_TRUE(b.IsNull());
}

struct BooleanWrite {
    const char* what;
    std::function<void(TPxoXSQLVAR&)> write;
    std::optional<bool> stored;  // nothing: null
};

// A parameter the server describes as BOOLEAN takes a BOOLEAN from every writing that has a truth
// value: numbers (0 is false), texts of either kind, variants.
TEST_F(Descriptor, BooleanParametersTakeABooleanFromEveryWriting) {
    // Any non-zero number is true (-5 included), text is trimmed and read as 0, 1, or true or
    // false in either case, and empty text gives null.
    const BooleanWrite writes[] = {
        {"short 1", [](TPxoXSQLVAR& p) { p.SetAsShort(1); }, true},
        {"integer 0", [](TPxoXSQLVAR& p) { p.SetAsInteger(0); }, false},
        {"int64 -5", [](TPxoXSQLVAR& p) { p.SetAsInt64(-5); }, true},
        {"double 0", [](TPxoXSQLVAR& p) { p.SetAsDouble(0); }, false},
        {"currency 1", [](TPxoXSQLVAR& p) { p.SetAsCurrency(Currency::FromRaw(10000)); }, true},
        {"text 0", [](TPxoXSQLVAR& p) { p.SetAsString("0"); }, false},
        {"text 1", [](TPxoXSQLVAR& p) { p.SetAsString(" 1 "); }, true},
        {"text False", [](TPxoXSQLVAR& p) { p.SetAsString("False"); }, false},
        {"text TRUE", [](TPxoXSQLVAR& p) { p.SetAsString("TRUE"); }, true},
        {"empty text", [](TPxoXSQLVAR& p) { p.SetAsString(""); }, std::nullopt},
        {"variant int", [](TPxoXSQLVAR& p) { p.SetAsVariant(QVariant(0)); }, false},
        {"variant bool", [](TPxoXSQLVAR& p) { p.SetAsVariant(QVariant(true)); }, true},
    };
    auto insert = NewSQL("insert into ALLTYPES (ID, C_BOOLEAN) values (:ID, :B)");
    // IDs 1 to 12 follow the order of the writes, so the second loop pairs each row with its
    // write.
    int id = 0;
    for (const BooleanWrite& w : writes) {
        insert->ParamByName("ID").SetAsInteger(++id);
        w.write(insert->ParamByName("B"));
        EXPECT_NO_THROW(insert->ExecQuery()) << w.what;
    }
    FTransaction->Commit();
    id = 0;
    for (const BooleanWrite& w : writes) {
        auto row = ReadRow(++id);
        const TPxoXSQLVAR& b = row->FieldByName("C_BOOLEAN");
        EXPECT_EQ(b.IsNull() ? std::nullopt : std::optional<bool>(b.AsBoolean()), w.stored) << w.what;
    }
    // A text without a truth value is refused before the server sees it.
    TPxoXSQLVAR& b = insert->ParamByName("B");
    // After the refusal the parameter is still typed BOOLEAN.
    EXPECT_EQ(ClientFailureOf([&] { b.SetAsString("talvez"); }).code, 38);
    EXPECT_EQ(b.SQLType(), SQL_BOOLEAN);
}

// The two :P occurrences are parameters 1 and 2, 0 being ID; a write or null through either
// reaches both, so row 1 reads 7 × 10 + 7 = 77.
TEST_F(Descriptor, SameNamedParametersShareEveryWrite) {
    auto insert = NewSQL("insert into ALLTYPES (ID, C_INTEGER, C_BIGINT) values (:ID, :P, :P)");
    TPxoXSQLDA& p = insert->Params();
    p.ByName("ID").SetAsInteger(1);
    p.ByName("P").SetAsInteger(7);
    // Writing P by name marks both occurrences Modified.
    EXPECT_TRUE(p[1].Modified && p[2].Modified);
    insert->ExecQuery();
    p.ByName("ID").SetAsInteger(2);
    p[2].SetIsNull(true);  // through the second occurrence
    insert->ExecQuery();
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select C_INTEGER * 10 + C_BIGINT from ALLTYPES where ID = 1"), 77);
    EXPECT_EQ(
        fbtest::QueryInteger(*FTransaction,
                             "select count(*) from ALLTYPES where ID = 2 and C_INTEGER is null and C_BIGINT is null"),
        1);

    // Nullability changes reach every occurrence too.
    p[1].SetIsNullable(false);
    EXPECT_FALSE(p[1].IsNullable());
    EXPECT_FALSE(p[2].IsNullable());
    p[2].SetIsNull(true);
    EXPECT_TRUE(p[1].IsNull() && p[2].IsNull());
}

// Assign converts between the source field's kind and the parameter's: text becomes a new text
// blob, a blob's contents become text or a new binary blob, and a null source makes the parameter
// null.
TEST_F(Descriptor, AssignCopiesValuesAndPassesBlobsAsBytes) {
    fbtest::ExecSQL(*FTransaction,
                    "insert into ALLTYPES (ID, C_VARCHAR, C_TEXTBLOB, C_INTEGER) values (1, 'do texto', 'do blob', 5)");
    auto source = ReadRow(1);
    auto insert = NewSQL(
        "insert into ALLTYPES (ID, C_TEXTBLOB, C_VARCHAR, C_BINBLOB, C_INTEGER, C_BIGINT, C_WIN) "
        "values (2, :TB, :V, :BB, :I, :N, :W)");
    TPxoXSQLDA& p = insert->Params();
    p.ByName("TB").Assign(source->FieldByName("C_VARCHAR"));   // text into a new blob
    p.ByName("V").Assign(source->FieldByName("C_TEXTBLOB"));   // blob into text
    p.ByName("BB").Assign(source->FieldByName("C_TEXTBLOB"));  // blob into a new blob
    p.ByName("I").Assign(source->FieldByName("C_INTEGER"));
    p.ByName("N").Assign(source->FieldByName("C_BIGINT"));   // null
    p.ByName("W").Assign(source->FieldByName("C_VARCHAR"));  // the whole VARYING record
    insert->ExecQuery();
    source->Close();

    auto row = ReadRow(2);
    EXPECT_EQ(row->FieldByName("C_TEXTBLOB").AsString(), "do texto");
    EXPECT_EQ(row->FieldByName("C_VARCHAR").AsString(), "do blob");
    EXPECT_EQ(row->FieldByName("C_BINBLOB").AsBytes(), QByteArray("do blob"));
    EXPECT_EQ(row->FieldByName("C_INTEGER").AsInteger(), 5);
    EXPECT_TRUE(row->FieldByName("C_BIGINT").IsNull());
    // The VARYING text read from C_VARCHAR arrives as the same text in the WIN1252 column.
    EXPECT_EQ(row->FieldByName("C_WIN").AsString(), "do texto");
}

// 3 MiB plus 17 is 3145745 bytes; fillRange writes 786436 words, covering 3145744 of them, so the
// last byte stays zero.
TEST_F(Descriptor, BlobsFromStreamsAndFiles) {
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
    const QString in = PathOf("in.bin");
    const QString out = PathOf("out.bin");
    {
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(big);
    }
    auto insert = NewSQL("insert into ALLTYPES (ID, C_BINBLOB) values (1, :B)");
    insert->ParamByName("B").LoadFromFile(in);
    insert->ExecQuery();
    auto row = ReadRow(1);
    // SaveToFile writes the blob's whole contents, and the stream copy below must give the same
    // size.
    row->FieldByName("C_BINBLOB").SaveToFile(out);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == big);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    row->FieldByName("C_BINBLOB").SaveToStream(buffer);
    EXPECT_EQ(buffer.size(), big.size());
    // Loading a missing file raises EDatabaseError.
    EXPECT_THROW(insert->ParamByName("B").LoadFromFile(PathOf("missing.bin")), EDatabaseError);
}
