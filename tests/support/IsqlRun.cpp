/*
 * Runs isql-fb as a child process and collects its exit code and output. The script runner fails
 * the test on a nonzero exit or on any error output. The metadata helper drops the CREATE DATABASE
 * comment so that two databases compare equal whatever their files are called.
 */
#include "IsqlRun.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace fbtest {

IsqlResult Isql(const QStringList& arguments) {
    QProcess isql;
    isql.start("isql-fb", arguments + QStringList{"-user", "SYSDBA"});
    IsqlResult r;
    // After 240 seconds without an end, the result keeps exitCode -1 and empty output.
    if (!isql.waitForFinished(240000)) return r;
    r.exitCode = isql.exitStatus() == QProcess::NormalExit ? isql.exitCode() : -1;
    r.out = QString::fromUtf8(isql.readAllStandardOutput());
    r.err = QString::fromUtf8(isql.readAllStandardError());
    return r;
}

void RunIsqlScript(const QString& script, const QString& database) {
    const IsqlResult r = Isql({"-q", "-b", "-ch", "UTF8", "-i", script, database});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

QString IsqlMetadata(const QString& database) {
    const IsqlResult r = Isql({"-x", "-ch", "UTF8", database});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.out.split('\n');
    lines.removeIf([](const QString& line) { return line.startsWith("/* CREATE DATABASE "); });
    return lines.join('\n');
}

}  // namespace fbtest
