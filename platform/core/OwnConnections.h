// platform/core/OwnConnections.h — the TCP connections this process holds, read from /proc: what a
// library call opened can be told afterwards by the local port the server sees it come from.
#pragma once
#include <QSet>

// The socket inodes of this process's open files.
QSet<quint64> OwnSocketInodes();
// The local port of the one TCP connection (IPv4 or IPv6) this process opened since `before` was
// taken; 0 when there is none or more than one.
int NewConnectionPort(const QSet<quint64>& before);
