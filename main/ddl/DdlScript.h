// main/ddl/DdlScript.h — the layout of an extracted DDL script: the banner before the first object,
// one comment before the first object of each kind, each object's DDL ended as a statement and
// followed by an empty line, the whole trimmed, with LF line ends throughout; the order of a kind's
// objects that lets the script run; and the report's lines cut to what its detail band holds.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>

class TDdlScript {
public:
    // databaseFile: the open database's file name, without folder; when: the extraction's clock.
    TDdlScript(const QString& databaseFile, const QDateTime& when);

    // Starts a kind: its comment is written before its first object, and not at all without one.
    void BeginKind(const QString& kindText);
    void AddObject(const QString& ddl);

    // The script, trimmed of leading and trailing blanks and line breaks.
    QString Text() const;

private:
    void WritePending();

    QString FDatabaseFile;
    QDateTime FWhen;
    bool FBannerPending = true;
    QString FPendingKind;  // "" once its comment is written
    QString FText;
};

// The names in an order in which each comes after the names it uses (uses: a name and one it
// uses), otherwise in the order given; names in a cycle keep their given order among themselves.
QStringList CreationOrder(const QStringList& names, const QList<std::pair<QString, QString>>& uses);

// The report's records: every non-empty line of the script with its index in the script (from 0),
// cut at 500 characters.
struct TReportLine {
    int id;
    QString text;
};
QList<TReportLine> ReportLines(const QStringList& scriptLines);
