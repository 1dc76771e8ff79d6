// foundation/uPasswordScramble.h — the reversible, keyless scramble of stored passwords, and XML escaping.
#pragma once
#include <QString>
#include <functional>
#include <stdexcept>

// A password the scramble refuses, or a stored text it cannot decode.
class EPasswordError : public std::runtime_error {
public:
    explicit EPasswordError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// True when the password holds a control character "Config.xml" cannot hold; the dialogs refuse
// such a password where it is typed, with InvalidPasswordMessage().
bool PasswordHasInvalidChars(const QString& password);
QString InvalidPasswordMessage();

namespace uConfigXML {

// The time text the stored form's prefix is built from: by default the current time in the
// long time format of the process-wide format settings. Tests put a fixed clock here.
extern std::function<QString()> ScrambleTimeText;

// The stored form: a four-digit time prefix and two characters per password character, all
// reversed. Not escaped. Raises EPasswordError when PasswordHasInvalidChars, and for a double
// quote, which only the escaped form keeps (StoredPassword).
QString ScramblePassword(const QString& password);
QString ScramblePassword(const QString& password, const QString& timeText);
// The same without the checks: for the escaped form.
QString Scrambled(const QString& password, const QString& timeText);

// Replaces the five XML special characters by their entities, in one pass.
QString XmlEscape(const QString& text);

// The password as a registration's "Senha" holds it for "Config.xml": scrambled, then escaped, so a
// double quote in it reads back. Raises EPasswordError when PasswordHasInvalidChars.
QString StoredPassword(const QString& password);

}  // namespace uConfigXML

// The password of a stored form (escaped or not). Raises EPasswordError on a pair whose second
// character is a lower-case letter; other text not made by the scramble decodes to arbitrary text.
QString UnscramblePassword(const QString& stored);

// Decodes the pairs of a body already in password order (no prefix, not reversed); a last
// unpaired character is ignored. The legacy configuration file holds its passwords this way.
QString DecodePasswordPairs(const QString& body);

// Replaces "&quot;", "&apos;", "&amp;", "&lt;" and "&gt;" by their characters, in that order.
QString XmlUnescape(const QString& text);
