/*
 * Builds and pops up a right-click editing menu from a list of steps. Each step's action is looked
 * up in a fixed table of caption, standard shortcut and group. A separator goes wherever the group
 * changes, and each item runs its step through Guarded when it is triggered.
 */
#include "EditMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "Guarded.h"

namespace {

struct TEditActionFacts {
    const char* text;
    QKeySequence::StandardKey key;
    int group;  // a separator stands between two groups
};

TEditActionFacts Facts(TEditAction action) {
    switch (action) {
        case TEditAction::Undo:
            return {"&Desfazer", QKeySequence::Undo, 0};
        case TEditAction::Redo:
            return {"&Refazer", QKeySequence::Redo, 0};
        case TEditAction::Cut:
            return {"Recor&tar", QKeySequence::Cut, 1};
        case TEditAction::Copy:
            return {"&Copiar", QKeySequence::Copy, 1};
        case TEditAction::Paste:
            return {"C&olar", QKeySequence::Paste, 1};
        case TEditAction::Delete:
            return {"Excluir", QKeySequence::UnknownKey, 1};
        case TEditAction::SelectAll:
            // SelectAll breaks out to the return after the switch, which also gives that row to
            // any value outside the enum.
            break;
    }
    return {"Selecionar tudo", QKeySequence::SelectAll, 2};
}

}  // namespace

QString EditActionText(TEditAction action) {
    return QString::fromUtf8(Facts(action).text);
}

QMenu* PopupEditMenu(QWidget& owner, const QPoint& globalPos, const std::vector<TEditStep>& steps) {
    auto* menu = new QMenu(&owner);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Starts at -1 so that no separator leads the menu; steps given out of group order get a
    // separator at every change.
    int group = -1;
    for (const TEditStep& step : steps) {
        const TEditActionFacts facts = Facts(step.action);
        if (group >= 0 && facts.group != group) menu->addSeparator();
        group = facts.group;
        QAction* item = menu->addAction(EditActionText(step.action));
        // Delete carries UnknownKey, so it shows no shortcut.
        if (facts.key != QKeySequence::UnknownKey) item->setShortcut(facts.key);
        item->setEnabled(step.enabled);
        QObject::connect(item, &QAction::triggered, &owner, [run = step.run] { Guarded(run); });
    }
    menu->popup(globalPos);
    return menu;
}
