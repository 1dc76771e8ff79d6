/*
 * Builds text for the extractor: privilege words from a bit set, one delimited piece of a string,
 * and a script whose trailing line comment is closed.
 */
#include "PxoExtractTypes.h"

#include <QStringList>

#include "PxoSQLScanner.h"

QStringList PrivilegeList(int bits) {
    QStringList list;
    for (const TPrivTypes& p : PrivTypes)
        if ((bits & p.PrivFlag) != 0) list += QString::fromLatin1(p.PrivString);
    return list;
}

QString GetPiece(const QString& Value, int Piece, QChar Delimiter) {
    if (Piece < 1) return QString();
    const QStringList parts = Value.split(Delimiter);
    return Piece <= parts.size() ? parts.at(Piece - 1) : QString();
}

QString CloseLineComment(const QString& source) {
    TPxoSQLScanner scanner;
    // Each character is fed with the next one as lookahead (null at the end), and i advances by
    // however many characters Step consumed.
    for (qsizetype i = 0; i < source.size();)
        i += scanner.Step(source.at(i), i + 1 < source.size() ? source.at(i + 1) : QChar());
    return scanner.State() == TPxoSQLScanner::ssLineComment ? source + QStringLiteral("\r\n") : source;
}
