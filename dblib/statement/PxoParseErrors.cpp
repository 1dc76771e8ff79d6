/*
 * Gives each parse-error kind its message pattern, and recovers the kind from a raised client
 * error 55. It does this by matching the message against every pattern in turn. The first three
 * patterns come from the library's message table; the others are written here, with %1 for a file
 * name and %2 for a reason.
 */
#include "PxoParseErrors.h"

#include <QRegularExpression>

#include "Pxo.h"
#include "PxoConst.h"

namespace {

// The client error number under which every parse error is raised.
constexpr int kParseError = 55;

QString Pattern(TPxoParseError error) {
    switch (error) {
        case TPxoParseError::EofInComment:
            return PxoMessageText(100);
        case TPxoParseError::EofInString:
            return PxoMessageText(101);
        case TPxoParseError::ParameterNameExpected:
            return PxoMessageText(102);
        case TPxoParseError::InvalidStatement:
            return QStringLiteral("Invalid statement");
        case TPxoParseError::InvalidComment:
            return QStringLiteral("Invalid Comment");
        case TPxoParseError::InputInUse:
            return QStringLiteral("Cannot read file \"%1\": it is already being read");
        case TPxoParseError::InputUnreadable:
            return QStringLiteral("Cannot open file \"%1\". %2");
    }
    return {};
}

}  // namespace

QString PxoParseErrorText(TPxoParseError error, const QString& fileName, const QString& reason) {
    QString text = Pattern(error);
    // A placeholder is filled only when the pattern holds it, and %1 is filled before %2. For
    // example, InputUnreadable with "a.sql" and "denied" gives: Cannot open file "a.sql". denied
    if (text.contains(QLatin1String("%1"))) text = text.arg(fileName);
    if (text.contains(QLatin1String("%2"))) text = text.arg(reason);
    return text;
}

std::optional<TPxoParseError> PxoParseErrorOf(const EPxoError& error) {
    // Only a client error (not a server error) with code 55 can be a parse error.
    if (!dynamic_cast<const EPxoClientError*>(&error) || error.SQLCode() != kParseError) return std::nullopt;
    // The message table's frame around the text, then the text itself at the start of what it holds.
    const QString frame = PxoMessageText(kParseError);
    // Takes the frame's text before its %s; with no %s, indexOf gives -1 and left keeps the whole
    // frame.
    const QString prefix = frame.left(frame.indexOf(QLatin1String("%s")));
    // A message that does not start with the frame is matched whole.
    const QString told = error.Message().startsWith(prefix) ? error.Message().mid(prefix.size()) : error.Message();
    static const QRegularExpression kPlaceholder(QStringLiteral("%[12]"));
    // Kinds are tried in list order and the first match wins.
    for (const TPxoParseError kind : kPxoParseErrors) {
        // The text as written, each placeholder any text.
        const QString text = Pattern(kind);
        QString pattern = QStringLiteral("^");
        qsizetype at = 0;
        for (auto it = kPlaceholder.globalMatch(text); it.hasNext();) {
            const auto placeholder = it.next();
            // Literal text is escaped and each placeholder becomes .*; "Cannot open file \"%1\".
            // %2" becomes ^, then the escaped "Cannot open file \"", then .*, then the escaped
            // "\". ", then .*.
            pattern += QRegularExpression::escape(text.mid(at, placeholder.capturedStart() - at)) + ".*";
            at = placeholder.capturedEnd();
        }
        pattern += QRegularExpression::escape(text.mid(at));
        // The pattern has no $ anchor, so trailing text is allowed; DotMatchesEverything lets .*
        // span a reason that holds line breaks.
        if (QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(told).hasMatch())
            return kind;
    }
    return std::nullopt;
}
