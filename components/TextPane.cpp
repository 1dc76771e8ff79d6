#include "TextPane.h"

#include <QEvent>

TTextPane::TTextPane(QWidget* parent) : QTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (FFontPending && !document()->isEmpty()) TakeFont();
    });
}

void TTextPane::changeEvent(QEvent* event) {
    const bool font = event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange;
    if (font && document()->isEmpty()) {
        // What the text edit does for the change, without handing the font to the empty document.
        QAbstractScrollArea::changeEvent(event);
        FFontPending = true;
        return;
    }
    if (font) FFontPending = false;  // the text edit hands it over
    QTextEdit::changeEvent(event);
}

void TTextPane::TakeFont() {
    FFontPending = false;
    document()->setDefaultFont(font());
}
