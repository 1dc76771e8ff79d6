// A message's headers: line breaks refused where they would add headers, text beyond ASCII encoded,
// address lists split, the priority written both ways mail programs read it.
#include <gtest/gtest.h>

#include <functional>

#include "MailMessage.h"

namespace {

// A message MailMessageFault accepts; each case below changes one field of it.
TMailMessage Valid() {
    TMailMessage m;
    m.fromAddress = "conta@exemplo.com.br";
    m.to = {"a@exemplo.com.br"};
    m.subject = "Relatório";
    return m;
}

QString Header(const QStringList& lines, const QString& name) {
    for (const QString& line : lines)
        if (line.startsWith(name + ": ")) return line.mid(name.size() + 2);
    return "<none>";
}

// Decodes "=?UTF-8?B?...?=" words joined by blanks, as a mail reader does.
QString Decode(const QString& header) {
    QString text;
    for (const QString& word : header.split(' ')) {
        // Any word not in this form means the header was not encoded, so it comes back whole.
        if (!word.startsWith("=?UTF-8?B?")) return header;
        // mid(10, size - 12) drops the 10-character "=?UTF-8?B?" start and the 2-character "?="
        // end.
        text += QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12).toLatin1()));
    }
    return text;
}

}  // namespace

TEST(MailMessage, LineBreaksAndBadAddressesAreRefused) {
    const struct {
        const char* what;
        std::function<void(TMailMessage&)> change;
        const char* fault;  // a piece of the text; nullptr for none
    } cases[] = {
        {"valid", [](TMailMessage&) {}, nullptr},
        {"CR in subject", [](TMailMessage& m) { m.subject = "a\rBcc: x@y.z"; }, "assunto"},
        {"LF in subject", [](TMailMessage& m) { m.subject = "a\nBcc: x@y.z"; }, "assunto"},
        {"LF in sender name", [](TMailMessage& m) { m.fromName = "Eu\nBcc: x@y.z"; }, "remetente"},
        {"CRLF in recipient", [](TMailMessage& m) { m.to = {"a@b.c\r\nBcc: x@y.z"}; }, "quebras de linha"},
        {"LF in copy", [](TMailMessage& m) { m.cc = {"a@b.c\nX: y"}; }, "quebras de linha"},
        {"angle in recipient", [](TMailMessage& m) { m.to = {"a@b.c> NOTIFY=x <d@e.f"}; }, "inválido"},
        {"no at sign", [](TMailMessage& m) { m.to = {"fulano"}; }, "inválido"},
        {"no recipient", [](TMailMessage& m) { m.to.clear(); }, "destinatário"},
        {"no sender", [](TMailMessage& m) { m.fromAddress = " "; }, "remetente"},
        {"tab in subject is kept", [](TMailMessage& m) { m.subject = "a\tb"; }, nullptr},
    };
    for (const auto& c : cases) {
        TMailMessage m = Valid();
        c.change(m);
        // The fault is empty for a valid message and holds the text of the complaint otherwise.
        const auto fault = MailMessageFault(m);
        if (!c.fault)
            EXPECT_FALSE(fault.has_value()) << c.what << ": " << fault.value_or("").toStdString();
        else
            EXPECT_TRUE(fault && fault->contains(QString::fromUtf8(c.fault)))
                << c.what << ": " << fault.value_or("").toStdString();
    }
}

TEST(MailMessage, HeaderTextBeyondAsciiIsEncodedInShortWords) {
    const QString cases[] = {
        "Remessa de Documentos", "Relatório de manutenção",
        QString(200, QChar(0x00e7)),                                         // many two-byte characters: several words
        QString::fromUtf8("Banco \xF0\x9F\x98\x80 ok ") + QString(60, 'x'),  // a surrogate pair never split
    };
    for (const QString& text : cases) {
        const QString encoded = EncodeHeaderText(text);
        // Every character of the output is printable ASCII.
        for (QChar c : encoded) EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7f) << text.toStdString();
        for (const QString& word : encoded.split(' ')) {
            // Plain ASCII text comes back unchanged, so the 75-character limit of an encoded word
            // applies only when encoding happened.
            if (encoded != text) {
                EXPECT_LE(word.size(), 75) << text.toStdString();
            }
        }
        // Decoding gives back the original text in every case.
        EXPECT_EQ(Decode(encoded), text);
    }
    EXPECT_EQ(EncodeHeaderText("Remessa de Documentos"), "Remessa de Documentos");
}

