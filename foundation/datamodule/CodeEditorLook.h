// foundation/datamodule/CodeEditorLook.h — a code editor's background, text colour and font, applied
// whether or not a highlighter colours its text, and kept when the highlighter changes.
#pragma once
#include <QColor>
#include <QFont>

class QsciLexer;
class QsciScintilla;

struct TCodeEditorLook {
    QColor paper;
    QColor text;  // of plain text: the highlighter keeps its own colours for what it marks
    QFont font;   // with a highlighter, its bold or italic words stay so
};

TCodeEditorLook EditorLook(const QsciScintilla& editor);
void SetEditorLook(QsciScintilla& editor, const TCodeEditorLook& look);
// Attaches the highlighter, or none, without changing the editor's look.
void SetEditorHighlighter(QsciScintilla& editor, QsciLexer* highlighter);
