// main/misc/TextViewerLayout.h — the face the text viewers share: a resizable dialog with a read-only
// rich text box over a row of "Imprimir" and "Sair".
#pragma once
#include <QString>

class QPushButton;
class QTextEdit;
class QWidget;

struct TTextViewerLayout {
    QTextEdit* Text{};
    QPushButton* btnImprimir{};
    QPushButton* btnSair{};
};

// Sets the form's frame and size, then builds the box (named textName) and the buttons on it.
TTextViewerLayout BuildTextViewer(QWidget& form, const QString& textName, int width, int height);
