#include <gtest/gtest.h>

#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoLoginValues.h"
#include "PxoServices.h"
#include "PxoTransaction.h"
#include "QtPrinters.h"

namespace {

QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray out;
    for (int b : bytes) out.append(static_cast<char>(b));
    return out;
}

struct BlockCase {
    QStringList lines;
    QByteArray block;  // empty when an error is expected
    int error;
    QString message;
};

template <typename Build>
void CheckCases(const std::vector<BlockCase>& cases, Build build) {
    for (const auto& c : cases) {
        const std::string name = c.lines.join('|').toStdString();
        if (c.error == 0) {
            EXPECT_EQ(build(c.lines), c.block) << name;
            continue;
        }
        try {
            build(c.lines);
            ADD_FAILURE() << "no error for " << name;
        } catch (const EPxoClientError& e) {
            EXPECT_EQ(e.SQLCode(), c.error) << name;
            EXPECT_EQ(e.Message(), c.message) << name;
        }
    }
}

}  // namespace

TEST(ParamBlock, DatabaseLinesToBytes) {
    const std::vector<BlockCase> cases = {
        {{"user_name=SYSDBA", "password=x", "sql_role_name=", "lc_ctype=WIN1252"},
         QByteArray("\x01\x1C\x06SYSDBA\x1D\x01x\x3C\x00\x30\x07WIN1252", 23),
         0,
         ""},
        {{"ISC_DPB_USER_NAME=A"}, Bytes({1, 0x1C, 1, 'A'}), 0, ""},
        {{"sweep_interval=1000", "sql_dialect=3"}, Bytes({1, 22, 4, 0xE8, 0x03, 0, 0, 0x3F, 1, 3}), 0, ""},
        {{"num_buffers=300"}, Bytes({1, 5, 1, 0x2C}), 0, ""},
        {{"no equals sign", " =x"}, Bytes({1}), 0, ""},
        {{"sweep=anything", "activate_shadow="}, Bytes({1, 10, 1, 2, 21, 1, 0}), 0, ""},
        {{"password=ação"},
         QByteArray("\x01\x1D\x06"
                    "a\xC3\xA7\xC3\xA3o",
                    9),
         0,
         ""},
        {{"user_name =A"}, {}, 114, "DPB Constant (user_name ) is unknown"},
        {{"page_size=8192"}, {}, 11, "DPB Constant (isc_dpb_page_size) is unsupported"},
        {{"isc_dpb_page_size=8192"}, {}, 11, "DPB Constant (isc_dpb_page_size) is unsupported"},
        {{"num_buffers=many"}, {}, 38, "Invalid data conversion"},
        // A value its length byte cannot carry is refused, never wrapped.
        {{"lc_ctype=" + QString(256, 'c')}, {}, 111, "Invalid option specified"},
    };
    CheckCases(cases, [](const QStringList& l) { return BuildDatabaseParamBlock(l); });
}

// Every user name and password the server can take reaches it as typed: a name that begins with a
// quote, which the server would read as one delimited by quotes, goes between double quotes; what
// it cannot take (the character NUL, a user name over 31 bytes, which stops a Firebird 3 server, a
// password over the block's 255) is refused in the program's words, naming the limit.
TEST(ParamBlock, LoginValuesAsTheServerReadsThem) {
    const QString name31 = QString(31, 'N');
    const QString accents16 = QString(16, QChar(0xE7));  // 32 bytes in UTF-8
    const struct {
        QString typed, sent;
    } names[] = {
        {"sysdba", "sysdba"},                // the server reads it without letter case
        {"O'Brien", "O'Brien"},              // a quote inside: as typed
        {"a b;c", "a b;c"},                  // blanks and semicolons: as typed
        {"João", "João"},                    // beyond ASCII: as typed, in UTF-8
        {"'Ana", "\"'Ana\""},                // a leading quote: between double quotes
        {"'abc'", "\"'abc'\""},              // single quotes are the name's own
        {"\"Beto", "\"\"\"Beto\""},          // a double quote alone: doubled, between double quotes
        {"\"Maria\"", "\"Maria\""},          // typed between double quotes: that exact name
        {"\"a\"\"b\"", "\"a\"\"b\""},        // the same, a quote inside doubled
        {"\"a\"b\"", "\"\"\"a\"\"b\"\"\""},  // not a delimited name: the whole between double quotes
        {name31, name31},
        {"\"" + name31 + "\"", "\"" + name31 + "\""},  // the quotes are not the name's
    };
    for (const auto& c : names) {
        EXPECT_EQ(LoginUserName(c.typed), c.sent) << c.typed.toStdString();
        const QByteArray sent = c.sent.toUtf8();
        EXPECT_EQ(BuildDatabaseParamBlock({"user_name=" + c.typed}),
                  QByteArray("\x01\x1C", 2) + char(sent.size()) + sent)
            << c.typed.toStdString();
        EXPECT_EQ(BuildServiceParamBlock({"user_name=" + c.typed}),
                  QByteArray("\x02\x02\x1C", 3) + char(sent.size()) + sent)
            << c.typed.toStdString();
    }
    const QString limit31 = QString::fromUtf8(": o servidor aceita até 31 bytes (em UTF-8).");
    const QString limit255 = QString::fromUtf8(": o servidor aceita até 255 bytes (em UTF-8).");
    const struct {
        QString line, message;
    } refused[] = {
        {"user_name=" + name31 + "N", QString::fromUtf8("O nome de usuário tem 32 bytes") + limit31},
        {"user_name=" + accents16, QString::fromUtf8("O nome de usuário tem 32 bytes") + limit31},
        {"user_name=\"" + name31 + "N\"", QString::fromUtf8("O nome de usuário tem 32 bytes") + limit31},
        {"user_name=" + QString(10000, 'u'), QString::fromUtf8("O nome de usuário tem 10000 bytes") + limit31},
        {"user_name=SYS" + QString(QChar(0)) + "DBA",
         QString::fromUtf8("O nome de usuário não pode conter o caractere nulo.")},
        {"password=" + QString(256, 'p'), QString::fromUtf8("A senha tem 256 bytes") + limit255},
        {"password=" + QString(128, QChar(0xE9)), QString::fromUtf8("A senha tem 256 bytes") + limit255},
        {"password=a" + QString(QChar(0)), QString::fromUtf8("A senha não pode conter o caractere nulo.")},
    };
    for (const auto& c : refused) {
        const std::string name = c.line.left(40).toStdString();
        for (const auto& build : {BuildDatabaseParamBlock, BuildServiceParamBlock}) {
            try {
                build({c.line});
                ADD_FAILURE() << "no error for " << name;
            } catch (const EPxoLoginValueError& e) {
                EXPECT_EQ(e.SQLCode(), 111) << name;
                EXPECT_EQ(e.Message(), c.message) << name;
            }
        }
    }
    EXPECT_EQ(BuildDatabaseParamBlock({"password=" + QString(255, 'p')}).size(), 1 + 2 + 255);
}

