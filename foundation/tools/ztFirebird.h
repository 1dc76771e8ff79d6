// foundation/tools/ztFirebird.h — running the installation's gbak, gstat, gfix and isql: no shell,
// the credentials only in the tool's environment (ISC_USER, ISC_PASSWORD), a log the tool writes
// kept in a private folder of the run's own that is gone afterwards, the log read back and the exit
// status returned. The tool works in the program's working folder, so a relative path means to it
// what it means to the program. While a tool runs the caller's events keep running, and a stop of the
// run under way (RunControl.h) ends the tool at once.
#pragma once
#include <QString>
#include <stdexcept>

#include "FirebirdInstall.h"
#include "StringList.h"

// A file a run needs could not be written.
class EFCreateError : public std::runtime_error {
public:
    explicit EFCreateError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// How a run ended. Only a tool that ran and exited with 0 succeeded.
struct TToolResult {
    bool Started = false;  // false: the folder holds no such tool, or it could not start
    int ExitCode = -1;     // the tool's exit status; -1 when it did not run, crashed or was stopped
    bool Stopped = false;  // the run was stopped: the tool did not start, or was ended mid-way
    bool Succeeded() const { return Started && ExitCode == 0; }
};

// In every runner: F is the Firebird folder whose tool runs (blank: the default instance's, see
// FirebirdInstall.h); a blank user is "SYSDBA" and a blank password "plumbtide", and a user name or
// password the server cannot take raises EPxoLoginValueError before the tool starts; the tool's log
// (what it wrote to its log file, followed by its standard output and error) replaces the lines of ALog
// when it holds any, and ALog is left as it was otherwise. The call returns at the tool's end. A value
// no argument can pass (FirebirdToolCommands.h) raises EToolArgumentError before the tool starts.
// The switches are described with the commands in FirebirdToolCommands.h.

// Backs the database D up into the files of S ("name|size" items joined by "#"); with AService
// through the services manager of the server text H, otherwise through an attachment to "H:D".
TToolResult GbakBackup(const QString& U, const QString& P, const QString& H, const QString& F, const QString& D,
                       const QString& S, const QString& O, bool AService, TStringList& ALog);
// Restores the backup files of R (names joined by "#") into D with page size G; the switches O
// carry -c or -rep.
TToolResult GbakRestore(const QString& U, const QString& P, const QString& H, const QString& F, const QString& R,
                        const QString& D, const QString& O, const QString& G, bool AService, TStringList& ALog);
// gstat with the switches O on D (a database path or "host/port:path").
TToolResult RunGstat(const QString& F, const QString& U, const QString& P, const QString& D, const QString& O,
                     TStringList& ALog);
// gfix with the switches O on "H:D" (D alone for a blank H).
TToolResult RunGfix(const QString& U, const QString& P, const QString& H, const QString& D, const QString& O,
                    TStringList& ALog, const QString& F);
// Runs the script with isql (its CONNECT statements name the database) and leaves isql's log in
// ARootFolder + "Temp/isql.log" for the caller to read; an older log there is deleted first. The
// script goes on isql's standard input, never into a file. EFCreateError when the log cannot be
// written.
TToolResult RunIsqlScript(const QString& F, const QString& AScript, const QString& U, const QString& P,
                          const QString& ARootFolder);
