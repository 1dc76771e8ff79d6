// tests/main/console/ConsoleStatementsTest.cpp
#include <gtest/gtest.h>

#include "ConsoleStatements.h"
#include "QtPrinters.h"

using namespace ConsoleStatements;

TEST(ConsoleStatements, ScriptLines) {
    EXPECT_EQ(CommitWork(), "Commit Work");
    EXPECT_EQ(RollbackWork(), "Rollback Work");
    // The commit line is CommitWork's text with a semicolon on each side, so it closes any open
    // statement before committing.
    EXPECT_EQ(CommitLine(), ";Commit Work;");
}
