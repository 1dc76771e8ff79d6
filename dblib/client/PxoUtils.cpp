#include "PxoUtils.h"

#include <QRandomGenerator>

QString NormalizeIdentifier(int dialect, const QString& name) {
    const QString trimmed = name.trimmed();
    if (dialect == 1) return trimmed.toUpper();
    if (trimmed.startsWith('"')) {
        QString inner = trimmed.mid(1, trimmed.size() - 2);
        return inner.replace("\"\"", "\"");
    }
    return trimmed.toUpper();
}

QString QuoteIdentifierForDialect(int dialect, const QString& name) {
    if (dialect == 1) return name.trimmed().toUpper();
    QString inner = name;
    return '"' + inner.replace('"', "\"\"") + '"';
}

QString QuotedLiteral(const QString& text) {
    QString inner = text;
    return '\'' + inner.replace('\'', "''") + '\'';
}

QString RandomDigits(int length) {
    if (length <= 0) return QString();
    QString digits;
    while (digits.size() < length) digits += QString::number(RandomBetween(0, 2147483647));
    return digits.left(length);
}

int RandomBetween(int low, int high) {
    return QRandomGenerator::global()->bounded(low, high);
}
