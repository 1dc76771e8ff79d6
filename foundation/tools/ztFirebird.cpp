#include "ztFirebird.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "CheckedFileWriter.h"
#include "FailureCause.h"
#include "FirebirdToolCommands.h"
#include "PxoLoginValues.h"
#include "RunControl.h"
#include "TextCodec.h"
#include "ztFuncs.h"

namespace {

QString CreateErrorText(const QString& path, const QString& reason) {
    return QString::fromUtf8("Não foi possível criar o arquivo \"%1\": %2").arg(path, reason);
}

// A run's own folder: readable by this user alone (mode 0700), removed with all it holds, so no
// other run or user meets its files.
class TRunFolder {
public:
    TRunFolder() : FDir(QDir::tempPath() + "/quarvel-run-XXXXXX") {
        if (!FDir.isValid())
            throw EFCreateError(CreateErrorText(FDir.path(), FailureCauses::SystemTextDescribed(FDir.errorString())));
    }
    QString FilePath(const QString& name) const { return FDir.filePath(name); }

private:
    QTemporaryDir FDir;
};

// Scripts and logs may hold statements and passwords: they and their folder are the owner's alone.
void WritePrivateFile(const QString& path, const QByteArray& bytes) {
    try {
        MakePrivateFolder(QFileInfo(path).path());
        WriteFileAtomically(path, bytes, kPrivateFileMode);
    } catch (const EFileWriteError& e) {
        throw EFCreateError(e.Message());
    }
}

struct TRun {
    TToolResult result;
    QByteArray log;
};

// How often a running tool is looked at: the window's events run between two looks.
constexpr int kToolSliceMs = 20;

// input: what the tool reads on its standard input (a script); without it the tool reads an end.
TRun RunTool(const QString& program, const TToolCommand& command, const QString& U, const QString& P,
             const QByteArray* input = nullptr) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(command.Arguments);
    // The tool works in the program's own folder, not the run's: a relative path names for it the
    // file the dialogs look at, and nothing it writes goes with the run's folder.
    const QString user = U.isEmpty() ? kDefaultUserName : U;
    const QString password = P.isEmpty() ? kDefaultPassword : P;
    // The tool puts them in its parameter block as they are: what the server cannot take is refused
    // here, and the user name is written as the server is to read it.
    CheckLoginValues(user, password);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ISC_USER", LoginUserName(user));
    environment.insert("ISC_PASSWORD", password);
    process.setProcessEnvironment(environment);
    // A tool that would ask for more input (isql, a login prompt) reads the end of its input instead.
    if (!input) process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    TRun run;
    if (!BeginRunStep(TRunStep::Tool)) {
        run.result.Stopped = true;
        return run;
    }
    process.start();
    if (!process.waitForStarted(-1)) return run;
    if (input) {
        process.write(*input);
        process.closeWriteChannel();
    }
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(kToolSliceMs)) {
        QCoreApplication::processEvents();
        if (RunStopRequested()) {
            // Its attachment ends with it, and the server drops the work it was doing.
            process.kill();
            process.waitForFinished(-1);
            run.result.Stopped = true;
            break;
        }
    }
    run.result.Started = true;
    run.result.ExitCode = !run.result.Stopped && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    QFile logFile(command.LogFile);
    if (!command.LogFile.isEmpty() && logFile.open(QIODevice::ReadOnly)) run.log = logFile.readAll();
    // What the tool said on its console beside its log (why it stopped before opening the log, or
    // an error it wrote there only) follows the log.
    const QByteArray console = process.readAll();
    if (!run.log.isEmpty() && !console.isEmpty() && !run.log.endsWith('\n')) run.log += '\n';
    run.log += console;
    return run;
}

TToolResult ReadBack(const TRun& run, TStringList& ALog) {
    TStringList lines;
    lines.SetText(DecodeUtf8OrWindows1252(run.log));
    if (lines.Count() > 0) ALog.Assign(lines.Lines());
    return run.result;
}

}  // namespace

TToolResult GbakBackup(const QString& U, const QString& P, const QString& H, const QString& F, const QString& D,
                       const QString& S, const QString& O, bool AService, TStringList& ALog) {
    const QString gbak = GetGbakPath(F);
    if (gbak.isEmpty()) return {};
    const TRunFolder folder;
    const TToolCommand command = GbakBackupCommand(H, D, S, O, AService, folder.FilePath("gbak.log"));
    return ReadBack(RunTool(gbak, command, U, P), ALog);
}

TToolResult GbakRestore(const QString& U, const QString& P, const QString& H, const QString& F, const QString& R,
                        const QString& D, const QString& O, const QString& G, bool AService, TStringList& ALog) {
    const QString gbak = GetGbakPath(F);
    if (gbak.isEmpty()) return {};
    const TRunFolder folder;
    const TToolCommand command = GbakRestoreCommand(H, R, D, O, G, AService, folder.FilePath("gbak.log"));
    return ReadBack(RunTool(gbak, command, U, P), ALog);
}

TToolResult RunGstat(const QString& F, const QString& U, const QString& P, const QString& D, const QString& O,
                     TStringList& ALog) {
    const QString gstat = GetGstatPath(F);
    if (gstat.isEmpty()) return {};
    return ReadBack(RunTool(gstat, GstatCommand(D, O), U, P), ALog);
}

TToolResult RunGfix(const QString& U, const QString& P, const QString& H, const QString& D, const QString& O,
                    TStringList& ALog, const QString& F) {
    const QString gfix = GetGfixPath(F);
    if (gfix.isEmpty()) return {};
    return ReadBack(RunTool(gfix, GfixCommand(H, D, O), U, P), ALog);
}

TToolResult RunIsqlScript(const QString& F, const QString& AScript, const QString& U, const QString& P,
                          const QString& ARootFolder) {
    const QString isql = GetIsqlPath(F);
    if (isql.isEmpty()) return {};
    const QString tempFolder = IncludeBackslash(ARootFolder) + "Temp/";
    const QString logPath = tempFolder + "isql.log";
    QFile::remove(logPath);  // an older log never passes for this run's
    const TRunFolder folder;
    // The script may set passwords: it goes on isql's standard input and is never written to a file.
    const QByteArray script = AScript.toUtf8();
    const TRun run = RunTool(isql, IsqlCommand(folder.FilePath("isql.log")), U, P, &script);
    if (run.result.Started) WritePrivateFile(logPath, run.log);
    return run.result;
}
