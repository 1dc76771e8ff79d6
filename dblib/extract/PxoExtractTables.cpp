/*
 * Turns the server's catalog (the RDB$ tables) into DDL for tables, domains, primary and unique
 * keys, check constraints, indexes, foreign keys and the database header, and into INSERTs for a
 * table's rows. The Extract… methods write straight into the context's output list C.Items. The
 * …Pieces methods build script pieces instead, each listing the objects it uses so the script can
 * be ordered by them. TablePieces gets its lines by letting WriteTable write into C.Items and then
 * cutting those entries back out. Most helpers that read rows take a query the caller has already
 * positioned and read it to its end. Queries that come in a one-object form and an all-objects
 * form are paired in a TKeyedQuery with the columns that key the all-objects rows, and are read
 * through C.ForRows.
 */
#include "PxoExtractTables.h"

#include <QSet>

#include "Format.h"
#include "PxoCatalogCodes.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"
#include "PxoExtractComments.h"
#include "PxoExtractContext.h"
#include "PxoExtractData.h"
#include "PxoSQLScanner.h"
#include "PxoUtils.h"

namespace {

// Catalog texts, one clause a line; %1 stands for the condition that narrows a query to one
// table's objects or to one object.

const char kNotNullConstraints[] = R"SQL(
SELECT RCO.RDB$CONSTRAINT_NAME, RDB$CONSTRAINT_TYPE, RDB$RELATION_NAME, RDB$DEFERRABLE,
       RDB$INITIALLY_DEFERRED, RDB$INDEX_NAME, RDB$TRIGGER_NAME
FROM RDB$RELATION_CONSTRAINTS RCO, RDB$CHECK_CONSTRAINTS CON
WHERE CON.RDB$TRIGGER_NAME = :FIELDNAME
  AND CON.RDB$CONSTRAINT_NAME = RCO.RDB$CONSTRAINT_NAME
  AND RCO.RDB$CONSTRAINT_TYPE = 'NOT NULL'
  AND RCO.RDB$RELATION_NAME = :RELATIONNAME)SQL";

// Whole-database form of kNotNullConstraints, sorted by the two key columns NotNullClause gives
// its TKeyedQuery; the trigger name column is what the one-column query compares with the column's
// name.
const char kAllNotNullConstraints[] = R"SQL(
SELECT RCO.RDB$CONSTRAINT_NAME, RCO.RDB$RELATION_NAME, CON.RDB$TRIGGER_NAME
FROM RDB$RELATION_CONSTRAINTS RCO
JOIN RDB$CHECK_CONSTRAINTS CON ON CON.RDB$CONSTRAINT_NAME = RCO.RDB$CONSTRAINT_NAME
WHERE RCO.RDB$CONSTRAINT_TYPE = 'NOT NULL'
ORDER BY CON.RDB$TRIGGER_NAME, RCO.RDB$RELATION_NAME)SQL";

// One row per column of one table, with the table's, the column's and its domain's catalog rows
// joined; the same names from two tables come back suffixed, so RDB$FIELD_NAME is read as the
// column and RDB$FIELD_NAME1 as the domain it is typed by.
const char kTableColumns[] = R"SQL(
SELECT *
FROM RDB$RELATIONS REL
JOIN RDB$RELATION_FIELDS RFR ON RFR.RDB$RELATION_NAME = REL.RDB$RELATION_NAME
JOIN RDB$FIELDS FLD ON RFR.RDB$FIELD_SOURCE = FLD.RDB$FIELD_NAME
WHERE REL.RDB$RELATION_NAME = :RelationName
ORDER BY RFR.RDB$FIELD_POSITION, RFR.RDB$FIELD_NAME)SQL";

// Columns of every user table (no system relations, no views), sorted by table first so each
// table's rows form one run that TGroupRows can take in turn.
const char kAllTableColumns[] = R"SQL(
SELECT *
FROM RDB$RELATIONS REL
JOIN RDB$RELATION_FIELDS RFR ON RFR.RDB$RELATION_NAME = REL.RDB$RELATION_NAME
JOIN RDB$FIELDS FLD ON RFR.RDB$FIELD_SOURCE = FLD.RDB$FIELD_NAME
WHERE (REL.RDB$SYSTEM_FLAG <> 1 OR REL.RDB$SYSTEM_FLAG IS NULL)
  AND REL.RDB$VIEW_BLR IS NULL
ORDER BY REL.RDB$RELATION_NAME, RFR.RDB$FIELD_POSITION, RFR.RDB$FIELD_NAME)SQL";

// Names of the user tables, for the path of ExtractAllTables that extracts one table at a time.
const char kTables[] = R"SQL(
SELECT *
FROM RDB$RELATIONS
WHERE (RDB$SYSTEM_FLAG <> 1 OR RDB$SYSTEM_FLAG IS NULL)
  AND RDB$VIEW_BLR IS NULL
ORDER BY RDB$RELATION_NAME)SQL";

// The table's primary and unique keys with the type of the index behind each, which decides
// whether the USING INDEX clause is descending.
const char kKeyConstraints[] = R"SQL(
SELECT RELC.*, IDX.RDB$INDEX_TYPE
FROM RDB$RELATION_CONSTRAINTS RELC
JOIN RDB$INDICES IDX ON IDX.RDB$INDEX_NAME = RELC.RDB$INDEX_NAME
WHERE (RELC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' OR RELC.RDB$CONSTRAINT_TYPE = 'UNIQUE')
  AND RELC.RDB$RELATION_NAME = :RELATIONNAME
ORDER BY RELC.RDB$CONSTRAINT_NAME)SQL";

// Whole-database form of kKeyConstraints, sorted by table so the rows of one table are together,
// as its RDB$RELATION_NAME key needs.
const char kAllKeyConstraints[] = R"SQL(
SELECT RELC.RDB$RELATION_NAME, RELC.RDB$CONSTRAINT_NAME, RELC.RDB$CONSTRAINT_TYPE, RELC.RDB$INDEX_NAME,
       IDX.RDB$INDEX_TYPE
FROM RDB$RELATION_CONSTRAINTS RELC
JOIN RDB$INDICES IDX ON IDX.RDB$INDEX_NAME = RELC.RDB$INDEX_NAME
WHERE RELC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' OR RELC.RDB$CONSTRAINT_TYPE = 'UNIQUE'
ORDER BY RELC.RDB$RELATION_NAME, RELC.RDB$CONSTRAINT_NAME)SQL";

