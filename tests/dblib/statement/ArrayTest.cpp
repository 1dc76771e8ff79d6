/*
 * Tests array columns through a loopback server database. The fixture creates table A with one
 * array column per element type and a two-dimensional column M, then inserts row 1 with every
 * array null. Each test fills a TPxoArray, writes it, and stores the id Write returns into row 1
 * through an update (Store). The server then checks each element against a literal built by
 * Literal. Finally a second TPxoArray reads the slice back by the id Stored returns, and
 * ExpectSame compares it element by element. Refused values are checked through ClientFailureOf
 * codes or thrown EPxoError.
 */
#include <gtest/gtest.h>

#include <optional>

#include "FbFixture.h"
#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoArray.h"
#include "PxoSQL.h"
#include "PxoSQLLiterals.h"
#include "PxoWire.h"

using fbtest::ClientFailureOf;

namespace {

// The value is mantissa × 10^-decimals; N(1250, 2) is 12.50.
TFieldValue N(qint64 mantissa, int decimals = 0) {
    return TFieldValue::FromNumber(mantissa, decimals);
}
TFieldValue F(double value) {
    return TFieldValue::FromFloat(value);
}
TFieldValue T(const QString& text) {
    return TFieldValue::FromText(text);
}
TFieldValue B(bool value) {
    return TFieldValue::FromBoolean(value);
}
// The ticks are counted from the start of the day, in TDateTime::TicksPerSecond units.
TFieldValue Stamp(TFieldValue::TKind kind, const QDate& date, quint32 ticks) {
    return TFieldValue::FromDateTime(kind, TDateTime(date, ticks));
}

ISC_TIMESTAMP ServerStamp(const TDateTime& value) {
    ISC_TIMESTAMP stamp{};
    // A value that cannot be converted fails the test but still returns the zeroed stamp.
    EXPECT_TRUE(DateTimeToServer(value, stamp.timestamp_date, stamp.timestamp_time));
    return stamp;
}

// The value as the server reads it back from a literal, whatever its kind.
QString Literal(const TFieldValue& v) {
    // Dates, times and timestamps go through the server's own date and time parts, so the literal
    // matches what the array stores.
    switch (v.Kind) {
        case TFieldValue::vkNumber:
            return ExactNumberLiteral(v.Number.Mantissa, -v.Number.Scale);
        case TFieldValue::vkFloat:
            return DoubleLiteral(v.Float);
        case TFieldValue::vkText:
            return QuotedLiteral(v.Text);
        case TFieldValue::vkDate:
            return "date " + DateLiteral(ServerStamp(v.DateTime).timestamp_date);
        case TFieldValue::vkTime:
            return "time " + TimeLiteral(ServerStamp(v.DateTime).timestamp_time);
        case TFieldValue::vkDateTime:
            return "timestamp " + TimestampLiteral(ServerStamp(v.DateTime));
        case TFieldValue::vkBoolean:
            return v.Boolean ? "true" : "false";
        case TFieldValue::vkBytes:
            break;
    }
    return "?";
}

void ExpectSame(const TFieldValue& read, const TFieldValue& written, const QString& what) {
    // ASSERT stops here when the kinds differ, so the switch below only reads the field that kind
    // fills.
    ASSERT_EQ(read.Kind, written.Kind) << what.toStdString();
    switch (read.Kind) {
        case TFieldValue::vkNumber:
            EXPECT_TRUE(read.Number == written.Number)
                << what.toStdString() << ": " << Literal(read).toStdString() << " read";
            break;
        case TFieldValue::vkFloat:
            // Floats are compared exactly: a written element must come back unchanged, bit for
            // bit.
            EXPECT_EQ(read.Float, written.Float) << what.toStdString();
            break;
        case TFieldValue::vkText:
            EXPECT_EQ(read.Text, written.Text) << what.toStdString();
            break;
        case TFieldValue::vkBoolean:
            EXPECT_EQ(read.Boolean, written.Boolean) << what.toStdString();
            break;
        // Date, time and timestamp kinds all compare through DateTime.
        default:
            EXPECT_EQ(read.DateTime, written.DateTime) << what.toStdString();
    }
}

}  // namespace

// Arrays written through the loopback server: what the client's slice calls store is what the
// server's own element references read, and reading the slice back gives the values written.
class Arrays : public FbServerDatabaseTest {
protected:
    void SetUp() override {
        FbServerDatabaseTest::SetUp();
        FormatSettings() = TFormatSettings::Brazilian();
        fbtest::Attachment a = fbtest::ServerAttach(FDatabasePath);
        FDatabase = std::move(a.db);
        FTransaction = std::move(a.tr);
        fbtest::ExecSQL(*FTransaction,
                        "create table A (ID integer not null primary key, SI smallint[1:3], I integer[0:2], "
                        "BI bigint[-1:1], N2 numeric(9,2)[1:3], N4 numeric(18,4)[1:3], D1 numeric(4,1)[1:3], "
                        "FL float[1:3], DP double precision[1:3], CH char(5)[1:3], VC varchar(10)[1:3], "
                        "W varchar(4)[1:3] character set WIN1252, DT date[1:3], TM time[1:3], TS timestamp[1:3], "
                        "BO boolean[1:3], M integer[0:1, -1:1])");
        // The table is committed before the insert uses it.
        FTransaction->Commit();
        fbtest::ExecSQL(*FTransaction, "insert into A (ID) values (1)");
    }

