// tests/main/registration/CreateDatabaseStatementsTest.cpp
#include <gtest/gtest.h>

#include "CreateDatabaseStatements.h"
#include "QtPrinters.h"

using namespace CreateDatabaseStatements;

// Quotes in the credentials are doubled, the collation clause comes with server 2.5, and a
// character set or collation that is no plain name is quoted, so the server can only refuse it.
TEST(CreateDatabaseStatements, CreateParamsByServerVersionAndInput) {
    // Each case pairs the inputs of one call with the exact parameter list it must give back.
    struct Case {
        const char* name;
        QString user, password;
        int pageSize;
        QString charSet, collation;
        // The server version is a single integer; in these cases 3000011, 3000000 and 2005000 get
        // the collation clause and 2001007 does not.
        int version;
        // The whole list is compared, so the count and the order (user, password, page size,
        // character set clause) both matter.
        QStringList params;
    };
    // Only the character set and collation are upper-cased and trimmed: " win1252 " becomes
    // WIN1252, but the user "sysdba" stays lower-case. A password holding "page_size 1024" stays
    // inside its quotes as 'o''k'' page_size 1024'. A user beginning with a quote is put between
    // double quotes and then quoted, giving '"''Ana"'.
    const Case cases[] = {
        {"defaults on 3.0",
         "SYSDBA",
         "plumbtide",
         8192,
         "WIN1252",
         "WIN_PTBR",
         3000011,
         {"user 'SYSDBA'", "password 'plumbtide'", "page_size 8192",
          "default character set WIN1252 collation WIN_PTBR"}},
        {"2.5 gets the collation",
         "SYSDBA",
         "x",
         4096,
         "WIN1252",
         "WIN_PTBR",
         2005000,
         {"user 'SYSDBA'", "password 'x'", "page_size 4096", "default character set WIN1252 collation WIN_PTBR"}},
        {"2.1 does not",
         "SYSDBA",
         "x",
         16384,
         "WIN1252",
         "WIN_PTBR",
         2001007,
         {"user 'SYSDBA'", "password 'x'", "page_size 16384", "default character set WIN1252"}},
        {"quotes doubled",
         "O'NEIL",
         "o'k' page_size 1024",
         1024,
         "UTF8",
         "UNICODE_CI",
         3000000,
         {"user 'O''NEIL'", "password 'o''k'' page_size 1024'", "page_size 1024",
          "default character set UTF8 collation UNICODE_CI"}},
        {"names upper-cased and trimmed",
         "sysdba",
         "",
         2048,
         " win1252 ",
         "pt_br",
         3000000,
         {"user 'sysdba'", "password ''", "page_size 2048", "default character set WIN1252 collation PT_BR"}},
        {"a user name that begins with a quote, between double quotes",
         "'Ana",
         "x",
         8192,
         "UTF8",
         "UNICODE_CI",
         3000000,
         {"user '\"''Ana\"'", "password 'x'", "page_size 8192", "default character set UTF8 collation UNICODE_CI"}},
        {"odd names quoted; a name between double quotes is what they enclose",
         "SYSDBA",
         "x",
         8192,
         "UTF8 collation X; drop",
         "\"A\"\"B\"",
         3000000,
         {"user 'SYSDBA'", "password 'x'", "page_size 8192",
          "default character set \"UTF8 COLLATION X; DROP\" collation \"A\"\"B\""}},
    };
    // A failing case is reported under its name.
    for (const Case& c : cases)
        EXPECT_EQ(CreateParams(c.user, c.password, c.pageSize, c.charSet, c.collation, c.version), c.params) << c.name;
}

TEST(CreateDatabaseStatements, DefaultCollationTexts) {
    // The set name is upper-cased inside a quoted literal, so "a'b" becomes 'A''B' in the next
    // query.
    EXPECT_EQ(CharacterSetId("win1252"),
              " select rdb$character_set_id  from   rdb$character_sets  where  rdb$character_set_name = 'WIN1252'");
    EXPECT_EQ(CharacterSetId("a'b"),
              " select rdb$character_set_id  from   rdb$character_sets  where  rdb$character_set_name = 'A''B'");
    // The character set id is written as a bare number after the quoted, upper-cased collation
    // name.
    EXPECT_EQ(CollationId("win_ptbr", 53),
              " select rdb$collation_id  from   rdb$collations  where  rdb$collation_name = 'WIN_PTBR' "
              "and    rdb$character_set_id = 53");
    EXPECT_EQ(SetDefaultCollation("win1252", "WIN_PTBR"),
              " ALTER CHARACTER SET WIN1252 SET DEFAULT COLLATION WIN_PTBR;");
    // A plain collation name stays bare, while "X;Y" is put between double quotes.
    EXPECT_EQ(SetDefaultCollation("UTF8", "X;Y"), " ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION \"X;Y\";");
}