// Segments of one index in position order, which is the column order IndexSegmentList writes.
const char kIndexSegments[] = R"SQL(
SELECT *
FROM RDB$INDEX_SEGMENTS SEG
WHERE SEG.RDB$INDEX_NAME = :INDEXNAME
ORDER BY SEG.RDB$FIELD_POSITION)SQL";

// Every index's segments, by index name and then position, so one index's rows are together and in
// order.
const char kAllIndexSegments[] = R"SQL(
SELECT SEG.RDB$INDEX_NAME, SEG.RDB$FIELD_NAME
FROM RDB$INDEX_SEGMENTS SEG
ORDER BY SEG.RDB$INDEX_NAME, SEG.RDB$FIELD_POSITION)SQL";

// Bounds of a domain's array dimensions, one row per dimension.
const char kDomainDimensions[] = R"SQL(
SELECT *
FROM RDB$FIELD_DIMENSIONS FDIM
WHERE FDIM.RDB$FIELD_NAME = :FIELDNAME
ORDER BY FDIM.RDB$DIMENSION)SQL";

// Bounds of one table column's array dimensions, reached through the domain the column takes its
// type from.
const char kColumnDimensions[] = R"SQL(
SELECT FDIM.RDB$DIMENSION, FDIM.RDB$LOWER_BOUND, FDIM.RDB$UPPER_BOUND
FROM RDB$FIELD_DIMENSIONS FDIM
JOIN RDB$RELATION_FIELDS FREL ON FREL.RDB$FIELD_SOURCE = FDIM.RDB$FIELD_NAME
WHERE FREL.RDB$FIELD_NAME = :FIELDNAME
  AND FREL.RDB$RELATION_NAME = :TABLENAME
ORDER BY FDIM.RDB$DIMENSION)SQL";

// Every domain row that isn't a system one, the server's per-column domains included; IsUserDomain
// decides which are written.
const char kDomains[] = R"SQL(
SELECT *
FROM RDB$FIELDS
WHERE RDB$SYSTEM_FLAG <> 1
ORDER BY RDB$FIELD_NAME)SQL";

// Domains the columns of one table are typed by; DISTINCT gives a domain used by several columns
// once.
const char kTableDomains[] = R"SQL(
SELECT DISTINCT FLD.*
FROM RDB$FIELDS FLD
JOIN RDB$RELATION_FIELDS RFR ON RFR.RDB$FIELD_SOURCE = FLD.RDB$FIELD_NAME
WHERE RFR.RDB$RELATION_NAME = :TABLE_NAME
ORDER BY FLD.RDB$FIELD_NAME)SQL";

const char kDomain[] = R"SQL(
SELECT *
FROM RDB$FIELDS FLD
WHERE FLD.RDB$FIELD_NAME = :DomainName
ORDER BY FLD.RDB$FIELD_NAME)SQL";

// Check constraints are read from their triggers' source; the EXISTS keeps only CHECK constraints,
// since RDB$CHECK_CONSTRAINTS also holds NOT NULL ones. %1 follows a condition, so a narrowing
// condition must begin with AND.
const char kCheckConstraints[] = R"SQL(
SELECT *
FROM RDB$TRIGGERS TRG
JOIN RDB$CHECK_CONSTRAINTS CHK ON TRG.RDB$TRIGGER_NAME = CHK.RDB$TRIGGER_NAME
WHERE TRG.RDB$TRIGGER_TYPE = 1
  %1
  AND EXISTS (SELECT RDB$CONSTRAINT_NAME
              FROM RDB$RELATION_CONSTRAINTS RELC
              WHERE CHK.RDB$CONSTRAINT_NAME = RELC.RDB$CONSTRAINT_NAME AND RELC.RDB$CONSTRAINT_TYPE = 'CHECK')
ORDER BY CHK.RDB$CONSTRAINT_NAME)SQL";

// Indexes of user tables that back no constraint: those behind keys are written with their
// constraints, through a USING INDEX clause.
const char kIndexes[] = R"SQL(
SELECT IDX.RDB$RELATION_NAME, IDX.RDB$INDEX_NAME, IDX.RDB$UNIQUE_FLAG,
       IDX.RDB$INDEX_TYPE, IDX.RDB$EXPRESSION_SOURCE, IDX.RDB$INDEX_INACTIVE
FROM RDB$INDICES IDX
JOIN RDB$RELATIONS RELC ON IDX.RDB$RELATION_NAME = RELC.RDB$RELATION_NAME
WHERE (RELC.RDB$SYSTEM_FLAG <> 1 OR RELC.RDB$SYSTEM_FLAG IS NULL)
  %1
  AND NOT EXISTS (SELECT *
                  FROM RDB$RELATION_CONSTRAINTS RC
                  WHERE RC.RDB$INDEX_NAME = IDX.RDB$INDEX_NAME)
ORDER BY IDX.RDB$RELATION_NAME, IDX.RDB$INDEX_NAME)SQL";

// Each foreign key (RELC1) is joined through RDB$REF_CONSTRAINTS to the primary or unique key it
// references (RELC2); the aliases tell the two tables' names and indexes apart, and the subquery
// brings the foreign key index's type for its USING INDEX clause.
const char kForeignKeys[] = R"SQL(
SELECT REFC.RDB$UPDATE_RULE REFC_UPDATE_RULE, REFC.RDB$DELETE_RULE REFC_DELETE_RULE,
       RELC1.RDB$RELATION_NAME RELC1_RELATION_NAME, RELC2.RDB$RELATION_NAME RELC2_RELATION_NAME,
       RELC1.RDB$INDEX_NAME RELC1_INDEX_NAME, RELC1.RDB$CONSTRAINT_NAME RELC1_CONSTRAINT_NAME,
       RELC2.RDB$INDEX_NAME RELC2_INDEX_NAME,
       (SELECT IDX.RDB$INDEX_TYPE FROM RDB$INDICES IDX
        WHERE IDX.RDB$INDEX_NAME = RELC1.RDB$INDEX_NAME) RELC1_INDEX_TYPE
FROM RDB$REF_CONSTRAINTS REFC, RDB$RELATION_CONSTRAINTS RELC1, RDB$RELATION_CONSTRAINTS RELC2
WHERE RELC1.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'
  %1
  AND REFC.RDB$CONST_NAME_UQ = RELC2.RDB$CONSTRAINT_NAME
  AND REFC.RDB$CONSTRAINT_NAME = RELC1.RDB$CONSTRAINT_NAME
  AND (RELC2.RDB$CONSTRAINT_TYPE = 'UNIQUE' OR RELC2.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')
ORDER BY RELC1.RDB$RELATION_NAME, RELC1.RDB$CONSTRAINT_NAME)SQL";

