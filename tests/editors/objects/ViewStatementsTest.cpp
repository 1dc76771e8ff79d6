// The view editor's texts: the select of a dropped table, CREATE VIEW, and what "Testar/Executar"
// runs and sorts.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "ViewStatements.h"

namespace S = ViewStatements;

// With a field list the select spans lines: "select ", the list, CRLF "from " CRLF and a blank,
// then the table. With an empty list it is one line of select *. A table name that needs quotes is
// written between double quotes.
TEST(ViewStatements, TableSelectAndCreateView) {
    EXPECT_EQ(S::TableSelect(3, "CLIENTES", "\r\n ID,\r\n NOME"), "select \r\n ID,\r\n NOME\r\nfrom \r\n CLIENTES");
    EXPECT_EQ(S::TableSelect(3, "CLIENTES", ""), "select * from CLIENTES");
    EXPECT_EQ(S::TableSelect(3, "order items", ""), "select * from \"order items\"");

    // CreateView trims the name and puts each line on its own CRLF line after "as", then a last
    // line holding ";". With no lines the script is just the header and ";".
    const struct {
        QString name;
        QStringList lines;
        QString expected;
    } cases[] = {
        {"V",
         {"select ID,", " NOME", "from CLIENTES"},
         "create view V as\r\nselect ID,\r\n NOME\r\nfrom CLIENTES\r\n;"},
        {"V    ", {"select 1 a from rdb$database"}, "create view V as\r\nselect 1 a from rdb$database\r\n;"},
        {"Minha Visao",
         {"select 1 a from rdb$database"},
         "create view \"Minha Visao\" as\r\nselect 1 a from rdb$database\r\n;"},
        {"V", {}, "create view V as\r\n;"},
    };
    for (const auto& c : cases) EXPECT_EQ(S::CreateView(3, c.name, c.lines), c.expected) << c.name.toStdString();
}

// A select naming ORDER_ID, or holding "order" in a literal, is sorted whole; so is the view's own.
TEST(ViewStatements, TestSelectIsSortedWhole) {
    // ORDER_ID and the 'order' literal make sure sorting never cuts the select at the word order.
    const QString typed = "select ORDER_ID, 'order' as X\r\nfrom PEDIDOS";
    // While creating, the typed text is returned unchanged. While browsing, it is " select * from
    // " plus the trimmed view name, with a leading blank. A blank view name gives an empty text.
    EXPECT_EQ(S::TestSelect(3, true, typed, "V"), typed);
    EXPECT_EQ(S::TestSelect(3, false, typed, "V_PEDIDOS   "), " select * from V_PEDIDOS");
    EXPECT_EQ(S::TestSelect(3, false, typed, "  "), "");

    // The select is wrapped whole in select * from (...) and sorted by column position, with desc
    // when descending, so the typed select's own ORDER BY stays inside. Blank text, a statement
    // other than a select, or a blank view name gives an empty text.
    const struct {
        const char* what;
        bool creating;
        QString typed;
        QString view;
        int position;
        bool descending;
        QString expected;
    } cases[] = {
        {"typed select naming ORDER_ID", true, typed, "V", 1, false,
         "select * from (select ORDER_ID, 'order' as X\r\nfrom PEDIDOS) order by 1"},
        {"typed select with its own order", true, "select A from T order by A", "", 2, true,
         "select * from (select A from T order by A) order by 2 desc"},
        {"the view", false, typed, "V_PEDIDOS", 1, true, "select * from (select * from V_PEDIDOS) order by 1 desc"},
        {"a quoted view", false, "", "Minha Visao", 3, false,
         "select * from (select * from \"Minha Visao\") order by 3"},
        {"no view name", false, "", " ", 1, false, ""},
        {"nothing typed", true, "  ", "V", 1, false, ""},
        {"no select typed", true, "delete from T", "V", 1, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::SortedTestSelect(3, c.creating, c.typed, c.view, c.position, c.descending), c.expected) << c.what;
}
