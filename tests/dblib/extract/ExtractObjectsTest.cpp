// DDL of procedures, triggers, views, generators, exceptions, BLOB filters, external functions,
// roles and privileges.
#include <gtest/gtest.h>

#include "ExtractTestBase.h"

// Adds AfterTable, for tests that check only the grants a table extraction writes after its DDL.
class ExtractObjects : public ExtractTestBase {
protected:
    // The entries after the CREATE TABLE text of a table extraction.
    QStringList AfterTable(TExtractObjectTypes kind, const QString& name, TExtractTypes extras) {
        FExtract->ExtractObject(kind, name, extras);
        const QStringList lines = FExtract->Items().Lines();
        // Only the first ");" line counts. When there is none, indexOf returns -1 and mid(0)
        // returns every line, so the whole output is compared.
        return lines.mid(lines.indexOf(");") + 1);
    }
};

// A procedure is written twice. It is first created with a stub body, then altered with its real
// one. The whole block is framed by COMMIT WORK, SET AUTODDL OFF and SET TERM, and the settings
// are restored at the end.
TEST_F(ExtractObjects, ProcedureDeclaredEmptyThenAltered) {
    Run({"CREATE PROCEDURE P (A INTEGER) RETURNS (B VARCHAR(10)) AS\nBEGIN\n  B = A;\n  SUSPEND;\nEND"});
    // The CREATE and the ALTER share this header. The RETURNS entry carries its own line break,
    // and the VARCHAR output gains the database's UTF8 character set clause.
    const QStringList header = {"(", "  A INTEGER", ")", "RETURNS\r\n(", "  B VARCHAR(10) CHARACTER SET UTF8",
                                ")", "AS"};
    EXPECT_EQ(Extract(eoProcedure, "P"),
              Script(QStringList{"", "COMMIT WORK;", "SET AUTODDL OFF;", "SET TERM ^ ;",
                                 "\r\n/* Stored procedures */\r\n", "CREATE PROCEDURE \"P\" "} +
                     header + QStringList{"BEGIN SUSPEND; END ^\r\n", "\r\nALTER PROCEDURE \"P\" "} + header +
                     QStringList{"BEGIN", "  B = A;", "  SUSPEND;", "END", " ^\r\n", "SET TERM ; ^", "COMMIT WORK;",
                                 "SET AUTODDL ON;"}));
}

TEST_F(ExtractObjects, ProcedureInADatabaseOfCharacterSetNone) {
    // Uses a database of character set NONE and an extractor of its own, paired through
    // SetDatabase. Here the stub body is EXIT, and the output column gets no CHARACTER SET clause.
    auto none = NoneDatabase({"CREATE PROCEDURE P (A INTEGER) RETURNS (B VARCHAR(10)) AS\nBEGIN\n  B = A;\nEND"});
    TPxoExtract extract;
    extract.SetDatabase(none.db.get());
    extract.ExtractObject(eoProcedure, "P");
    const QStringList header = {"(", "  A INTEGER", ")", "RETURNS\r\n(", "  B VARCHAR(10)", ")", "AS"};
    EXPECT_EQ(
        extract.Items().Text(),
        Script(QStringList{"", "COMMIT WORK;", "SET AUTODDL OFF;", "SET TERM ^ ;", "\r\n/* Stored procedures */\r\n",
                           "CREATE PROCEDURE \"P\" "} +
               header + QStringList{"BEGIN EXIT; END ^\r\n", "\r\nALTER PROCEDURE \"P\" "} + header +
               QStringList{"BEGIN", "  B = A;", "END", " ^\r\n", "SET TERM ; ^", "COMMIT WORK;", "SET AUTODDL ON;"}));
}

// Without inputs, the input parentheses are left out; with neither inputs nor outputs, the header
// goes straight to AS. Both CREATE stubs (Q, then R) come before either ALTER.
TEST_F(ExtractObjects, ProcedureHeadersWithoutInputsOrParameters) {
    Run({"CREATE PROCEDURE Q RETURNS (N NUMERIC(18, 2), D DECIMAL(9, 3), G BIGINT, F BOOLEAN) AS BEGIN SUSPEND; END",
         "CREATE PROCEDURE R AS BEGIN EXIT; END"});
    const QStringList q = {
        "RETURNS\r\n(", "  N NUMERIC(18, 2),", "  D DECIMAL(9, 3),", "  G BIGINT,", "  F BOOLEAN", ")", "AS"};
    EXPECT_EQ(Extract(eoProcedure),
              Script(QStringList{"", "COMMIT WORK;", "SET AUTODDL OFF;", "SET TERM ^ ;",
                                 "\r\n/* Stored procedures */\r\n", "CREATE PROCEDURE \"Q\" "} +
                     q +
                     QStringList{"BEGIN SUSPEND; END ^\r\n", "CREATE PROCEDURE \"R\" ", "AS", "BEGIN EXIT; END ^\r\n",
                                 "\r\nALTER PROCEDURE \"Q\" "} +
                     q +
                     QStringList{"BEGIN SUSPEND; END", " ^\r\n", "\r\nALTER PROCEDURE \"R\" ", "AS", "BEGIN EXIT; END",
                                 " ^\r\n", "SET TERM ; ^", "COMMIT WORK;", "SET AUTODDL ON;"}));
}