// The database's default character set, only when one is set and is not blank.
const char kDatabaseCharacterSet[] = R"SQL(
SELECT *
FROM RDB$DATABASE DBP
WHERE NOT DBP.RDB$CHARACTER_SET_NAME IS NULL
  AND DBP.RDB$CHARACTER_SET_NAME != ' ')SQL";

// Secondary, cache and shadow files; the order puts each shadow's file of sequence 0 before its
// other files, which ExtractDatabaseHeader writes as continuation lines.
const char kDatabaseFiles[] = R"SQL(
SELECT *
FROM RDB$FILES
ORDER BY RDB$SHADOW_NUMBER, RDB$FILE_SEQUENCE)SQL";

const char kLogFiles[] = R"SQL(
SELECT *
FROM RDB$LOG_FILES
ORDER BY RDB$FILE_FLAGS, RDB$FILE_SEQUENCE)SQL";

// Columns of one table whose domain has a computed expression.
const char kComputedColumns[] = R"SQL(
SELECT RFR.RDB$FIELD_NAME
FROM RDB$RELATION_FIELDS RFR
JOIN RDB$FIELDS FLD ON RFR.RDB$FIELD_SOURCE = FLD.RDB$FIELD_NAME
WHERE RFR.RDB$RELATION_NAME = :RelationName
  AND FLD.RDB$COMPUTED_BLR IS NOT NULL)SQL";

// Where the code of a source stands, between the comments and blanks before and after it:
// [First, End), First being the size of a source without code.
struct TCodeSpan {
    // Index of the first character of code.
    qsizetype First = 0;
    // One past the last character of code; stays 0 when the source has no code, so source.mid(End)
    // is then the whole source.
    qsizetype End = 0;
};

// The scanner's states are read before Step and InComment after it, so a step that opens a comment
// is left out; each step that is in quotes, or is non-blank code, moves End past it. For " 5 "
// First is 1 and End 2.
TCodeSpan CodeSpan(const QString& source) {
    TPxoSQLScanner scanner;
    // -1 until the first code step is seen.
    qsizetype first = -1;
    qsizetype end = 0;
    for (qsizetype i = 0; i < source.size();) {
        const bool quoted = scanner.InQuotes();
        const bool code = scanner.InCode();
        // Step returns how many characters it took, which is added to i; it is given the next
        // character so two-character tokens are seen, and QChar() at the end.
        const int step = scanner.Step(source.at(i), i + 1 < source.size() ? source.at(i + 1) : QChar());
        // A step from code that opens a comment is the comment's; quotes are code.
        if (quoted || (code && !scanner.InComment() && !source.at(i).isSpace())) {
            if (first < 0) first = i;
            end = i + step;
        }
        i += step;
    }
    // With no code, First is the whole length, so source.left(First) is then the whole source.
    return {first < 0 ? source.size() : first, end};
}

// Where an identity column's own sequence starts.
const char kIdentityStart[] = R"SQL(
SELECT RDB$GENERATOR_NAME, RDB$INITIAL_VALUE
FROM RDB$GENERATORS
WHERE RDB$GENERATOR_NAME = :GENERATOR)SQL";

// Whole-database form of kIdentityStart, keyed and sorted by generator name.
const char kAllIdentityStarts[] = R"SQL(
SELECT RDB$GENERATOR_NAME, RDB$INITIAL_VALUE
FROM RDB$GENERATORS
WHERE RDB$SYSTEM_FLAG = 6
ORDER BY RDB$GENERATOR_NAME)SQL";

// The bounds of rows of dimension, lower and upper bound, in dimension order.
QList<TPxoArrayBound> ArrayBounds(TExtractRows& q) {
    // Reads from the current row to the end of the query, leaving it at Eof.
    QList<TPxoArrayBound> bounds;
    for (; !q.Eof(); q.Next()) bounds << TPxoArrayBound{q.AsInteger("RDB$LOWER_BOUND"), q.AsInteger("RDB$UPPER_BOUND")};
    return bounds;
}

}  // namespace

// Bounds are queried only when the row has dimensions; charSet tells the caller a character set
// clause was written, after which it may add COLLATE.
QString TPxoExtractTables::ColumnTypeText(TExtractRows& row, const QString& fieldSource, bool& charSet) {
    const QString type =
        C.TypeText(row, row.IsNull("RDB$DIMENSIONS") ? QList<TPxoArrayBound>() : Dimensions(fieldSource));
    const QString clause = C.CharSetText(row);
    charSet = !clause.isEmpty();
    return type + clause;
}

// Each NOT NULL constraint of the column with a name the server did not make adds a CONSTRAINT
// clause before it; with none, the result is just " NOT NULL".
QString TPxoExtractTables::NotNullClause(const QString& column, const QString& table) {
    static const TKeyedQuery query{
        kNotNullConstraints, kAllNotNullConstraints, {"RDB$TRIGGER_NAME", "RDB$RELATION_NAME"}};
    QString clause;
    C.ForRows(query, {"FIELDNAME", "RELATIONNAME"}, {column, table}, [&](TExtractRows& rows) {
        for (; !rows.Eof(); rows.Next()) {
            const QString name = rows.Trimmed("RDB$CONSTRAINT_NAME");
            if (!IsServerConstraintName(name)) clause += Format(" CONSTRAINT %s", {C.Quote(name)});
        }
    });
    return clause + " NOT NULL";
}

// A table with no rows from the column query writes nothing, its descriptions included.
void TPxoExtractTables::ExtractTableDDL(const QString& TableName) {
    auto q = C.Query(kTableColumns);
    q->SetParam("RELATIONNAME", TableName);
    q->ExecQuery();
    if (q->Eof()) return;
    WriteTable(*q, TableName);
    TPxoExtractComments(C).Write(eoTable, TableName);
}

// For an initial value of 100 this gives " GENERATED BY DEFAULT AS IDENTITY (START WITH 100)"; a
// missing generator row, or a value that doesn't read as a number, leaves start at 0 and no START
// WITH.
QString TPxoExtractTables::IdentityClause(const QString& generator) {
    static const TKeyedQuery query{kIdentityStart, kAllIdentityStarts, {"RDB$GENERATOR_NAME"}};
    qint64 start = 0;
    C.ForRows(query, {"GENERATOR"}, {generator}, [&](TExtractRows& q) {
        if (!q.Eof()) start = q.AsString("RDB$INITIAL_VALUE").toLongLong();
    });
    // The server's own default start is left to it.
    return " GENERATED BY DEFAULT AS IDENTITY" +
           (start != 0 ? Format(" (START WITH %s)", {QString::number(start)}) : "");
}

