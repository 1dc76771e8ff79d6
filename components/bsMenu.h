// components/bsMenu.h — the menu colouring: while active, the menu bars and menus of its owner
// window are painted in its colours (MenuColorStyle); inactive, they are the system's again.
#pragma once
#include <QObject>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <memory>
#include <vector>

#include "MenuDrawParams.h"

class MenuColorStyle;

class TbsMenu : public QObject {
    Q_OBJECT
public:
    // Serves the menus `AOwner` holds (its child menu bars and menus) and activates at once, unless
    // made inactive: an owner that decides later restyles no menu meanwhile.
    explicit TbsMenu(QWidget* AOwner, bool active = true);
    ~TbsMenu() override;  // the menus are the system's again

    // A changed colour shows the next time a menu draws.
    TMenuColors Colors;

    bool Active() const { return FActive; }
    // Setting the value it has changes nothing.
    void SetActive(bool value);
    // Active: paints every menu the owner holds now that it does not paint yet (menus made
    // later stay the system's until this runs again). Inactive: gives back every menu it paints.
    void HookDrawItemEventHandlers();
    // The style the hooked menus use.
    QStyle* Style() const;

private:
    struct THooked {
        QPointer<QWidget> menu;
        QPointer<QStyle> previous;  // the menu's own style before, or none
    };

    QPointer<QWidget> FOwner;
    bool FActive = false;
    std::unique_ptr<MenuColorStyle> FStyle;
    std::vector<THooked> FHooked;
};
