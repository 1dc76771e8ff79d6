// tests/support/TestBed.h — the test bed's own Firebird server (tools/testbed-server.sh) for the test
// programs, the benchmark and quarvel-shots: a private instance of this build, never the machine's.
#pragma once
#include <QString>
#include <QStringList>

namespace testbed {

// For a program's life: the build's test bed server runs (started unless it does), and this process's
// environment reaches it, so the client library, the embedded engine and every tool the program starts
// take their Firebird root from it. Made before anything loads the client library; a program started
// by one that holds it (its environment names the server already) only inherits it.
class TScopedServer {
public:
    TScopedServer();
    ~TScopedServer();  // the server stops when no other program holds it
    TScopedServer(const TScopedServer&) = delete;
    TScopedServer& operator=(const TScopedServer&) = delete;

private:
    bool FHeld = false;
};

// The port "localhost:" reaches under this process's environment: the one its Firebird root's
// firebird.conf names; "" outside a test bed.
QString ServerPort();
// The test bed's server as a connection string names it with its port: "localhost/<port>".
QString ServerHost();

// The command that makes folder a server root of its own (when it is not one yet) and runs that
// server in the foreground, printing "port N" first.
struct TCommand {
    QString program;
    QStringList arguments;
};
TCommand ServeCommand(const QString& folder);

}  // namespace testbed
