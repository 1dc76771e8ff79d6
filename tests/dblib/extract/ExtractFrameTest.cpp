// The extractor component: its transaction, its output list, its pairing and its small public
// operations.
#include <gtest/gtest.h>

#include "ExtractTestBase.h"
#include "Pxo.h"

// Adds nothing to ExtractTestBase; every test here uses its FExtract, FTransaction, FDatabase, Run
// and Extract.
class ExtractFrame : public ExtractTestBase {};

// When the transaction was inactive before a call, the extractor starts its own and ends it again,
// whether the call succeeds, throws, or only looks up a character set.
TEST_F(ExtractFrame, TransactionItStartsIsEndedOnEveryPath) {
    Run({"CREATE TABLE T (ID INTEGER)"});
    ASSERT_FALSE(FTransaction->Active());
    Extract(eoTable, "T");
    EXPECT_FALSE(FTransaction->Active());
    // A failing extraction ends it too (a server error: the table is unknown).
    EXPECT_THROW(FExtract->ExtractObject(eoData, "NAO_EXISTE"), EPxoFirebirdError);
    EXPECT_FALSE(FTransaction->Active());
    // A lookup that is not an extraction is held to the same rule.
    EXPECT_EQ(FExtract->GetCharacterSets(4, 0, true), " CHARACTER SET UTF8");
    EXPECT_FALSE(FTransaction->Active());
}

// A transaction the caller already has active is used as it stands and is never committed. The
// uncommitted insert survives a good and a failing extraction, so the caller's rollback can still
// undo it and the count is 0.
TEST_F(ExtractFrame, ActiveTransactionIsNeitherCommittedNorEnded) {
    Run({"CREATE TABLE T (ID INTEGER)"});
    fbtest::ExecSQL(*FTransaction, "INSERT INTO T VALUES (1)");
    Extract(eoTable, "T");
    EXPECT_TRUE(FTransaction->Active());
    EXPECT_THROW(FExtract->ExtractObject(eoData, "NAO_EXISTE"), EPxoFirebirdError);
    ASSERT_TRUE(FTransaction->Active());
    FTransaction->Rollback();
    EXPECT_EQ(fbtest::QueryInteger(*FTransaction, "SELECT COUNT(*) FROM T"), 0);
    FTransaction->Commit();
}

// Items is cleared at the start of each ExtractObject call. A later call never shows text from an
// earlier one, and an unknown table gives empty text.
TEST_F(ExtractFrame, EachCallReplacesTheItems) {
    Run({"CREATE TABLE T (ID INTEGER)", "CREATE GENERATOR G"});
    Extract(eoTable, "T");
    EXPECT_EQ(Extract(eoGenerator, "G"), Script({"", "CREATE GENERATOR \"G\";"}));
    EXPECT_EQ(Extract(eoTable, "NAO_EXISTE"), QString());
    // A failed call keeps what it wrote itself, nothing of the call before it.
    Extract(eoTable, "T");
    EXPECT_THROW(FExtract->ExtractObject(eoData, "NAO_EXISTE"), EPxoFirebirdError);
    // The data extraction failed before writing anything, so the list it cleared stays empty.
    EXPECT_EQ(FExtract->Items().Text(), QString());
    EXPECT_EQ(Extract(eoGenerator, "G"), Script({"", "CREATE GENERATOR \"G\";"}));
}

TEST_F(ExtractFrame, PairingWithConnectionAndTransaction) {
    auto* byTransaction = new TPxoExtract(FTransaction.get());  // owned by the transaction
    EXPECT_EQ(byTransaction->Transaction(), FTransaction.get());
    EXPECT_EQ(byTransaction->Database(), FDatabase.get());
    EXPECT_EQ(FExtract->Transaction(), FTransaction.get());
    // Destroying the transaction clears the extractor's pointer, as the next line checks.
    FTransaction.reset();
    EXPECT_EQ(FExtract->Transaction(), nullptr);
    EXPECT_EQ(fbtest::ClientFailureOf([&] { FExtract->ExtractObject(eoTable); }).code, 25);
    // Built with neither database nor transaction, so it fails with a different client code than
    // an extractor whose transaction is gone.
    TPxoExtract alone;
    EXPECT_EQ(fbtest::ClientFailureOf([&] { alone.ExtractObject(eoTable); }).code, 24);
}

