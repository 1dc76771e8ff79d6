// The sequence, exception and role editors' create texts.
#include <gtest/gtest.h>

#include "ObjectStatements.h"
#include "QtPrinters.h"

namespace S = ObjectStatements;

// Each case compares a statement text with the exact text expected. With dialect 3, trailing
// catalog padding is dropped. A leading blank, a mixed-case name, a quote or a reserved word makes
// the name double-quoted. In "A\"B", the embedded double quote is doubled. Exception messages are
// trimmed, upper-cased and have their single quotes doubled.
TEST(ObjectStatements, CreateTexts) {
    // Every builder runs while the array is initialized, before the first comparison.
    const struct {
        QString actual;
        QString expected;
    } cases[] = {
        {S::CreateSequence(3, "G1"), "create generator G1;"},
        {S::CreateSequence(3, "G1      "), "create generator G1;"},        // the catalog's padding
        {S::CreateSequence(3, " g_low"), "create generator \" g_low\";"},  // a leading blank is the name's
        {S::CreateSequence(3, "Minha Seq"), "create generator \"Minha Seq\";"},
        {S::CreateSequence(3, "SEQ'A"), "create generator \"SEQ'A\";"},
        {S::CreateSequence(3, "ORDER"), "create generator \"ORDER\";"},  // a reserved word
        {S::CreateSequence(1, "g1"), "create generator G1;"},
        {S::CreateException(3, "E", "it's"), "create exception E 'IT''S';"},
        {S::CreateException(3, "E", "  saldo  "), "create exception E 'SALDO';"},
        {S::CreateException(3, "E", ""), "create exception E '';"},
        {S::CreateException(3, "E", QString::fromUtf8("ação")), QString::fromUtf8("create exception E 'AÇÃO';")},
        {S::CreateException(3, "A\"B", "x"), "create exception \"A\"\"B\" 'X';"},
        {S::CreateRole(3, "R"), "create role R;"},
        {S::CreateRole(3, "Meu Papel"), "create role \"Meu Papel\";"},
    };
    // EXPECT_EQ goes on after a mismatch, so one run reports every failing case.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}