// Needs q on the first column row of the table, with only that table's rows after it, and reads it
// to Eof. With uses given, the domains and collations the columns need are gathered there; with
// computedLater given, computed columns are deferred as described below.
void TPxoExtractTables::WriteTable(TExtractRows& q, const QString& TableName, QList<TObjectKey>* uses,
                                   QStringList* computedLater) {
    // Keys of Space 0 stand for nothing a piece makes and are dropped, as are repeats; with no
    // uses list it does nothing.
    const auto use = [uses](const TObjectKey& key) {
        if (uses && key.Space != 0 && !uses->contains(key)) *uses += key;
    };
    if (q.Eof()) return;

    // The owner heading is written only for a non-blank owner.
    const QString owner = q.AsString("RDB$OWNER_NAME");
    if (!TrimBlanks(owner).isEmpty())
        C.Items.Add(Format("%s/* Table: %s, Owner: %s */%s", {CRLF, TableName, owner, CRLF}));
    // A global temporary table keeps its kind and what a commit does to its rows.
    const int relationType = C.ODSMajorVersion() >= 12 ? q.AsInteger("RDB$RELATION_TYPE") : 0;
    // On ODS below 12 the relation type is taken as 0, which is neither temporary kind, so a plain
    // CREATE TABLE and ");" are written.
    const bool temporary = relationType == RdbRelationType::GlobalTemporaryPreserve ||
                           relationType == RdbRelationType::GlobalTemporaryDelete;
    C.Items.Add(Format(temporary ? "CREATE GLOBAL TEMPORARY TABLE %s " : "CREATE TABLE %s ", {C.Quote(TableName)}));
    if (!q.IsNull("RDB$EXTERNAL_FILE"))
        C.Items.Add(Format("EXTERNAL FILE %s ", {QuotedLiteral(q.AsString("RDB$EXTERNAL_FILE"))}));
    C.Items.Add("(");

    // Identity columns are read under the same ODS condition as the relation type.
    const bool identities = C.ODSMajorVersion() >= 12;
    while (!q.Eof()) {
        const QString column = q.Trimmed("RDB$FIELD_NAME");
        QString line = "  " + C.Quote(column) + TAB;
        const QString computed = TrimBlanks(q.AsString("RDB$COMPUTED_SOURCE"));
        // Deferred only when the caller asked for it and the source starts with '('; other
        // computed columns take one of the branches below.
        if (!q.IsNull("RDB$COMPUTED_BLR") && computedLater && computed.startsWith('(')) {
            // Made with its type and an empty expression, which is given once what it uses exists.
            bool wroteCharSet = false;
            const QString type = ColumnTypeText(q, q.Trimmed("RDB$FIELD_SOURCE"), wroteCharSet);
            // For column C of table T typed INTEGER with source (A + B), the deferred line is
            // ALTER TABLE T ALTER C TYPE INTEGER COMPUTED BY (A + B);.
            line += type + " COMPUTED BY (NULL)";
            *computedLater += Format("ALTER TABLE %s ALTER %s TYPE %s COMPUTED BY %s;",
                                     {C.Quote(TableName), C.Quote(column), type, CloseLineComment(computed)});
        } else if (!q.IsNull("RDB$COMPUTED_BLR")) {
            // Without computedLater no type is written; a source that doesn't start with '(' is
            // kept only inside a comment.
            line += " COMPUTED BY ";
            if (!q.IsNull("RDB$COMPUTED_SOURCE"))
                line += computed.startsWith('(') ? CloseLineComment(computed) : "/* " + computed + " */";
        } else {
            const int charSet = q.AsInteger("RDB$CHARACTER_SET_ID");
            const QString source = q.Trimmed("RDB$FIELD_NAME1");
            bool wroteCharSet = false;
            QString domainCollation;
            // A column typed by a named domain is written with the domain's name, so that domain
            // is recorded as something the table uses.
            if (!IsImplicitDomain(source) && q.AsInteger("RDB$SYSTEM_FLAG") != RdbSystemFlag::System) {
                line += C.Quote(source);
                use(ObjectKey(eoDomain, source));
                // The domain's COLLATE is held back until the end of the line.
                if (!C.CharSetText(q).isEmpty() && q.AsInteger("RDB$COLLATION_ID") != 0)
                    domainCollation = C.GetCharacterSets(charSet, q.AsInteger("RDB$COLLATION_ID"), true);
            } else {
                line += ColumnTypeText(q, source, wroteCharSet);
            }
            // Clause order on the line: type or domain, identity, default, NOT NULL, then the
            // COLLATE.
            if (identities && !q.IsNull("RDB$GENERATOR_NAME")) line += IdentityClause(q.Trimmed("RDB$GENERATOR_NAME"));
            if (!q.IsNull("RDB$DEFAULT_SOURCE")) line += " " + CloseLineComment(q.AsString("RDB$DEFAULT_SOURCE"));
            if (q.AsInteger("RDB$NULL_FLAG") == RdbFlag::Set) line += NotNullClause(column, TableName);
            // Both collation IDs of the row are recorded; use drops any whose key has Space 0.
            use(C.CollationKey(charSet, q.AsInteger("RDB$COLLATION_ID")));
            use(C.CollationKey(charSet, q.AsInteger("RDB$COLLATION_ID1")));
            // COLLATE follows only a character set clause this line wrote, taking
            // RDB$COLLATION_ID1 when it is not null; a collation of 0 adds nothing.
            if (wroteCharSet) {
                const int collation =
                    !q.IsNull("RDB$COLLATION_ID1") ? q.AsInteger("RDB$COLLATION_ID1") : q.AsInteger("RDB$COLLATION_ID");
                if (collation != 0) line += C.GetCharacterSets(charSet, collation, true);
            }
            // A domain column's COLLATE closes the line: the server takes it after DEFAULT and NOT NULL only.
            line += domainCollation;
        }
        // Advancing before the line is added lets it know whether another column follows and so
        // needs a comma; AddPrimaryAndUniqueKeys adds the comma the last column needs when keys
        // follow.
        q.Next();
        if (!q.Eof()) line += ",";
        C.Items.Add(line);
    }
    // Must run after the last column and before the closing line, since it edits the last item in
    // C.Items.
    AddPrimaryAndUniqueKeys(TableName);
    C.Items.Add(relationType == RdbRelationType::GlobalTemporaryPreserve ? ") ON COMMIT PRESERVE ROWS;"
                : relationType == RdbRelationType::GlobalTemporaryDelete ? ") ON COMMIT DELETE ROWS;"
                                                                         : ");");
}

