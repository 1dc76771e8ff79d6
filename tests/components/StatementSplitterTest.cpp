/*
 * Checks the SQL tokenizer. The tests cover how text splits into typed tokens under the configured
 * string delimiters and special characters, and how statement delimiters hand finished statements
 * to an event. They also cover how symbols are counted, how string frames are removed, which
 * settings are refused, and what text is left once comments are gone. Each test sets the
 * delimiters and the text, then walks with FirstToken and NextToken until Eof, or calls AllToken
 * once.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "bsSQLParser.h"

namespace {

QString TypeName(TTokenType type) {
    // The array is indexed by the token type's value, so its order must follow the enumeration's.
    static const char* const names[] = {"str", "sym", "cmt", "dlm", "spc", "stmt", "csym", "cdlm"};
    return names[type];
}

// Every non-empty token from FirstToken to Eof as "type:text"; line breaks and tabs shown escaped.
QStringList Tokens(TbsSQLParser& p) {
    QStringList out;
    const auto add = [&] {
        // Empty tokens are skipped, such as the empty delimiter returned once a text ending in a
        // delimiter is used up.
        if (p.Token().isEmpty()) return;
        QString text = p.Token();
        text.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t");
        out << TypeName(p.TokenType()) + ":" + text;
    };
    // FirstToken reads the first token without an Eof check, so a one-token text is still
    // collected before the loop.
    p.FirstToken();
    add();
    while (!p.Eof()) {
        p.NextToken();
        add();
    }
    return out;
}

struct TokenCase {
    QString stringDelimiters;
    QString specialCharacters;
    QString text;
    QStringList tokens;
};

}  // namespace

TEST(StatementSplitter, ReadsTokens) {
    // Some rules these cases show. A ";" joined to a symbol belongs to it, and only a standalone
    // ";" or "go" ends a statement. Signs such as "-", "/" and "*" inside a name do not split it.
    // An unclosed block comment runs to the end of the text. Carriage return and line feed are
    // separate delimiters.
    const TokenCase cases[] = {
        {"", "", "select a,b", {"sym:select", "dlm: ", "sym:a", "dlm:,", "sym:b"}},
        {"", "", "x--note\r\n", {"sym:x", "cmt:--", "csym:note", "dlm:\\r", "dlm:\\n"}},
        {"", "", "a -- b, c\nd", {"sym:a", "dlm: ", "cmt:--", "csym: b, c", "dlm:\\n", "sym:d"}},
        {"", "", "/* c d */", {"cmt:/*", "csym: c d ", "cmt:*/"}},
        {"",
         "",
         "a//b c\r\n/*x\r\ny*/z",
         {"sym:a", "cmt://", "csym:b c", "dlm:\\r", "dlm:\\n", "cmt:/*", "csym:x\\r\\ny", "cmt:*/", "sym:z"}},
        {"", "", "/* open", {"cmt:/*", "csym: open"}},  // runs to the end of the text
        {"", "", "a-b/c\t1*2", {"sym:a-b/c", "dlm:\\t", "sym:1*2"}},
        {"", "", "select 1;", {"sym:select", "dlm: ", "sym:1;"}},
        {"", "", "select 1 ;", {"sym:select", "dlm: ", "sym:1", "dlm: ", "stmt:;"}},
        {"", "", "x go\ny", {"sym:x", "dlm: ", "stmt:go", "dlm:\\n", "sym:y"}},
        // Without string delimiters quotes are ordinary, so "--" inside them starts a comment.
        {"", "", "'a--b'", {"sym:'a", "cmt:--", "csym:b'"}},
        {"'", "", "'it''s'", {"str:'it''s'"}},
        {"'", "", "''", {"sym:''"}},
        {"'", "", "x='a b, c' y", {"str:x='a b, c'", "dlm: ", "sym:y"}},
        {"'", "", "'a--b' '/*'", {"str:'a--b'", "dlm: ", "str:'/*'"}},
        {"'", "", "'open\r\nnext", {"str:'open", "dlm:\\n", "sym:next"}},  // a string ends with its line
        {"'\"", "", "'a\"b' \"c'd\" 'e'", {"str:'a\"b'", "dlm: ", "str:\"c'd\"", "dlm: ", "str:'e'"}},
        {"'\"", "", "'' \"x\"", {"sym:''", "dlm: ", "str:\"x\""}},
        {"'",
         "",
         "'GO' /*go*/ --;\n",
         {"str:'GO'", "dlm: ", "cmt:/*", "csym:go", "cmt:*/", "dlm: ", "cmt:--", "csym:;",
          "dlm:\\n"}},  // no statement ends in strings or comments
        // A Q-string is one string where the apostrophe delimits strings: its apostrophes, blanks,
        // commas, comment markers and ";" are text, and it ends at its closer and apostrophe.
        {"'", "", "q'{it's, -- ;}' ;", {"str:q'{it's, -- ;}'", "dlm: ", "stmt:;"}},
        {"'", "", "x=Q'#a /* b'#' y", {"str:x=Q'#a /* b'#'", "dlm: ", "sym:y"}},
        {"'", "", "q'(a)b)' q'\na\n'", {"str:q'(a)b)'", "dlm: ", "str:q'\\na\\n'"}},
        {"'", "", "q'{open, 'x", {"str:q'{open, 'x"}},
        // At the end of a name the q is the name's: the apostrophe opens plain text.
        {"'", "", "abq'x' 'y'", {"str:abq'x'", "dlm: ", "str:'y'"}},
        {"", "", "q'{a--b}'", {"sym:q'{a", "cmt:--", "csym:b}'"}},  // quotes ordinary, so are Q-strings
        {"", "()", "f(a)", {"sym:f", "spc:(", "sym:a", "spc:)"}},
        {"'", "()", "('(')", {"spc:(", "str:'('", "spc:)"}},
    };
    for (const auto& c : cases) {
        TbsSQLParser p;
        p.SetStringDelimiters(c.stringDelimiters);
        p.SetSpecialCharacters(c.specialCharacters);
        p.SetTextToParse(c.text);
        // A fresh parser for each case keeps delimiter settings from carrying over between cases.
        EXPECT_EQ(Tokens(p), c.tokens) << c.text.toStdString();
    }
}

