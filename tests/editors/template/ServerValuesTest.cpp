// What a type box or a default box takes, read against the server: the words a DEFAULT takes are
// the program's context variables and value words; a length is checked in every character set the
// server holds (its aliases too) up to what the server takes; bounds, sub types, segments and
// precisions the box takes are ones the server takes; a collation is taken only with its set.
#include <gtest/gtest.h>

#include <algorithm>

#include "DefaultRefusal.h"
#include "FormFixture.h"
#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoSQL.h"
#include "PxoUtils.h"
#include "QtPrinters.h"
#include "TypeBoxes.h"
#include "TypeEntry.h"
#include "ValueEntry.h"

namespace {

// Whether an insert relying on the default succeeds: a table of one column of the type and default,
// made and committed on the attachment, then a row of defaults, rolled back.
bool InsertTakesTheDefault(fbtest::Attachment& a, const QString& table, const QString& type, const QString& value) {
    fbtest::ExecSQL(*a.tr, "create table " + table + " (C " + type + " default " + value + ")");
    a.tr->Commit();
    bool inserted = true;
    try {
        fbtest::ExecSQL(*a.tr, "insert into " + table + " default values");
    } catch (const EPxoError&) {
        inserted = false;
    }
    a.tr->Rollback();
    return inserted;
}

class ServerValues : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        FixtureDatabase("values.fdb");
        Connect();
    }

    // Whether the server takes a domain so declared. It checks a declaration as it runs the
    // statement, and a refused one leaves the transaction as it was: the probes share one, never
    // committed, so nothing of them is kept.
    bool ServerTakes(const QString& declaration) {
        fbtest::Attachment& o = Observer();
        try {
            fbtest::ExecSQL(*o.tr, QString("create domain PROBE_%1 as %2").arg(++FProbes).arg(declaration));
            return true;
        } catch (const EPxoError&) {
            return false;
        }
    }
    int FProbes = 0;
    static bool BoxTakes(const TTypeEntry& entry, const TTypeLimits& limits) {
        return !CheckTypeEntry(entry, limits).has_value();
    }
    static TTypeEntry Text(const QString& type, int length, const QString& charSet, const QString& collation = {}) {
        TTypeEntry e;
        e.Type = type;
        e.Size = QString::number(length);
        e.CharSet = charSet;
        e.Collation = collation;
        return e;
    }
};

}  // namespace

// Every word the server knows offered as a default: those it takes are the program's context
// variables and value words, and each variable takes the precision the program says.
TEST_F(ServerValues, TheWordsADefaultTakesAreTheProgramsWords) {
    QSet<QString> offered = ReservedWords();
    QStringList program = ValueWords();
    for (const TContextVariable& v : ContextVariables()) program << v.Name;
    for (const QString& word : program) offered << word;
    QStringList words(offered.begin(), offered.end());
    words.sort();
    QStringList taken;
    for (const QString& word : words)
        if (ServerTakes("varchar(100) default " + word)) taken << word;
    program.sort();
    EXPECT_EQ(taken, program);
    for (const TContextVariable& v : ContextVariables()) {
        EXPECT_EQ(ServerTakes("varchar(100) default " + v.Name + "(0)"), v.Precision) << v.Name.toStdString();
        if (!v.Precision) continue;
        EXPECT_TRUE(ServerTakes(QString("timestamp default %1(%2)").arg(v.Name).arg(v.MostDigits)))
            << v.Name.toStdString();
        EXPECT_FALSE(ServerTakes(QString("timestamp default %1(%2)").arg(v.Name).arg(v.MostDigits + 1)))
            << v.Name.toStdString();
        // Read as the variable it is, never as a text.
        EXPECT_EQ(DefaultSql(TPxoTypeKind::Varchar, v.Name + "(0)"), v.Name + "(0)");
    }
}