// One GetFieldType input row and the text expected for it. The last argument is always passed as
// 0.
struct FieldTypeCase {
    int type, subType, scale, size, precision;
    const char* text;
};

// With precision 0, a scaled number takes its precision from its size: the 2-byte type 7 with
// scale -1 gives NUMERIC(4, 1). With a precision given, the sub-type picks NUMERIC or DECIMAL. The
// last row expects no text at all.
TEST_F(ExtractFrame, FieldTypeOfNumbers) {
    const FieldTypeCase cases[] = {
        {8, 0, 0, 4, 0, "INTEGER"},
        {8, 1, -2, 4, 9, "NUMERIC(9, 2)"},
        {16, 2, -3, 8, 18, "DECIMAL(18, 3)"},
        {7, 0, -1, 2, 0, "NUMERIC(4, 1)"},
        {27, 0, -2, 8, 0, "NUMERIC(15, 2)"},
        {16, 0, 0, 8, 0, "BIGINT"},
        {37, 0, 0, 10, 0, "VARCHAR(10)"},
        {14, 0, 0, 0, 0, "CHAR"},
        {999, 0, 0, 4, 0, ""},
    };
    // Streaming the expected text names the failing row.
    for (const FieldTypeCase& c : cases)
        EXPECT_EQ(FExtract->GetFieldType(c.type, c.subType, c.scale, c.size, c.precision, 0), c.text) << c.text;
}

TEST_F(ExtractFrame, CharacterSetClauses) {
    // UTF8 is set 4; its collation 3 is UNICODE_CI, 0 its default.
    EXPECT_EQ(FExtract->GetCharacterSets(4, 0, true), " CHARACTER SET UTF8");
    EXPECT_EQ(FExtract->GetCharacterSets(4, 0, false), " CHARACTER SET UTF8");
    // With the flag true, a collation other than the default is written alone as COLLATE. With it
    // false, the set is named before it. Set 0 writes no clause.
    EXPECT_EQ(FExtract->GetCharacterSets(4, 3, true), " COLLATE UNICODE_CI");
    EXPECT_EQ(FExtract->GetCharacterSets(4, 3, false), " CHARACTER SET UTF8 COLLATE UNICODE_CI");
    EXPECT_EQ(FExtract->GetCharacterSets(0, 0, false), "");
}

// Each dimension's bounds are joined by commas without spaces, and a negative lower bound is kept.
// A domain is found by its name alone, a column by column and table. The lookup leaves the
// transaction inactive.
TEST_F(ExtractFrame, ArrayBounds) {
    Run({"CREATE DOMAIN D_V AS INTEGER [1:3, 0:2]", "CREATE TABLE T (A CHAR(2) [-1:4])"});
    EXPECT_EQ(FExtract->GetArrayField("D_V"), "[1:3,0:2]");
    EXPECT_EQ(FExtract->GetArrayField("A", "T"), "[-1:4]");
    EXPECT_FALSE(FTransaction->Active());
}

// GetPiece is static and counts from 1. Piece n is the text between separators n-1 and n, so an
// empty piece, an index past the end and index 0 all give empty text.
TEST(ExtractPieces, GetPiece) {
    EXPECT_EQ(TPxoExtract::GetPiece("a,b,,c", 3, ','), "");
    EXPECT_EQ(TPxoExtract::GetPiece("a,b,,c", 4, ','), "c");
    EXPECT_EQ(TPxoExtract::GetPiece("a,b", 2, ','), "b");
    EXPECT_EQ(TPxoExtract::GetPiece("a,b", 3, ','), "");
    EXPECT_EQ(TPxoExtract::GetPiece("a", 0, ','), "");
}