TEST(StatementSplitter, HandsStatementsToTheEvent) {
    TbsSQLParser p;
    QStringList statements;
    // The handler receives the parser as sender and the statement text before the delimiter.
    p.OnStatementDelimiter = [&](QObject* sender, const QString& s) {
        EXPECT_EQ(sender, &p);
        statements << s;
    };
    p.SetTextToParse("select 1\r\nGO\r\nselect 2 ; go");
    p.FirstToken();
    while (p.Token() != "GO") p.NextToken();
    EXPECT_EQ(p.TokenType(), ttStatementDelimiter);
    // The symbol count restarts at a statement delimiter, so it is 0 on the GO itself.
    EXPECT_EQ(p.SymbolsCount(), 0);
    // The statement is handed over at the delimiter, without the line break before it.
    EXPECT_EQ(statements, QStringList{"select 1"});
    p.NextToken();
    p.NextToken();
    p.NextToken();
    // The three tokens after GO are "\r", "\n" and "select", so one symbol has been counted since
    // GO.
    EXPECT_EQ(p.SymbolsCount(), 1);
    while (!p.Eof()) p.NextToken();
    // The ";" hands over "select 2", and the "go" right after it hands over an empty statement.
    EXPECT_EQ(statements, QStringList({"select 1", "select 2", ""}));

    // The end of the text ends the last statement, but an empty one is not handed over.
    const std::pair<QString, QStringList> eofCases[] = {
        {"select 1 GO select 2", {"select 1", "select 2"}},
        {"select 1 GO\r\n", {"select 1"}},
        {"select 1 GO", {"select 1"}},
    };
    // From here on, the end of the text also ends a statement, but an empty last statement is not
    // handed over.
    p.SetIsEOFStmtDelimiter(true);
    for (const auto& [text, expected] : eofCases) {
        statements.clear();
        p.SetTextToParse(text);
        Tokens(p);
        EXPECT_EQ(statements, expected) << text.toStdString();
    }
}

TEST(StatementSplitter, CountsSymbols) {
    TbsSQLParser p;
    p.SetTextToParse("select a, b go x");
    Tokens(p);
    // Counting restarts after "go", so only x is counted.
    EXPECT_EQ(p.SymbolsCount(), 1);
    p.SetCountFromStatement(false);
    Tokens(p);
    // Counting from the start of the text gives five: select, a, b, go and x.
    EXPECT_EQ(p.SymbolsCount(), 5);
}

TEST(StatementSplitter, WithoutHandlerTheStatementStartStays) {
    TbsSQLParser p;
    p.SetTextToParse("a ; b ; c");
    p.FirstToken();
    while (p.Token() != ";") p.NextToken();
    EXPECT_EQ(p.TokenType(), ttStatementDelimiter);
    QStringList statements;
    p.OnStatementDelimiter = [&](QObject*, const QString& s) { statements << s; };
    while (!p.Eof()) p.NextToken();
    EXPECT_EQ(statements, QStringList{"a ; b"});
}

