/*
 * Builds temporary Firebird databases for the test fixtures and talks to them. A bare database is
 * created, filled by isql-fb scripts and kept in a cache keyed by those scripts, then file-copied
 * to each caller's path under a lock shared by test programs running side by side. ExecSQL and
 * QueryInteger call the client API directly on an Attachment, which pairs a connection with a
 * transaction that are each other's default. FbDatabaseTest copies the bare database in SetUp and
 * leaves its attachment closed until OpenWith. FbServerDatabaseTest also opens its folder to the
 * server and drops the file through the server afterwards.
 */
#include "FbFixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>

#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoIntf.h"

namespace fbtest {

QStringList EmbeddedParams(const QString& user, const QString& charSet) {
    return {"user_name=" + user, "lc_ctype=" + charSet};
}

QStringList ServerParams(const QString& charSet) {
    return {"user_name=SYSDBA", "password=" + kServerPassword, "lc_ctype=" + charSet};
}

// The parameter lines take CREATE DATABASE clause form. Closing right after creation leaves the
// file unattached, so isql-fb can open it embedded.
void CreateDatabaseFile(const QString& databaseName, int dialect, const QString& charSet) {
    TPxoDatabase db;
    db.SetLibraryName(kClientLibrary);
    db.SetDatabaseName(databaseName);
    db.SetSQLDialect(dialect);
    db.SetParams(
        {"USER 'SYSDBA'", "PASSWORD '" + kServerPassword + "'", "PAGE_SIZE 8192", "DEFAULT CHARACTER SET " + charSet});
    db.CreateDatabase();
    db.Close();
}

QString DataFolder() {
    // The environment variable, when set, wins over the folder fixed at build time.
    return qEnvironmentVariable("QUARVEL_TEST_DATA", QUARVEL_TEST_DATA_DIR);
}

namespace {

const QString kSampleScript = QStringLiteral("/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz");

// A fixture script by its name in the data folder, or by its full path.
QString DataFile(const QString& name) {
    // QDir::filePath returns an absolute name unchanged, which is how SampleEmployeeScriptFile's
    // full path passes through as a script name.
    return QDir(DataFolder()).filePath(name);
}

QString CacheFolder() {
    return qEnvironmentVariable("QUARVEL_TEST_CACHE", QUARVEL_TEST_CACHE_DIR);
}

// Runs a script with embedded isql-fb on a database no attachment holds.
void RunIsql(const QString& script, const QString& database) {
    // Only ISC_USER is given: the embedded engine checks no password. Merged channels put isql's
    // errors into the output that the failure message prints. The wait is 240000 ms, four minutes.
    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ISC_USER", "SYSDBA");
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start("isql-fb", {"-q", "-b", "-ch", "UTF8", "-i", script, database});
    ASSERT_TRUE(isql.waitForFinished(240000)) << script.toStdString();
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();
}

}  // namespace

// Script order counts, since the names and contents are hashed one after another. An empty list
// still yields a fixed key, the cached bare database.
void CopyScriptedDatabase(const QStringList& scripts, const QString& path) {
    // Keyed by the scripts' names and contents: a changed script builds a new database.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& script : scripts) {
        QFile file(DataFile(script));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        hash.addData(script.toUtf8());
        hash.addData(file.readAll());
    }
    const QString folder = CacheFolder();
    ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    const QString cached = folder + "/" + QString::fromLatin1(hash.result().toHex()) + ".fdb";
    {
        // Test programs run side by side: one builds, the others wait for it.
        QLockFile lock(cached + ".lock");
        // With a stale time of zero, a build that runs long is not judged stale by its age and
        // taken over by a waiting program.
        lock.setStaleLockTime(0);
        // Blocks until the lock is held. A waiting program then finds the finished file and skips
        // the build.
        ASSERT_TRUE(lock.lock());
        if (!QFileInfo::exists(cached)) {
            // Built under another name and renamed, so a build cut short never passes for the database.
            const QString building = cached + ".building";
            // Clears what a build cut short left behind.
            QFile::remove(building);
            CreateDatabaseFile(building);
            for (const QString& script : scripts) {
                RunIsql(DataFile(script), building);
                // A failed ASSERT inside RunIsql returns only from RunIsql, so the failure is
                // checked here. Returning releases the lock and leaves the .building file for the
                // next try to remove.
                if (::testing::Test::HasFatalFailure()) return;
            }
            ASSERT_TRUE(QFile::rename(building, cached));
        }
    }
    // QFile::copy does not overwrite an existing file, so an old copy is removed first.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(cached, path)) << path.toStdString();
    // The server's own user writes it too when it is opened through the server.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

QString SampleEmployeeScript() {
    // Read once per program.
    static const QString text = [] {
        // The empty result, for a missing file or a gzip still running after 60000 ms, is cached
        // for the whole program like a good one.
        if (!QFileInfo::exists(kSampleScript)) return QString();
        QProcess gzip;
        gzip.start("gzip", {"-dc", kSampleScript});
        if (!gzip.waitForFinished(60000)) return QString();
        return QString::fromUtf8(gzip.readAllStandardOutput());
    }();
    return text;
}

QString SampleEmployeeScriptFile() {
    QString text = SampleEmployeeScript();
    if (text.isEmpty()) return {};
    // The script makes its own database: what it holds is run on the one the caller makes.
    text.remove(QRegularExpression("^create database [^;]*;",
                                   QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption));
    const QString path = CacheFolder() + "/employee-sample.sql";
    QDir().mkpath(CacheFolder());
    // Written beside and renamed: a program reading it never sees it half written.
    const QString writing = path + "." + QString::number(QCoreApplication::applicationPid());
    QFile file(writing);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) return {};
    file.close();
    // Replaced in one step: another program may be reading the one there.
    if (std::rename(QFile::encodeName(writing).constData(), QFile::encodeName(path).constData()) != 0) return {};
    return path;
}

