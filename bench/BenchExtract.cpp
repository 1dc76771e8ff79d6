/*
 * Builds a generated schema database on first use and times a whole-database DDL extraction by the
 * library's extract component against isql-fb -x. The schema has tables, keys, indexes,
 * procedures, triggers, views, grants, domains, sequences, exceptions and roles.
 * EnsureSchemaDatabase feeds SchemaStatements' DDL through EnsureDatabase, committing in batches.
 * RunExtract then compares TimeQuarvel with TimeIsqlExtract over the loopback server, and each
 * run's attach and detach are part of its timed work.
 */
#include "BenchExtract.h"

#include <QElapsedTimer>

#include "BenchDatabase.h"
#include "BenchRounds.h"
#include "PxoDatabase.h"
#include "PxoExtract.h"
#include "PxoTransaction.h"

namespace bench {

namespace {

constexpr int kTables = 500;
constexpr int kProcedures = 200;
constexpr int kTriggers = 200;
constexpr int kViews = 100;
// What the object editors list and read, one of each kind per row of their lists.
constexpr int kDomains = 300;
constexpr int kSequences = 300;
constexpr int kExceptions = 100;
constexpr int kRoles = 50;

// Every table refers to the one before it, so the keys, indexes and foreign keys all have work.
QStringList SchemaStatements() {
    QStringList ddl;
    // D_AMOUNT, G_IDS and E_BENCH come first because the tables' AMOUNT column and the triggers'
    // GEN_ID and EXCEPTION refer to them.
    ddl << "CREATE DOMAIN D_AMOUNT AS NUMERIC(15, 2) DEFAULT 0 NOT NULL CHECK (VALUE >= 0)"
        << "CREATE GENERATOR G_IDS"
        << "CREATE EXCEPTION E_BENCH 'Bench failure'";
    for (int i = 0; i < kTables; ++i)
        ddl << QString(
                   "CREATE TABLE T%1 (ID INTEGER NOT NULL, CODE VARCHAR(20) NOT NULL, NAME VARCHAR(60), "
                   "AMOUNT D_AMOUNT, PRICE NUMERIC(9, 2) DEFAULT 1, CREATED TIMESTAMP DEFAULT CURRENT_TIMESTAMP, "
                   "PARENT_ID INTEGER, NOTE BLOB SUB_TYPE TEXT, TOTAL COMPUTED BY (AMOUNT * PRICE), "
                   "CONSTRAINT PK_T%1 PRIMARY KEY (ID), CONSTRAINT UQ_T%1 UNIQUE (CODE), "
                   "CONSTRAINT CK_T%1 CHECK (PRICE > 0))")
                   .arg(i);
    // Table 0 has no parent, so 500 tables give 500 indexes but 499 foreign keys, each making
    // PARENT_ID of Ti point to ID of T(i-1).
    for (int i = 0; i < kTables; ++i) {
        ddl << QString("CREATE INDEX IX_T%1_NAME ON T%1 (NAME, CREATED)").arg(i);
        if (i > 0)
            ddl << QString(
                       "ALTER TABLE T%1 ADD CONSTRAINT FK_T%1 FOREIGN KEY (PARENT_ID) REFERENCES T%2 (ID) ON "
                       "DELETE SET NULL")
                       .arg(i)
                       .arg(i - 1);
    }
    // Procedure, trigger and view i each read table Ti, and their counts (200, 200, 100) stay
    // below the 500 tables, so every one refers to an existing table.
    for (int i = 0; i < kProcedures; ++i)
        ddl << QString(
                   "CREATE PROCEDURE P%1 (A INTEGER, B VARCHAR(20)) RETURNS (ID INTEGER, NAME VARCHAR(60), "
                   "AMOUNT NUMERIC(15, 2)) AS\nBEGIN\n  FOR SELECT ID, NAME, AMOUNT FROM T%1 WHERE ID > :A AND "
                   "CODE <> :B\n    INTO :ID, :NAME, :AMOUNT DO\n    SUSPEND;\nEND")
                   .arg(i);
    for (int i = 0; i < kTriggers; ++i)
        ddl << QString(
                   "CREATE TRIGGER TR_T%1_BI FOR T%1 ACTIVE BEFORE INSERT POSITION 0 AS\nBEGIN\n  IF (NEW.ID IS "
                   "NULL) THEN NEW.ID = GEN_ID(G_IDS, 1);\n  IF (NEW.AMOUNT < 0) THEN EXCEPTION E_BENCH;\nEND")
                   .arg(i);
    for (int i = 0; i < kViews; ++i)
        ddl << QString("CREATE VIEW V%1 (ID, NAME, TOTAL) AS SELECT ID, NAME, TOTAL FROM T%1 WHERE AMOUNT > 0").arg(i);
    // Only every tenth table gets the grant: T0, T10 up to T490, 50 grants in all.
    for (int i = 0; i < kTables; i += 10) ddl << QString("GRANT SELECT, UPDATE (NAME) ON T%1 TO BENCH_USER").arg(i);
    // The domains cycle through the shapes the domain editor reads back differently.
    const QStringList domainTypes = {"NUMERIC(15, 2) DEFAULT 0 NOT NULL",
                                     "VARCHAR(40) CHARACTER SET WIN1252 COLLATE WIN_PTBR",
                                     "INTEGER CHECK (VALUE >= 0)",
                                     "BIGINT",
                                     "DOUBLE PRECISION",
                                     "NUMERIC(9, 2)",
                                     "CHAR(2) DEFAULT 'SP'",
                                     "DATE",
                                     "BLOB SUB_TYPE TEXT SEGMENT SIZE 80",
                                     "SMALLINT [1:4]"};
    for (int i = 0; i < kDomains; ++i)
        ddl << QString("CREATE DOMAIN D%1 AS %2").arg(i).arg(domainTypes[i % domainTypes.size()]);
    for (int i = 0; i < kSequences; ++i) ddl << QString("CREATE SEQUENCE G%1").arg(i);
    for (int i = 0; i < kExceptions; ++i)
        ddl << QString("CREATE EXCEPTION E%1 'Falha número %1 do processamento'").arg(i);
    for (int i = 0; i < kRoles; ++i) ddl << QString("CREATE ROLE R%1").arg(i);
    return ddl;
}

}  // namespace

QString EnsureSchemaDatabase() {
    return EnsureDatabase("extract-schema-objects.fdb", [](TPxoDatabase& db, TPxoTransaction& tr) {
        int pending = 0;
        for (const QString& sql : SchemaStatements()) {
            ExecuteImmediate(db, tr, sql);
            // Commits every 50 statements. The schema has 2,802 statements, so 56 full batches are
            // committed here and the last 2 by the Commit after the loop.
            if (++pending == 50) {
                tr.Commit();
                pending = 0;
            }
        }
        tr.Commit();
    });
}

namespace {

// Attach, extract the whole database and detach, as a user of the program would.
double TimeQuarvel(const QString& database) {
    // The timer starts before the attach, so connecting and detaching count, as they do for the
    // isql-fb process.
    QElapsedTimer timer;
    timer.start();
    Connection c(database);
    TPxoExtract extract;
    extract.SetDatabase(&c.db);
    extract.ExtractObject(eoDatabase);
    // An empty extracted text makes the run return -1 instead of a time.
    const bool wrote = !extract.Items().Text().isEmpty();  // the program reads Items as one text
    c.db.Close();
    return wrote ? Milliseconds(timer) : -1;
}

}  // namespace

double TimeIsqlExtract(const QString& database) {
    // -x extracts the metadata as DDL and -ch UTF8 sets the connection character set.
    return TimeTool("isql-fb", {"-x", "-ch", "UTF8", database});
}

void RunExtract() {
    // The localhost: prefix makes both tools attach through the loopback server instead of opening
    // the file embedded.
    const QString database = "localhost:" + EnsureSchemaDatabase();
    const TComparison ms =
        CompareInRounds([&] { return TimeQuarvel(database); }, {[&] { return TimeIsqlExtract(database); }});
    Print("extract_quarvel_ms", ms.ours);  // -1 when a run failed
    Print("extract_isql_ms", ms.peers[0]);
    Print("extract_ratio", ms.oursOverPeer[0], 2);
}

}  // namespace bench
