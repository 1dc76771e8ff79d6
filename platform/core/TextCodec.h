// platform/core/TextCodec.h — text to and from the bytes of a Firebird character set.
#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

// One codec per character set name: UTF8 and UNICODE_FSS are UTF-8; NONE, empty and
// WIN1252 are Windows-1252; every other set goes through iconv.
class TextCodec {
public:
    virtual ~TextCodec() = default;

    // The codec for a connection's lc_ctype (case-insensitive); unknown sets fall back to Windows-1252.
    static std::shared_ptr<const TextCodec> ForCharSet(const QString& charSet);
    static const TextCodec& Utf8();
    static const TextCodec& Windows1252();

    virtual QString Decode(const char* data, qsizetype length) const = 0;
    virtual QByteArray Encode(const QString& text) const = 0;
    // Bytes one character may take at most: the server's byte limits divide by it.
    virtual int MaxBytesPerChar() const { return 1; }

    QString Decode(const QByteArray& bytes) const { return Decode(bytes.constData(), bytes.size()); }
    // Encodes at most maxBytes bytes, cutting only between characters.
    QByteArray EncodeCut(const QString& text, qsizetype maxBytes) const;
    const QString& Name() const { return FName; }

protected:
    explicit TextCodec(QString name) : FName(std::move(name)) {}

private:
    QString FName;
};

// UTF-8 when the bytes are valid UTF-8, else Windows-1252: for texts of unknown origin
// (files the Windows program wrote, server messages).
QString DecodeUtf8OrWindows1252(const QByteArray& bytes);