// Before each key, a comma is added to the last item (the last column or the key before); a key
// with a server-made name gets no CONSTRAINT, so its line starts with a space.
void TPxoExtractTables::AddPrimaryAndUniqueKeys(const QString& TableName) {
    static const TKeyedQuery query{kKeyConstraints, kAllKeyConstraints, {"RDB$RELATION_NAME"}};
    C.ForRows(query, {"RELATIONNAME"}, {TableName}, [&](TExtractRows& q) {
        for (; !q.Eof(); q.Next()) {
            C.Items.SetStrings(C.Items.Count() - 1, C.Items[C.Items.Count() - 1] + ",");
            const QString name = q.Trimmed("RDB$CONSTRAINT_NAME");
            const QString prefix = IsServerConstraintName(name) ? QString() : "CONSTRAINT " + C.Quote(name);
            const std::optional<TPxoConstraintKind> kind = ConstraintKindOf(q.Trimmed("RDB$CONSTRAINT_TYPE"));
            const QString index = q.Trimmed("RDB$INDEX_NAME");
            const QString segments = IndexSegmentList(index);
            // A descending index type makes the USING INDEX clause descending.
            const QString usingIndex = UsingIndex(name, index, q.AsInteger("RDB$INDEX_TYPE"));
            if (kind == TPxoConstraintKind::PrimaryKey)
                C.Items.Add(prefix + Format(" PRIMARY KEY (%s)", {segments}) + usingIndex);
            else if (kind == TPxoConstraintKind::Unique)
                C.Items.Add(prefix + Format(" UNIQUE (%s)", {segments}) + usingIndex);
        }
    });
}

// Passes the database's SQL dialect on to UsingIndexClause along with the names and whether the
// index is descending.
QString TPxoExtractTables::UsingIndex(const QString& constraint, const QString& index, int indexType) const {
    return UsingIndexClause(C.Database.SQLDialect(), constraint, index, indexType == RdbIndexType::Descending);
}

// Segments A and B give the two quoted names joined by ", "; an index with no segment rows gives
// "".
QString TPxoExtractTables::IndexSegmentList(const QString& IndexName) {
    static const TKeyedQuery query{kIndexSegments, kAllIndexSegments, {"RDB$INDEX_NAME"}};
    QString list;
    C.ForRows(query, {"INDEXNAME"}, {IndexName}, [&](TExtractRows& q) {
        for (; !q.Eof(); q.Next()) {
            if (!list.isEmpty()) list += ", ";
            list += C.Quote(q.Trimmed("RDB$FIELD_NAME"));
        }
    });
    return list;
}

// In the bulk path the loop calls no Next: it moves on only because WriteTable reads each table's
// group of rows to its end. One comment writer serves every table.
void TPxoExtractTables::ExtractAllTables() {
    if (C.Bulk()) {
        // One query for the columns of every table, in the order of the tables.
        auto q = C.Query(kAllTableColumns);
        q->ExecQuery();
        TPxoExtractComments comments(C);
        while (!q->Eof()) {
            const QString table = q->Trimmed("RDB$RELATION_NAME");
            TGroupRows columns(*q, "RDB$RELATION_NAME", table);
            WriteTable(columns, table);
            comments.Write(eoTable, table);
        }
        return;
    }
    auto q = C.Query(kTables);
    for (q->ExecQuery(); !q->Eof(); q->Next()) ExtractTableDDL(q->Trimmed("RDB$RELATION_NAME"));
}

// The bounds of a domain's dimensions, in dimension order.
QList<TPxoArrayBound> TPxoExtractTables::Dimensions(const QString& fieldSource) {
    auto q = C.Query(kDomainDimensions);
    q->SetParam("FIELDNAME", fieldSource);
    q->ExecQuery();
    return ArrayBounds(*q);
}

// The array text of a domain, from its own dimensions.
QString TPxoExtractTables::GetArrayField(const QString& FieldName) {
    return ArrayText(Dimensions(FieldName), true);
}

// The array text of a table column, from the dimensions of the domain it is typed by.
QString TPxoExtractTables::GetArrayField(const QString& FieldName, const QString& TableName) {
    auto q = C.Query(kColumnDimensions);
    q->SetParam("FIELDNAME", FieldName);
    q->SetParam("TABLENAME", TableName);
    q->ExecQuery();
    return ArrayText(ArrayBounds(*q), true);
}

// Builds a domain's type, then default, check, NOT NULL and COLLATE in that order, placing
// comments and NOT NULL so that the default and check sources the server keeps read back as they
// were.
QString TPxoExtractTables::DomainTypeText(TExtractRows& row, const QString& domain) {
    bool wroteCharSet = false;
    QString text = ColumnTypeText(row, domain, wroteCharSet);
    const int charSet = row.AsInteger("RDB$CHARACTER_SET_ID");
    bool notNull = row.AsInteger("RDB$NULL_FLAG") == RdbFlag::Set;
    const bool hasCheck = !row.IsNull("RDB$VALIDATION_SOURCE");
    const QString check = row.AsString("RDB$VALIDATION_SOURCE");
    // The check's code span is used twice: to compare its leading comments with the default's
    // trailing ones, and to find its first word.
    const TCodeSpan checkCode = CodeSpan(check);
    if (!row.IsNull("RDB$DEFAULT_SOURCE")) {
        const QString source = row.AsString("RDB$DEFAULT_SOURCE");
        const TCodeSpan code = CodeSpan(source);
        // The comments after the default's value, whitespace simplified so they can be compared
        // with the head of the check.
        const QString trailing = source.mid(code.End).simplified();
        // The server keeps the comments after a default's value in the default's source and, when
        // the check follows at once, again at the head of the check's: they are written once, so
        // both sources read back as they were.
        if (hasCheck && !trailing.isEmpty() && check.left(checkCode.First).simplified() == trailing) {
            text += Format("%s%s %s ", {CRLF, TAB, source.left(code.End)});
        } else {
            text += Format("%s%s %s", {CRLF, TAB, CloseLineComment(source)});
            // Comments after the default's value were followed by NOT NULL, which stood between
            // them and the check: it goes there again, so the check's source starts where it did.
            if (notNull && !trailing.isEmpty()) {
                text += " NOT NULL";
                notNull = false;
            }
            // The check goes on a line of its own after the default.
            if (hasCheck) text += CRLF + TAB + " ";
        }
    } else if (hasCheck) {
        text += CRLF + TAB + " ";
    }
    if (hasCheck) {
        // A check may start with comments: what makes it one is its first word.
        const QString closed = CloseLineComment(check);
        text += check.mid(checkCode.First).startsWith("CHECK", Qt::CaseInsensitive) ? closed : "/* " + closed + " */";
    }
    if (notNull) text += " NOT NULL";
    // COLLATE comes last, after NOT NULL.
    if (row.AsInteger("RDB$COLLATION_ID") != 0)
        text += C.GetCharacterSets(charSet, row.AsInteger("RDB$COLLATION_ID"), true);
    return text;
}

