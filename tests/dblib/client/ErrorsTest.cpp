/*
 * Tests the client's error reporting: the message table, client errors formatted from a code and
 * arguments, server errors built from the calling thread's status vector, status-vector searching,
 * per-thread status vectors and zero-filled resizing, with two cases run against a live database.
 * Server errors are raised through a TPxoClientApi that starts as Missing() and gets two fake
 * functions, driven by the globals below. RaiseWithLines resets those globals before each raise,
 * so cases share them and must run one after another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "FbFixture.h"
#include "Pxo.h"
#include "PxoConst.h"
#include "PxoIntf.h"

namespace {

// A stand-in interpreter that hands out prepared lines one per call.
QList<QByteArray> gLines;
// Index of the next line FakeInterpret hands out. It must go back to 0 before each raise, or a
// case would start past its own lines.
int gNextLine = 0;
// FakeSqlCode returns this whatever the status vector holds. With -551 the raised error comes out
// as EPxoFirebirdPermissionError.
ISC_LONG gSqlCode = -901;

ISC_LONG FakeSqlCode(const ISC_STATUS*) {
    return gSqlCode;
}

// Once every prepared line is handed out it returns 0, which ends the message; the case with no
// lines yields an empty message. Otherwise it copies at most size bytes and returns the line's
// full length.
ISC_LONG FakeInterpret(ISC_SCHAR* buffer, unsigned int size, const ISC_STATUS**) {
    if (gNextLine >= gLines.size()) return 0;
    const QByteArray& line = gLines[gNextLine++];
    std::strncpy(buffer, line.constData(), size);
    return static_cast<ISC_LONG>(line.size());
}

// Sets up a gds code followed by the end marker, so RaiseServerError has one code to report as
// PxoErrorCode. The error is returned by value. The EPxoError(0, "not raised") result marks a call
// that threw nothing, and the SQLCode checks on it then fail.
EPxoError RaiseWithLines(const QList<QByteArray>& lines, ISC_LONG sqlCode = -901) {
    gLines = lines;
    gNextLine = 0;
    gSqlCode = sqlCode;
    TPxoClientApi api = TPxoClientApi::Missing();
    api.isc_sqlcode = &FakeSqlCode;
    api.fb_interpret = &FakeInterpret;
    // The vector belongs to this thread, so it is the one RaiseServerError reads when called on
    // this thread.
    ISC_STATUS* status = ThreadStatusVector();
    status[0] = isc_arg_gds;
    status[1] = 335544569;
    status[2] = isc_arg_end;
    try {
        RaiseServerError(api);
    } catch (const EPxoError& e) {
        return e;
    }
    return EPxoError(0, "not raised");
}

}  // namespace

// The loop checks each code from 0 up to, but not including, PxoMessageCount. Code 117 is checked
// separately and gives an empty text.
TEST(Errors, MessageTableKeepsEveryText) {
    EXPECT_EQ(PxoMessageText(0), "Unknown error");
    EXPECT_EQ(PxoMessageText(116), "Generator %s is not defined");
    EXPECT_EQ(PxoMessageText(43), "Cannot \"open\" a non-select statement. Use ExecQuery");
    EXPECT_EQ(PxoMessageText(117), "");
    for (int code = 0; code < PxoMessageCount; ++code) EXPECT_FALSE(PxoMessageText(code).isEmpty()) << code;
}

// The args fill the message's placeholders. For example, code 59 with 5 and 255 prints 5 in
// decimal and 255 as [$000000FF]. A client error reports its code as SQLCode and 0 as
// PxoErrorCode, and what() holds the UTF-8 bytes of Message().
TEST(Errors, ClientErrorsFormatTheirText) {
    struct Case {
        int code;
        QVariantList args;
        QString text;
    };
    const Case cases[] = {
        {27, {"X"}, "XSQLDA name does not exist (X)"},
        {55, {"EOF in string detected"}, "SQL Parse Error:\r\n\r\nEOF in string detected"},
        {35, {-7}, "Unknown SQL Data type (-7)"},
        {59, {5, 255}, "Windows API error. (Windows error 5 [$000000FF])"},
        {17, {}, "Database name is missing"},
    };
    for (const auto& c : cases) {
        try {
            RaiseClientError(c.code, c.args);
        } catch (const EPxoClientError& e) {
            EXPECT_EQ(e.SQLCode(), c.code);
            EXPECT_EQ(e.PxoErrorCode(), 0);
            EXPECT_EQ(e.Message(), c.text);
            EXPECT_STREQ(e.what(), c.text.toUtf8().constData());
        }
    }
}

// Lines are joined with CRLF, unless the previous line already ends in a newline. Only one final
// period is dropped, so "x.." becomes "x.". Bytes are read as UTF-8.
TEST(Errors, ServerMessageJoinsLinesAndDropsOneFinalStop) {
    struct Case {
        QList<QByteArray> lines;
        QString message;
    };
    const Case cases[] = {
        {{"A", "B."}, "A\r\nB"},
        {{"A\n", "B"}, "A\nB"},
        {{"x.."}, "x."},
        {{"only."}, "only"},
        {{"ma\xC3\xA7\xC3\xA3"}, QString::fromUtf8("maçã")},
        {{}, ""},
    };
    for (const auto& c : cases) {
        const EPxoError e = RaiseWithLines(c.lines);
        EXPECT_EQ(e.Message(), c.message);
        EXPECT_EQ(e.SQLCode(), -901);
        EXPECT_EQ(e.PxoErrorCode(), 335544569);
    }
}

// The inner clause must not take the error: the permission error is caught only as EPxoError. This
// shows it does not derive from EPxoFirebirdError.
TEST(Errors, PermissionErrorIsNotAFirebirdError) {
    gLines = {"no permission"};
    gNextLine = 0;
    gSqlCode = -551;
    TPxoClientApi api = TPxoClientApi::Missing();
    api.isc_sqlcode = &FakeSqlCode;
    api.fb_interpret = &FakeInterpret;
    bool caughtAsFirebird = false;
    bool caughtAsPxo = false;
    try {
        try {
            RaiseServerError(api);
        } catch (const EPxoFirebirdError&) {
            caughtAsFirebird = true;
        }
    } catch (const EPxoError& e) {
        caughtAsPxo = true;
        EXPECT_NE(dynamic_cast<const EPxoFirebirdPermissionError*>(&e), nullptr);
    }
    EXPECT_FALSE(caughtAsFirebird);
    EXPECT_TRUE(caughtAsPxo);
}

// Each argument kind takes a different number of words: cstring takes a length and a pointer,
// string takes a pointer, and gds and number each take one value. The search matches when any
// listed code appears as a value, so {1, 7} matches on the number argument 7.
TEST(Errors, StatusVectorSearchSkipsArgumentsByKind) {
    ISC_STATUS* v = ThreadStatusVector();
    const char* text = "abc";
    const ISC_STATUS vector[] = {isc_arg_cstring,
                                 3,
                                 reinterpret_cast<ISC_STATUS>(text),
                                 isc_arg_gds,
                                 335544665,
                                 isc_arg_string,
                                 reinterpret_cast<ISC_STATUS>(text),
                                 isc_arg_number,
                                 7,
                                 isc_arg_end};
    std::memcpy(v, vector, sizeof vector);
    EXPECT_TRUE(StatusVectorHasCode({335544665}));
    EXPECT_TRUE(StatusVectorHasCode({1, 7}));
    EXPECT_FALSE(StatusVectorHasCode({3}));  // the counted text's length is not a code
    // A vector with no end marker stops at its last word.
    for (int i = 0; i < ISC_STATUS_LENGTH; ++i) v[i] = isc_arg_interpreted;
    // With no end marker, the search must stop at ISC_STATUS_LENGTH instead of reading past the
    // array.
    EXPECT_FALSE(StatusVectorHasCode({isc_arg_interpreted + 100}));
}

// The new thread's vector starts with 0 in its second word. Writing to it and raising a client
// error there leave this thread's 111 as it was.
TEST(Errors, EachThreadHasItsOwnStatusVector) {
    ISC_STATUS* mine = ThreadStatusVector();
    mine[0] = isc_arg_gds;
    mine[1] = 111;
    mine[2] = isc_arg_end;
    std::thread other([] {
        ISC_STATUS* theirs = ThreadStatusVector();
        EXPECT_EQ(theirs[1], 0);
        theirs[0] = isc_arg_gds;
        theirs[1] = 222;
        try {
            RaiseClientError(4);
        } catch (const EPxoClientError&) {
        }
    });
    other.join();
    EXPECT_EQ(mine[1], 111);
}

// The second argument is the old size. Growing from 3 to 6 zeroes only bytes 3 to 5; shrinking to
// 2 cuts the buffer to "ab".
TEST(Errors, ResizeZeroedClearsOnlyTheNewBytes) {
    QByteArray buffer("abc");
    ResizeZeroed(buffer, 3, 6);
    EXPECT_EQ(buffer, QByteArray("abc\0\0\0", 6));
    ResizeZeroed(buffer, 6, 2);
    EXPECT_EQ(buffer, QByteArray("ab"));
}

class ServerErrors : public FbDatabaseTest {};

// Against a live server, each server line becomes one CRLF-separated line of Message(). No
// "SQLCODE:" line is added, and the last line loses its final period.
TEST_F(ServerErrors, UnknownTableCarriesTheServerLines) {
    FDatabase->Open();
    try {
        fbtest::ExecSQL(*FTransaction, "select * from NOSUCH");
        FAIL() << "no error raised";
    } catch (const EPxoFirebirdError& e) {
        EXPECT_EQ(e.SQLCode(), -204);
        EXPECT_EQ(e.PxoErrorCode(), 335544569);
        const QStringList lines = e.Message().split("\r\n");
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0], "Dynamic SQL Error");
        EXPECT_EQ(lines[1], "SQL error code = -204");
        EXPECT_EQ(lines[2], "Table unknown");
        EXPECT_EQ(lines[3], "NOSUCH");
        EXPECT_FALSE(e.Message().contains("SQLCODE:"));
        EXPECT_FALSE(e.Message().endsWith('.'));
    }
}

// The table is committed before the inserts, so the second insert with the same key fails with
// -803. The database is then closed and attached again under another user name. The
// EPxoFirebirdError clause comes first, so it would take a permission error if that error derived
// from it.
TEST_F(ServerErrors, DuplicateKeyAndMissingPrivilege) {
    FDatabase->Open();
    fbtest::ExecSQL(*FTransaction, "create table T (ID integer primary key)");
    FTransaction->Commit();
    fbtest::ExecSQL(*FTransaction, "insert into T values (1)");
    try {
        fbtest::ExecSQL(*FTransaction, "insert into T values (1)");
        FAIL() << "no error raised";
    } catch (const EPxoFirebirdError& e) {
        EXPECT_EQ(e.SQLCode(), -803);
        EXPECT_EQ(e.PxoErrorCode(), 335544665);
    }
    FTransaction->Commit();
    FDatabase->Close();

    // Embedded attachments still check SQL privileges of the user they name.
    auto other = fbtest::Attach(FDatabasePath, fbtest::EmbeddedParams("INTRUDER"));
    try {
        fbtest::QueryInteger(*other.tr, "select count(*) from T");
        FAIL() << "no error raised";
    } catch (const EPxoFirebirdError&) {
        FAIL() << "a permission error was caught as a server error";
    } catch (const EPxoFirebirdPermissionError& e) {
        EXPECT_EQ(e.SQLCode(), -551);
    }
}
