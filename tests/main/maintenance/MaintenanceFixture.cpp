/*
 * Provides the shared fixture for the server-maintenance dialog tests. SetUp opens a server
 * folder, writes a Config.xml holding a "Local" server and a three-entry CharSet.txt. Every server
 * file a test names goes through ServerPath, which records it so TearDown can drop it.
 * ItemsDatabase and ItemsDigest build and fingerprint a filled database so a backup and restore
 * can be compared, while StandInFolder writes a fake gbak whose arguments StandInArguments reads
 * back. The remaining helpers read dialog widgets and the stored registrations.
 */
#include "MaintenanceFixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

#include "FirebirdInstall.h"
#include "TestFiles.h"
#include "bsGrid.h"

void MaintenanceTest::SetUp() {
    FormFixture::SetUp();
    ASSERT_TRUE(FServerDir.isValid() && FSandbox.isValid());
    fbtest::OpenToTheServer(FServerDir.path());
    uConfigXML::CreateConfigXml(Root());
    // The names are separated by CRLF, so "NONE", "UTF8" and "WIN1252" are the three sets offered.
    WriteFile(QDir(Root()).filePath("CharSet.txt"), "NONE\r\nUTF8\r\nWIN1252\r\n");
    ASSERT_TRUE(testbed::Register(Root(), testbed::InstalledServer("Local", "localhost", fbtest::kServerPassword)));
}

void MaintenanceTest::TearDown() {
    // Only paths handed out by ServerPath are dropped, and only if the file exists.
    for (const QString& path : FServerDatabases)
        if (QFile::exists(path)) {
            try {
                fbtest::ServerAttach(path).db->DropDatabase();
            } catch (const std::exception&) {  // a half-restored file: the folder goes with it
            }
        }
    FormFixture::TearDown();
}

QString MaintenanceTest::ServerPath(const QString& fileName) {
    const QString path = FServerDir.path() + "/" + fileName;
    // A path asked for twice is listed once, so TearDown drops it only once.
    if (!FServerDatabases.contains(path)) FServerDatabases << path;
    return path;
}

QString MaintenanceTest::ItemsDatabase(const QString& fileName) {
    const QString path = ServerPath(fileName);
    fbtest::CopyScriptedDatabase({}, path);
    fbtest::Attachment a = fbtest::ServerAttach(path);
    fbtest::ExecSQL(*a.tr, "create table ITEMS (ID integer not null primary key, NAME varchar(40))");
    // The table is committed before the block that fills it runs.
    a.tr->Commit();
    // Inserts IDs 1 to kRows, each named "item " followed by its ID.
    fbtest::ExecSQL(*a.tr, QString("execute block as declare i integer = 1; begin "
                                   "while (i <= %1) do begin insert into ITEMS values (:i, 'item ' || :i); "
                                   "i = i + 1; end end")
                               .arg(kRows));
    a.tr->Commit();
    return path;
}

QString MaintenanceTest::ItemsDigest(const QString& path) {
    fbtest::Attachment a = fbtest::ServerAttach(path);
    const qint64 count = fbtest::QueryInteger(*a.tr, "select count(*) from ITEMS");
    // For the rows 1 "item 1" and 2 "item 2" the sum is 1+6 + 2+6 = 15, giving "2|15"; a lost or
    // altered row changes the count or the sum.
    const qint64 sum = fbtest::QueryInteger(*a.tr, "select sum(ID + char_length(NAME)) from ITEMS");
    return QString("%1|%2").arg(count).arg(sum);
}

TToolResult MaintenanceTest::GbakCreate(const QString& backup, const QString& fileName) {
    TStringList log;
    // " -c" creates a new database from the backup; a failure is reported with gbak's log but
    // still returned to the caller.
    const TToolResult r = GbakRestore("", "", "localhost", "", backup, ServerPath(fileName), " -c", "", false, log);
    EXPECT_TRUE(r.Succeeded()) << log.Text().toStdString();
    return r;
}

