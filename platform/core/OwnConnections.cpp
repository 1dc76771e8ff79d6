#include "OwnConnections.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// "socket:[12345]" for a socket's descriptor (given as a path of the descriptors' folder).
quint64 SocketInode(const QString& target) {
    const QString name = target.mid(target.lastIndexOf(QLatin1Char('/')) + 1);
    if (!name.startsWith(QLatin1String("socket:[")) || !name.endsWith(QLatin1Char(']'))) return 0;
    return name.mid(8, name.size() - 9).toULongLong();
}

// The local port of the socket in a /proc/net/tcp table ("sl local rem st ... uid timeout inode"),
// 0 when the table does not hold it.
int PortIn(const QString& table, quint64 inode) {
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    // Read whole: a /proc file tells no size, so it seems at its end before it is read.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {  // after the titles
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 10 || fields[9].toULongLong() != inode) continue;
        const QByteArray local = fields[1];  // address:port, both hexadecimal
        return local.mid(local.lastIndexOf(':') + 1).toInt(nullptr, 16);
    }
    return 0;
}

}  // namespace

QSet<quint64> OwnSocketInodes() {
    QSet<quint64> inodes;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& name : descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (const quint64 inode = SocketInode(QFile::symLinkTarget(descriptors.filePath(name))); inode != 0)
            inodes.insert(inode);
    return inodes;
}

int NewConnectionPort(const QSet<quint64>& before) {
    int found = 0;
    for (const quint64 inode : OwnSocketInodes()) {
        if (before.contains(inode)) continue;
        int port = PortIn(QStringLiteral("/proc/self/net/tcp"), inode);
        if (port == 0) port = PortIn(QStringLiteral("/proc/self/net/tcp6"), inode);
        if (port == 0) continue;  // not TCP: a local socket of the library's own
        if (found != 0) return 0;
        found = port;
    }
    return found;
}
