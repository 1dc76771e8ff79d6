// tests/support/ClientErrorTexts.h — a client error expected by number and by its exact text.
#pragma once
#include <QString>
#include <map>

#include "FbFixture.h"

// The library's texts of the client errors the tests meet.
inline QString ClientErrorText(int code) {
    // Built once on the first call and shared by every later one. Each entry pairs a client error
    // number with the exact text that EXPECT_CLIENT_ERROR compares the raised message against. A
    // new expected error needs its number and text added here.
    static const std::map<int, QString> texts{
        {4, "Unsupported feature"},
        {10, "Operation cancelled at user's request"},
        {22, "Updating wrong database"},
        {23, "Updating wrong transaction. Unique transaction expected in set"},
        {24, "Database not assigned"},
        {33, "Dataset open"},
        {42, "Empty query"},
        {47, "Not in edit mode"},
        {48, "Cannot insert into dataset. (No insert query)"},
        {50, "Cannot update. (No update query)"},
        {51, "Cannot delete from dataset. (No delete query)"},
        {52, "Cannot refresh row. (No refresh query)"},
        {54, "Circular references not permitted"},
        {56, "User abort"},
        {65, "Empty SQL Statement"},
        {66, "Use Open for a Select Statement"},
        {67, "Required Param value not set"},
        {88, "SPB Constant Not supported"},
        {89, "SPB Constant Unknown"},
        {90, "Cannot perform operation -- service is not attached"},
        {91, "Cannot perform operation -- service is attached"},
        {92, "Server Name Missing"},
        {93, "Query Parameters missing or incorrect"},
        {94, "Start Parameters missing or incorrect"},
        {95, "Unexpected Output buffer value"},
        {111, "Invalid option specified"},
    };
    // `at` throws std::out_of_range for a number missing from the table. An EXPECT_CLIENT_ERROR on
    // an unlisted number therefore ends the test with an exception rather than a failed
    // comparison, even when the code matched.
    return texts.at(code);
}

// The statements raise client error `number` with its text.
#define EXPECT_CLIENT_ERROR(number, ...)                                                      \
    do {                                                                                      \
        const fbtest::ClientFailure failure_ = fbtest::ClientFailureOf([&] { __VA_ARGS__; }); \
        EXPECT_EQ(failure_.code, number);                                                     \
        EXPECT_EQ(failure_.message, ClientErrorText(number));                                 \
    } while (0)