// A file name's parameter: quoted when plain ASCII; otherwise RFC 2231 pieces on folded lines, which
// join and decode back to the name, with no line longer than a header line should be.
TEST(MailMessage, AttachmentNamesBeyondAsciiAreEncodedInPieces) {
    const struct {
        QString name;
        QString line;  // empty: only the round trip is checked
    } cases[] = {
        {"relatorio.pdf", "Content-Disposition: attachment; filename=\"relatorio.pdf\""},
        {QString::fromUtf8("relatório.pdf"), "Content-Disposition: attachment; filename*=UTF-8''relat%C3%B3rio.pdf"},
        {"a \"b\".txt", "Content-Disposition: attachment; filename*=UTF-8''a%20%22b%22.txt"},
        {"linha\r\nBcc: x", ""},                    // a line break never reaches the header
        {QString(80, QChar(0x00e7)) + ".txt", ""},  // several pieces
    };
    for (const auto& c : cases) {
        const QString line = AttachmentDisposition(c.name);
        if (!c.line.isEmpty()) {
            // The plain and single-piece cases must match the exact expected line.
            EXPECT_EQ(line, c.line);
        }
        QByteArray joined;
        const QStringList lines = line.split("\r\n");
        for (const QString& piece : lines) {
            // No folded line may exceed 76 characters.
            EXPECT_LE(piece.size(), 76) << piece.toStdString();
            for (QChar ch : piece) EXPECT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7f) << piece.toStdString();
            const qsizetype equals = piece.indexOf("*=");
            // The text after "*=" is kept, with its ';' removed. Numbered pieces such as
            // filename*0* and filename*1* join into one percent-encoded value.
            if (piece.contains("filename*") && equals >= 0) joined += piece.mid(equals + 2).remove(';').toLatin1();
        }
        if (lines.size() > 1 || line.contains("filename*")) {
            ASSERT_TRUE(joined.startsWith("UTF-8''")) << line.toStdString();
            // mid(7) skips the 7 characters of "UTF-8''" before percent-decoding.
            EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(joined.mid(7))), c.name) << line.toStdString();
        }
    }
}

TEST(MailMessage, HeaderLinesCarryAddressesSubjectAndPriority) {
    TMailMessage m = Valid();
    m.fromName = "Suporte Técnico";
    m.to = SplitAddressList(" a@x.com ,b@y.com,, ");
    m.cc = SplitAddressList("c@z.com");
    m.priority = TMailPriority::High;
    QStringList lines = MailHeaderLines(m);
    EXPECT_EQ(m.to, QStringList({"a@x.com", "b@y.com"}));
    // The addresses are joined with ", ".
    EXPECT_EQ(Header(lines, "To"), "a@x.com, b@y.com");
    EXPECT_EQ(Header(lines, "Cc"), "c@z.com");
    EXPECT_EQ(Decode(Header(lines, "Subject")), "Relatório");
    const QString from = Header(lines, "From");
    EXPECT_TRUE(from.endsWith(" <conta@exemplo.com.br>")) << from.toStdString();
    // The display name beyond ASCII is encoded and is followed by the address in angle brackets.
    EXPECT_EQ(Decode(from.left(from.indexOf(" <"))), "Suporte Técnico");
    // High priority is written both as an X-Priority number and as an Importance word.
    EXPECT_EQ(Header(lines, "X-Priority"), "1 (Highest)");
    EXPECT_EQ(Header(lines, "Importance"), "High");

    const struct {
        TMailPriority priority;
        const char* number;
        const char* importance;
    } priorities[] = {{TMailPriority::Normal, "3 (Normal)", "Normal"}, {TMailPriority::Low, "5 (Lowest)", "Low"}};
    for (const auto& p : priorities) {
        m.priority = p.priority;
        lines = MailHeaderLines(m);
        EXPECT_EQ(Header(lines, "X-Priority"), p.number);
        EXPECT_EQ(Header(lines, "Importance"), p.importance);
    }

    m.cc.clear();
    m.fromName = "Silva, Joao";  // unquoted, the comma would split the name into two addresses
    lines = MailHeaderLines(m);
    // An empty copy list gives no Cc header.
    EXPECT_EQ(Header(lines, "Cc"), "<none>");
    EXPECT_EQ(Header(lines, "From"), "\"Silva, Joao\" <conta@exemplo.com.br>");
    m.fromName.clear();
    // Without a display name, From is the bare address.
    EXPECT_EQ(Header(MailHeaderLines(m), "From"), "conta@exemplo.com.br");
}
