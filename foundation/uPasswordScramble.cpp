// foundation/uPasswordScramble.cpp
#include "uPasswordScramble.h"

#include <QTime>
#include <algorithm>
#include <string>

#include "FormatSettings.h"

namespace {

// The marker alphabet. No marker that ends a pair is a letter, a digit, a blank or a double
// quote: the inverse tells pairs apart by their second character, and since no such marker can
// follow an "&" as the start of an entity name, escaping and unescaping never merge characters.
constexpr char32_t kBlankMarkers[2] = {U'#', U'%'};
constexpr char32_t kDigitBase = U'G';  // "G" to "P" stand for 0 to 9
constexpr char32_t kDigitMarker = U'$';
constexpr char32_t kOtherMarker = U'*';
constexpr char32_t kUpperGroupMarkers[3] = {U'(', U')', U'['};
constexpr char32_t kLowerGroupMarkers[3] = {U']', U'{', U'}'};

bool IsAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiUpper(char32_t c) {
    return c >= U'A' && c <= U'Z';
}
bool IsAsciiLower(char32_t c) {
    return c >= U'a' && c <= U'z';
}

// XML 1.0 cannot hold the other control characters, U+FFFE, U+FFFF or a lone surrogate.
bool IsXmlChar(char16_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xFFFE);
}

QString TimePrefix(const QString& timeText) {
    uint sum = 0;
    for (const QChar c : timeText) sum += c.unicode();
    // Exactly four digits whatever the time text: the inverse drops four characters.
    const uint value = (sum * static_cast<uint>(timeText.size())) % 0x10000;
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

// A group marker turned back into the first letter of its group; any other character stays.
char32_t GroupFirstLetter(char32_t marker) {
    for (int g = 0; g < 3; ++g) {
        if (marker == kUpperGroupMarkers[g]) return U'A' + 10 * g;
        if (marker == kLowerGroupMarkers[g]) return U'a' + 10 * g;
    }
    return marker;
}

}  // namespace

bool PasswordHasInvalidChars(const QString& password) {
    for (qsizetype i = 0; i < password.size(); ++i) {
        const QChar c = password.at(i);
        if (c.isHighSurrogate() && i + 1 < password.size() && password.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !IsXmlChar(c.unicode())) return true;
    }
    return false;
}

QString InvalidPasswordMessage() {
    return QStringLiteral("A senha não pode conter caracteres de controle.");
}

namespace uConfigXML {

std::function<QString()> ScrambleTimeText = [] { return TimeToStr(QTime::currentTime()); };

QString ScramblePassword(const QString& password) {
    return ScramblePassword(password, ScrambleTimeText());
}

QString ScramblePassword(const QString& password, const QString& timeText) {
    if (PasswordHasInvalidChars(password)) throw EPasswordError(InvalidPasswordMessage());
    // The inverse drops every double quote of the text it reads before it unescapes it: unescaped,
    // the stored form would give back a password other than the one typed.
    if (password.contains(QLatin1Char('"')))
        throw EPasswordError(
            QStringLiteral("A senha não pode conter aspas duplas (\") sem o escape de \"Config.xml\"."));
    return Scrambled(password, timeText);
}

QString Scrambled(const QString& password, const QString& timeText) {
    std::u32string text = TimePrefix(timeText).toStdU32String();
    int blanks = 0;
    for (const char32_t c : password.toStdU32String()) {
        if (c == U' ') {
            const char32_t marker = kBlankMarkers[blanks++ % 2];
            text += {marker, marker};
        } else if (IsAsciiDigit(c)) {
            text += {static_cast<char32_t>(kDigitBase + (c - U'0')), kDigitMarker};
        } else if (IsAsciiUpper(c) || IsAsciiLower(c)) {
            const int offset = static_cast<int>(c - (IsAsciiUpper(c) ? U'A' : U'a'));
            const char32_t marker = (IsAsciiUpper(c) ? kUpperGroupMarkers : kLowerGroupMarkers)[offset / 10];
            text += {marker, static_cast<char32_t>(U'0' + offset % 10)};
        } else {
            text += {c, kOtherMarker};
        }
    }
    std::reverse(text.begin(), text.end());
    return QString::fromStdU32String(text);
}

QString XmlEscape(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'"':
                result += QLatin1String("&quot;");
                break;
            case u'\'':
                result += QLatin1String("&apos;");
                break;
            case u'&':
                result += QLatin1String("&amp;");
                break;
            case u'<':
                result += QLatin1String("&lt;");
                break;
            case u'>':
                result += QLatin1String("&gt;");
                break;
            default:
                result += c;
        }
    }
    return result;
}

QString StoredPassword(const QString& password) {
    if (PasswordHasInvalidChars(password)) throw EPasswordError(InvalidPasswordMessage());
    // Escaped, a double quote is an entity, which the inverse turns back into the quote.
    return XmlEscape(Scrambled(password, ScrambleTimeText()));
}

}  // namespace uConfigXML

QString UnscramblePassword(const QString& stored) {
    QString text = stored;
    text.remove(QLatin1Char('"'));
    if (text.size() <= 4) return {};
    text.chop(4);
    std::u32string body = XmlUnescape(text).toStdU32String();
    std::reverse(body.begin(), body.end());
    return DecodePasswordPairs(QString::fromStdU32String(body));
}

QString DecodePasswordPairs(const QString& body) {
    const std::u32string chars = body.toStdU32String();
    std::u32string password;
    for (size_t i = 0; i + 1 < chars.size(); i += 2) {
        const char32_t first = chars[i];
        const char32_t second = chars[i + 1];
        if (second == kBlankMarkers[0] || second == kBlankMarkers[1]) {
            password += U' ';
        } else if (second == kDigitMarker) {
            password += static_cast<char32_t>(U'0' + (first - kDigitBase));
        } else if (IsAsciiDigit(second)) {
            password += static_cast<char32_t>(GroupFirstLetter(first) + (second - U'0'));
        } else if (IsAsciiLower(second)) {
            // The letter's offset is read as a number: a letter there is a conversion error.
            throw EPasswordError(QStringLiteral("'%1' não é um valor inteiro válido").arg(QChar(second)));
        } else {
            password += first;
        }
    }
    return QString::fromStdU32String(password);
}

QString XmlUnescape(const QString& text) {
    QString result = text;
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&apos;"), QLatin1String("'"));
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    return result;
}