    void TearDown() override {
        FTransaction.reset();
        FDatabase.reset();
        FbServerDatabaseTest::TearDown();
    }

    void Store(const QString& column, TPxoArray& array) {
        // The slice is written first; its id only becomes the column's value once the update below
        // runs.
        const ISC_QUAD id = array.Write();
        TPxoSQL update;
        update.SetDatabase(FDatabase.get());
        update.SetTransaction(FTransaction.get());
        update.SetSQL("update A set " + column + " = :V where ID = 1");
        update.ParamByName("V").SetAsQuad(id);
        update.ExecQuery();
    }

    ISC_QUAD Stored(const QString& column) {
        TPxoSQL select;
        select.SetDatabase(FDatabase.get());
        select.SetTransaction(FTransaction.get());
        select.SetSQL("select " + column + " from A where ID = 1");
        select.ExecQuery();
        // Returns the array id now held in row 1, which Read takes.
        return select.Fields(0).AsQuad();
    }

    std::unique_ptr<TPxoDatabase> FDatabase;
    std::unique_ptr<TPxoTransaction> FTransaction;
};

TEST_F(Arrays, EveryElementTypeIsWrittenWholeAndReadBack) {
    const QDate day(2024, 2, 29);
    // 13:14:15 in ticks plus 1234 more ticks, so the sub-second part is checked too.
    const quint32 afternoon = (13 * 3600 + 14 * 60 + 15) * TDateTime::TicksPerSecond + 1234;
    const struct {
        QString column;
        int lower;
        QList<TFieldValue> values;
    } cases[] = {
        {"SI", 1, {N(-32768), N(0), N(32767)}},
        {"I", 0, {N(-2147483647 - 1), N(7), N(2147483647)}},
        {"BI", -1, {N(-9223372036854775807LL), N(0), N(9223372036854775807LL)}},
        {"N2", 1, {N(1250, 2), N(-5, 2), N(9999999, 2)}},
        {"N4", 1, {N(123456789012345678LL, 4), N(1, 4), N(0, 4)}},
        {"D1", 1, {N(-9999, 1), N(5, 1), N(3276, 1)}},
        {"FL", 1, {F(1.5), F(-0.25), F(34359738368.0)}},
        {"DP", 1, {F(0.1), F(-1.7976931348623157e308), F(5e-324)}},
        {"CH", 1, {T("ab"), T(QString::fromUtf8("çãõé")), T("")}},
        {"VC", 1, {T(QString::fromUtf8("Olá")), T(""), T("0123456789")}},
        {"W", 1, {T(QString::fromUtf8("ção")), T(QString::fromUtf8("€")), T("abcd")}},
        {"DT",
         1,
         {Stamp(TFieldValue::vkDate, day, 0), Stamp(TFieldValue::vkDate, QDate(1, 1, 1), 0),
          Stamp(TFieldValue::vkDate, QDate(9999, 12, 31), 0)}},
        {"TM",
         1,
         {Stamp(TFieldValue::vkTime, TDateTime().Date(), afternoon), Stamp(TFieldValue::vkTime, TDateTime().Date(), 0),
          Stamp(TFieldValue::vkTime, TDateTime().Date(), TDateTime::TicksPerDay - 1)}},
        {"TS",
         1,
         {Stamp(TFieldValue::vkDateTime, day, afternoon), Stamp(TFieldValue::vkDateTime, QDate(1, 1, 1), 0),
          Stamp(TFieldValue::vkDateTime, QDate(9999, 12, 31), TDateTime::TicksPerDay - 1)}},
        {"BO", 1, {B(true), B(false), B(true)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        TPxoArray array(*FDatabase, *FTransaction, "A", c.column);
        ASSERT_EQ(array.Dimensions(), 1);
        ASSERT_EQ(array.Lower(0), c.lower);
        ASSERT_EQ(array.ElementCount(), c.values.size());
        // Indices start at the column's lower bound, so BI gets -1, 0 and 1.
        for (int i = 0; i < c.values.size(); ++i) array.SetElement({c.lower + i}, c.values[i]);
        Store(c.column, array);

        QStringList terms;
        for (int i = 0; i < c.values.size(); ++i)
            terms << c.column + "[" + QString::number(c.lower + i) + "] = " + Literal(c.values[i]);
        // All elements are checked in one query: a count of 1 means the server saw every element
        // equal to its literal.
        EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "select count(*) from A where ID = 1 and " + terms.join(" and ")),
                  1)
            << terms.join(" and ").toStdString();

        // A fresh array reads the slice back, so nothing cached by the writing object can hide a
        // difference.
        TPxoArray back(*FDatabase, *FTransaction, "A", c.column);
        back.Read(Stored(c.column));
        for (int i = 0; i < c.values.size(); ++i)
            ExpectSame(back.Element({c.lower + i}), c.values[i], c.column + "[" + QString::number(c.lower + i) + "]");
    }
}

