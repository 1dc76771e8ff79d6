/*
 * Turns text into the bytes of a named character set and back. UTF-8 and Windows-1252 are built in
 * as static singletons; every other set in the name table goes through iconv. ForCharSet
 * normalizes the name and hands out the built-ins. For other names it probes iconv and caches one
 * IconvCodec per name under a mutex, so each set is opened once. Names that are unknown, or that
 * iconv cannot open, fall back to Windows-1252. EncodeCut trims an encoding to a byte limit
 * without splitting a character, choosing its method by MaxBytesPerChar and the codec's name.
 */
#include "TextCodec.h"

#include <iconv.h>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <cerrno>

namespace {

class Utf8Codec final : public TextCodec {
public:
    Utf8Codec() : TextCodec("UTF8") {}
    QString Decode(const char* data, qsizetype length) const override { return QString::fromUtf8(data, length); }
    QByteArray Encode(const QString& text) const override { return text.toUtf8(); }
    int MaxBytesPerChar() const override { return 4; }
};

// Code points of 0x80..0x9F in Windows-1252; the rest of the upper half equals Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

class Windows1252Codec final : public TextCodec {
public:
    Windows1252Codec() : TextCodec("WIN1252") {}

    // One character per byte: bytes 0x80..0x9F come from the table, and every other byte becomes
    // the code point of the same value.
    QString Decode(const char* data, qsizetype length) const override {
        QString out(length, Qt::Uninitialized);
        QChar* dst = out.data();
        for (qsizetype i = 0; i < length; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
        }
        return out;
    }

    QByteArray Encode(const QString& text) const override {
        // At most one byte per UTF-16 unit, so the buffer is sized to the text and truncated to
        // what was written.
        QByteArray out(text.size(), Qt::Uninitialized);
        char* dst = out.data();
        qsizetype n = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            // A surrogate pair is consumed as one character and encoded from its high half, so it
            // yields one byte rather than two.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
            dst[n++] = EncodeChar(c);
        }
        out.truncate(n);
        return out;
    }

private:
    static char EncodeChar(char16_t c) {
        // ASCII and 0xA0..0xFF have the same values in both sets; anything else needs a reverse
        // search of the table.
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<char>(c);
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == c) return static_cast<char>(0x80 + k);
        return '?';  // not representable in the set
    }
};

class IconvCodec final : public TextCodec {
public:
    IconvCodec(const QString& name, QByteArray iconvName, int maxBytes)
        : TextCodec(name), FIconvName(std::move(iconvName)), FMaxBytes(maxBytes) {}

    QString Decode(const char* data, qsizetype length) const override {
        // iconv output goes through UTF-8 on the way to and from QString.
        const QByteArray utf8 = Convert(FIconvName, "UTF-8", data, length);
        return QString::fromUtf8(utf8);
    }
    QByteArray Encode(const QString& text) const override {
        const QByteArray utf8 = text.toUtf8();
        // iconv's //TRANSLIT suffix asks it to approximate characters the target set lacks.
        return Convert("UTF-8", FIconvName + "//TRANSLIT", utf8.constData(), utf8.size());
    }
    int MaxBytesPerChar() const override { return FMaxBytes; }

private:
    static QByteArray Convert(const QByteArray& from, const QByteArray& to, const char* data, qsizetype length) {
        iconv_t cd = iconv_open(to.constData(), from.constData());
        // If iconv cannot open the pair, the input bytes are returned unconverted.
        if (cd == reinterpret_cast<iconv_t>(-1)) return QByteArray(data, length);
        QByteArray out;
        // The first buffer is a guess; E2BIG below grows it as needed.
        out.resize(length * 4 + 16);
        char* in = const_cast<char*>(data);
        size_t inLeft = static_cast<size_t>(length);
        char* dst = out.data();
        size_t outLeft = static_cast<size_t>(out.size());
        while (inLeft > 0) {
            // A call that does not fail has consumed the whole input.
            if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
            // The written offset is saved before the resize because the resize may move the data.
            if (errno == E2BIG) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                outLeft = static_cast<size_t>(out.size() - used);
            } else {
                // An invalid or truncated sequence: replace one byte and go on.
                ++in;
                // On an invalid sequence one input byte is skipped and a '?' is written, but only
                // if the buffer still has room.
                --inLeft;
                if (outLeft > 0) {
                    *dst++ = '?';
                    --outLeft;
                }
            }
        }
        iconv_close(cd);
        // Only the bytes actually written are kept.
        out.truncate(dst - out.data());
        return out;
    }

    QByteArray FIconvName;
    int FMaxBytes;
};

struct IconvName {
    const char* charSet;
    const char* iconv;
    // Becomes the codec's MaxBytesPerChar.
    int maxBytes;
};

