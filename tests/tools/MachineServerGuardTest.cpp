// The test programs never reach the machine's own Firebird server: a connection to the default port
// is refused even where a server listens there, so a test that goes to it by mistake fails on this
// machine as it does on one without a server.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

TEST(MachineServerGuard, TheDefaultPortIsRefusedEvenWhereAServerListens) {
    // A listener of the test's own stands for the machine's server where no server holds the port.
    QTcpServer listener;
    const bool ownListener = listener.listen(QHostAddress::LocalHost, 3050);
    for (const QHostAddress& address :
         {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}) {
        QTcpSocket socket;
        socket.connectToHost(address, 3050);
        EXPECT_FALSE(socket.waitForConnected(5000))
            << address.toString().toStdString() << " own listener " << ownListener;
        EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError) << address.toString().toStdString();
    }
    // Any other port is reached as before.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, other.serverPort());
    EXPECT_TRUE(socket.waitForConnected(5000));
}