TEST_F(ExtractObjects, ParameterDefaultsAreKept) {
    // Q leaves out P's defaulted inputs: without the defaults Q could not be altered on replay.
    Run(
        {"CREATE PROCEDURE P (A INTEGER, B NUMERIC(9, 2) = 1.5, C VARCHAR(5) DEFAULT 'x') RETURNS (R INTEGER) AS "
         "BEGIN SUSPEND; END",
         "CREATE PROCEDURE Q AS DECLARE R INTEGER; BEGIN SELECT R FROM P(1) INTO :R; END"});
    // The check uses contains, since only P's header matters. Defaults are kept in the form they
    // were written (= 1.5, DEFAULT 'x'), and the character set clause comes before DEFAULT.
    const QString script = Extract(eoProcedure, "P");
    EXPECT_TRUE(script.contains(
        Script({"CREATE PROCEDURE \"P\" ", "(", "  A INTEGER,", "  B NUMERIC(9, 2) = 1.5,",
                "  C VARCHAR(5) CHARACTER SET UTF8 DEFAULT 'x'", ")", "RETURNS\r\n(", "  R INTEGER", ")", "AS"})))
        << script.toStdString();
}

// With no object of the kind, not even the SET TERM and COMMIT framing is written.
TEST_F(ExtractObjects, NoProceduresWriteNoTerminatorLines) {
    EXPECT_EQ(Extract(eoProcedure), QString());
    EXPECT_EQ(Extract(eoTrigger), QString());
}

// The packaged P and F share names with standalone ones. Only the standalone ones may appear, and
// "X INTEGER" would come from the packaged P.
TEST_F(ExtractObjects, PackagedRoutinesAreNotStandalone) {
    Run({"CREATE PACKAGE PK AS BEGIN PROCEDURE P (X INTEGER); FUNCTION F (X INTEGER) RETURNS INTEGER; END",
         "CREATE PACKAGE BODY PK AS BEGIN PROCEDURE P (X INTEGER) AS BEGIN END FUNCTION F (X INTEGER) RETURNS "
         "INTEGER AS BEGIN RETURN X; END END",
         "CREATE PROCEDURE P (A SMALLINT) AS BEGIN END",
         "CREATE FUNCTION F (X INTEGER) RETURNS INTEGER AS BEGIN RETURN X; END"});
    const QString procedures = Extract(eoProcedure);
    EXPECT_EQ(procedures.count("CREATE PROCEDURE"), 1) << procedures.toStdString();
    EXPECT_TRUE(procedures.contains(Script({"CREATE PROCEDURE \"P\" ", "(", "  A SMALLINT", ")", "AS"})))
        << procedures.toStdString();
    EXPECT_FALSE(procedures.contains("X INTEGER"));
    // A packaged function belongs to its package: only the standalone one is written.
    const QString functions = Extract(eoFunction);
    EXPECT_EQ(functions.count("CREATE FUNCTION"), 1) << functions.toStdString();
    // Naming F gives the same text as extracting every function, since only one is standalone.
    EXPECT_EQ(Extract(eoFunction, "F"), functions);
    // A PSQL function is not written as an EXTERNAL declaration.
    EXPECT_FALSE(functions.contains("EXTERNAL"));
}

