/*
 * Checks that spreadsheet column numbers and their letters convert both ways, from 1 as "A" to 702
 * as "ZZ".
 */
#include <gtest/gtest.h>

#include "SpreadsheetColumns.h"

TEST(SpreadsheetColumns, LettersAndNumbers) {
    const std::pair<quint16, QString> letters[] = {{1, "A"},   {26, "Z"},   {27, "AA"}, {52, "AZ"},
                                                   {53, "BA"}, {702, "ZZ"}, {0, ""},    {703, ""}};
    for (const auto& [number, text] : letters) {
        EXPECT_EQ(Get_LetterCol(number), text) << number;
        // Numbers 0 and 703 give empty text, so they have no round trip.
        if (!text.isEmpty()) {
            EXPECT_EQ(Get_NumberCol(text), number) << text.toStdString();
        }
    }
    // Letters are read in either case and blanks are trimmed. Only two letters count, so "abc"
    // reads as "AB", 28.
    const std::pair<QString, quint16> numbers[] = {{"a", 1}, {"AA", 27}, {"ZZ", 702}, {" b ", 2}, {"abc", 28}, {"", 0}};
    for (const auto& [text, number] : numbers) EXPECT_EQ(Get_NumberCol(text), number) << text.toStdString();
}
