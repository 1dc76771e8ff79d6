/*
 * Reads a services-manager reply as a cursor. Need checks each read against the bytes left before
 * FPos moves, so a short reply raises client error 95.
 */
#include "PxoServiceReply.h"

#include "Pxo.h"
#include "PxoDatabaseInfo.h"

void TPxoServiceReply::Need(qsizetype Count) const {
    if (Count > FReply.size() - FPos) RaiseClientError(95);
}

quint8 TPxoServiceReply::Byte() {
    Need(1);
    return static_cast<quint8>(FReply[FPos++]);
}

qint64 TPxoServiceReply::Integer(int Size) {
    Need(Size);
    const qint64 value = PxoInfoReply::Integer(FReply.mid(FPos, Size));
    FPos += Size;
    return value;
}

QByteArray TPxoServiceReply::Text() {
    Need(2);
    // A length of 300 arrives as 2C 01; the text then needs 300 more bytes.
    const auto length = static_cast<quint16>(PxoInfoReply::Integer(FReply.mid(FPos, 2)));
    FPos += 2;
    Need(length);
    const QByteArray text = FReply.mid(FPos, length);
    FPos += length;
    return text;
}