TEST_F(ExtractObjects, Triggers) {
    Run({"CREATE TABLE T (ID INTEGER, CHECK (ID > 0))",
         "CREATE TRIGGER TR_T FOR T ACTIVE BEFORE INSERT POSITION 0 AS\nBEGIN\n  NEW.ID = 1;\nEND",
         "CREATE TRIGGER TR_X FOR T INACTIVE BEFORE UPDATE OR INSERT POSITION 3 AS BEGIN END",
         "CREATE TRIGGER TR_Y FOR T AFTER INSERT OR UPDATE OR DELETE POSITION 1 AS BEGIN END"});
    // Framing lines shared by every trigger extraction below.
    const QStringList head = {"", "SET TERM ^ ;\r\n", "\r\n/* Triggers only will work for SQL triggers */\r\n"};
    const QStringList tail = {"COMMIT WORK ^", "SET TERM ;^"};
    // The header names the table, breaks the line, then gives state, phase, events and position.
    const QStringList trT = {"CREATE TRIGGER \"TR_T\" FOR \"T\" \r\nACTIVE BEFORE INSERT POSITION 0",
                             "AS",
                             "BEGIN",
                             "  NEW.ID = 1;",
                             "END",
                             " ^\r\n"};
    // With etTrigger, the name picks one trigger.
    EXPECT_EQ(Extract(eoTrigger, "TR_T", {etTrigger}), Script(head + trT + tail));
    // A combination the type table lacks carries its number; the check's triggers are left out.
    EXPECT_EQ(
        Extract(eoTrigger, "T", {etTable}),
        Script(head + trT +
               QStringList{"CREATE TRIGGER \"TR_X\" FOR \"T\" \r\nINACTIVE BEFORE UPDATE OR INSERT POSITION 3",
                           "AS BEGIN END", " ^\r\n",
                           "CREATE TRIGGER \"TR_Y\" FOR \"T\" \r\nACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 1",
                           "AS BEGIN END", " ^\r\n"} +
               tail));
    // An unknown trigger writes no framing at all.
    EXPECT_EQ(Extract(eoTrigger, "NAO_EXISTE", {etTrigger}), QString());
}

// VA uses Vb and is written after it, although "VA" sorts before "Vb" in byte order ('A' is 65,
// 'b' is 98).
TEST_F(ExtractObjects, ViewsInCreationOrder) {
    Run({"CREATE TABLE T (ID INTEGER)", "CREATE VIEW \"Vb\" (A, B) AS SELECT ID, ID * 2 FROM T",
         "CREATE VIEW VA AS SELECT A FROM \"Vb\""});
    // Each column is quoted, and all but the last end in ", ". The view's source is kept as
    // written.
    const QStringList vb = {"\r\n/* View: Vb, Owner: SYSDBA */\r\n",
                            "CREATE VIEW \"Vb\" (",
                            "  \"A\", ",
                            "  \"B\"",
                            ") AS\r\n",
                            "SELECT ID, ID * 2 FROM T",
                            ";\r\n"};
    // Vb has no grants, so etGrant adds nothing.
    EXPECT_EQ(Extract(eoView, "Vb", {etGrant}), Script(vb));
    EXPECT_EQ(Extract(eoView), Script(vb + QStringList{"\r\n/* View: VA, Owner: SYSDBA */\r\n", "CREATE VIEW \"VA\" (",
                                                       "  \"A\"", ") AS\r\n", "SELECT A FROM \"Vb\"", ";\r\n"}));
}

TEST_F(ExtractObjects, GeneratorsAndExceptions) {
    Run({"CREATE GENERATOR G_ID", "CREATE SEQUENCE \"g_Seq\"",
         "CREATE TABLE T (ID INTEGER GENERATED BY DEFAULT AS IDENTITY)", "CREATE EXCEPTION E_X 'Can''t'"});
    // The identity column's own generator is the server's.
    EXPECT_EQ(Extract(eoGenerator), Script({"", "CREATE GENERATOR \"G_ID\";", "CREATE GENERATOR \"g_Seq\";"}));
    EXPECT_EQ(Extract(eoGenerator, "G_ID"), Script({"", "CREATE GENERATOR \"G_ID\";"}));
    // An unknown generator still writes the leading empty line, unlike an unknown exception.
    EXPECT_EQ(Extract(eoGenerator, "NAO_EXISTE"), Script({""}));
    // The doubled quote in the message is kept.
    EXPECT_EQ(Extract(eoException, "E_X"), Script({"", "/*  Exceptions */", "", "CREATE EXCEPTION \"E_X\" 'Can''t';"}));
    EXPECT_EQ(Extract(eoException, "NAO_EXISTE"), QString());
}

