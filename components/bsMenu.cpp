/*
 * Restyles the owner's child menu bars and menus with its own MenuColorStyle while active. Each
 * restyled widget is recorded in FHooked with the style it had set before, so deactivating can
 * hand that style back.
 */
#include "bsMenu.h"

#include <QMenu>
#include <QMenuBar>

#include "MenuColorStyle.h"

TbsMenu::TbsMenu(QWidget* AOwner, bool active)
    : QObject(AOwner), FOwner(AOwner), FStyle(std::make_unique<MenuColorStyle>(Colors)) {
    SetActive(active);
}

TbsMenu::~TbsMenu() {
    SetActive(false);
}

QStyle* TbsMenu::Style() const {
    return FStyle.get();
}

void TbsMenu::SetActive(bool value) {
    if (value == FActive) return;
    FActive = value;
    HookDrawItemEventHandlers();
}

void TbsMenu::HookDrawItemEventHandlers() {
    if (!FActive) {
        for (const THooked& hooked : FHooked)
            if (hooked.menu && hooked.menu->style() == FStyle.get()) hooked.menu->setStyle(hooked.previous);
        FHooked.clear();
        return;
    }
    if (!FOwner) return;
    for (QWidget* w : FOwner->findChildren<QWidget*>()) {
        if (!qobject_cast<QMenuBar*>(w) && !qobject_cast<QMenu*>(w)) continue;
        if (w->style() == FStyle.get()) continue;
        // A menu with no style of its own records none.
        QStyle* previous = w->testAttribute(Qt::WA_SetStyle) ? w->style() : nullptr;
        FHooked.push_back({w, previous});
        w->setStyle(FStyle.get());
    }
}