// The numbers a default of a numeric type takes are those the server reads: a minus only in front,
// a point, an exponent, hexadecimal digits, and as many digits as its 64-bit reading holds.
TEST_F(ServerValues, TheNumbersADefaultTakesAreTheServersNumbers) {
    const QStringList texts = {"7",
                               "-7",
                               "+5",
                               "1.",
                               ".5",
                               "-.5",
                               "- 1",
                               "00012",
                               "-0",
                               "1,5",
                               "1 000",
                               "1e5",
                               "1E-3",
                               "2.5e+3",
                               "1.e5",
                               ".e5",
                               "1e",
                               "1e+",
                               "1e400",
                               "1.5e3.2",
                               "1.5e0000000000000000000000000001",
                               "0x1F",
                               "0XFF",
                               "-0x1F",
                               "- 0x1",
                               "0x",
                               "x1F",
                               "0x1G",
                               "0x1F.5",
                               "0x123456789ABCDEF0",
                               "0x0000000000000000F",
                               "0xFFFFFFFFFFFFFFFF",
                               "-0x8000000000000000",
                               "9223372036854775807",
                               "9223372036854775808",
                               "-9223372036854775808",
                               "-9223372036854775809",
                               "922337203685477580.7",
                               "92233720368547758.08",
                               "-922337203685477580.8",
                               "-9223372036854775808.0",
                               "123456789012345678.9",
                               "1234567890.1234567890",
                               "1.000000000000000000000000",
                               "0000000000000000000001",
                               "00000000000000000000001.5",
                               "0.00000000000000000000000000000000001",
                               "1234567890123456789e0",
                               "9223372036854775808e0",
                               "9999999999999999999e0",
                               "12345678901234567890e0"};
    for (const QString& text : texts)
        for (const TPxoTypeKind kind : {TPxoTypeKind::Integer, TPxoTypeKind::Double})
            EXPECT_EQ(ReadDefault(kind, text).Made(), ServerTakes("double precision default " + text))
                << text.toStdString();
}

// In every character set the server holds, under its name and each alias a statement may give it, the
// longest CHAR and VARCHAR the box takes is the longest the server takes.
TEST_F(ServerValues, LengthsAreTheServersInEveryCharacterSet) {
    const TTypeLimits limits = ServerTypeLimits(FDm);
    QSet<QString> sets;
    for (const TServerCharSet& set : limits.CharSets) sets << set.Name;
    ASSERT_GT(sets.size(), 40);
    EXPECT_GT(limits.CharSets.size(), sets.size());  // the aliases too
    for (auto it = limits.CharSets.constBegin(); it != limits.CharSets.constEnd(); ++it) {
        const QString& name = it.key();
        // The set's own name for both types, an alias once.
        const bool own = name == it->Name;
        for (const QString type : {"VARCHAR", "CHAR"}) {
            if (!own && type == "CHAR") continue;
            int most = 1;  // the box takes lengths up to a limit: found by halving
            for (int step = 16384; step > 0; step /= 2)
                if (BoxTakes(Text(type, most + step, name), limits)) most += step;
            ASSERT_TRUE(BoxTakes(Text(type, most, name), limits));
            const QString declared = QString("%1(%2) character set %3").arg(type).arg(most).arg(name);
            EXPECT_TRUE(ServerTakes(declared)) << declared.toStdString();
            const QString longer = QString("%1(%2) character set %3").arg(type).arg(most + 1).arg(name);
            EXPECT_FALSE(ServerTakes(longer)) << longer.toStdString();
        }
    }
    // A set the server does not hold, and an alias a statement cannot name unquoted, are refused.
    for (const QString unknown : {"WIN9999", "UTF-8", "\"win1252\""})
        EXPECT_FALSE(BoxTakes(Text("VARCHAR", 10, unknown), limits)) << unknown.toStdString();
    EXPECT_TRUE(BoxTakes(Text("VARCHAR", 10, "win_1252"), limits));
}

// Each set's collations are taken with it, a collation of another set is refused, and the server
// agrees.
TEST_F(ServerValues, ACollationIsTakenWithItsSetOnly) {
    const TTypeLimits limits = ServerTypeLimits(FDm);
    QStringList sets;
    for (const TServerCharSet& set : limits.CharSets)
        if (!sets.contains(set.Name)) sets << set.Name;
    for (int i = 0; i < sets.size(); ++i) {
        const TServerCharSet& set = limits.CharSets[sets[i]];
        ASSERT_FALSE(set.Collations.isEmpty()) << sets[i].toStdString();
        EXPECT_EQ(set.Collations.first(), set.Name);  // its default one first
        for (const QString& collation : set.Collations) {
            EXPECT_TRUE(BoxTakes(Text("VARCHAR", 1, set.Name, collation.toLower()), limits)) << collation.toStdString();
            EXPECT_TRUE(ServerTakes("varchar(1) character set " + set.Name + " collate " + collation))
                << collation.toStdString();
        }
        const QString other = limits.CharSets[sets[(i + 1) % sets.size()]].Collations.last();
        EXPECT_FALSE(BoxTakes(Text("VARCHAR", 1, set.Name, other), limits)) << other.toStdString();
        EXPECT_FALSE(ServerTakes("varchar(1) character set " + set.Name + " collate " + other)) << other.toStdString();
    }
    const std::optional<TTypeProblem> problem = CheckTypeEntry(Text("VARCHAR", 1, "UTF8", "WIN_PTBR"), limits);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->Box, TTypeBox::Collation);
    EXPECT_EQ(problem->Message,
              QString::fromUtf8("O campo \"Collate\" deve conter uma ordenação do conjunto de caracteres UTF8!"));
}

