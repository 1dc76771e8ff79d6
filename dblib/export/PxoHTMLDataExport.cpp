/*
 * Writes a dataset as one HTML page with one table. InternalExport builds the head: an optional
 * stylesheet link, the title, and a header row of field names or display labels. It then hands
 * WriteFile a row writer that emits one table row per record, with the closing tags as the tail.
 * Escaped turns every piece of text into UTF-8 with the four markup characters replaced.
 */
#include "PxoHTMLDataExport.h"

#include "PxoCustomDataSet.h"

namespace {

// Every & is replaced as well, so text that already reads "&lt;" comes out as "&amp;lt;" and shows
// literally.
QByteArray Escaped(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                escaped += QLatin1String("&amp;");
                break;
            case '<':
                escaped += QLatin1String("&lt;");
                break;
            case '>':
                escaped += QLatin1String("&gt;");
                break;
            case '"':
                escaped += QLatin1String("&quot;");
                break;
            default:
                escaped += c;
        }
    }
    return escaped.toUtf8();
}

}  // namespace

void TPxoHTMLDataExport::InternalExport() {
    QByteArray head = "<HTML><HEAD>\r\n";
    if (!StyleSheet.trimmed().isEmpty())
        head += "<link rel=\"stylesheet\" href=\"" + Escaped(StyleSheet) + "\" type=\"text/css\">\r\n";
    head += "<TITLE>" + Escaped(Title) + "</TITLE>\r\n";
    head += "<META http-equiv=Content-Type content=\"text/html; charset=utf-8\">\r\n";
    head += "<META content=\"PxoHTMLDataExport Component\" name=GENERATOR></HEAD>\r\n";
    head += "<BODY><TABLE cellSpacing=0 cellPadding=1 width=\"100%\" border=1>\r\n";
    // The header row is left out without a dataset or with hoNone; hoPhisicalName writes
    // FieldName.
    if (DataSet() && HeaderOption != THTMLHeaderOptions::hoNone) {
        TFields& fields = DataSet()->Fields();
        head += "<TR>";
        for (int i = 0; i < fields.Count(); ++i) {
            const TField& field = *fields[i];
            head +=
                "<TD>" +
                Escaped(HeaderOption == THTMLHeaderOptions::hoDisplayName ? field.DisplayLabel() : field.FieldName()) +
                "</TD>";
        }
        head += "</TR>\r\n";
    }

    WriteFile(
        head,
        [this](QByteArray& out) {
            TFields& fields = DataSet()->Fields();
            // Every CellText call overwrites isNull, so its starting value is never read.
            bool isNull = false;
            out += "<TR>";
            for (int i = 0; i < fields.Count(); ++i) {
                const QString text = CellText(*fields[i], isNull);
                out += "<TD>";
                // The Null marker is a fixed ASCII text and needs no escaping.
                out += isNull ? QByteArray("Null") : Escaped(text);
                out += "</TD>";
            }
            out += "</TR>\r\n";
        },
        "</TABLE></BODY></HTML>\r\n");
}