TEST(ParamBlock, TransactionLinesToBytes) {
    const std::vector<BlockCase> cases = {
        {{"read_committed", "rec_version", "nowait"}, Bytes({3, 15, 17, 7}), 0, ""},
        {{"isc_tpb_WAIT"}, Bytes({3, 6}), 0, ""},
        {{"lock_write=CLIENT"},
         QByteArray("\x03\x0B\x06"
                    "CLIENT"),
         0,
         ""},
        {{"", "write"}, Bytes({3, 9}), 0, ""},
        {{"read", "  ", "concurrency"}, Bytes({3, 8, 2}), 0, ""},
        {{}, QByteArray(), 0, ""},
        {{"autocommit"}, {}, 13, "TPB Constant (isc_tpb_autocommit) is unsupported"},
        {{"foo"}, {}, 115, "TPB Constant (foo) is unknown"},
        {{"Foo=bar"}, {}, 115, "TPB Constant (Foo) is unknown"},
        {{"lock_read=" + QString(256, 'T')}, {}, 111, "Invalid option specified"},
        // A wait for a lock bounded in seconds: wait mode, then the timeout with its length.
        {{"wait", "lock_timeout=10"}, Bytes({3, 6, 21, 4, 10, 0, 0, 0}), 0, ""},
        {{"isc_tpb_lock_timeout= 300"}, Bytes({3, 21, 4, 0x2C, 1, 0, 0}), 0, ""},
        {{"lock_timeout=soon"}, {}, 38, "Invalid data conversion"},
        {{"lock_timeout=-1"}, {}, 38, "Invalid data conversion"},
    };
    CheckCases(cases, [](const QStringList& l) { return BuildTransactionParamBlock(l); });
}

TEST(ParamBlock, ParamsByCodeReadAndWriteTheirLines) {
    TPxoDatabase db;
    db.SetParams({"isc_dpb_user_name=ADMIN", "lc_ctype=UTF8"});
    EXPECT_EQ(db.DBParamByDPB(28), "ADMIN");
    EXPECT_EQ(db.DBParamByDPB(48), "UTF8");
    EXPECT_EQ(db.DBParamByDPB(29), "");
    EXPECT_EQ(db.DBParamByDPB(71), "");
    db.SetDBParamByDPB(29, "secret");
    db.SetDBParamByDPB(28, "OTHER");
    EXPECT_EQ(db.Params().Lines(), QStringList({"user_name=OTHER", "lc_ctype=UTF8", "password=secret"}));
    db.SetDBParamByDPB(48, "");
    EXPECT_EQ(db.Params().Lines(), QStringList({"user_name=OTHER", "password=secret"}));
    EXPECT_EQ(db.IndexOfDBConst("password"), 1);
    EXPECT_EQ(db.IndexOfDBConst("lc_ctype"), -1);
}

struct ValueCase {
    QStringList lines;
    QString value;
};

// The value read for a name is the one the block carries for it.
TEST(ParamBlock, ValueOfANameFollowsTheBlocksNameResolution) {
    const ValueCase cases[] = {
        {{"user_name=A", "Isc_Dpb_Lc_Ctype=UTF8"}, "UTF8"},
        {{"lc_ctype=WIN1252", "isc_dpb_lc_ctype=UTF8"}, "UTF8"},  // the last line, as the server reads it
        {{"lc_ctype =UTF8", "lc_ctypes=UTF8", "lc_ctype"}, ""},   // other names, and no "="
        {{"lc_ctype= UTF8 "}, " UTF8 "},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(DatabaseParamValue(c.lines, "lc_ctype"), c.value) << c.lines.join('|').toStdString();
}