// Whatever a box takes of the bounds of an array, a blob's sub type and segment size and an exact
// number's precision and scale, the server takes; where the server refuses, so does the box before
// anything is sent.
TEST_F(ServerValues, BoundsAndNumbersTheBoxTakesTheServerTakes) {
    const TTypeLimits limits = ServerTypeLimits(FDm);
    struct Case {
        TTypeEntry entry;
        QString declaration;
        bool boxTakes;
    };
    QList<Case> cases;
    const struct {
        const char* dimension;
        bool takes;
    } dimensions[] = {
        {"2", true},
        {"2147483647", true},
        {"0:1", true},
        {"-2147483647:0", true},
        {"-2147483647:2147483647", true},
        {"1", false},  // one element the server refuses
        {"1:1", false},
        {"5:4", false},
        {"-2147483648:0", false},  // a number the server does not read
        {"0:2147483648", false},
        {"2147483648", false},
        {"0", false},  // taken by the server as 0:1, not what "an upper bound" says
        {"-5", false},
    };
    for (const auto& d : dimensions) {
        TTypeEntry e = Text("INTEGER", 0, {});
        e.Dimension1 = d.dimension;
        cases.append({e, QString("integer[%1]").arg(d.dimension), d.takes});
    }
    const struct {
        const char* subType;
        const char* segment;
        bool takes;
    } blobs[] = {{"-32768", "0", true}, {"1", "65535", true},  {"0", "1", true},  {"-32769", "80", false},
                 {"2", "80", false},    {"0", "65536", false}, {"0", "-1", false}};
    for (const auto& b : blobs) {
        TTypeEntry e = Text("BLOB", 0, {});
        e.SubType = b.subType;
        e.Segment = b.segment;
        cases.append({e, QString("blob sub_type %1 segment size %2").arg(b.subType, b.segment), b.takes});
    }
    const struct {
        const char* precision;
        const char* scale;
        bool takes;
    } exact[] = {{"18", "18", true}, {"1", "0", true}, {"19", "2", false}, {"0", "0", false}, {"2", "3", false}};
    for (const auto& x : exact) {
        TTypeEntry e = Text("NUMERIC", 0, {});
        e.Size = x.precision;
        e.Scale = x.scale;
        cases.append({e, QString("numeric(%1,%2)").arg(x.precision, x.scale), x.takes});
    }
    for (const Case& c : cases) {
        const bool box = BoxTakes(c.entry, limits);
        EXPECT_EQ(box, c.boxTakes) << c.declaration.toStdString();
        // What the box takes the server takes; so the box refuses what the server refuses.
        EXPECT_TRUE(!box || ServerTakes(c.declaration)) << c.declaration.toStdString();
    }
}

