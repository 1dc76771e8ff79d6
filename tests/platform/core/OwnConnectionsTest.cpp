// The TCP connections this process holds: the one a call opened is told by its local port, over
// IPv4 and IPv6; none, or two at once, tell nothing.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "OwnConnections.h"

TEST(OwnConnections, TheOneConnectionOpenedIsToldByItsLocalPort) {
    for (const QHostAddress& address :
         {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}) {
        QTcpServer server;
        if (!server.listen(address)) continue;  // no IPv6 on this machine
        const QSet<quint64> before = OwnSocketInodes();
        EXPECT_EQ(NewConnectionPort(before), 0);
        QTcpSocket first;
        first.connectToHost(address, server.serverPort());
        ASSERT_TRUE(first.waitForConnected(5000));
        EXPECT_EQ(NewConnectionPort(before), first.localPort()) << address.toString().toStdString();
        QTcpSocket second;
        second.connectToHost(address, server.serverPort());
        ASSERT_TRUE(second.waitForConnected(5000));
        EXPECT_EQ(NewConnectionPort(before), 0);  // which one is the call's is not known
    }
}
