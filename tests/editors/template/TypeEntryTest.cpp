// The type boxes' texts without a window: numbers checked as numbers against what the server takes,
// each refusal naming its box in Portuguese; the entry read as a data type and written back; the
// type lists of the forms.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TypeEntry.h"

namespace {

// Fills every box, not just type, size, scale and set, so each case changes only the boxes it
// tests. SubType "1" and Segment "80" form a blob the checks accept (Blob("1", "80") passes), so a
// case about other boxes never fails on them. Collation and both dimensions stay empty.
TTypeEntry Entry(const QString& type, const QString& size = "15", const QString& scale = "0",
                 const QString& charSet = {}) {
    TTypeEntry e;
    e.Type = type;
    e.Size = size;
    e.Scale = scale;
    e.SubType = "1";
    e.Segment = "80";
    e.CharSet = charSet;
    return e;
}

// Starts from Entry so size, scale and set keep their defaults, and only the two blob boxes vary
// between cases.
TTypeEntry Blob(const QString& subType, const QString& segment) {
    TTypeEntry e = Entry("BLOB");
    e.SubType = subType;
    e.Segment = segment;
    return e;
}

// The dimension boxes take either one count, such as "3", or a "low:high" pair, such as "0:4"; the
// type's other boxes keep Entry's defaults.
TTypeEntry Array(const QString& type, const QString& first, const QString& second) {
    TTypeEntry e = Entry(type);
    e.Dimension1 = first;
    e.Dimension2 = second;
    return e;
}

}  // namespace

