// main/ddl/DdlScript.h — the layout of an extracted DDL script: the banner before the first object,
// a comment before each run of objects of one kind, each object's DDL ended as a statement (PSQL
// between SET TERM lines) and followed by an empty line, the whole trimmed, with LF line ends
// throughout; and the report's lines cut to what its detail band holds.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "PxoExtractScript.h"

class TDdlScript {
public:
    // databaseFile: the open database's file name, without folder; when: the extraction's clock.
    TDdlScript(const QString& databaseFile, const QDateTime& when);

    // The kind of the objects that follow: its comment is written before the next object, unless
    // the object before it was of the same kind; not at all without an object.
    void BeginKind(const QString& kindText);
    // A comment written after the banner.
    void AddNote(const QString& text);
    // An object's DDL; a PSQL one (ended by "^") runs between SET TERM lines.
    void AddObject(const QString& ddl, bool psql = false);

    // The script, trimmed of leading and trailing blanks and line breaks, its terminator back at ";".
    QString Text() const;

private:
    void WritePending();

    QString FDatabaseFile;
    QDateTime FWhen;
    bool FBannerPending = true;
    QStringList FNotes;
    QString FPendingKind;  // "" once its comment is written
    QString FWrittenKind;
    TScriptTerminator FTerminator;
    QString FText;
};

// The report's records: every non-empty line of the script with its index in the script (from 0),
// cut at 500 characters.
struct TReportLine {
    int id;
    QString text;
};
QList<TReportLine> ReportLines(const QStringList& scriptLines);