// Firebird character sets that iconv knows under another name.
constexpr IconvName kIconvNames[] = {
    {"ISO8859_1", "ISO-8859-1", 1},   {"ISO8859_2", "ISO-8859-2", 1}, {"ISO8859_3", "ISO-8859-3", 1},
    {"ISO8859_4", "ISO-8859-4", 1},   {"ISO8859_5", "ISO-8859-5", 1}, {"ISO8859_6", "ISO-8859-6", 1},
    {"ISO8859_7", "ISO-8859-7", 1},   {"ISO8859_8", "ISO-8859-8", 1}, {"ISO8859_9", "ISO-8859-9", 1},
    {"ISO8859_13", "ISO-8859-13", 1}, {"WIN1250", "CP1250", 1},       {"WIN1251", "CP1251", 1},
    {"WIN1253", "CP1253", 1},         {"WIN1254", "CP1254", 1},       {"WIN1255", "CP1255", 1},
    {"WIN1256", "CP1256", 1},         {"WIN1257", "CP1257", 1},       {"WIN1258", "CP1258", 1},
    {"DOS437", "CP437", 1},           {"DOS850", "CP850", 1},         {"DOS852", "CP852", 1},
    {"DOS857", "CP857", 1},           {"DOS860", "CP860", 1},         {"DOS861", "CP861", 1},
    {"DOS863", "CP863", 1},           {"DOS865", "CP865", 1},         {"DOS866", "CP866", 1},
    {"KOI8R", "KOI8-R", 1},           {"KOI8U", "KOI8-U", 1},         {"ASCII", "ASCII", 1},
    {"SJIS_0208", "SHIFT_JIS", 2},    {"EUCJ_0208", "EUC-JP", 2},     {"BIG_5", "BIG5", 2},
    {"GB_2312", "GB2312", 2},         {"KSC_5601", "EUC-KR", 2},      {"GBK", "GBK", 2},
    {"CP943C", "CP943", 2},           {"GB18030", "GB18030", 4},      {"TIS620", "TIS-620", 1},
};

}  // namespace

// Function-local static: built on the first call, and its initialization is thread-safe in C++11.
const TextCodec& TextCodec::Utf8() {
    static const Utf8Codec codec;
    return codec;
}

const TextCodec& TextCodec::Windows1252() {
    static const Windows1252Codec codec;
    return codec;
}

std::shared_ptr<const TextCodec> TextCodec::ForCharSet(const QString& charSet) {
    // These shared_ptrs have no-op deleters over the static singletons, so every codec reaches
    // callers as the same type, and the singletons are never deleted.
    static const std::shared_ptr<const TextCodec> utf8(&Utf8(), [](const TextCodec*) {});
    static const std::shared_ptr<const TextCodec> win1252(&Windows1252(), [](const TextCodec*) {});
    // " utf8 " becomes "UTF8" before any comparison.
    const QString name = charSet.trimmed().toUpper();
    if (name == "UTF8" || name == "UNICODE_FSS") return utf8;
    // These names map to Windows-1252, which turns every byte into one character, so any bytes
    // decode.
    if (name.isEmpty() || name == "NONE" || name == "WIN1252" || name == "OCTETS") return win1252;

    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const TextCodec>> cache;
    // The cache is shared by every caller; the lock serializes the lookup, the probe and the
    // insert.
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(name); it != cache.constEnd()) return *it;
    for (const auto& entry : kIconvNames) {
        if (name == QLatin1String(entry.charSet)) {
            iconv_t probe = iconv_open("UTF-8", entry.iconv);
            // If iconv cannot convert from this set, the search stops and the fallback is used.
            // Nothing is cached, so a later call probes again.
            if (probe == reinterpret_cast<iconv_t>(-1)) break;
            iconv_close(probe);
            auto codec = std::make_shared<IconvCodec>(name, QByteArray(entry.iconv), entry.maxBytes);
            cache.insert(name, codec);
            return codec;
        }
    }
    return win1252;
}

QByteArray TextCodec::EncodeCut(const QString& text, qsizetype maxBytes) const {
    QByteArray bytes = Encode(text);
    // Returns at once if the whole text fits; the whole text is always encoded first.
    if (bytes.size() <= maxBytes) return bytes;
    // In a single-byte set every byte boundary falls between characters.
    if (MaxBytesPerChar() == 1) {
        bytes.truncate(maxBytes);
        return bytes;
    }
    if (Name() == "UTF8") {
        qsizetype cut = maxBytes;
        // Step back over continuation bytes so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
        bytes.truncate(cut);
        return bytes;
    }
    // Other multi-byte sets: the longest prefix of whole characters that fits.
    qsizetype low = 0, high = text.size();
    while (low < high) {
        // Rounding mid up ensures low = mid always makes progress, so the loop ends.
        const qsizetype mid = (low + high + 1) / 2;
        if (Encode(text.left(mid)).size() <= maxBytes)
            low = mid;
        else
            high = mid - 1;
    }
    // The prefix is encoded once more; the search costs about log2 of the length in encodings.
    return Encode(text.left(low));
}

QString DecodeUtf8OrWindows1252(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // A stateless decoder reports any invalid sequence through hasError after this one call.
    QString text = decoder.decode(bytes);
    if (!decoder.hasError()) return text;
    // Any invalid byte sends the whole input to Windows-1252, which cannot fail.
    return TextCodec::Windows1252().Decode(bytes);
}
