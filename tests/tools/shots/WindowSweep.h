// tests/tools/shots/WindowSweep.h — what a user reads on the windows a shot shows, checked as a
// user would find it: a column title cut by its column, an item's accents cut by its row, a text
// control without a Portuguese editing menu, the texts of Qt's own that no catalogue translates, and
// every text of the program's own on the windows and their menus.
#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <vector>

class QWidget;

// Asked before every other translator, it records each text of Qt's own that none of them
// translates, and lets them answer.
class TUntranslatedTexts final : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
    // "context: text" of what was recorded since the last call.
    QStringList Take();

private:
    mutable QSet<QString> FTexts;
};

// Closes the pop-ups open (a menu, a drop-down list), a few at the most: one that will not close
// leaves the sweep going on rather than waiting on it.
void ClosePopups();

// The recorder the test program installed after the program's own translators.
TUntranslatedTexts& UntranslatedTexts();

// "window/grid: title" of each column title of a shown grid or list wider than its column.
QStringList CutTitles(const std::vector<QWidget*>& windows);
// "window/list: text" of each shown item whose letters (an accent over a capital) stand above or
// below its row, where the row cuts them.
QStringList ClippedItems(const std::vector<QWidget*>& windows);
// "window/control: items" of each shown text control whose right click pops up no menu or one
// without "Copiar", the menu's items joined by "|".
QStringList MenusWithoutCopiar(const std::vector<QWidget*>& windows);

// A text a user reads and where: a window's title, a label, a button, a group's title, a tab, a
// column title, the hint of an empty edit, an item of the window's menus (its menu bar's, those it
// keeps ready, and those a right click pops up).
struct TReadableText {
    QString place;  // "window/control (class)"
    QString text;   // without its "&"
};
std::vector<TReadableText> ReadableTexts(const std::vector<QWidget*>& windows);
