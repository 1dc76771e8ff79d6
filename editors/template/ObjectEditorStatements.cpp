// editors/template/ObjectEditorStatements.cpp
#include "ObjectEditorStatements.h"

#include <stdexcept>

#include "PxoSQLScanner.h"
#include "PxoUtils.h"

namespace ObjectEditorStatements {

namespace {

const char* DropKeyword(TMetadataKind kind) {
    switch (kind) {
        case TMetadataKind::Dominios:
            return "domain";
        case TMetadataKind::Geradores:
            return "generator";
        case TMetadataKind::Excecoes:
            return "exception";
        case TMetadataKind::Papeis:
            return "role";
        case TMetadataKind::Gatilhos:
            return "trigger";
        case TMetadataKind::Visoes:
            return "view";
        case TMetadataKind::Procedimentos:
            return "procedure";
        case TMetadataKind::Funcoes:
            return "external function";
        case TMetadataKind::Tabelas:
        case TMetadataKind::TabelasSistema:
            break;
    }
    // Only the table kinds break out of the switch to this throw; every other kind returns its
    // keyword above.
    throw std::invalid_argument("the object editors drop no tables");
}

// The script's first words outside comments and quoted text: names and keywords, a quoted name
// whole with its quotes; other characters part words.
QStringList FirstWords(const QString& text, int count) {
    QStringList words;
    QString word;
    const auto part = [&] {
        if (!word.isEmpty()) words << word;
        word.clear();
    };
    TPxoSQLScanner scanner;
    // The loop stops as soon as count words are collected, so only the opening of a long script is
    // scanned.
    for (qsizetype i = 0; i < text.size() && words.size() < count;) {
        const QChar c = text[i];
        const TPxoSQLScanner::TState before = scanner.State();
        // Step gets the next character as lookahead (a null QChar at the end) and returns how many
        // characters it consumed, so i advances by that amount.
        const int taken = scanner.Step(c, i + 1 < text.size() ? text[i + 1] : QChar());
        const TPxoSQLScanner::TState after = scanner.State();
        // A step that enters, stays in or leaves a double-quoted name adds its characters with the
        // quotes, so a quoted name with blanks stays one word; the word ends when the quote
        // closes.
        if (before == TPxoSQLScanner::ssDoubleQuoted || after == TPxoSQLScanner::ssDoubleQuoted) {
            word += text.mid(i, taken);
            if (after != TPxoSQLScanner::ssDoubleQuoted) part();
        } else if (before == TPxoSQLScanner::ssCode && after == TPxoSQLScanner::ssCode && taken == 1 &&
                   (c.isLetterOrNumber() || c == '_' || c == '$')) {
            word += c;
        } else {
            // A blank, a punctuation mark, or any character inside a comment or a single-quoted
            // text ends the current word.
            part();
        }
        i += taken;
    }
    part();
    return words;
}

}  // namespace

QString CreatedName(int dialect, const QString& script) {
    const QStringList words = FirstWords(script, 12);
    const auto is = [&words](qsizetype at, const char* keyword) {
        return at < words.size() && words[at].compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    };
    qsizetype at = 0;
    while (is(at, "SET") && is(at + 1, "TERM")) at += 2;
    if (is(at, "CREATE")) {
        ++at;
        if (is(at, "OR") && is(at + 1, "ALTER")) at += 2;
    } else if (is(at, "RECREATE") || is(at, "ALTER")) {
        ++at;
    } else {
        return {};
    }
    if (!is(at, "PROCEDURE") && !is(at, "TRIGGER")) return {};
    // value gives an empty string when the script ends before the name, so this never reads past
    // the list.
    const TTypedName created = ReadTypedName(dialect, words.value(at + 1));
    return created.Made() ? created.name : QString();
}

QString Drop(TMetadataKind kind, int dialect, const QString& name) {
    return QString("drop ") + DropKeyword(kind) + " " + QuoteIdentifierIfNeeded(dialect, name) + ";";
}

}  // namespace ObjectEditorStatements
