/*
 * Reads and writes a QScintilla editor's background, plain-text colour and font. With a
 * highlighter attached it goes through the Scintilla styles, and without one it uses the editor's
 * own setters. EditorLook reads the look from the default style, SetEditorLook writes it to every
 * style the highlighter uses, and SetEditorHighlighter calls them around the highlighter swap.
 * That order matters: reading after setLexer would return the new highlighter's styles instead of
 * the look the user had.
 */
#include "CodeEditorLook.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QByteArray>

namespace {

using Sci = QsciScintillaBase;
constexpr double kSizeMultiplier = Sci::SC_FONT_SIZE_MULTIPLIER;  // sizes travel as hundredths of a point

// Scintilla packs a colour as 0xBBGGRR, so 0x336699 unpacks to red 0x99, green 0x66 and blue 0x33.
QColor StyleColor(const QsciScintilla& editor, unsigned int message, int style) {
    const long bgr = editor.SendScintilla(message, static_cast<unsigned long>(style));
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// A 10.5 pt font is sent as the fractional size 1050, and the flags are sent as 0 or 1.
void SetStyleFont(QsciScintilla& editor, int style, const QFont& font) {
    const auto s = static_cast<uintptr_t>(style);
    editor.SendScintilla(Sci::SCI_STYLESETFONT, s, font.family().toUtf8().constData());
    editor.SendScintilla(Sci::SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(style),
                         long(font.pointSizeF() * kSizeMultiplier));
    editor.SendScintilla(Sci::SCI_STYLESETWEIGHT, static_cast<unsigned long>(style), long(font.weight()));
    editor.SendScintilla(Sci::SCI_STYLESETITALIC, static_cast<unsigned long>(style), long(font.italic()));
    editor.SendScintilla(Sci::SCI_STYLESETUNDERLINE, static_cast<unsigned long>(style), long(font.underline()));
}

}  // namespace

// Only the default style is read, since the other styles of a highlighter derive their look from
// it.
TCodeEditorLook EditorLook(const QsciScintilla& editor) {
    const int style = Sci::STYLE_DEFAULT;
    TCodeEditorLook look;
    // Without a highlighter the editor keeps its colours itself; with one, they are the default style's.
    look.paper = editor.lexer() ? StyleColor(editor, Sci::SCI_STYLEGETBACK, style) : editor.paper();
    look.text = editor.lexer() ? StyleColor(editor, Sci::SCI_STYLEGETFORE, style) : editor.color();
    // Called with no buffer, the message returns the name's length, which sizes the zero-filled
    // array that the second call fills.
    void* const noBuffer = nullptr;  // the first call gives the name's length
    QByteArray family(editor.SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style), noBuffer), '\0');
    editor.SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style), static_cast<void*>(family.data()));
    look.font = QFont(QString::fromUtf8(family));
    look.font.setPointSizeF(double(editor.SendScintilla(Sci::SCI_STYLEGETSIZEFRACTIONAL, style)) / kSizeMultiplier);
    // The editor's own font setting stores the weight negated.
    look.font.setWeight(QFont::Weight(qAbs(editor.SendScintilla(Sci::SCI_STYLEGETWEIGHT, style))));
    look.font.setItalic(editor.SendScintilla(Sci::SCI_STYLEGETITALIC, style) != 0);
    look.font.setUnderline(editor.SendScintilla(Sci::SCI_STYLEGETUNDERLINE, style) != 0);
    return look;
}

// Without a highlighter the editor's own paper, colour and font hold the look, and no style is
// touched.
void SetEditorLook(QsciScintilla& editor, const TCodeEditorLook& look) {
    QsciLexer* lexer = editor.lexer();
    if (!lexer) {
        editor.setPaper(look.paper);
        editor.setColor(look.text);
        editor.setFont(look.font);
        return;
    }
    // The editor's own settings do nothing under a highlighter: each of its styles takes the look.
    const auto apply = [&](int style, const QFont& font, bool plain) {
        editor.SendScintilla(Sci::SCI_STYLESETBACK, static_cast<unsigned long>(style), look.paper);
        if (plain) editor.SendScintilla(Sci::SCI_STYLESETFORE, static_cast<unsigned long>(style), look.text);
        SetStyleFont(editor, style, font);
    };
    apply(Sci::STYLE_DEFAULT, look.font, true);
    // The default style is done above, and a style the highlighter gives no description is one it
    // never uses.
    for (int style = 0; style <= Sci::STYLE_MAX; ++style) {
        if (style == Sci::STYLE_DEFAULT || lexer->description(style).isEmpty()) continue;
        // Bold and italic are only added, never removed: a keyword style the highlighter marks
        // bold stays bold even when the look's font is regular.
        QFont font = look.font;
        const QFont marked = lexer->font(style);
        if (marked.bold()) font.setBold(true);
        if (marked.italic()) font.setItalic(true);
        // A style counts as plain when the highlighter gives it its default colour.
        apply(style, font, lexer->color(style) == lexer->defaultColor());
    }
}

void SetEditorHighlighter(QsciScintilla& editor, QsciLexer* highlighter) {
    // The same highlighter again needs no work.
    if (editor.lexer() == highlighter) return;
    const TCodeEditorLook look = EditorLook(editor);
    editor.setLexer(highlighter);
    SetEditorLook(editor, look);
}