void OpenToTheServer(const QString& folder) {
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

void ExecSQL(TPxoTransaction& tr, const QString& sql) {
    tr.CheckInTransaction();
    TPxoDatabase* db = tr.FindDefaultDatabase();
    const QByteArray text = sql.toUtf8();
    // A length of 0 tells the client API the text ends at its terminating null. The text goes as
    // UTF-8, the character set the default attachment lines ask for.
    tr.Call(
        tr.Api().isc_dsql_execute_immediate(ThreadStatusVector(), db->HandleAddress(), tr.HandleAddress(), 0,
                                            text.constData(), static_cast<unsigned short>(db->SQLDialect()), nullptr),
        true);
}

qint64 QueryInteger(TPxoTransaction& tr, const QString& sql) {
    tr.CheckInTransaction();
    TPxoDatabase* db = tr.FindDefaultDatabase();
    const TPxoClientApi& api = tr.Api();
    const QByteArray text = sql.toUtf8();
    ISC_STATUS* status = ThreadStatusVector();
    isc_stmt_handle stmt = 0;
    // Zero-filled room for a descriptor of one column. With sqln at 1, only the first column is
    // described and read.
    QByteArray area(XsqldaByteLength(1), '\0');
    auto* out = reinterpret_cast<XSQLDA*>(area.data());
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    ISC_INT64 value = 0;
    short nullFlag = 0;
    // Allocated outside the try: when allocation fails there is no handle to free.
    tr.Call(api.isc_dsql_alloc_statement2(status, db->HandleAddress(), &stmt), true);
    try {
        tr.Call(api.isc_dsql_prepare(status, tr.HandleAddress(), &stmt, 0, text.constData(),
                                     static_cast<unsigned short>(db->SQLDialect()), out),
                true);
        // The +1 marks the column nullable, so the server fills nullFlag. Scale 0 and the INT64
        // type make the server convert whatever the first column is to a plain 64-bit integer
        // written into value.
        out->sqlvar[0].sqltype = SQL_INT64 + 1;
        out->sqlvar[0].sqlscale = 0;
        out->sqlvar[0].sqllen = sizeof value;
        out->sqlvar[0].sqldata = reinterpret_cast<ISC_SCHAR*>(&value);
        out->sqlvar[0].sqlind = &nullFlag;
        tr.Call(api.isc_dsql_execute(status, tr.HandleAddress(), &stmt, 1, nullptr), true);
        const ISC_STATUS fetched = api.isc_dsql_fetch(status, &stmt, 1, out);
        // A fetch of 100 means no row: value keeps its 0 and no error is raised.
        if (fetched != 0 && fetched != 100) tr.Call(fetched, true);
    } catch (...) {
        // Frees the statement on any error before rethrowing, so a failed prepare, execute or
        // fetch leaves no open handle.
        api.isc_dsql_free_statement(status, &stmt, DSQL_drop);
        throw;
    }
    api.isc_dsql_free_statement(status, &stmt, DSQL_drop);
    return value;
}

Attachment NewAttachment(const QString& databaseName, const QStringList& params) {
    // Members are destroyed in reverse order, so tr goes before the db it uses.
    Attachment a{std::make_unique<TPxoDatabase>(), std::make_unique<TPxoTransaction>()};
    a.db->SetLibraryName(kClientLibrary);
    a.db->SetDatabaseName(databaseName);
    a.db->SetParams(params);
    a.tr->SetDefaultDatabase(a.db.get());
    a.db->SetDefaultTransaction(a.tr.get());
    return a;
}

Attachment Attach(const QString& databaseName, const QStringList& params) {
    Attachment a = NewAttachment(databaseName, params);
    a.db->Open();
    return a;
}

Attachment ServerAttach(const QString& path) {
    return Attach("localhost:" + path, ServerParams());
}

// Only EPxoClientError is caught; any other exception passes through to the test. A call that
// raises nothing returns code -1 and an empty message.
ClientFailure ClientFailureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EPxoClientError& e) {
        return {e.SQLCode(), e.Message()};
    }
    return {};
}

}  // namespace fbtest

