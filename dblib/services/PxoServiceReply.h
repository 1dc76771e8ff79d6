// dblib/services/PxoServiceReply.h — reading a services-manager reply item by item, never past its bytes.
#pragma once
#include <QByteArray>

// A cursor over a reply; every read that would run past the end raises client error 95, so a
// truncated or malformed reply is refused instead of read out of bounds.
class TPxoServiceReply {
public:
    explicit TPxoServiceReply(QByteArray Reply) : FReply(std::move(Reply)) {}

    bool AtEnd() const { return FPos >= FReply.size(); }
    quint8 Byte();
    // A little-endian integer of Size bytes (4 or 8).
    qint64 Integer(int Size);
    // A 2-byte little-endian length, then that many bytes.
    QByteArray Text();

private:
    void Need(qsizetype Count) const;

    QByteArray FReply;
    qsizetype FPos = 0;
};