TEST_F(Arrays, TwoDimensionsKeepTheirBoundsAndTheSecondIndexRunsFastest) {
    TPxoArray array(*FDatabase, *FTransaction, "A", "M");
    ASSERT_EQ(array.Dimensions(), 2);
    EXPECT_EQ(QList<int>({array.Lower(0), array.Upper(0), array.Lower(1), array.Upper(1)}), QList<int>({0, 1, -1, 1}));
    EXPECT_EQ(array.ElementCount(), 6);
    for (int i = 0; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) array.SetElement({i, j}, N(10 * i + j));
    Store("M", array);
    for (int i = 0; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            EXPECT_EQ(fbtest::QueryInteger(*FTransaction, QString("select M[%1,%2] from A where ID = 1").arg(i).arg(j)),
                      10 * i + j)
                << i << "," << j;

    TPxoArray back(*FDatabase, *FTransaction, "A", "M");
    back.Read(Stored("M"));
    ExpectSame(back.Element({1, -1}), N(9), "M[1,-1]");
    ExpectSame(back.Element({0, 1}), N(1), "M[0,1]");
}

TEST_F(Arrays, AValueNoElementCanCarryLeavesTheElementAsItWas) {
    TPxoArray text(*FDatabase, *FTransaction, "A", "VC");
    text.SetElement({2}, T("kept"));
    TPxoArray number(*FDatabase, *FTransaction, "A", "SI");
    number.SetElement({1}, N(5));
    TPxoArray date(*FDatabase, *FTransaction, "A", "DT");
    const struct {
        const char* what;
        std::function<void()> set;
        int code;
    } cases[] = {
        {"text beyond any length the column could take", [&] { text.SetElement({2}, T(QString(161, 'x'))); }, 38},
        {"text holding a zero character", [&] { text.SetElement({2}, T(QString("a") + QChar(0) + "b")); }, 38},
        {"a number into text", [&] { text.SetElement({2}, N(1)); }, 38},
        {"an index past the upper bound", [&] { text.SetElement({4}, T("x")); }, 36},
        {"an index below the lower bound", [&] { text.SetElement({0}, T("x")); }, 36},
        {"two indices for one dimension",
         [&] {
             text.SetElement({1, 1}, T("x"));
         },
         36},
        {"a number beyond SMALLINT", [&] { number.SetElement({1}, N(32768)); }, 38},
        {"text into a number", [&] { number.SetElement({1}, T("1")); }, 38},
        {"a time into a date", [&] { date.SetElement({1}, Stamp(TFieldValue::vkTime, QDate(1899, 12, 30), 1)); }, 38},
    };
    // Each refusal must carry its code; the elements set before it are checked afterwards.
    for (const auto& c : cases) EXPECT_EQ(ClientFailureOf(c.set).code, c.code) << c.what;
    // VC[2] still holds "kept" after every refused value aimed at it.
    ExpectSame(text.Element({2}), T("kept"), "VC[2]");
    // The server judges the declared length, in characters of the column's own character set.
    text.SetElement({1}, T(QString::fromUtf8("çççççççççç")));
    EXPECT_NO_THROW(text.Write());
    // Eleven characters pass SetElement but are refused when the slice is written.
    text.SetElement({1}, T("01234567890"));
    EXPECT_THROW(text.Write(), EPxoError);
    // SI[1] keeps 5 after both refused values.
    ExpectSame(number.Element({1}), N(5), "SI[1]");
    // A column that is no array has nothing a slice could carry.
    EXPECT_EQ(ClientFailureOf([&] { TPxoArray notArray(*FDatabase, *FTransaction, "A", "ID"); }).code, 63);
    EXPECT_THROW(TPxoArray(*FDatabase, *FTransaction, "A", "NOSUCH"), EPxoError);
}

TEST_F(Arrays, ANullArrayReadsAsEmptyElementsAndAnEmptyElementAsItsTypesZero) {
    TPxoArray array(*FDatabase, *FTransaction, "A", "N2");
    array.SetElement({1}, N(7));
    // Reading a null id replaces the element set just before it, so N2[1] reads as the type's
    // zero, not 7.
    array.Read(Stored("N2"));  // still null
    ExpectSame(array.Element({1}), N(0), "N2[1]");
    array.SetElement({2}, N(3));
    // Setting nullopt empties an element that held a value, and it then reads as zero for numbers
    // and as empty text for CHAR.
    array.SetElement({2}, std::nullopt);
    ExpectSame(array.Element({2}), N(0), "N2[2]");
    TPxoArray text(*FDatabase, *FTransaction, "A", "CH");
    text.SetElement({1}, std::nullopt);
    ExpectSame(text.Element({1}), T(""), "CH[1]");
}
