// foundation/datamodule/DataModuleTexts.h — the texts the data module builds from values: the connection
// string and parameter lines, the pieces of a simple script, the database header
// and information texts, and a foreign key's REFERENCES put on a line of its own.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace DataModuleTexts {

// host/port:path; a bare path (an embedded attachment) when there is no host.
QString ConnectionString(const QString& host, const QString& port, const QString& path);
// The four parameter lines, in their order, each present even when its value is empty.
QStringList ConnectionParams(const QString& user, const QString& password, const QString& role, const QString& charSet);
// The value after the first "=" of the first line whose name (before it) matches without letter
// case, trimmed; "" when no line matches.
QString ParamValue(const QStringList& lines, const QString& name);

// The statements of a simple script: lines holding "/*" and empty lines are dropped, the rest joined
// with nothing between, and the text cut at each ";" outside quotes and comments (a quoted name, a
// text literal, a Q-string or a "--" comment, which ends with its line, keeps its ";"): as many
// pieces as there are such ";" (one without any), so text after the last is no piece. Callers give
// one statement a line, each ending in ";".
QStringList ScriptPieces(const QStringList& lines);

// What an operation that commits the shared transaction is called in the question asked when the
// transaction already holds other work: the subject ("a criação da sequência G1") and the closing
// question that names the step ("Criar a sequência G1?"). A script by default.
struct TOperationNames {
    QString subject = QStringLiteral("o roteiro");
    QString question = QStringLiteral("Executar o roteiro?");
};
// "A transação tem alterações não confirmadas, que " + subject + " confirmará ao terminar ou desfará
// se falhar." + a blank line + question.
QString PendingWorkQuestion(const TOperationNames& names);

// The "ODS version" of a header report: "major.minor" of the first line naming it, "" without one.
QString HeaderODSVersion(const QStringList& header);

// The one row of MON$DATABASE, as texts for the reports.
struct TMonitorRow {
    QString DatabaseName, PageSize, ODSMajor, ODSMinor, OldestTransaction, OldestActive, OldestSnapshot,
        NextTransaction, PageBuffers, SQLDialect, SweepInterval, CreationDate, Pages, StatID;
    int ShutdownMode = 0;
    int BackupState = 0;
    bool ReadOnly = false;
    bool ForcedWrites = false;
    bool ReserveSpace = false;
};
// The header report in the tool's layout; an unknown shutdown mode or backup state has no line.
QStringList MonitorHeaderLines(const TMonitorRow& row);

// The values of the information text; what the header report of the tool holds when the server has
// no monitoring tables (no pages then).
struct TDatabaseInfoValues {
    QString CreationDate, PageSize, PageBuffers, SQLDialect, Pages, NextTransaction, SweepInterval, CharSet, Collation;
};
TDatabaseInfoValues InfoFromHeader(const QStringList& header);
// Nine labelled values, separated by a carriage return alone.
QString DatabaseInfoText(const TDatabaseInfoValues& values);

// The first " REFERENCES" begins a new line: a carriage return, then " REFERENCES".
QString BreakBeforeReferences(const QString& ddl);

}  // namespace DataModuleTexts
