/*
 * InternalExport builds one header line from field names or display labels, then hands WriteFile a
 * callback that appends one line per row, taking each cell's text from CellText. AppendField
 * quotes a value when it holds the separator, a double quote or a line break, and otherwise writes
 * it as it stands. All output is UTF-8.
 */
#include "PxoCSVDataExport.h"

#include "PxoCustomDataSet.h"

void TPxoCSVDataExport::AppendField(QByteArray& out, const QString& text) const {
    // One pass over the text: most values are plain ASCII and go out as they stand.
    const QChar separator = Separator.size() == 1 ? Separator.front() : QChar();
    bool ascii = true;
    bool quoted = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80) ascii = false;
        if (u == '"' || u == '\r' || u == '\n' || (u == separator.unicode() && !separator.isNull())) quoted = true;
    }
    if (!quoted && Separator.size() > 1) quoted = text.contains(Separator);
    if (quoted) {
        QString escaped = text;
        // Quotes are doubled inside the enclosing pair: say "hi" becomes "say ""hi""".
        escaped.replace(u'"', QStringLiteral("\"\""));
        out += '"';
        out += escaped.toUtf8();
        out += '"';
    } else if (ascii) {
        // Each UTF-16 unit below 0x80 is its own UTF-8 byte, so ASCII text is copied byte by byte
        // without a conversion.
        const qsizetype at = out.size();
        out.resize(at + text.size());
        char* p = out.data() + at;
        for (const QChar c : text) *p++ = static_cast<char>(c.unicode());
    } else {
        out += text.toUtf8();
    }
}

void TPxoCSVDataExport::InternalExport() {
    const QByteArray separator = Separator.toUtf8();
    QByteArray header;
    if (DataSet() && HeaderOption != TCSVHeaderOptions::hoNone) {
        TFields& fields = DataSet()->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            if (i > 0) header += separator;
            const TField& field = *fields[i];
            AppendField(header,
                        HeaderOption == TCSVHeaderOptions::hoDisplayName ? field.DisplayLabel() : field.FieldName());
        }
    }
    // A header that is only whitespace, such as when every name is empty and the separator is a
    // space, is dropped with no empty line.
    if (!QString::fromUtf8(header).trimmed().isEmpty())
        header += "\r\n";
    else
        header.clear();

    WriteFile(
        header,
        [this, &separator](QByteArray& out) {
            TFields& fields = DataSet()->Fields();
            bool isNull = false;
            for (int i = 0; i < fields.Count(); ++i) {
                if (i > 0) out += separator;
                // Cells are joined with the separator as given, with no escaping of the separator
                // itself beyond AppendField's quoting.
                AppendField(out, CellText(*fields[i], isNull));
            }
            out += "\r\n";
        },
        QByteArray());
}
