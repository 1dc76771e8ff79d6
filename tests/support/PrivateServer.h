// tests/support/PrivateServer.h — a second Firebird server process of the test program's own, on a
// free loopback port, whose configuration keeps its users in a security database made for this
// program, never the machine's: for tests that add users, and for tests that may stop a server.
#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class PrivateServer {
public:
    // Started at its first use with SYSDBA and the test bed's password, stopped when the program ends.
    static PrivateServer& Instance();

    QString Error() const { return FError; }  // why it did not start; "" when it runs
    int Port() const { return FPort; }
    QString Host() const;  // "127.0.0.1/<port>", for a database name
    // Still listening: a request that stopped the server shows here.
    bool Listening() const;
    // Runs each statement as SYSDBA on the server's security database, and commits: users and their
    // right to create databases are made this way.
    void Exec(const QStringList& statements);
    // Stops the server, as a crash does, and starts it again; Restart returns why it did not start,
    // "" when it listens again.
    void Stop();
    QString Restart();
    // The server's process id, for a test that stops it from another thread (SIGKILL) mid-run.
    qint64 ProcessId() const { return FServer ? FServer->processId() : 0; }

    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

private:
    PrivateServer();
    QString Start();
    QString Launch();  // the server process; its folder is made the first time
    friend class StopPrivateServer;

    static inline bool FStarted = false;
    QTemporaryDir FRoot;
    int FPort = 0;
    QString FError;
    std::unique_ptr<QProcess> FServer;  // ended when it goes
};
