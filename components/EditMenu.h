// components/EditMenu.h — the editing menu a text control of the program pops up on a right click:
// the program's own actions with their Portuguese captions (those Qt's catalogue gives its own line
// edits, so every editing menu of a window reads alike), each enabled only where it applies.
#pragma once
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QWidget;

enum class TEditAction { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

// One item of the menu: what it does, whether it applies now, and the step that does it.
struct TEditStep {
    TEditAction action;
    bool enabled;
    std::function<void()> run;
};

// The caption of an action, with its accelerator: "&Desfazer", "Selecionar tudo", …
QString EditActionText(TEditAction action);

// Pops up at the screen point a menu of the steps in their order, a separator between undoing,
// changing the text and selecting it; the menu goes when it closes. The menu is given back for
// whoever wants to see it.
QMenu* PopupEditMenu(QWidget& owner, const QPoint& globalPos, const std::vector<TEditStep>& steps);
