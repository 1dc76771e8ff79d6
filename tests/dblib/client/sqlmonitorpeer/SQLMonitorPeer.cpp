// sqlmonitor-peer: a second process on a trace channel. Sends each argument after the channel
// prefix as a line through a hook of its own, and ends once they are handed out.
#include <QCoreApplication>
#include <QStringList>

#include "PxoSQLMonitor.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    TPxoSQLMonitorHook hook(args.at(1));
    for (const QString& line : args.mid(2)) hook.SendMisc(line);
    hook.SetEnabled(false);  // the writer hands out what is queued before it ends
    return 0;
}
