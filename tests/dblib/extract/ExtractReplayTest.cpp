// The whole-database script replays: a database with an object of every kind is extracted, the
// script is run with isql-fb into a new database, and isql-fb -x sees the same metadata in both.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "FbFixture.h"
#include "PxoExtract.h"

namespace {

struct IsqlResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Embedded isql-fb: the database must not be open in this process meanwhile.
IsqlResult Isql(const QStringList& arguments) {
    QProcess isql;
    isql.start("isql-fb", arguments + QStringList{"-user", "SYSDBA"});
    IsqlResult r;
    if (!isql.waitForFinished(240000)) return r;
    r.exitCode = isql.exitStatus() == QProcess::NormalExit ? isql.exitCode() : -1;
    r.out = QString::fromUtf8(isql.readAllStandardOutput());
    r.err = QString::fromUtf8(isql.readAllStandardError());
    return r;
}

void RunScript(const QString& script, const QString& database) {
    const IsqlResult r = Isql({"-q", "-b", "-ch", "UTF8", "-i", script, database});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

// isql-fb's own extraction, without the line that names the database file.
QString Metadata(const QString& database) {
    const IsqlResult r = Isql({"-x", "-ch", "UTF8", database});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.out.split('\n');
    lines.removeIf([](const QString& line) { return line.startsWith("/* CREATE DATABASE "); });
    return lines.join('\n');
}

}  // namespace

class ExtractReplay : public FbDatabaseTest {};

TEST_F(ExtractReplay, WholeDatabaseScriptRecreatesTheSameMetadata) {
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({"ExtractFixture.sql"}, FDatabasePath));

    // The connection is closed: the whole-database extraction opens it for the call and closes it.
    TPxoExtract extract;
    extract.SetDatabase(FDatabase.get());
    extract.ExtractObject(eoDatabase);
    EXPECT_FALSE(FDatabase->Connected());
    EXPECT_FALSE(FTransaction->Active());
    ASSERT_TRUE(extract.Items().Text().startsWith("SET SQL DIALECT 3;\r\n\r\n/* CREATE DATABASE '"));

    const QString scriptPath = PathOf("replay.sql");
    QFile script(scriptPath);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(extract.Items().Text().toUtf8());
    script.close();
    const QString replayPath = PathOf("replay.fdb");
    fbtest::CreateDatabaseFile(replayPath, 3, "UTF8");
    RunScript(scriptPath, replayPath);

    const QString original = Metadata(FDatabasePath);
    ASSERT_TRUE(original.contains("CREATE TABLE TIPOS")) << original.toStdString();
    EXPECT_EQ(Metadata(replayPath), original);
}

// Extractions of every object read the catalog in bulk; they must write what object-by-object
// extractions write.
TEST_F(ExtractReplay, BulkReadingWritesWhatObjectByObjectWrites) {
    ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase({"ExtractFixture.sql"}, FDatabasePath));
    FDatabase->Open();
    TPxoExtract extract;
    extract.SetDatabase(FDatabase.get());
    QString tables, grants;
    for (const char* table : {"CLIENTE", "ITEM", "LOG_ALTERACAO", "PEDIDO", "Pessoa", "TIPOS"}) {
        extract.ExtractObject(eoTable, table);
        const QString ddl = extract.Items().Text();
        tables += ddl;
        extract.ExtractObject(eoTable, table, {etGrant});
        grants += extract.Items().Text().mid(ddl.size());
    }
    extract.ExtractObject(eoTable);
    EXPECT_EQ(extract.Items().Text(), tables);

    extract.ExtractObject(eoDatabase);
    const QString whole = extract.Items().Text();
    const QString section = "\r\n/* Grant permissions for this database */\r\n\r\n";
    ASSERT_TRUE(whole.contains(section));
    EXPECT_TRUE(whole.contains(tables));
    EXPECT_EQ(whole.mid(whole.indexOf(section) + section.size(), grants.size()), grants);
}
