// foundation/tools/FirebirdToolCommands.h — the argument lists of the gbak, gstat, gfix and isql
// runs, built without running anything. Credentials are never among them: the runner gives them
// to the tool in its environment.
#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

struct TToolCommand {
    QStringList Arguments;
    QString LogFile;  // the file the tool writes its log to; "" when its console output is the log
};

// A value no argument list can pass as what it is: a server name, a file size or a page size that
// the tool would read as a switch or as a file. Raised before anything runs; the message is the
// program's sentence naming the value.
class EToolArgumentError : public std::runtime_error {
public:
    explicit EToolArgumentError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// A path or a name as an argument of its own: one beginning with "-" is written "./-…", the same
// relative path, which no tool reads as a switch.
QString ToolPathArgument(const QString& path);

// In every builder: H is the server text as the caller gives it ("host/port"; blank for the
// database file itself, with no server), D the database path, O the caller's switches separated by
// blanks, ALogFile the file the tool is told to write its log to. Every path and name goes through
// ToolPathArgument; a host beginning with "-" raises EToolArgumentError.

// gbak -b, O, -v, then "H:D" (D alone for a blank H), or with AService -se "H:service_mgr" and D,
// then each backup file of S ("name|size" items joined by "#", up to the first without a name)
// followed by its size when it has one (digits and an optional K, M or G, else EToolArgumentError),
// then -y ALogFile. Through the services manager the server
// writes what -y names, so there the console output is the log instead.
TToolCommand GbakBackupCommand(const QString& H, const QString& D, const QString& S, const QString& O, bool AService,
                               const QString& ALogFile);
// gbak, each backup file of R (names joined by "#", up to the first empty one), "H:D" or with
// AService -se "H:service_mgr" and D, -p G (none for a blank G; digits, else EToolArgumentError), O,
// -verbose, -y ALogFile; the service form as for the backup.
TToolCommand GbakRestoreCommand(const QString& H, const QString& R, const QString& D, const QString& O,
                                const QString& G, bool AService, const QString& ALogFile);
// gstat: O, then the target (D, or "host/port:path"); its console output is the log.
TToolCommand GstatCommand(const QString& D, const QString& O);
// gfix: O, then "H:D" (D alone for a blank H); its console output is the log.
TToolCommand GfixCommand(const QString& H, const QString& D, const QString& O);
// isql: -q -b -ch UTF8 -output ALogFile -m (errors into the same log); the script comes on its
// standard input as UTF-8, and its first failing statement ends it, so nothing after a refused step
// runs.
TToolCommand IsqlCommand(const QString& ALogFile);
