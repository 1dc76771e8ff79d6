// tests/support/IsqlRun.h — isql-fb as another program runs it on a test's database: scripts replayed
// into a database, and isql-fb's own metadata extraction to compare two databases by.
#pragma once
#include <QString>
#include <QStringList>

namespace fbtest {

struct IsqlResult {
    int exitCode = -1;  // -1: it crashed or did not end in time
    QString out;
    QString err;
};

// Embedded isql-fb as SYSDBA: the database must not be open in this process meanwhile.
IsqlResult Isql(const QStringList& arguments);
// Runs the script file on the database, stopping at its first error; a failure fails the test.
void RunIsqlScript(const QString& script, const QString& database);
// isql-fb -x of the database, without the line that names the database file.
QString IsqlMetadata(const QString& database);

}  // namespace fbtest
