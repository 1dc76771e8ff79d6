// tests/support/LoopbackPort.h — a loopback port no server listens on: one the system has just handed
// out and taken back, for a test of a server that is not there.
#pragma once
#include <QHostAddress>
#include <QTcpServer>

inline int UnusedLoopbackPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 1;
}