// An empty name writes every domain; etTable writes the domains used by that table's columns; any
// other selection writes the one named domain. The heading comes before the first domain written,
// and nothing at all is written when none is a user domain.
void TPxoExtractTables::ExtractDomains(const QString& Name, TExtractType Selection) {
    auto q = C.Query(Name.isEmpty() ? kDomains : Selection == etTable ? kTableDomains : kDomain);
    if (!Name.isEmpty()) q->SetParam(Selection == etTable ? "TABLE_NAME" : "DOMAINNAME", Name);
    bool first = true;
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        if (!IsUserDomain(*q)) continue;
        if (first) C.Items.Add("/* Domain definitions */");
        first = false;
        C.Items.Add(DomainLine(*q));
        TPxoExtractComments(C).Write(eoDomain, q->Trimmed("RDB$FIELD_NAME"));
    }
}

bool TPxoExtractTables::IsUserDomain(TExtractRows& q) {
    return !IsImplicitDomain(q.Trimmed("RDB$FIELD_NAME")) || q.AsInteger("RDB$SYSTEM_FLAG") == RdbSystemFlag::System;
}

// The domain as one CREATE DOMAIN statement.
QString TPxoExtractTables::DomainLine(TExtractRows& q) {
    const QString domain = q.Trimmed("RDB$FIELD_NAME");
    return Format("CREATE DOMAIN %s AS ", {C.Quote(domain)}) + DomainTypeText(q, domain) + ";";
}

// One Definition piece per user domain; it uses the objects the context's dependencies list for it
// and, when its key has a Space, its collation.
QList<TScriptPiece> TPxoExtractTables::DomainPieces() {
    QList<TScriptPiece> pieces;
    auto q = C.Query(kDomains);
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        if (!IsUserDomain(*q)) continue;
        const QString domain = q->Trimmed("RDB$FIELD_NAME");
        QList<TObjectKey> uses = C.Dependencies().value(ObjectKey(eoDomain, domain));
        const TObjectKey collation =
            C.CollationKey(q->AsInteger("RDB$CHARACTER_SET_ID"), q->AsInteger("RDB$COLLATION_ID"));
        if (collation.Space != 0) uses += collation;
        pieces.append({eoDomain, domain, {}, TPiecePart::Definition, false, {DomainLine(*q)}, uses});
    }
    return pieces;
}

// Gives "ALTER TABLE T ADD", then an optional CONSTRAINT line, then the lines of the check's
// source; the last line is closed with ";" and a line break, so a check with no source closes on
// the ADD or CONSTRAINT line.
QStringList TPxoExtractTables::CheckLines(TExtractRows& q) {
    TStringList lines;
    lines.Add(Format("ALTER TABLE %s ADD", {C.Quote(q.Trimmed("RDB$RELATION_NAME"))}));
    const QString name = q.Trimmed("RDB$CONSTRAINT_NAME");
    if (!IsServerConstraintName(name)) lines.Add(Format("%sCONSTRAINT %s ", {TAB, C.Quote(name)}));
    if (!q.IsNull("RDB$TRIGGER_SOURCE")) AddLines(lines, q.AsString("RDB$TRIGGER_SOURCE"));
    lines.SetStrings(lines.Count() - 1, CloseLineComment(lines[lines.Count() - 1]) + ";" + CRLF);
    return lines.Lines();
}

// The query is narrowed by table or by one check, and C.WriteRows writes each row's lines.
void TPxoExtractTables::ExtractCheckConstraints(const QString& Name, TExtractType Selection) {
    auto q = C.NarrowedQuery(kCheckConstraints, Name, Selection, "TRG.RDB$RELATION_NAME", "TRG.RDB$TRIGGER_NAME");
    C.WriteRows(*q, "RDB$CONSTRAINT_NAME", {}, [this](TExtractRows& row) { return CheckLines(row); });
}

QList<TScriptPiece> TPxoExtractTables::CheckPieces() {
    // Replacing %1 with nothing leaves the query over every table.
    auto q = C.Query(QString(kCheckConstraints).arg(QString()));
    return C.RowPieces(
        *q, eoChecks, "RDB$CONSTRAINT_NAME", [this](TExtractRows& row) { return CheckLines(row); },
        "RDB$RELATION_NAME");
}

// A unique descending index IX on T over column A gives CREATE UNIQUE DESCENDING INDEX IX ON
// T(A);, followed by ALTER INDEX IX INACTIVE; when the index is inactive.
QStringList TPxoExtractTables::IndexLines(TExtractRows& q) {
    const QString index = q.Trimmed("RDB$INDEX_NAME");
    QString statement = Format("CREATE%s%s INDEX %s ON %s",
                               {q.AsInteger("RDB$UNIQUE_FLAG") == RdbFlag::Set ? " UNIQUE" : "",
                                q.AsInteger("RDB$INDEX_TYPE") == RdbIndexType::Descending ? " DESCENDING" : "",
                                C.Quote(index), C.Quote(q.Trimmed("RDB$RELATION_NAME"))});
    if (!q.IsNull("RDB$EXPRESSION_SOURCE")) {
        // An expression index has no segments: its expression is what the index is built on.
        const QString expression = TrimBlanks(q.AsString("RDB$EXPRESSION_SOURCE"));
        // The expression is wrapped in parentheses when it lacks them.
        statement += " COMPUTED BY " + (expression.startsWith('(') ? CloseLineComment(expression)
                                                                   : "(" + CloseLineComment(expression) + ")");
    } else {
        statement += "(" + IndexSegmentList(index) + ")";
    }
    QStringList lines{statement + ";"};
    if (q.AsInteger("RDB$INDEX_INACTIVE") == RdbFlag::Set)
        lines += Format("ALTER INDEX %s INACTIVE;", {C.Quote(index)});
    return lines;
}

// The heading names the table, or all user tables when no name is given; what C.WriteRows returns
// goes on to the comment writer for indexes.
void TPxoExtractTables::ExtractIndexes(const QString& Name, TExtractType Selection) {
    auto q = C.NarrowedQuery(kIndexes, Name, Selection, "RELC.RDB$RELATION_NAME", "IDX.RDB$INDEX_NAME");
    const QString heading =
        Name.isEmpty() ? "/* Index definitions for all user tables */" : "/* Index definitions for " + Name + " */";
    TPxoExtractComments(C).Write(eoIndexes, C.WriteRows(*q, "RDB$INDEX_NAME", {CRLF + heading + CRLF},
                                                        [this](TExtractRows& row) { return IndexLines(row); }));
}