void FbDatabaseTest::SetUp() {
    ASSERT_TRUE(FTemp.isValid());
    FormatSettings() = TFormatSettings::Brazilian();
    FDatabasePath = PathOf("test.fdb");
    // A copy of one made once: creating a database costs seconds of synchronous writes.
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({}, FDatabasePath));
    // Left closed: OpenWith opens it, or a test opens it itself.
    fbtest::Attachment a = fbtest::NewAttachment(FDatabasePath);
    FDatabase = std::move(a.db);
    FTransaction = std::move(a.tr);
}

void FbDatabaseTest::OpenWith(const QStringList& schema, const QStringList& rows) {
    FDatabase->Open();
    for (const QString& sql : schema) fbtest::ExecSQL(*FTransaction, sql);
    // The objects are committed before the rows go in, because the rows' statements use them.
    // ExecSQL starts the transaction again after each commit.
    FTransaction->Commit();
    if (rows.isEmpty()) return;
    for (const QString& sql : rows) fbtest::ExecSQL(*FTransaction, sql);
    FTransaction->Commit();
}

void FbDatabaseTest::TearDown() {
    // The transaction is released before the connection it belongs to.
    FTransaction.reset();
    FDatabase.reset();
}

void FbServerDatabaseTest::SetUp() {
    ASSERT_TRUE(FTemp.isValid());
    // Opened before the copy is made, so the file is created in a folder the server's user can
    // already enter.
    fbtest::OpenToTheServer(FTemp.path());
    FDatabasePath = PathOf("server.fdb");
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({}, FDatabasePath));
}

void FbServerDatabaseTest::TearDown() {
    // Dropped through the server only while the file is still there: a test that moved or dropped
    // it leaves nothing to do.
    if (QFileInfo::exists(FDatabasePath)) fbtest::ServerAttach(FDatabasePath).db->DropDatabase();
}
