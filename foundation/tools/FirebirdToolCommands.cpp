#include "FirebirdToolCommands.h"

#include <QRegularExpression>

#include "ztFuncs.h"

namespace {

QStringList Switches(const QString& O) {
    static const QRegularExpression blanks(R"(\s+)");
    return O.split(blanks, Qt::SkipEmptyParts);
}

// A host name never begins with "-"; as the start of an argument it would be a switch.
QString Host(const QString& H) {
    if (H.trimmed().startsWith('-'))
        throw EToolArgumentError(QString::fromUtf8("O servidor \"%1\" não é um nome de servidor válido.").arg(H));
    return H;
}

QString Target(const QString& H, const QString& D) {
    return H.trimmed().isEmpty() ? ToolPathArgument(D) : Host(H) + ":" + D;
}

// "-se", "H:service_mgr", D; a blank H is the services manager of this machine's engine.
QStringList ServiceTarget(const QString& H, const QString& D) {
    return {"-se", H.trimmed().isEmpty() ? QString("service_mgr") : Host(H) + ":service_mgr", ToolPathArgument(D)};
}

// gbak reads a number with an optional unit after a file as its size, and anything else as the next
// file or a switch.
QString BackupFileSize(const QString& size, const QString& file) {
    static const QRegularExpression number(R"(^\d+[kKmMgG]?$)");
    if (!number.match(size).hasMatch())
        throw EToolArgumentError(
            QString::fromUtf8(
                "O tamanho \"%1\" do arquivo %2 não é válido: use um número, seguido ou não de K, M ou G.")
                .arg(size, file));
    return size;
}

QString PageSize(const QString& G) {
    static const QRegularExpression number(R"(^\d+$)");
    if (!number.match(G).hasMatch())
        throw EToolArgumentError(QString::fromUtf8("O tamanho de página \"%1\" não é válido.").arg(G));
    return G;
}

}  // namespace

QString ToolPathArgument(const QString& path) {
    return path.startsWith('-') ? "./" + path : path;
}

TToolCommand GbakBackupCommand(const QString& H, const QString& D, const QString& S, const QString& O, bool AService,
                               const QString& ALogFile) {
    TToolCommand command;
    command.Arguments << "-b" << Switches(O) << "-v";
    command.Arguments << (AService ? ServiceTarget(H, D) : QStringList{Target(H, D)});
    for (const QString& item : S.split('#')) {
        const QString name = ExtractField(item, 1, "|");
        if (name.isEmpty()) break;
        const QString size = ExtractField(item, 2, "|");
        command.Arguments << ToolPathArgument(name);
        if (!size.isEmpty()) command.Arguments << BackupFileSize(size, name);
    }
    if (!AService) {
        command.Arguments << "-y" << ToolPathArgument(ALogFile);
        command.LogFile = ALogFile;
    }
    return command;
}

TToolCommand GbakRestoreCommand(const QString& H, const QString& R, const QString& D, const QString& O,
                                const QString& G, bool AService, const QString& ALogFile) {
    TToolCommand command;
    for (const QString& name : R.split('#')) {
        if (name.isEmpty()) break;
        command.Arguments << ToolPathArgument(name);
    }
    command.Arguments << (AService ? ServiceTarget(H, D) : QStringList{Target(H, D)});
    if (!G.trimmed().isEmpty()) command.Arguments << "-p" << PageSize(G.trimmed());
    command.Arguments << Switches(O) << "-verbose";
    if (!AService) {
        command.Arguments << "-y" << ToolPathArgument(ALogFile);
        command.LogFile = ALogFile;
    }
    return command;
}

TToolCommand GstatCommand(const QString& D, const QString& O) {
    return {Switches(O) << ToolPathArgument(D), {}};
}

TToolCommand GfixCommand(const QString& H, const QString& D, const QString& O) {
    return {Switches(O) << Target(H, D), {}};
}

TToolCommand IsqlCommand(const QString& ALogFile) {
    // The script is fed as UTF-8: without its character set isql's connections would take text
    // beyond ASCII as bytes of none, and names and passwords would reach the server damaged.
    return {{"-q", "-b", "-ch", "UTF8", "-output", ToolPathArgument(ALogFile), "-m"}, ALogFile};
}
