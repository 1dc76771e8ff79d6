// tests/support/PortugueseWords.h — whether a text a user reads is Portuguese, decided by Debian's
// Brazilian Portuguese word list (the wbrazilian package's /usr/share/dict/brazilian, which the
// project's install script installs), not by a list of English words: every word of the text must be
// a word of that list, a number, an abbreviation in capitals (SQL, DDL, TCP, UTF8) or one of the
// words the caller knows to be the window's (SQL keywords, names of the data shown).
#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

class TPortugueseWords {
public:
    static constexpr char kWordList[] = "/usr/share/dict/brazilian";
    // The list, read once.
    static const TPortugueseWords& Instance();

    bool Loaded() const { return !FWords.isEmpty(); }
    // A word of the list as written, or in lower case (a word capitalised at the start of a text).
    bool Knows(const QString& word) const;
    // The words of the text that are neither of the list nor numbers, abbreviations or extra words
    // (compared without letter case). A token that is a path, an address or a name with "_", "$",
    // "." or "@" inside is the data's, not a word.
    QStringList Foreign(const QString& text, const QSet<QString>& extra = {}) const;

private:
    TPortugueseWords();
    QSet<QString> FWords;
};