// Index pieces over every table, each tied to its table through RDB$RELATION_NAME.
QList<TScriptPiece> TPxoExtractTables::IndexPieces() {
    auto q = C.Query(QString(kIndexes).arg(QString()));
    return C.RowPieces(
        *q, eoIndexes, "RDB$INDEX_NAME", [this](TExtractRows& row) { return IndexLines(row); }, "RDB$RELATION_NAME");
}

// The statements that define one index, check or foreign key; an empty name or any other kind
// gives an empty list.
QStringList TPxoExtractTables::DefinitionLines(TExtractObjectTypes Kind, const QString& Name) {
    if (Name.isEmpty()) return {};
    // Runs the query narrowed to the one name and builds lines from its first row only; with no
    // row the list is empty.
    const auto first = [&](const char* sql, const char* nameColumn, auto lines) -> QStringList {
        auto q = C.NarrowedQuery(sql, Name, etIndex, {}, nameColumn);
        q->ExecQuery();
        return q->Eof() ? QStringList() : QStringList(lines(*q));
    };
    switch (Kind) {
        case eoIndexes:
            return first(kIndexes, "IDX.RDB$INDEX_NAME", [this](TExtractRows& q) { return IndexLines(q); });
        case eoChecks:
            return first(kCheckConstraints, "CHK.RDB$CONSTRAINT_NAME",
                         [this](TExtractRows& q) { return CheckLines(q); });
        case eoForeign:
            return first(kForeignKeys, "RELC1.RDB$CONSTRAINT_NAME",
                         [this](TExtractRows& q) { return QStringList{ForeignKeyLine(q)}; });
        default:
            return {};
    }
}

// Gives, for example, ALTER TABLE ORDERS ADD CONSTRAINT FK_C FOREIGN KEY (CUST_ID) REFERENCES
// CUSTOMERS (ID) ON DELETE CASCADE; rules that are null or RESTRICT add nothing.
QString TPxoExtractTables::ForeignKeyLine(TExtractRows& q) {
    QString statement = Format("ALTER TABLE %s ADD ", {C.Quote(q.Trimmed("RELC1_RELATION_NAME"))});
    const QString name = q.Trimmed("RELC1_CONSTRAINT_NAME");
    // The constraint is named only when the name is present and not one the server made.
    if (!q.IsNull("RELC1_CONSTRAINT_NAME") && !IsServerConstraintName(name))
        statement += Format("CONSTRAINT %s ", {C.Quote(name)});
    statement += Format("FOREIGN KEY (%s) REFERENCES %s ",
                        {IndexSegmentList(q.Trimmed("RELC1_INDEX_NAME")), C.Quote(q.Trimmed("RELC2_RELATION_NAME"))});
    statement += Format("(%s)", {IndexSegmentList(q.Trimmed("RELC2_INDEX_NAME"))});
    const QString updateRule = q.Trimmed("REFC_UPDATE_RULE");
    if (!q.IsNull("REFC_UPDATE_RULE") && updateRule != "RESTRICT") statement += Format(" ON UPDATE %s", {updateRule});
    const QString deleteRule = q.Trimmed("REFC_DELETE_RULE");
    if (!q.IsNull("REFC_DELETE_RULE") && deleteRule != "RESTRICT") statement += Format(" ON DELETE %s", {deleteRule});
    // The index clause closes the constraint, after its rules.
    statement += UsingIndex(name, q.Trimmed("RELC1_INDEX_NAME"), q.AsInteger("RELC1_INDEX_TYPE"));
    return statement + ";";
}

// Foreign keys narrowed by their table or by one constraint, one statement per row.
void TPxoExtractTables::ExtractForeignKeys(const QString& Name, TExtractType Selection) {
    auto q = C.NarrowedQuery(kForeignKeys, Name, Selection, "RELC1.RDB$RELATION_NAME", "RELC1.RDB$CONSTRAINT_NAME");
    C.WriteRows(*q, "RELC1_CONSTRAINT_NAME", {},
                [this](TExtractRows& row) { return QStringList{ForeignKeyLine(row)}; });
}

// Each foreign key is a piece apart from its table and uses both its own table and the one it
// references, so it runs after both are created, even when two tables reference each other.
QList<TScriptPiece> TPxoExtractTables::ForeignKeyPieces() {
    QList<TScriptPiece> pieces;
    auto q = C.Query(QString(kForeignKeys).arg(QString()));
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        const QString table = q->Trimmed("RELC1_RELATION_NAME");
        pieces.append({eoForeign,
                       q->Trimmed("RELC1_CONSTRAINT_NAME"),
                       table,
                       TPiecePart::Definition,
                       false,
                       {ForeignKeyLine(*q)},
                       {ObjectKey(eoTable, table), ObjectKey(eoTable, q->Trimmed("RELC2_RELATION_NAME"))}});
    }
    return pieces;
}

// Each table's lines are caught from WriteTable's output. Without deferred computed columns the
// table is one Definition piece using its domains, collations and listed dependencies. Otherwise a
// Declaration piece creates the table with COMPUTED BY (NULL) columns, and a Definition piece with
// the ALTER statements uses what the expressions need.
QList<TScriptPiece> TPxoExtractTables::TablePieces() {
    QList<TScriptPiece> pieces;
    auto q = C.Query(kAllTableColumns);
    q->ExecQuery();
    while (!q->Eof()) {
        const QString table = q->Trimmed("RDB$RELATION_NAME");
        TGroupRows columns(*q, "RDB$RELATION_NAME", table);
        // Computed columns that use other objects are given their expressions by a piece of their
        // own: what they use may need the table first (a function typed by one of its columns).
        const QList<TObjectKey> computedUses = C.Dependencies().value(ObjectKey(eoTable, table));
        TScriptPiece piece{eoTable, table, table, TPiecePart::Definition, false, {}, {}};
        QStringList computed;
        // C.Items is marked, read from the mark and cut back to it, so the table's lines end up
        // only in the piece.
        const int from = C.Items.Count();
        // With no dependencies listed for the table, computed columns are written in full in the
        // CREATE TABLE.
        WriteTable(columns, table, &piece.Uses, computedUses.isEmpty() ? nullptr : &computed);
        piece.Lines = C.Items.Lines().mid(from);
        while (C.Items.Count() > from) C.Items.Delete(C.Items.Count() - 1);
        if (computed.isEmpty()) {
            for (const TObjectKey& key : computedUses)
                if (!piece.Uses.contains(key)) piece.Uses += key;
            pieces.append(piece);
            continue;
        }
        piece.Part = TPiecePart::Declaration;
        pieces.append(piece);
        pieces.append({eoTable, table, table, TPiecePart::Definition, false, computed, computedUses});
    }
    return pieces;
}