TEST_F(ExtractObjects, BlobFiltersAndExternalFunctions) {
    Run({"DECLARE FILTER F_X INPUT_TYPE 1 OUTPUT_TYPE -4 ENTRY_POINT 'flt' MODULE_NAME 'fltlib'",
         "DECLARE EXTERNAL FUNCTION ADDONE INTEGER, INTEGER RETURNS INTEGER BY VALUE ENTRY_POINT 'fn_addone' "
         "MODULE_NAME 'udf'",
         "DECLARE EXTERNAL FUNCTION TRIMMED CSTRING(80) RETURNS CSTRING(80) FREE_IT ENTRY_POINT 'fn_trim' "
         "MODULE_NAME 'udf'",
         "DECLARE EXTERNAL FUNCTION HALF DOUBLE PRECISION, NUMERIC(9, 2) RETURNS DOUBLE PRECISION BY VALUE "
         "ENTRY_POINT 'fn_half' MODULE_NAME 'udf'",
         "DECLARE EXTERNAL FUNCTION SWAP INTEGER, CSTRING(10) RETURNS PARAMETER 2 ENTRY_POINT 'fn_swap' MODULE_NAME "
         "'udf'"});
    // The ENTRY_POINT line is tab-indented, and an empty line ends the declaration.
    EXPECT_EQ(Extract(eoBLOBFilter, "F_X"),
              Script({"", "/*  BLOB Filter declarations */", "", "DECLARE FILTER F_X INPUT_TYPE 1 OUTPUT_TYPE -4",
                      "\tENTRY_POINT 'flt' MODULE_NAME 'fltlib';", ""}));
    const QString head = "\r\n/*  External Function declarations */\r\n";
    // Argument types are joined on one line; BY VALUE follows the return type.
    EXPECT_EQ(Extract(eoFunction, "ADDONE"),
              Script({head, "DECLARE EXTERNAL FUNCTION ADDONE", "INTEGER, INTEGER", "RETURNS INTEGER BY VALUE",
                      "ENTRY_POINT 'fn_addone' MODULE_NAME 'udf';\r\n\r\n"}));
    // CSTRING arguments and results gain the database's UTF8 clause, and FREE_IT follows the
    // return type.
    EXPECT_EQ(
        Extract(eoFunction, "TRIMMED"),
        Script({head, "DECLARE EXTERNAL FUNCTION TRIMMED", "CSTRING(80) CHARACTER SET UTF8",
                "RETURNS CSTRING(80) CHARACTER SET UTF8 FREE_IT", "ENTRY_POINT 'fn_trim' MODULE_NAME 'udf';\r\n\r\n"}));
    EXPECT_EQ(Extract(eoFunction, "HALF"),
              Script({head, "DECLARE EXTERNAL FUNCTION HALF", "DOUBLE PRECISION, NUMERIC(9, 2)",
                      "RETURNS DOUBLE PRECISION BY VALUE", "ENTRY_POINT 'fn_half' MODULE_NAME 'udf';\r\n\r\n"}));
    // An argument returned is declared as it was: among the arguments, and RETURNS PARAMETER.
    EXPECT_EQ(Extract(eoFunction, "SWAP"),
              Script({head, "DECLARE EXTERNAL FUNCTION SWAP", "INTEGER, CSTRING(10) CHARACTER SET UTF8",
                      "RETURNS PARAMETER 2", "ENTRY_POINT 'fn_swap' MODULE_NAME 'udf';\r\n\r\n"}));
}

TEST_F(ExtractObjects, RolesGroupedByOwnerWithoutSystemRoles) {
    Run({"CREATE ROLE R_A", "CREATE ROLE \"r_b\"", "GRANT CREATE ROLE TO USER U1"});
    {
        // The block limits u1 to the statements that create R_U1 as U1, who was granted CREATE
        // ROLE.
        auto u1 = fbtest::Attach(FDatabasePath, fbtest::EmbeddedParams("U1"));
        fbtest::ExecSQL(*u1.tr, "CREATE ROLE R_U1");
        u1.tr->Commit();
    }
    const QStringList head = {"", "/* Grant Roles for this database */", ""};
    // Roles come in byte order of their names (R_A, R_U1, r_b), each headed by a comment with its
    // owner.
    EXPECT_EQ(Extract(eoRole),
              Script(head + QStringList{"", "/* Role: \"R_A\", Owner: SYSDBA */", "", "CREATE ROLE \"R_A\";", "",
                                        "/* Role: \"R_U1\", Owner: U1 */", "", "CREATE ROLE \"R_U1\";", "",
                                        "/* Role: \"r_b\", Owner: SYSDBA */", "", "CREATE ROLE \"r_b\";"}));
    // The system role RDB$ADMIN is not written; only the section header remains.
    EXPECT_EQ(Extract(eoRole, "RDB$ADMIN", {etRole}), Script(head));
}

