#include "PortugueseWords.h"

#include <QFile>
#include <QRegularExpression>

TPortugueseWords::TPortugueseWords() {
    QFile file(QString::fromLatin1(kWordList));
    if (!file.open(QIODevice::ReadOnly)) return;
    // The list keeps the spelling before the 2009 agreement: each word is known in the spelling of
    // today too, without the trema ("seqüência") and without the accent of the open diphthongs
    // "éi" and "ói" of a word stressed before its last syllable ("idéia") and of "êe", "ôo" ("vôo").
    static const QRegularExpression kDiphthong(QStringLiteral("[éó]i(?=.*[aeiou])"));
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        const QString word = QString::fromUtf8(line);
        FWords.insert(word);
        QString today = QString(word)
                            .replace(u'ü', u'u')
                            .replace(QStringLiteral("êe"), QStringLiteral("ee"))
                            .replace(QStringLiteral("ôo"), QStringLiteral("oo"));
        for (auto it = kDiphthong.globalMatch(today); it.hasNext();) {
            const auto at = it.next();
            today[at.capturedStart()] = today.at(at.capturedStart()) == u'é' ? u'e' : u'o';
        }
        if (today != word) FWords.insert(today);
    }
}

const TPortugueseWords& TPortugueseWords::Instance() {
    static const TPortugueseWords words;
    return words;
}

bool TPortugueseWords::Knows(const QString& word) const {
    return FWords.contains(word) || FWords.contains(word.toLower());
}

QStringList TPortugueseWords::Foreign(const QString& text, const QSet<QString>& extra) const {
    static const QRegularExpression kDataToken(QStringLiteral("[/\\\\@_$]|\\w\\.\\w|://"));
    static const QRegularExpression kWord(QStringLiteral("[\\p{L}]+"));
    static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
    QStringList foreign;
    for (const QString& token : text.split(kBlanks, Qt::SkipEmptyParts)) {
        if (kDataToken.match(token).hasMatch()) continue;
        for (auto it = kWord.globalMatch(token); it.hasNext();) {
            const QString word = it.next().captured();
            const bool abbreviation = word.size() >= 2 && word == word.toUpper();
            if (abbreviation || Knows(word) || extra.contains(word.toUpper())) continue;
            foreign << word;
        }
    }
    return foreign;
}