TEST(TypeEntry, NumbersAreCheckedAsNumbers) {
    // firebird3 and firebird4 differ only in their first number: DECIMAL(19) is refused under
    // 3000000 (1 to 18) while DECIMAL(38) passes under 4000000. utf8 keeps firebird3's number but
    // makes UTF8 the database's set, so an unnamed set counts characters of UTF8.
    const TTypeLimits firebird3{3000000, "WIN1252"};
    const TTypeLimits utf8{3000000, "UTF8"};
    const TTypeLimits firebird4{4000000, "UTF8"};
    // The common tail of both dimension refusals, joined to the "(Dimensão 1)" prefix in its case
    // so that one case checks the whole message.
    const QString bounds = QString::fromUtf8(
        "um número inteiro de 2 a 2147483647, ou dois de -2147483647 a 2147483647 separados por \":\", o primeiro "
        "menor que o segundo!");
    // The server's sets as its catalog names them, an alias among them.
    TTypeLimits read{3000000, "UTF8", {}};
    // Each set lists its name, its bytes per character and its collations, and the length limit
    // follows from the width. VARCHAR takes 32765 bytes, so UTF8 at 4 allows 32765 / 4 = 8191,
    // SJIS_0208 at 2 allows 16382, and WIN1252 at 1 allows the full 32765.
    read.CharSets["UTF8"] = {"UTF8", 4, {"UTF8", "UNICODE", "UNICODE_CI"}};
    read.CharSets["WIN1252"] = {"WIN1252", 1, {"WIN1252", "WIN_PTBR"}};
    // A second key for the same set, so "win_1252" is found with width 1 and the whole 32765 is
    // accepted.
    read.CharSets["WIN_1252"] = read.CharSets["WIN1252"];
    read.CharSets["SJIS_0208"] = {"SJIS_0208", 2, {"SJIS_0208"}};
    // box is the one box a refusal must name, or none when the entry is accepted; message need
    // only be part of the refusal's text.
    const struct {
        TTypeEntry entry;
        TTypeLimits limits;
        std::optional<TTypeBox> box;  // none: the type may be declared
        QString message;
    } cases[] = {
        {Entry("NUMERIC", "5", "7"), firebird3, TTypeBox::Scale,
         "O campo \"Escala\" deve conter um número inteiro de 0 a 5!"},
        {Entry("NUMERIC", "5", "5"), firebird3, std::nullopt, {}},
        {Entry("DECIMAL", "19", "2"), firebird3, TTypeBox::Size,
         "O campo \"Tamanho\" deve conter um número inteiro de 1 a 18!"},
        {Entry("DECIMAL", "38", "2"), firebird4, std::nullopt, {}},
        {Entry("NUMERIC", "0", "0"), firebird3, TTypeBox::Size,
         "O campo \"Tamanho\" deve conter um número inteiro de 1 a 18!"},
        {Entry("NUMERIC", "9,2", "0"), firebird3, TTypeBox::Size, "\"Tamanho\""},
        {Entry("NUMERIC", "9", "-1"), firebird3, TTypeBox::Scale, "\"Escala\""},
        {Entry("NUMERIC", "9", ""), firebird3, TTypeBox::Scale, "\"Escala\""},
        {Entry("VARCHAR", "0"), firebird3, TTypeBox::Size,
         "O campo \"Tamanho\" deve conter um número inteiro de 1 a 32765!"},
        {Entry("VARCHAR", "40000"), firebird3, TTypeBox::Size, "de 1 a 32765"},
        {Entry("VARCHAR", "32765"), firebird3, std::nullopt, {}},
        {Entry("CHAR", "32767"), firebird3, std::nullopt, {}},
        {Entry("CHAR", "32768"), firebird3, TTypeBox::Size, "de 1 a 32767"},
        // A length in characters of the named set, or of the database's when none is named.
        {Entry("VARCHAR", "8192"), utf8, TTypeBox::Size, "de 1 a 8191"},
        {Entry("VARCHAR", "8192", "0", "WIN1252"), utf8, std::nullopt, {}},
        {Entry("CHAR", "10923", "0", "UNICODE_FSS"), firebird3, TTypeBox::Size, "de 1 a 10922"},
        {Entry("CSTRING", "32767", "0", "UTF8"), firebird3, std::nullopt, {}},  // bytes
        {Entry("VARCHAR", " 12 "), firebird3, std::nullopt, {}},
        {Entry("VARCHAR", "1e3"), firebird3, TTypeBox::Size, "\"Tamanho\""},
        {Entry("VARCHAR", "10) , X integer, Y varchar(5"), firebird3, TTypeBox::Size, "\"Tamanho\""},
        {Entry("INTEGER", "abc", "x"), firebird3, std::nullopt, {}},  // boxes the type does not take
        {Blob("1", "80"), firebird3, std::nullopt, {}},
        {Blob("-5", "0"), firebird3, std::nullopt, {}},
        {Blob("2", "80"), firebird3, TTypeBox::SubType,
         "O campo \"Subtipo\" deve conter um número inteiro de -32768 a 1!"},
        {Blob("", "80"), firebird3, TTypeBox::SubType, "\"Subtipo\""},
        {Blob("0", "65536"), firebird3, TTypeBox::Segment,
         "O campo \"Segmento\" deve conter um número inteiro de 0 a 65535!"},
        {Blob("0", "80 x"), firebird3, TTypeBox::Segment, "\"Segmento\""},
        {Array("INTEGER", "3", "0:4"), firebird3, std::nullopt, {}},
        {Array("INTEGER", "", "-2:3"), firebird3, std::nullopt, {}},
        {Array("INTEGER", "0", ""), firebird3, TTypeBox::Dimension1,
         QString::fromUtf8("O campo \"(Dimensão 1)\" deve conter ") + bounds},
        {Array("INTEGER", "3", "1:x"), firebird3, TTypeBox::Dimension2, QString::fromUtf8("\"(Dimensão 2)\"")},
        {Array("INTEGER", "5:2", ""), firebird3, TTypeBox::Dimension1, QString::fromUtf8("\"(Dimensão 1)\"")},
        {Array("INTEGER", "1:2:3", ""), firebird3, TTypeBox::Dimension1, QString::fromUtf8("\"(Dimensão 1)\"")},
        // The server's bounds: two elements at least, no -2147483648.
        {Array("INTEGER", "1", ""), firebird3, TTypeBox::Dimension1, QString::fromUtf8("\"(Dimensão 1)\"")},
        {Array("INTEGER", "2", "3:3"), firebird3, TTypeBox::Dimension2, QString::fromUtf8("\"(Dimensão 2)\"")},
        {Array("INTEGER", "-2147483648:0", ""), firebird3, TTypeBox::Dimension1, QString::fromUtf8("\"(Dimensão 1)\"")},
        {Array("INTEGER", "-2147483647:2147483647", "2147483647"), firebird3, std::nullopt, {}},
        // Where the server's sets were read: the set and the collation, a length in the set's characters.
        {Entry("VARCHAR", "8191", "0", "utf8"), read, std::nullopt, {}},
        {Entry("VARCHAR", "8192"), read, TTypeBox::Size, "de 1 a 8191"},
        {Entry("VARCHAR", "16383", "0", "SJIS_0208"), read, TTypeBox::Size, "de 1 a 16382"},
        {Entry("VARCHAR", "32765", "0", "win_1252"), read, std::nullopt, {}},
        {Entry("VARCHAR", "10", "0", "WIN9999"), read, TTypeBox::CharSet,
         "O campo \"Char Set\" deve conter um conjunto de caracteres do servidor!"},
        {Entry("VARCHAR", "10", "0", "\"win1252\""), read, TTypeBox::CharSet, "\"Char Set\""},
        {[] {
             // WIN_PTBR is listed under WIN1252, not under UTF8, so naming it with UTF8 is refused
             // on the Collation box.
             TTypeEntry e = Entry("VARCHAR", "10", "0", "UTF8");
             e.Collation = "WIN_PTBR";
             return e;
         }(),
         read, TTypeBox::Collation,
         QString::fromUtf8("O campo \"Collate\" deve conter uma ordenação do conjunto de caracteres UTF8!")},
        {[] {
             // No set is named, so the database's UTF8 applies, and the lower-case "unicode_ci" is
             // matched against UTF8's UNICODE_CI.
             TTypeEntry e = Entry("VARCHAR", "10");
             e.Collation = "unicode_ci";
             return e;
         }(),
         read,
         std::nullopt,
         {}},
        {Array("BLOB", "x", ""), firebird3, std::nullopt, {}},  // a blob has no dimensions to check
        {Entry(""), firebird3, TTypeBox::Type, "O campo \"Tipo de Dado\" deve conter valor!"},
        {Entry("D_NOME", "x", "y"), firebird3, std::nullopt, {}},  // a domain takes no numbers
    };
    for (const auto& c : cases) {
        // An empty optional means the entry may be declared; otherwise the result carries the
        // refused box and its message.
        const std::optional<TTypeProblem> problem = CheckTypeEntry(c.entry, c.limits);
        // Labels each failure with type, size and scale, because a failure in the loop does not
        // show which case it came from.
        const std::string what = (c.entry.Type + " " + c.entry.Size + "," + c.entry.Scale).toStdString();
        // ASSERT returns from the test on a mismatch, so the later *c.box is read only when both
        // sides hold a value.
        ASSERT_EQ(problem.has_value(), c.box.has_value())
            << what << ": " << (problem ? problem->Message.toStdString() : "");
        // An accepted entry has no box or message to compare.
        if (!problem) continue;
        EXPECT_EQ(problem->Box, *c.box) << what;
        // contains, not equality, so a case may give only the quoted box name instead of the whole
        // sentence.
        EXPECT_TRUE(problem->Message.contains(c.message)) << problem->Message.toStdString();
    }
}

