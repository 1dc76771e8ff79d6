// tests/foundation/datamodule/SelectStatementsTest.cpp — the selects of a picked table or view, and the
// sorted form of a select, as the console and the view editor write them.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "SelectStatements.h"

using namespace SelectStatements;

// Ordinary names keep the texts users know; a name that needs quotes gets them, so the select runs.
TEST(SelectStatements, PickerSelectsQuoteOnlyWhatNeedsIt) {
    // Dialect 3 is the only dialect exercised here.
    struct Case {
        int dialect;
        QString name, all, list;
    };
    // An all-upper-case ordinary name stays bare. Lower or mixed case, blanks and reserved words
    // get double quotes, and an embedded quote is doubled.
    const Case cases[] = {
        {3, "CUSTOMER", "select * from CUSTOMER", "select \r\n ID\r\nfrom \r\n CUSTOMER"},
        {3, "order items", "select * from \"order items\"", "select \r\n ID\r\nfrom \r\n \"order items\""},
        {3, "Clientes", "select * from \"Clientes\"", "select \r\n ID\r\nfrom \r\n \"Clientes\""},
        {3, "ORDER", "select * from \"ORDER\"", "select \r\n ID\r\nfrom \r\n \"ORDER\""},  // a reserved word
        {3, "a\"b", "select * from \"a\"\"b\"", "select \r\n ID\r\nfrom \r\n \"a\"\"b\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectAll(c.dialect, c.name), c.all) << c.name.toStdString();
        // SelectList places the column text right after "select " and the name after "from \r\n ";
        // for example "\r\n ID" and CUSTOMER give "select \r\n ID\r\nfrom \r\n CUSTOMER".
        EXPECT_EQ(SelectList(c.dialect, "\r\n ID", c.name), c.list) << c.name.toStdString();
    }
}

// The statement is wrapped whole: names, literals and comments holding "order" are never cut, and
// what a derived table cannot hold is refused ("").
TEST(SelectStatements, SortedSelectWrapsTheWholeStatement) {
    struct Case {
        const char* what;
        QString statement;
        int position;
        bool descending;
        QString sorted;
    };
    // The statement becomes the derived table in "select * from (...) order by N", with " desc"
    // added when descending. Outer blanks, a final ; and a comment after it are dropped. A
    // trailing line comment gets "\r\n" so it cannot swallow the closing parenthesis. Statements
    // that are no single select, or that have an outer FOR UPDATE, WITH LOCK, an open literal or
    // comment, or unbalanced parentheses, give "".
    const Case cases[] = {
        {"name holding order", "select id, border_color from customer", 2, false,
         "select * from (select id, border_color from customer) order by 2"},
        {"descending", "select * from ORDERS", 1, true, "select * from (select * from ORDERS) order by 1 desc"},
        {"its own order stays inside", "select id from t order by id desc", 1, false,
         "select * from (select id from t order by id desc) order by 1"},
        {"literal", "select 'order by' as x from t", 1, false,
         "select * from (select 'order by' as x from t) order by 1"},
        {"block comment", "select id /* order */ from t", 1, true,
         "select * from (select id /* order */ from t) order by 1 desc"},
        {"line comment at the end", "select id from t -- order by", 1, false,
         "select * from (select id from t -- order by\r\n) order by 1"},
        {"outer blanks and a final ;", "  \r\n SELECT 1 AS A FROM T ; \r\n", 1, false,
         "select * from (SELECT 1 AS A FROM T) order by 1"},
        {"line comment before the ;", "select id from t -- x\r\n;", 1, false,
         "select * from (select id from t -- x\r\n) order by 1"},
        {"comment after the ;", "select id from t; -- done", 1, false, "select * from (select id from t) order by 1"},
        {"leading comment", "/* c */ select id from t", 1, false,
         "select * from (/* c */ select id from t) order by 1"},
        {"common table expression", "with x as (select 1 a from t) select * from x", 1, false,
         "select * from (with x as (select 1 a from t) select * from x) order by 1"},
        {"quoted words are no keywords", "select \"FOR\" from \"UPDATE\"", 1, false,
         "select * from (select \"FOR\" from \"UPDATE\") order by 1"},
        {"a lock inside a subquery", "select (select 1 from u with lock) a from t", 1, false,
         "select * from (select (select 1 from u with lock) a from t) order by 1"},
        {"; inside a literal", "select ';' s from t", 1, false, "select * from (select ';' s from t) order by 1"},
        {"no select", "update t set a = 1", 1, false, ""},
        {"procedure", "execute procedure p", 1, false, ""},
        {"for update", "select id from t for update", 1, false, ""},
        {"with lock", "select id from t with lock", 1, false, ""},
        {"two statements", "select 1 a from t; select 2 b from t", 1, false, ""},
        {"open literal", "select 'abc from t", 1, false, ""},
        {"open comment", "select id from t /* x", 1, false, ""},
        {"unbalanced", "select (1 a from t", 1, false, ""},
        {"closing first", "select 1) a from (t", 1, false, ""},
        {"empty", "  ", 1, false, ""},
    };
    // The position is written as the number given, without being checked against the select's
    // column count.
    for (const Case& c : cases) EXPECT_EQ(SortedSelect(c.statement, c.position, c.descending), c.sorted) << c.what;
}
