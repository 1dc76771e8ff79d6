/*
 * Writes a dataset as CSV. An optional first line holds the field names or display labels, then
 * WriteFile calls the lambda to produce one CRLF-ended line per record from each field's CellText.
 * A value is quoted only when it contains the separator, a double quote, CR or LF, and inner
 * quotes are doubled.
 */
#include "PxoCSVDataExport.h"

#include "PxoCustomDataSet.h"

void TPxoCSVDataExport::AppendField(QByteArray& out, const QString& text) const {
    // An empty separator never forces quoting on its own.
    const bool quoted = (!Separator.isEmpty() && text.contains(Separator)) || text.contains(u'"') ||
                        text.contains(u'\r') || text.contains(u'\n');
    if (!quoted) {
        out += text.toUtf8();
        return;
    }
    QString escaped = text;
    escaped.replace(u'"', QStringLiteral("\"\""));
    out += '"';
    out += escaped.toUtf8();
    out += '"';
}

void TPxoCSVDataExport::InternalExport() {
    const QByteArray separator = Separator.toUtf8();
    QByteArray header;
    if (DataSet() && HeaderOption != TCSVHeaderOptions::hoNone) {
        TFields& fields = DataSet()->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            if (i > 0) header += separator;
            const TField& field = *fields[i];
            AppendField(header, HeaderOption == TCSVHeaderOptions::hoDisplayName ? field.DisplayLabel()
                                                                                 : field.FieldName());
        }
    }
    // A header that is empty or only whitespace, such as tab separators between empty names, is
    // dropped entirely, so no blank first line is written.
    if (!QString::fromUtf8(header).trimmed().isEmpty()) header += "\r\n";
    else header.clear();

    WriteFile(
        header,
        [this, &separator](QByteArray& out) {
            TFields& fields = DataSet()->Fields();
            bool isNull = false;
            for (int i = 0; i < fields.Count(); ++i) {
                if (i > 0) out += separator;
                AppendField(out, CellText(*fields[i], isNull));
            }
            out += "\r\n";
        },
        QByteArray());
}