TEST(TypeEntry, EntryAndValue) {
    // The blanks and lower case in type and set are dropped on reading. Scale "7" does not show in
    // the text, because VARCHAR takes no scale.
    TTypeEntry text = Entry(" varchar ", "20", "7", " UTF8 ");
    text.Collation = "UNICODE_CI";
    text.Dimension2 = "0:4";  // a second dimension alone is the first
    // The entry turned into a data type; DataTypeText, CharSetClause and Collation then show its
    // parts.
    const TPxoDataType varchar = DataTypeOfEntry(text);
    EXPECT_EQ(DataTypeText(varchar), "VARCHAR(20)[0:4]");
    EXPECT_EQ(CharSetClause(varchar), " CHARACTER SET UTF8");
    EXPECT_EQ(varchar.Collation, "UNICODE_CI");
    // A set named for a numeric type is dropped: the text has no set, and CharSetClause below is
    // empty.
    EXPECT_EQ(DataTypeText(DataTypeOfEntry(Entry("NUMERIC", "9", "2", "UTF8"))), "NUMERIC(9,2)");
    EXPECT_EQ(CharSetClause(DataTypeOfEntry(Entry("NUMERIC", "9", "2", "UTF8"))), "");
    // A blob writes its subtype and segment in full, the negative subtype included.
    EXPECT_EQ(DataTypeText(DataTypeOfEntry(Blob("-5", "512"))), "BLOB SUB_TYPE -5 SEGMENT SIZE 512");
    // A name that is none of the listed types is written as typed, with no size.
    EXPECT_EQ(DataTypeText(DataTypeOfEntry(Entry("D_NOME"))), "D_NOME");

    // Written back into the boxes.
    const TTypeEntry shown = EntryOfDataType(DataTypeOfEntry(text));
    // Written back, the lone second dimension now sits in the first box and the second is empty;
    // the set has lost its blanks.
    EXPECT_EQ(QStringList({shown.Type, shown.Size, shown.CharSet, shown.Collation, shown.Dimension1, shown.Dimension2}),
              QStringList({"VARCHAR", "20", "UTF8", "UNICODE_CI", "0:4", ""}));
    // With false the entry reads "DOUBLE", the name the plain type list uses; by default the full
    // "DOUBLE PRECISION" is kept, as the next check shows.
    const TTypeEntry dbl = EntryOfDataType(ParseDataType("DOUBLE PRECISION"), false);
    EXPECT_EQ(dbl.Type, "DOUBLE");
    EXPECT_EQ(EntryOfDataType(ParseDataType("DOUBLE PRECISION")).Type, "DOUBLE PRECISION");
    // Precision and scale are split back into their own boxes.
    const TTypeEntry exact = EntryOfDataType(ParseDataType("DECIMAL(10,3)"));
    EXPECT_EQ(QStringList({exact.Type, exact.Size, exact.Scale}), QStringList({"DECIMAL", "10", "3"}));
}

