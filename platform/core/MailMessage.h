// platform/core/MailMessage.h — an e-mail's addresses and header lines, built here rather than by
// the mail library so that what reaches the server is checked: a line break in a subject, an address
// or a sender name would add headers of its own, and text beyond ASCII is encoded as MIME words.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

enum class TMailPriority { High, Normal, Low };

struct TMailMessage {
    QString fromAddress;
    QString fromName;  // shown beside the address; empty shows the address alone
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;             // plain text, sent as UTF-8
    QStringList attachments;  // file names, attached in this order
    TMailPriority priority = TMailPriority::Normal;
};

// The addresses of a comma-separated list, trimmed, empty entries dropped.
QStringList SplitAddressList(const QString& list);

// The text as it may stand in a header: unchanged when it is printable ASCII, otherwise as UTF-8
// encoded words ("=?UTF-8?B?...?="), each short enough for a header line, no character split.
QString EncodeHeaderText(const QString& text);

// The Content-Disposition header line (without its line end) of an attached file, given its name
// without folder: the name as a quoted string when it is printable ASCII without quote or backslash,
// otherwise as RFC 2231 UTF-8 parameter pieces (filename*0*=UTF-8''%C3%A7...), each piece on a
// folded line of its own so no header line grows long.
QString AttachmentDisposition(const QString& fileName);

// Why the message cannot be sent as it is, in the user's words; nothing when it can.
std::optional<QString> MailMessageFault(const TMailMessage& message);

// The header lines (without line ends) the message carries above its MIME parts: From, To, Cc when
// there are copies, Subject and the priority. Only for a message without a fault.
QStringList MailHeaderLines(const TMailMessage& message);