TEST(StatementSplitter, TextEndingInADelimiterNeedsOneCallMore) {
    TbsSQLParser p;
    p.SetTextToParse("a ");
    p.FirstToken();
    EXPECT_EQ(p.Token(), "a");
    EXPECT_FALSE(p.Eof());
    p.NextToken();
    EXPECT_EQ(p.Token(), " ");
    EXPECT_FALSE(p.Eof());
    p.NextToken();
    // A text ending in a delimiter gives one more empty delimiter token, and only that token sets
    // Eof.
    EXPECT_EQ(p.Token(), "");
    EXPECT_EQ(p.TokenType(), ttDelimiter);
    EXPECT_TRUE(p.Eof());
    p.NextToken();  // nothing once at the end
    EXPECT_TRUE(p.Eof());

    p.SetTextToParse("");  // ignored: the previous text stays
    EXPECT_EQ(p.TextToParse(), "a ");
    p.FirstToken();
    EXPECT_EQ(p.Token(), "a");
}

TEST(StatementSplitter, RemovesStringDelimiters) {
    TbsSQLParser p;
    p.SetStringDelimiters("'\"");
    // Removal also drops the doubled apostrophe inside, giving "its" rather than "it's". For a
    // token that is not a string, CurrentStringDelimiter is a blank.
    p.SetRemoveStrDelimiter(true);
    p.SetTextToParse("'it''s' \"x\"");
    p.FirstToken();
    EXPECT_EQ(p.Token(), "its");
    EXPECT_EQ(p.TokenType(), ttString);
    EXPECT_EQ(p.CurrentStringDelimiter(), '\'');
    p.NextToken();
    EXPECT_EQ(p.CurrentStringDelimiter(), ' ');
    p.NextToken();
    EXPECT_EQ(p.Token(), "x");
    EXPECT_EQ(p.CurrentStringDelimiter(), '"');

    // A Q-string loses its frame; the apostrophes inside are its text.
    p.SetTextToParse("q'{it's}' a=Q'#'#'");
    p.FirstToken();
    EXPECT_EQ(p.Token(), "it's");
    p.NextToken();
    // The second token is the blank. The third keeps its "a=" prefix and loses its Q frame,
    // leaving the apostrophe between the "#" marks.
    p.NextToken();
    EXPECT_EQ(p.Token(), "a='");
}

TEST(StatementSplitter, RefusesIllegalCharactersAndMissingText) {
    TbsSQLParser p;
    // Any read before a text is set throws, naming the missing property.
    EXPECT_THROW(
        {
            try {
                p.NextToken();
            } catch (const ESQLParserError& e) {
                EXPECT_STREQ(e.what(), "Indique a propriedade 'TextToParse'.");
                throw;
            }
        },
        ESQLParserError);
    EXPECT_THROW(p.FirstToken(), ESQLParserError);
    EXPECT_THROW(p.AllToken(), ESQLParserError);

    // A comma, a semicolon, a letter, a tab, or a set holding a line break is refused, and a
    // refused set leaves the previous value in place.
    for (const QString bad : {",", ";", "G", "\t", "a'\n"}) {
        try {
            p.SetStringDelimiters(bad);
            ADD_FAILURE() << bad.toStdString();
        } catch (const ESQLParserError& e) {
            EXPECT_STREQ(e.what(), "Delimitador de string ilegal.");
        }
    }
    EXPECT_EQ(p.StringDelimiters(), "");
    p.SetStringDelimiters("'");
    EXPECT_EQ(p.StringDelimiters(), "'");
    // A character already used as a string delimiter, a semicolon, a blank or a letter cannot be a
    // special character.
    for (const QString bad : {"'", ";", " ", "(O"}) {
        try {
            p.SetSpecialCharacters(bad);
            ADD_FAILURE() << bad.toStdString();
        } catch (const ESQLParserError& e) {
            EXPECT_STREQ(e.what(), "Caractere especial ilegal.");
        }
    }
    EXPECT_EQ(p.SpecialCharacters(), "");
    p.SetSpecialCharacters("()");
    // A character already set as special cannot also delimit strings, and the old delimiters stay.
    EXPECT_THROW(p.SetStringDelimiters("\"("), ESQLParserError);
    EXPECT_EQ(p.StringDelimiters(), "'");
}

TEST(StatementSplitter, CollectsTheTextWithoutComments) {
    // Comments and strings are dropped but the blanks around them stay, and trailing blanks and
    // line breaks go, so " " gives empty text. SQLStatement equals the first entry of
    // StringsSQLStatement.
    const TokenCase cases[] = {
        {"", "", "a /* x */ b", {"a  b"}},
        {"", "", "select 1\r\nGO\r\nselect 2 -- two\r\n", {"select 1\r\nGO\r\nselect 2"}},
        {"'", "", "select 'x' from t", {"select  from t"}},
        {"", "", " ", {""}},
    };
    for (const auto& c : cases) {
        TbsSQLParser p;
        p.SetStringDelimiters(c.stringDelimiters);
        p.SetTextToParse(c.text);
        p.AllToken();
        EXPECT_EQ(p.StringsSQLStatement(), c.tokens) << c.text.toStdString();
        EXPECT_EQ(p.SQLStatement(), c.tokens.first());
    }
}
