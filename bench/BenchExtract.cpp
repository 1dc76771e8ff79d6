#include "BenchExtract.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "BenchDatabase.h"
#include "PxoDatabase.h"
#include "PxoExtract.h"
#include "PxoTransaction.h"

namespace bench {

namespace {

constexpr int kTables = 500;
constexpr int kProcedures = 200;
constexpr int kTriggers = 200;
constexpr int kViews = 100;
constexpr int kRuns = 3;

// Every table refers to the one before it, so the keys, indexes and foreign keys all have work.
QStringList SchemaStatements() {
    QStringList ddl;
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
    for (int i = 0; i < kTables; ++i) {
        ddl << QString("CREATE INDEX IX_T%1_NAME ON T%1 (NAME, CREATED)").arg(i);
        if (i > 0)
            ddl << QString(
                       "ALTER TABLE T%1 ADD CONSTRAINT FK_T%1 FOREIGN KEY (PARENT_ID) REFERENCES T%2 (ID) ON "
                       "DELETE SET NULL")
                       .arg(i)
                       .arg(i - 1);
    }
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
    for (int i = 0; i < kTables; i += 10) ddl << QString("GRANT SELECT, UPDATE (NAME) ON T%1 TO BENCH_USER").arg(i);
    return ddl;
}

QString EnsureSchemaDatabase() {
    const QString path = DataFolder() + "/extract-schema.fdb";
    if (QFileInfo::exists(path)) return path;
    const QString building = path + ".building";
    QFile::remove(building);
    TPxoDatabase db;
    CreateDatabase(db, "localhost:" + building);
    TPxoTransaction tr;
    tr.SetDefaultDatabase(&db);
    int pending = 0;
    for (const QString& sql : SchemaStatements()) {
        ExecuteImmediate(db, tr, sql);
        if (++pending == 50) {
            tr.Commit();
            pending = 0;
        }
    }
    tr.Commit();
    db.Close();
    QFile::rename(building, path);
    return path;
}

// Attach, extract the whole database and detach, as a user of the program would.
double TimeQuarvel(const QString& database) {
    QElapsedTimer timer;
    timer.start();
    Connection c(database);
    TPxoExtract extract;
    extract.SetDatabase(&c.db);
    extract.ExtractObject(eoDatabase);
    const bool wrote = !extract.Items().Text().isEmpty();  // the program reads Items as one text
    c.db.Close();
    return wrote ? static_cast<double>(timer.nsecsElapsed()) / 1e6 : -1;
}

double TimeIsqlExtract(const QString& database) {
    return TimeIsqlRun({"-x", "-ch", "UTF8", database});
}

}  // namespace

void RunExtract() {
    const QString database = "localhost:" + EnsureSchemaDatabase();
    // Best of three runs each, interleaved so both see the same server state.
    double quarvel = -1;
    double isql = -1;
    bool failed = false;
    for (int run = 0; run < kRuns; ++run) {
        const double q = TimeQuarvel(database);
        const double i = TimeIsqlExtract(database);
        failed = failed || q < 0 || i < 0;
        quarvel = run == 0 ? q : std::min(quarvel, q);
        isql = run == 0 ? i : std::min(isql, i);
    }
    if (failed) quarvel = isql = -1;
    Print("extract_quarvel_ms", quarvel);  // -1 when a run failed
    Print("extract_isql_ms", isql);
    Print("extract_ratio", failed ? 0 : quarvel / isql, 2);
}

}  // namespace bench