QString MaintenanceTest::StandInFolder(const QString& name, const QString& version, const QString& script) {
    const QDir folder(FSandbox.path() + "/" + name);
    folder.mkpath("bin");
    // The script answers "-z" with the given version and exits; any other call writes all its
    // arguments to "arguments" and then runs the caller's script.
    WriteFile(folder.filePath("bin/gbak"),
              ("#!/bin/sh\n"
               "if [ \"$1\" = -z ]; then echo 'gbak version " +
               version + "'; exit 0; fi\n" + "echo \"$*\" > '" + folder.filePath("arguments") + "'\n" + script + "\n")
                  .toUtf8());
    // The owner gets read and execute rights so the script can be run as gbak.
    QFile::setPermissions(folder.filePath("bin/gbak"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The trailing "/" lets callers append "bin/gbak" directly.
    return folder.path() + "/";
}

QStringList MaintenanceTest::StandInArguments(const QString& name) const {
    QFile file(FSandbox.path() + "/" + name + "/arguments");
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Arguments are split on single spaces, so one that holds a space comes back as several; a
    // missing file gives an empty list.
    return QString::fromUtf8(file.readAll()).trimmed().split(' ');
}

QString MaintenanceTest::FolderWithoutTools() {
    QDir(FSandbox.path()).mkpath("empty");
    return FSandbox.path() + "/empty/";
}

void MaintenanceTest::Register(const QString& alias, const QString& path, const QString& backup,
                               const QString& password, const QString& server) {
    TxmlRegBanco b = testbed::Database(alias, server, path, password);
    b.Backup = backup;
    ASSERT_TRUE(testbed::Register(Root(), b));
}

void MaintenanceTest::RegisterServer(const QString& alias, const QString& dirFB) {
    TxmlRegServidor s = testbed::InstalledServer(alias, "localhost", fbtest::kServerPassword);
    if (!dirFB.isNull()) s.DirFB = dirFB;
    ASSERT_TRUE(testbed::Register(Root(), s));
}

void MaintenanceTest::ClickAlias(QWidget& form, const QString& alias) {
    auto* list = form.findChild<QListWidget*>("ListAliases");
    const QList<QListWidgetItem*> found = list->findItems(alias, Qt::MatchExactly);
    // Exactly one item must match the alias exactly, otherwise the click would be ambiguous.
    ASSERT_EQ(found.size(), 1) << alias.toStdString();
    // The item is scrolled into view first so its visual rectangle lies inside the viewport for
    // the click.
    list->scrollToItem(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
}

QStringList MaintenanceTest::Log(const QWidget& form) {
    const QStringList& lines = form.findChild<TLogView*>("Memo")->Lines();
    // A text holding line breaks (a server's multi-line error) reaches the log as its lines.
    for (const QString& line : lines) EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r')) << line.toStdString();
    return lines;
}

QString MaintenanceTest::LastLine(const QWidget& form) {
    const QStringList log = Log(form);
    return log.isEmpty() ? QString() : log.last();
}

QStringList MaintenanceTest::SavedLogs() const {
    return QDir(FDm.folderArquivos).entryList({"*.txt"}, QDir::Files);
}

QStringList MaintenanceTest::GridRows(QWidget& form) {
    const auto* grid = form.findChild<TbsGrid*>("grdFiles");
    QStringList rows;
    // Row 0 is skipped, and a row is kept when column 1 or column 2 has text; each kept row is
    // returned as "file|size".
    for (int row = 1; row < grid->RowCount(); ++row)
        if (!grid->Cells(1, row).isEmpty() || !grid->Cells(2, row).isEmpty())
            rows << grid->Cells(1, row) + "|" + grid->Cells(2, row);
    return rows;
}

TxmlRegBanco MaintenanceTest::Record(const QString& alias) const {
    return uConfigXML::ReadDatabase(Root(), alias);
}

QByteArray MaintenanceTest::ConfigBytes() const {
    QFile file(QDir(Root()).filePath("Config.xml"));
    // A missing or unreadable Config.xml gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
