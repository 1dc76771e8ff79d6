// components/TextPane.h — a text control whose text is laid out in its font, as any text control's,
// but whose empty document takes no font: an empty pane draws nothing whatever its font, and laying
// out its one empty line in a font not drawn yet loads that font. The main window starts with its
// information pane empty, in a font nothing else on it uses.
#pragma once
#include <QTextEdit>

class TTextPane final : public QTextEdit {
    Q_OBJECT
public:
    explicit TTextPane(QWidget* parent = nullptr);

protected:
    // The control's font reaches its document now when it holds text, else with its first text.
    void changeEvent(QEvent* event) override;

private:
    void TakeFont();

    bool FFontPending = false;
};
