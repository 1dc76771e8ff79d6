/*
 * Builds the header lines of an outgoing mail and the Content-Disposition line of an attachment,
 * and checks a message before sending. MailMessageFault returns the first problem found in the
 * subject, sender and recipient addresses. MailHeaderLines performs no checks of its own and puts
 * addresses in as given. Text beyond printable ASCII becomes MIME encoded words through
 * EncodeHeaderText, which DisplayName also uses for a sender's name. Attachment names outside that
 * range are percent-encoded in RFC 2231 form.
 */
#include "MailMessage.h"

namespace {

// Printable ASCII only: a tab or any other control character makes text count as not plain, so it
// gets encoded.
bool IsPlainAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Unlike IsPlainAscii, this lets characters above 0x7e through and only flags C0 controls and DEL.
bool HasControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// A display name in a From line: encoded words beyond ASCII, quoted when it holds a special.
QString DisplayName(const QString& name) {
    if (!IsPlainAscii(name)) return EncodeHeaderText(name);
    // A plain name holding any of these is quoted with backslash escapes, e.g. Sales, North
    // becomes "Sales, North".
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    for (QChar c : name)
        if (specials.contains(c)) {
            QString quoted = name;
            quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    return name;
}

// Normal, and any value outside the listed cases, falls through to 3.
QString PriorityNumber(TMailPriority priority) {
    switch (priority) {
        case TMailPriority::High:
            return QStringLiteral("1 (Highest)");
        case TMailPriority::Low:
            return QStringLiteral("5 (Lowest)");
        case TMailPriority::Normal:
            break;
    }
    return QStringLiteral("3 (Normal)");
}

QString Importance(TMailPriority priority) {
    switch (priority) {
        case TMailPriority::High:
            return QStringLiteral("High");
        case TMailPriority::Low:
            return QStringLiteral("Low");
        case TMailPriority::Normal:
            break;
    }
    return QStringLiteral("Normal");
}

}  // namespace

QString AttachmentDisposition(const QString& fileName) {
    const QString head = QStringLiteral("Content-Disposition: attachment;");
    // The simple quoted form serves only when nothing in the name would need escaping inside the
    // quotes.
    if (IsPlainAscii(fileName) && !fileName.contains(QLatin1Char('"')) && !fileName.contains(QLatin1Char('\\')))
        return head + QStringLiteral(" filename=\"") + fileName + QLatin1Char('"');
    // RFC 2231 attribute characters stand as they are; every other byte of the UTF-8 is %XX.
    static const QByteArray plain = QByteArrayLiteral("!#$&+-.^_`|~");
    constexpr qsizetype kPieceLength = 60;
    QStringList pieces;
    // The charset prefix counts toward the first piece's 60 characters.
    QString piece = QStringLiteral("UTF-8''");
    for (const char c : fileName.toUtf8()) {
        const uchar u = static_cast<uchar>(c);
        const bool asIs =
            (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || plain.contains(c);
        const QString encoded = asIs ? QString(QLatin1Char(c)) : QString::asprintf("%%%02X", u);
        // A piece is cut only between encoded units, so a %XX triple is never split; each unit
        // adds at most 3 characters. For example, "ação.pdf" fits in one piece as
        // UTF-8''a%C3%A7%C3%A3o.pdf.
        if (piece.size() + encoded.size() > kPieceLength) {
            pieces << piece;
            piece.clear();
        }
        piece += encoded;
    }
    pieces << piece;
    if (pieces.size() == 1) return head + QStringLiteral(" filename*=") + pieces.front();
    QString line = head;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        line += QStringLiteral("\r\n filename*%1*=%2%3").arg(i).arg(pieces[i], i + 1 < pieces.size() ? ";" : "");
    return line;
}

QStringList SplitAddressList(const QString& list) {
    QStringList addresses;
    // Empty pieces from doubled or trailing commas are dropped, so "a@x, ,b@y," gives two
    // addresses.
    for (const QString& piece : list.split(QLatin1Char(',')))
        if (const QString address = piece.trimmed(); !address.isEmpty()) addresses << address;
    return addresses;
}

QString EncodeHeaderText(const QString& text) {
    if (IsPlainAscii(text)) return text;
    // 45 bytes of UTF-8 make 60 characters of base64: with the word's frame a word stays under 76.
    constexpr qsizetype wordBytes = 45;
    QStringList words;
    QByteArray chunk;
    // Steps by code point, taking a surrogate pair whole, so no UTF-8 sequence is split across two
    // encoded words.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        if (chunk.size() + bytes.size() > wordBytes) {
            // With the 12-character frame, a full word is 72 characters long.
            words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) + QStringLiteral("?=");
            chunk.clear();
        }
        chunk += bytes;
        i += length;
    }
    if (!chunk.isEmpty())
        words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) + QStringLiteral("?=");
    // Adjacent encoded words are separated by a space, which decoders drop between encoded words.
    return words.join(QLatin1Char(' '));
}

std::optional<QString> MailMessageFault(const TMailMessage& message) {
    if (HasLineBreak(message.subject)) return QStringLiteral("O assunto não pode ter quebras de linha.");
    if (HasLineBreak(message.fromName)) return QStringLiteral("O nome do remetente não pode ter quebras de linha.");
    if (message.fromAddress.trimmed().isEmpty()) return QStringLiteral("O endereço do remetente está vazio.");
    if (message.to.isEmpty()) return QStringLiteral("Nenhum destinatário indicado.");
    // The sender and every To and Cc address pass the same checks, and the first bad one is
    // reported.
    for (const QString& address : QStringList{message.fromAddress} + message.to + message.cc) {
        // Checked before the general test so the message can name the fault, with the address
        // shown on one line by simplified().
        if (HasLineBreak(address))
            return QStringLiteral("O endereço \"%1\" tem quebras de linha.").arg(address.simplified());
        // An address travels inside "<" and ">" in the dialogue with the server.
        if (HasControl(address) || address.contains(QLatin1Char('<')) || address.contains(QLatin1Char('>')) ||
            address.contains(QLatin1Char(' ')) || !address.contains(QLatin1Char('@')))
            return QStringLiteral("Endereço de e-mail inválido: \"%1\".").arg(address);
    }
    return std::nullopt;
}

QStringList MailHeaderLines(const TMailMessage& message) {
    QStringList lines;
    const QString from =
        message.fromName.trimmed().isEmpty()
            ? message.fromAddress
            : DisplayName(message.fromName.trimmed()) + QStringLiteral(" <") + message.fromAddress + QLatin1Char('>');
    // A blank display name gives the bare address with no angle brackets.
    lines << QStringLiteral("From: ") + from;
    lines << QStringLiteral("To: ") + message.to.join(QStringLiteral(", "));
    if (!message.cc.isEmpty()) lines << QStringLiteral("Cc: ") + message.cc.join(QStringLiteral(", "));
    // A tab in a subject is the one control character a header keeps; the others would end it.
    QString subject = message.subject;
    // Without this, a tab would make the subject non-plain and force encoding of text that is
    // otherwise plain ASCII.
    subject.replace(QLatin1Char('\t'), QLatin1Char(' '));
    lines << QStringLiteral("Subject: ") + EncodeHeaderText(subject);
    lines << QStringLiteral("X-Priority: ") + PriorityNumber(message.priority);
    lines << QStringLiteral("Importance: ") + Importance(message.priority);
    return lines;
}
