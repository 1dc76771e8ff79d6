/*
 * Converts between column numbers and one- or two-letter names, a base-26 count with digits A to Z
 * and no zero.
 */
#include "SpreadsheetColumns.h"

namespace {

QChar Letter(int n) {
    return QChar('A' + n - 1);
}

}  // namespace

QString Get_LetterCol(quint16 ACol) {
    if (ACol < 1 || ACol > 702) return {};
    if (ACol <= 26) return Letter(ACol);
    const int q = ACol / 26, r = ACol % 26;
    // A zero remainder means a final Z: 52 gives AZ, 53 gives BA.
    return r > 0 ? QString(Letter(q)) + Letter(r) : QString(Letter(q - 1)) + 'Z';
}

quint16 Get_NumberCol(const QString& ACol) {
    const QString col = ACol.trimmed().toUpper();
    if (col.isEmpty()) return 0;
    const int first = col.at(0).unicode() - 64;
    if (col.size() == 1) return static_cast<quint16>(first);
    return static_cast<quint16>(first * 26 + col.at(1).unicode() - 64);
}
