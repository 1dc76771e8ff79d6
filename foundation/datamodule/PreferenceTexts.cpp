/*
 * Turns a font's style into the preferences' text and back, sorts an SQL text into script, query
 * or neither by its whole words, and gives the update address. The word reading runs the SQL
 * scanner, so text in comments, string literals and quoted names adds no word. Each call starts
 * its own scanner, and the functions share no state.
 */
#include "PreferenceTexts.h"

#include <QRegularExpression>
#include <QStringList>

#include "PxoSQLScanner.h"

namespace PreferenceTexts {

QString StyleText(const QFont& font) {
    QString style = "None";
    if (font.bold()) style += ";B";
    if (font.italic()) style += ";I";
    if (font.underline()) style += ";U";
    if (font.strikeOut()) style += ";S";
    return style;
}

// Each flag is set whether or not its letter appears, so "None;B;U" gives bold and underline and
// clears italic and strike-out.
void ApplyStyleText(QFont& font, const QString& style) {
    font.setBold(style.contains(u'B'));
    font.setItalic(style.contains(u'I'));
    font.setUnderline(style.contains(u'U'));
    font.setStrikeOut(style.contains(u'S'));
}

QString OperationKind(const QString& sql) {
    static const QStringList kScriptWords = {"insert", "delete", "update", "create", "recreate", "alter",
                                             "drop",   "revoke", "grant",  "commit", "declare"};
    const QString text = sql.toLower();
    bool query = false, script = false;
    QString word;
    const auto endWord = [&] {
        if (word == u"select") query = true;
        if (kScriptWords.contains(word)) script = true;
        word.clear();
    };
    TPxoSQLScanner scanner;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const bool inCode = scanner.InCode();
        const int step = scanner.Step(c, i + 1 < text.size() ? text[i + 1] : QChar());
        if (inCode && scanner.InCode() && step == 1 && (c.isLetterOrNumber() || c == u'_' || c == u'$'))
            word += c;
        else
            endWord();
        i += step;
    }
    // This ends a word that runs to the end of the text.
    endWord();
    // A script word wins: "select 1; insert ..." gives "Roteiro".
    return script ? "Roteiro" : query ? "Consulta" : "";
}

QString DefaultSiteDesenvolvedor() {
    return "quarvel.example.org/atualizacao";
}

QString SiteWithoutSchemes(const QString& site) {
    static const QRegularExpression kScheme(QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9+.-]*://"));
    QString rest = site;
    for (QRegularExpressionMatch m; (m = kScheme.match(rest)).hasMatch();) rest.remove(0, m.capturedLength());
    return rest;
}

}  // namespace PreferenceTexts
