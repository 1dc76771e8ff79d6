// tests/main/maintenance/MaintenanceFixture.h — what the server-operation dialogs' tests stand on:
// the form fixture with "Config.xml" holding this machine's server (through the loopback server) and
// a database of it with a few rows, a folder the server may write to, and readers of the dialog's
// log, grid, saved log files and the record it writes back.
#pragma once
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTemporaryDir>
#include "LogView.h"

#include "FormFixture.h"
#include "Registrations.h"
#include "ztFirebird.h"

// The three roads of the backup and restore dialogs.
enum class Road { Service, Gbak, GbakService };
struct RoadCase {
    const char* name;
    Road road;
};
inline const RoadCase kRoads[] = {
    {"service", Road::Service},
    {"gbak", Road::Gbak},
    {"gbak through the services manager", Road::GbakService},
};

class MaintenanceTest : public FormFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the folder the loopback server writes to; a database there is dropped at the end.
    QString ServerPath(const QString& fileName);
    // A database there with the table ITEMS of kRows rows.
    QString ItemsDatabase(const QString& fileName);
    // "count|sum" of ITEMS, read through the server: what a restore must give back.
    static QString ItemsDigest(const QString& path);
    // gbak -c of the backup into a new database of that name there, through the server.
    TToolResult GbakCreate(const QString& backup, const QString& fileName);
    // A Firebird folder of the test's own, with its trailing "/", whose gbak answers -z with
    // "gbak version " + version and otherwise notes its arguments and runs the script.
    QString StandInFolder(const QString& name, const QString& version, const QString& script = "exit 0");
    // The arguments of that gbak's last run other than -z.
    QStringList StandInArguments(const QString& name) const;
    // An empty folder of the test's own: a server folder without gbak.
    QString FolderWithoutTools();

    // Registers the database alias on the server ("Local", this machine through TCP, is registered
    // at the start).
    void Register(const QString& alias, const QString& path, const QString& backup = {},
                  const QString& password = fbtest::kServerPassword, const QString& server = "Local");
    // The server alias on this machine, its Firebird folder dirFB or else the installed one.
    void RegisterServer(const QString& alias, const QString& dirFB = {});

    // Clicks the alias in the dialog's list of databases, as a user picks one.
    static void ClickAlias(QWidget& form, const QString& alias);
    static QStringList Log(const QWidget& form);
    static QString LastLine(const QWidget& form);  // "" for an empty log
    // The files the dialogs left in the work folder's "Arquivos".
    QStringList SavedLogs() const;
    // The grid's rows as "name|size".
    static QStringList GridRows(QWidget& form);
    TxmlRegBanco Record(const QString& alias) const;
    QByteArray ConfigBytes() const;
    void Check(QWidget& form, const QString& box, bool on) { Find<QCheckBox>(form, box)->setChecked(on); }
    void TakeRoad(QWidget& form, Road road) {
        Check(form, "chkGbak", road != Road::Service);
        Check(form, "chkServiceManager", road == Road::GbakService);
    }

    static constexpr int kRows = 250;

private:
    QTemporaryDir FServerDir;
    QTemporaryDir FSandbox;
    QStringList FServerDatabases;
};

// The date and time of the log lines: the clock is pinned there.
inline const QDateTime kWhen(QDate(2026, 3, 7), QTime(9, 5, 4));
inline const QString kStamp = QStringLiteral("07/03/2026 09:05:04");
