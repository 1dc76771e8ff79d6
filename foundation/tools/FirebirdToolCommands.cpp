#include "FirebirdToolCommands.h"

#include <QRegularExpression>

#include "ztFuncs.h"

namespace {

QStringList Switches(const QString& O) {
    static const QRegularExpression blanks(R"(\s+)");
    return O.split(blanks, Qt::SkipEmptyParts);
}

QString Target(const QString& H, const QString& D) {
    return H.trimmed().isEmpty() ? D : H + ":" + D;
}

// "-se", "H:service_mgr", D; a blank H is the services manager of this machine's engine.
QStringList ServiceTarget(const QString& H, const QString& D) {
    return {"-se", H.trimmed().isEmpty() ? QString("service_mgr") : H + ":service_mgr", D};
}

}  // namespace

TToolCommand GbakBackupCommand(const QString& H, const QString& D, const QString& S, const QString& O, bool AService,
                               const QString& ALogFile) {
    TToolCommand command;
    command.Arguments << "-b" << Switches(O) << "-v";
    command.Arguments << (AService ? ServiceTarget(H, D) : QStringList{Target(H, D)});
    for (const QString& item : S.split('#')) {
        const QString name = ExtractField(item, 1, "|");
        if (name.isEmpty()) break;
        const QString size = ExtractField(item, 2, "|");
        command.Arguments << name;
        if (!size.isEmpty()) command.Arguments << size;
    }
    if (!AService) {
        command.Arguments << "-y" << ALogFile;
        command.LogFile = ALogFile;
    }
    return command;
}

TToolCommand GbakRestoreCommand(const QString& H, const QString& R, const QString& D, const QString& O,
                                const QString& G, bool AService, const QString& ALogFile) {
    TToolCommand command;
    for (const QString& name : R.split('#')) {
        if (name.isEmpty()) break;
        command.Arguments << name;
    }
    command.Arguments << (AService ? ServiceTarget(H, D) : QStringList{Target(H, D)});
    if (!G.trimmed().isEmpty()) command.Arguments << "-p" << G.trimmed();
    command.Arguments << Switches(O) << "-verbose";
    if (!AService) {
        command.Arguments << "-y" << ALogFile;
        command.LogFile = ALogFile;
    }
    return command;
}

TToolCommand GstatCommand(const QString& D, const QString& O) {
    return {Switches(O) << D, {}};
}

TToolCommand GfixCommand(const QString& H, const QString& D, const QString& O) {
    return {Switches(O) << Target(H, D), {}};
}

TToolCommand IsqlCommand(const QString& ALogFile) {
    // The script is fed as UTF-8: without its character set isql's connections would take text
    // beyond ASCII as bytes of none, and names and passwords would reach the server damaged.
    return {{"-q", "-b", "-ch", "UTF8", "-output", ALogFile, "-m"}, ALogFile};
}
