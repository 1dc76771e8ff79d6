// main/window/uMainMenus.h — the main window's menu bar and tool bar: every described item, by its
// name and caption, as an action of the window. What an item runs is bound by the window.
#pragma once
#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenuBar;
class TbsToolBar;

// An item of the "Tema" menu: its data is the theme key stored and applied.
struct TThemeItem {
    const char* name;
    const char* caption;
    const char* key;
};
extern const TThemeItem kThemeItems[7];

// Fills the menu bar and the tool bar with the described items, in order. Every action is a child
// of the window named as described (toolbar buttons as "btn…", menus as "mnu…"), created enabled;
// the theme items are checkable, all but "Prata" drawn as radio items.
void BuildMainMenu(QMainWindow& window, QMenuBar& menu, TbsToolBar& toolBar);