// The CREATE DATABASE line is written as a comment with the page size and default character set,
// which is left empty when none is set. Files and log files go into one further comment, opened by
// the first line that needs it and closed at the end only if it was opened.
void TPxoExtractTables::ExtractDatabaseHeader() {
    QString header = "/* CREATE DATABASE " + QuotedLiteral(C.Database.DatabaseName()) +
                     Format(" PAGE_SIZE %d", {C.DatabaseInfo.PageSize()}) + CRLF;
    {
        auto q = C.Query(kDatabaseCharacterSet);
        q->ExecQuery();
        header +=
            Format(" DEFAULT CHARACTER SET %s", {q->Eof() ? QString() : q->AsString("RDB$CHARACTER_SET_NAME")}) + " */";
    }
    C.Items.Add(header);

    bool commentOpen = false;
    {
        auto q = C.Query(kDatabaseFiles);
        for (q->ExecQuery(); !q->Eof(); q->Next()) {
            // The comment is opened once, by the first file row, even when that row is then
            // skipped.
            if (!commentOpen) C.Items.Add(CRLF + "/* Add secondary files in comments ");
            commentOpen = true;
            const int flags = q->AsInteger("RDB$FILE_FLAGS");
            const int length = q->AsInteger("RDB$FILE_LENGTH");
            const int sequence = q->AsInteger("RDB$FILE_SEQUENCE");
            const int start = q->AsInteger("RDB$FILE_START");
            const QString file = q->Trimmed("RDB$FILE_NAME");
            QString line;
            // A row with no flags is a secondary file; cache and shadow files follow; any other
            // row writes nothing.
            if (flags == 0) {
                line = Format("%sALTER DATABASE ADD FILE '%s'", {CRLF, file});
                if (start != 0) line += Format(" STARTING %d", {start});
                if (length != 0) line += Format(" LENGTH %d", {length});
            } else if ((flags & RdbFileFlag::Cache) != 0) {
                line = Format("%sALTER DATABASE ADD CACHE '%s' LENGTH %d", {CRLF, file, length});
            } else if ((flags & RdbFileFlag::Shadow) != 0) {
                // A shadow's file of sequence 0 writes CREATE SHADOW; its later files, sorted
                // after it, write FILE lines that continue it.
                if (sequence != 0) {
                    line = Format("%sFILE '%s'", {TAB, file});
                } else {
                    line = Format("%sCREATE SHADOW %d '%s' ", {CRLF, q->AsInteger("RDB$SHADOW_NUMBER"), file});
                    // Only one mode is written: INACTIVE before MANUAL, and AUTO when neither flag
                    // is set.
                    line += (flags & RdbFileFlag::Inactive) != 0 ? "INACTIVE "
                            : (flags & RdbFileFlag::Manual) != 0 ? "MANUAL "
                                                                 : "AUTO ";
                    if ((flags & RdbFileFlag::Conditional) != 0) line += "CONDITIONAL ";
                }
                if (length != 0) line += Format("LENGTH %d ", {length});
                if (start != 0) line += Format("STARTING %d ", {start});
            } else {
                continue;
            }
            C.Items.Add(line);
        }
    }

    bool sawLog = false;
    {
        auto q = C.Query(kLogFiles);
        bool plainWritten = false;
        for (q->ExecQuery(); !q->Eof(); q->Next()) {
            sawLog = true;
            const int flags = q->AsInteger("RDB$FILE_FLAGS");
            const int length = q->AsInteger("RDB$FILE_LENGTH");
            const QString file = q->Trimmed("RDB$FILE_NAME");
            QString entry;
            // When no file opened the comment, the first log row opens it with ALTER DATABASE ADD.
            if (!commentOpen) entry = "/* " + CRLF + "ALTER DATABASE ADD ";
            commentOpen = true;
            // LOGFILE is written before every entry until a plain file has been written.
            if (!plainWritten) entry += "LOGFILE ";
            if ((flags & 2) == 0) {
                if ((flags & 8) != 0) {
                    entry += Format(")%s   OVERFLOW '%s'", {CRLF, file});
                } else if ((flags & RdbFileFlag::Shadow) != 0) {
                    entry += Format("%s  BASE_NAME '%s'", {CRLF, file});
                } else {
                    // The first plain file opens the parenthesised list and each later one adds a
                    // comma; an OVERFLOW entry begins with ")", closing it.
                    entry += plainWritten ? Format(",%s  ", {CRLF}) : QString("(");
                    entry += Format("'%s'", {file});
                    plainWritten = true;
                }
            }
            if (length != 0) entry += Format(" SIZE %d ", {length});
            C.Items.Add(entry);
        }
    }
    // Written once, after any log row: each setting is filled in with the value database info
    // gives for its item code, all in one SET entry joined by commas.
    if (sawLog) {
        static const struct {
            const char* Name;
            char Item;
        } settings[] = {{"NUM_LOG_BUFFERS = %d", 38},
                        {"LOG_BUFFER_SIZE = %d", 39},
                        {"GROUP_COMMIT_WAIT_TIME = %d", 47},
                        {"CHECK_POINT_LENGTH = %d", 40}};
        QString entry;
        for (const auto& s : settings) {
            entry += entry.isEmpty() ? QString("  SET ") : Format(", %s      ", {CRLF});
            entry += Format(s.Name, {C.DatabaseInfo.GetLongDatabaseInfo(s.Item)});
        }
        C.Items.Add(entry);
    }
    // Closes the comment only if some file or log line opened it.
    if (commentOpen) C.Items.Add(Format("%s */%s", {CRLF, CRLF}));
}

// An empty name writes nothing; otherwise the names of the table's computed columns are gathered
// and handed to WriteTableRows.
void TPxoExtractTables::ExtractTableData(const QString& TableName) {
    if (TableName.isEmpty()) return;
    // Computed columns cannot take values: they stay out of the INSERTs.
    QSet<QString> computed;
    {
        auto q = C.Query(kComputedColumns);
        q->SetParam("RELATIONNAME", TableName);
        for (q->ExecQuery(); !q->Eof(); q->Next()) computed.insert(q->Trimmed("RDB$FIELD_NAME"));
    }
    WriteTableRows(C, TableName, computed);
}