// A column list names the columns of the one privilege word before it: privileges on columns and on
// the whole table never share a statement, and each word of a column's names the column.
TEST_F(ExtractObjects, GrantsGroupedByGranteeColumnAndOption) {
    Run({"CREATE TABLE T (ID INTEGER, NOME VARCHAR(10))", "CREATE VIEW V AS SELECT ID FROM T",
         "CREATE PROCEDURE P AS BEGIN END", "CREATE TRIGGER TR FOR T BEFORE INSERT AS BEGIN END", "CREATE ROLE \"r_A\"",
         "GRANT SELECT ON T TO U1", "GRANT INSERT, SELECT ON T TO U2",
         "GRANT UPDATE (NOME) ON T TO U3 WITH GRANT OPTION", "GRANT ALL ON T TO U4",
         "GRANT UPDATE (NOME) ON T TO U5 WITH GRANT OPTION", "GRANT REFERENCES (NOME) ON T TO U5",
         "GRANT UPDATE (NOME), REFERENCES (NOME) ON T TO U6", "GRANT SELECT, UPDATE (NOME) ON T TO U7",
         "GRANT REFERENCES, UPDATE (NOME) ON T TO U8", "GRANT SELECT ON T TO PROCEDURE P",
         "GRANT SELECT ON T TO TRIGGER TR", "GRANT SELECT ON T TO VIEW V", "GRANT SELECT ON T TO \"r_A\"",
         "GRANT SELECT ON T TO PUBLIC"});
    // PUBLIC comes first, then the grantees in byte order, which puts "r_A" after the U names. ALL
    // becomes five words in a fixed order. U5's grants split by grant option, and U7's and U8's
    // split between table and column. Grants to P, TR and V are absent here.
    EXPECT_EQ(AfterTable(eoTable, "T", {etGrant}),
              QStringList({"GRANT SELECT ON T TO PUBLIC;", "GRANT SELECT ON T TO U1;",
                           "GRANT INSERT, SELECT ON T TO U2;", "GRANT UPDATE (NOME) ON T TO U3 WITH GRANT OPTION;",
                           "GRANT DELETE, INSERT, SELECT, UPDATE, REFERENCES ON T TO U4;",
                           "GRANT REFERENCES (NOME) ON T TO U5;", "GRANT UPDATE (NOME) ON T TO U5 WITH GRANT OPTION;",
                           "GRANT UPDATE (NOME), REFERENCES (NOME) ON T TO U6;", "GRANT SELECT ON T TO U7;",
                           "GRANT UPDATE (NOME) ON T TO U7;", "GRANT REFERENCES ON T TO U8;",
                           "GRANT UPDATE (NOME) ON T TO U8;", "GRANT SELECT ON T TO \"r_A\";"}));
    // What is granted to a procedure, trigger or view goes with it: it is made after what it uses.
    EXPECT_TRUE(Extract(eoProcedure, "P", {etGrant}).endsWith(Script({"GRANT SELECT ON T TO PROCEDURE P;"})));
    EXPECT_TRUE(Extract(eoView, "V", {etGrant}).endsWith(Script({"GRANT SELECT ON T TO VIEW V;"})));
    // A trigger's grants come with etTrigger rather than etGrant.
    EXPECT_TRUE(Extract(eoTrigger, "TR", {etTrigger}).endsWith(Script({"GRANT SELECT ON T TO TRIGGER TR;"})));
}

TEST_F(ExtractObjects, ProcedureGrantsAndRoleMembers) {
    Run({"CREATE PROCEDURE P AS BEGIN END", "CREATE PROCEDURE SO_DONO AS BEGIN END", "CREATE ROLE R_A",
         "GRANT EXECUTE ON PROCEDURE P TO U1", "GRANT EXECUTE ON PROCEDURE P TO U2 WITH GRANT OPTION",
         "GRANT EXECUTE ON PROCEDURE P TO R_A", "GRANT R_A TO U1", "GRANT R_A TO U5 WITH ADMIN OPTION"});
    // A procedure's name extracted as a table writes no ");" line, so AfterTable compares every
    // line. The grantees come in byte order: R_A, U1, U2.
    EXPECT_EQ(AfterTable(eoTable, "P", {etGrant}),
              QStringList({"GRANT EXECUTE ON PROCEDURE P TO R_A;", "GRANT EXECUTE ON PROCEDURE P TO U1;",
                           "GRANT EXECUTE ON PROCEDURE P TO U2 WITH GRANT OPTION;"}));
    // The owner's own privilege is never written.
    EXPECT_EQ(Extract(eoTable, "SO_DONO", {etGrant}), QString());
    // Extracting a role name as a table writes its memberships, and WITH ADMIN OPTION is kept.
    EXPECT_EQ(Extract(eoTable, "R_A", {etGrant}), Script({"GRANT R_A TO U1;", "GRANT R_A TO U5 WITH ADMIN OPTION;"}));
}
