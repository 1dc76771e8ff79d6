/*
 * Expands printf-style placeholders from a list of QVariants. Format walks the text, parses each
 * "%[-][width][.precision]letter" and hands the letter, the precision and the next argument to
 * FormatOne. It then pads FormatOne's result to the width. Arguments are used in order, one per
 * placeholder, and "%%" writes a single percent sign.
 */
#include "Format.h"

namespace {

// Letter case is ignored, except that hex digits always come out upper-case. Example: 'd' with -7
// and precision 3 pads the magnitude before adding the sign, giving "-007". 'f', 'n' and 'm'
// default to two decimals and 'e' and 'g' to fifteen; for 's' the precision cuts the text.
QString FormatOne(QChar conversion, int precision, const QVariant& arg) {
    switch (conversion.toLower().unicode()) {
        case 'd': {
            const qlonglong v = arg.toLongLong();
            QString digits = QString::number(v < 0 ? -v : v);
            if (precision > digits.size()) digits = digits.rightJustified(precision, '0');
            return v < 0 ? "-" + digits : digits;
        }
        case 'u': {
            QString digits = QString::number(arg.toULongLong());
            return precision > digits.size() ? digits.rightJustified(precision, '0') : digits;
        }
        case 'x': {
            QString digits = QString::number(arg.toULongLong(), 16).toUpper();
            return precision > digits.size() ? digits.rightJustified(precision, '0') : digits;
        }
        case 'e':
            return QString::number(arg.toDouble(), 'E', precision < 0 ? 15 : precision);
        case 'f':
        case 'n':
        case 'm':
            return QString::number(arg.toDouble(), 'f', precision < 0 ? 2 : precision);
        case 'g':
            return QString::number(arg.toDouble(), 'g', precision < 0 ? 15 : precision);
        default: {
            const QString s = arg.toString();
            return precision >= 0 ? s.left(precision) : s;
        }
    }
}

}  // namespace

QString Format(const QString& format, const QVariantList& args) {
    QString out;
    out.reserve(format.size() + 32);
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A lone '%' as the last character is copied as written.
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format.at(i + 1) == '%') {
            out += '%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        const bool leftAlign = format.at(j) == '-';
        if (leftAlign) ++j;
        int width = 0;
        while (j < format.size() && format.at(j).isDigit()) width = width * 10 + format.at(j++).digitValue();
        int precision = -1;
        if (j < format.size() && format.at(j) == '.') {
            precision = 0;
            ++j;
            while (j < format.size() && format.at(j).isDigit())
                precision = precision * 10 + format.at(j++).digitValue();
        }
        if (j >= format.size() || !QString("dDuUxXeEfFgGnNmMsS").contains(format.at(j))) {
            // Example: for "%5q" this copies "%5" and resumes at 'q', which the next pass copies
            // as plain text.
            out += format.mid(i, j - i);  // not a placeholder: keep it as written
            i = j - 1;
            continue;
        }
        // A placeholder with no argument left still takes its width: Format("[%3s]", {}) gives "[
        // ]".
        QString piece = next < args.size() ? FormatOne(format.at(j), precision, args.at(next)) : QString();
        ++next;
        if (piece.size() < width) piece = leftAlign ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
        i = j;
    }
    return out;
}
