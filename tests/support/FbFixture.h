// tests/support/FbFixture.h — temporary Firebird databases for tests: embedded ones in a
// folder of their own, and ones the test bed's loopback server holds.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "FirebirdInstall.h"
#include "PxoDatabase.h"
#include "PxoTransaction.h"
#include "QtPrinters.h"
#include "TestBed.h"

namespace fbtest {

// The system client library, as the installation lookups find it on Debian.
inline const QString kClientLibrary = QStringLiteral("libfbclient.so.2");
// SYSDBA's on the test bed's servers: the default administrator password.
inline const QString& kServerPassword = kDefaultPassword;

// Lines of an embedded attachment: the user name decides SQL privileges, no password is checked.
QStringList EmbeddedParams(const QString& user = "SYSDBA", const QString& charSet = "UTF8");
// Lines of a server attachment as SYSDBA with the default administrator password.
QStringList ServerParams(const QString& charSet = "UTF8");

// Creates a database file (through the server when the name has a host part) and detaches.
void CreateDatabaseFile(const QString& databaseName, int dialect = 3, const QString& charSet = "UTF8");

// Makes path a database built from the fixture scripts (files of the test data folder, run in order
// with isql-fb on a new dialect-3 UTF8 database; none for the new database itself). The database is built once per set
// of scripts and contents, kept in a cache folder, and file-copied for each caller; the copy is held by nobody, so it
// may be opened embedded or through the server ("localhost:" + path).
void CopyScriptedDatabase(const QStringList& scripts, const QString& path);
// The test data folder, where the fixture scripts are.
QString DataFolder();
// The server's sample database script (firebird3.0-examples' employee.sql), as the package ships it;
// "" when the package is not installed.
QString SampleEmployeeScript();
// That script without its CREATE DATABASE, as a file of the cache folder that CopyScriptedDatabase
// takes among its scripts (by this full path); "" when the package is not installed.
QString SampleEmployeeScriptFile();
// The data folder's scripts that make a database with an object of every kind.
inline const QStringList kObjectsScripts = {QStringLiteral("ExtractFixture.sql"),
                                            QStringLiteral("DataModuleFixture.sql")};

// Lets the server's own user make and write files in the folder (a temporary folder is its owner's alone).
void OpenToTheServer(const QString& folder);

// Runs one statement without a cursor in the transaction, starting it when inactive.
void ExecSQL(TPxoTransaction& tr, const QString& sql);
// The first column of the first row of a query, read as a 64-bit integer.
qint64 QueryInteger(TPxoTransaction& tr, const QString& sql);

// A connection to a database (embedded for a bare path) and a transaction of its own, each the
// other's default, through the system client library; NewAttachment leaves it closed, Attach opens it.
struct Attachment {
    std::unique_ptr<TPxoDatabase> db;
    std::unique_ptr<TPxoTransaction> tr;
};
Attachment NewAttachment(const QString& databaseName, const QStringList& params = EmbeddedParams());
Attachment Attach(const QString& databaseName, const QStringList& params = EmbeddedParams());
// An attachment through the loopback server, as SYSDBA, to the file at path.
Attachment ServerAttach(const QString& path);

// The library error number and text of the client error f raises; code -1 when it raises none.
struct ClientFailure {
    int code = -1;
    QString message;
};
ClientFailure ClientFailureOf(const std::function<void()>& f);

}  // namespace fbtest

// A fresh embedded dialect-3 UTF8 database per test, with a connection and its default
// transaction ready to attach, and the Brazilian format settings pinned; everything is dropped
// with the folder at the end.
class FbDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString PathOf(const QString& fileName) const { return FTemp.path() + "/" + fileName; }
    // Opens the connection, runs the statements that make the test's objects and commits them,
    // then the ones that fill them (if any) and commits those.
    void OpenWith(const QStringList& schema, const QStringList& rows = {});
    // A statement or dataset the test holds itself: made without an owner, so that only the
    // test frees it, and linked to the connection (the fixture's by default) and its default
    // transaction.
    template <typename T>
    std::unique_ptr<T> Linked(TPxoDatabase* db = nullptr) {
        auto component = std::make_unique<T>();
        component->SetDatabase(db ? db : FDatabase.get());
        return component;
    }

    QTemporaryDir FTemp;
    QString FDatabasePath;
    std::unique_ptr<TPxoDatabase> FDatabase;
    std::unique_ptr<TPxoTransaction> FTransaction;
};

// A database file the loopback server holds, in a temporary folder its own user may write to
// (backups, restored databases); dropped at the end unless the test took it away.
class FbServerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString PathOf(const QString& fileName) const { return FTemp.path() + "/" + fileName; }

    QTemporaryDir FTemp;
    QString FDatabasePath;
};