// A constant default the server takes as it declares the column, whatever it is: the box refuses one
// exactly when an insert relying on it fails, in every kind of type, a character set and a domain with
// a check among them, and says the type above the server's text. Constants only: a context variable or
// NULL is a value of its own at each insert, asked nothing of.
TEST_F(ServerValues, AConstantDefaultIsRefusedExactlyWhenAnInsertRelyingOnItFails) {
    fbtest::Attachment& o = Observer();
    fbtest::ExecSQL(*o.tr, QString::fromUtf8("create domain \"Positivo \"\"ç\"\"\" as integer check (value > 0)"));
    fbtest::ExecSQL(*o.tr, QString::fromUtf8("create domain \"Data Útil\" as date"));
    o.tr->Commit();
    const struct {
        QString type;
        QString typed;
    } cases[] = {
        {"DATE", "31/02/2024"},
        {"DATE", "2024-02-29"},
        {"DATE", "31.12.2024"},
        {"DATE", "12/31/2024"},
        {"DATE", "5-JAN-2024"},
        {"DATE", "today"},
        {"DATE", "abc"},
        {"DATE", "DATE '2024-01-31'"},
        {"DATE", "'2024-13-01'"},
        {"TIME", "25:00"},
        {"TIME", "23:59:59.9999"},
        {"TIMESTAMP", "2024-01-31 10:00"},
        {"TIMESTAMP", "2024-01-31 10:61"},
        {"TIMESTAMP", "now"},
        {"VARCHAR(3)", "abc"},
        {"VARCHAR(3)", "abcd"},
        {"VARCHAR(3) CHARACTER SET UTF8", QString::fromUtf8("ção")},
        {"VARCHAR(3) CHARACTER SET ASCII", QString::fromUtf8("çã")},
        {"CHAR(2)", "abc"},
        {"BLOB SUB_TYPE TEXT", "abc"},
        {"SMALLINT", "-32768"},
        {"SMALLINT", "99999"},
        {"INTEGER", "2147483648"},
        {"INTEGER", "0x7FFFFFFF"},
        {"BIGINT", "9223372036854775807"},
        {"NUMERIC(3,1)", "12.5"},
        {"NUMERIC(3,1)", "123456"},
        {"DECIMAL(4,2)", "123.45"},
        {"DECIMAL(18,2)", "1e20"},
        {"DOUBLE PRECISION", "1e300"},
        {"FLOAT", "1e300"},
        {"BOOLEAN", "TRUE"},
        {"BOOLEAN", "'x'"},
        {"INTEGER", "'12'"},
        {"INTEGER", "'doze'"},
        {QString::fromUtf8("\"Positivo \"\"ç\"\"\""), "5"},
        {QString::fromUtf8("\"Positivo \"\"ç\"\"\""), "-1"},
        {QString::fromUtf8("\"Data Útil\""), "'31/02/2024'"},
        {QString::fromUtf8("\"Data Útil\""), "'2024-02-28'"},
    };
    int table = 0;
    for (const auto& c : cases) {
        const TTypedValue value = ReadDefault(ParseDataType(c.type).Kind, c.typed);
        ASSERT_TRUE(value.Made() && value.constant) << c.type.toStdString() << " " << c.typed.toStdString();
        const bool inserted = InsertTakesTheDefault(o, QString("DEFAULTS_%1").arg(++table), c.type, value.sql);
        const QString refusal = DefaultRefusal(FDm, value, c.type);
        EXPECT_EQ(refusal.isEmpty(), inserted) << c.type.toStdString() << " " << c.typed.toStdString();
        if (!refusal.isEmpty())
            EXPECT_TRUE(refusal.startsWith(
                QString::fromUtf8("O campo \"Valor Padrão\" deve conter um valor do tipo %1!\n\n").arg(c.type)))
                << refusal.toStdString();
    }
    for (const QString& typed : {"USER", "CURRENT_DATE", "NULL", ""})
        EXPECT_EQ(DefaultRefusal(FDm, ReadDefault(TPxoTypeKind::Char, typed), "CHAR(1)"), "") << typed.toStdString();
}

// Every default the server's sample database declares, on its domains and on its columns (each held
// by a domain, its own or one the server named), offered to the domain it stands on: refused exactly
// when an insert relying on it fails. The sample holds one that fails: SALARY's DEFAULT 0 against its
// own CHECK (VALUE > 0).
class SampleDefaults : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        const QString script = fbtest::SampleEmployeeScriptFile();
        if (script.isEmpty()) GTEST_SKIP() << "firebird3.0-examples is not installed";
        FixtureDatabase("employee.fdb", {script});
        Connect();
    }
};

TEST_F(SampleDefaults, EveryDefaultOfTheSampleIsRefusedExactlyWhenAnInsertFails) {
    QList<std::pair<QString, QString>> declared;  // a domain and a default's source
    fbtest::Attachment& o = Observer();
    TPxoSQL rows;
    rows.SetDatabase(o.db.get());
    rows.SetTransaction(o.tr.get());
    rows.SetSQL(
        "select f.rdb$field_name, f.rdb$default_source from rdb$fields f"
        " where f.rdb$default_source is not null and coalesce(f.rdb$system_flag, 0) = 0"
        " union all select r.rdb$field_source, r.rdb$default_source from rdb$relation_fields r"
        " where r.rdb$default_source is not null and coalesce(r.rdb$system_flag, 0) = 0");
    for (rows.ExecQuery(); !rows.Eof(); rows.Next())
        declared.append({TrimBlanks(rows.Fields(0).AsString()), rows.Fields(1).AsString()});
    rows.Close();
    o.tr->Commit();
    int offered = 0, refused = 0;
    for (const auto& [domain, source] : declared) {
        SCOPED_TRACE((domain + " " + source).toStdString());
        const TTypedValue value = ReadDefault(TPxoTypeKind::Named, source);
        ASSERT_TRUE(value.Made());
        if (!value.constant) continue;
        ++offered;
        const QString type = QuoteIdentifierIfNeeded(3, domain);
        const bool inserted = InsertTakesTheDefault(o, QString("SAMPLE_DEFAULT_%1").arg(offered), type, value.sql);
        const QString refusal = DefaultRefusal(FDm, value, type);
        EXPECT_EQ(refusal.isEmpty(), inserted) << refusal.toStdString();
        if (!refusal.isEmpty()) ++refused;
    }
    EXPECT_GE(offered, 8);  // the domains' and the columns' constants: texts, "NOW", numbers
    EXPECT_EQ(refused, 1);
}