// Every form's type list from one list: the plain types, the form's own, then what the server adds.
TEST(TypeEntry, TypeListsOfTheForms) {
    // The order the box shows, which every expected list below begins with, apart from the one
    // with CString and DoublePrecision.
    const QStringList plain = {"CHAR",   "VARCHAR", "SMALLINT", "INTEGER", "BIGINT", "FLOAT",
                               "DOUBLE", "NUMERIC", "DECIMAL",  "DATE",    "TIME",   "TIMESTAMP"};
    // Added from 4000000 on. Before it, from 3000000, BOOLEAN alone is added; 2005000 adds
    // nothing, and 3999999 still adds only BOOLEAN.
    const QStringList version4 = {"BOOLEAN", "DECFLOAT(16)",        "DECFLOAT(34)",
                                  "INT128",  "TIME WITH TIME ZONE", "TIMESTAMP WITH TIME ZONE"};
    EXPECT_EQ(TypeBoxItems(2005000, {}), plain);
    EXPECT_EQ(TypeBoxItems(3000000, {}), plain + QStringList({"BOOLEAN"}));
    EXPECT_EQ(TypeBoxItems(3999999, {}), plain + QStringList({"BOOLEAN"}));
    EXPECT_EQ(TypeBoxItems(4000000, {}), plain + version4);
    // A form's own items come after the plain types: BLOB first, then the form's Own entries, and
    // the server's additions last.
    EXPECT_EQ(TypeBoxItems(3000000, {.Blob = true}), plain + QStringList({"BLOB", "BOOLEAN"}));
    EXPECT_EQ(TypeBoxItems(3000000, {.Blob = true, .Own = {"COMPUTED BY"}}),
              plain + QStringList({"BLOB", "COMPUTED BY", "BOOLEAN"}));
    // CSTRING goes in right after VARCHAR, and DOUBLE PRECISION takes DOUBLE's place instead of
    // being added.
    EXPECT_EQ(TypeBoxItems(2005000, {.CString = true, .DoublePrecision = true}),
              QStringList({"CHAR", "VARCHAR", "CSTRING", "SMALLINT", "INTEGER", "BIGINT", "FLOAT", "DOUBLE PRECISION",
                           "NUMERIC", "DECIMAL", "DATE", "TIME", "TIMESTAMP"}));
}
