/*
 * Tests TbsMenu, which, while active, gives the menu bar and the menus of its owner window a style
 * of its own, and gives back each menu's earlier style when switched off or deleted. The fixture
 * builds a window with a menu bar, a menu with a sub-menu, a pop-up and a menu with a style of its
 * own. The tests check the default colours, which menus each switch reaches, and the colours
 * painted in a hooked pop-up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>

#include "bsMenu.h"

namespace {

// A main window with a menu bar, a menu with a sub-menu, a pop-up menu and a menu that has a
// style of its own.
class MenuWindow : public ::testing::Test {
protected:
    void SetUp() override {
        arquivo = window.menuBar()->addMenu("&Arquivo");
        arquivo->addAction("Abrir")->setShortcut(QKeySequence("Ctrl+O"));
        recentes = arquivo->addMenu("Recentes");
        recentes->addAction("banco.fdb");
        popup = new QMenu(&window);
        popup->addAction("Copiar");
        // QWidget::setStyle does not take ownership of the style, so the fixture frees it through
        // ownStyle.
        ownStyle.reset(QStyleFactory::create("Windows"));
        styled = new QMenu(&window);
        styled->setStyle(ownStyle.get());
    }
    // These are the five widgets that switching on must reach, including the menu that has a style
    // of its own.
    std::vector<QWidget*> Menus() const { return {window.menuBar(), arquivo, recentes, popup, styled}; }

    std::unique_ptr<QStyle> ownStyle;  // outlives the window that uses it
    QMainWindow window;
    QMenu* arquivo{};
    QMenu* recentes{};
    QMenu* popup{};
    QMenu* styled{};
};

}  // namespace

TEST(bsMenu, ColoursAndActiveOfAComponentMadeInCode) {
    QWidget owner;
    auto* menu = new TbsMenu(&owner);
    // A component made with only an owner starts active, and its colours hold the defaults it is
    // created with.
    EXPECT_TRUE(menu->Active());
    EXPECT_EQ(menu->Colors.BackColor, 0xE1E1E1);
    EXPECT_EQ(menu->Colors.IconBackColor, 0xD1D1D1);
    EXPECT_EQ(menu->Colors.SelectedBackColor, 14471111);
    EXPECT_EQ(menu->Colors.FontColor, clBlack);
    EXPECT_EQ(menu->Colors.SelectedFontColor, clNavy);
    EXPECT_EQ(menu->Colors.DisabledFontColor, clGray);
    EXPECT_EQ(menu->Colors.SeparatorColor, 0xD1D1D1);
    EXPECT_EQ(menu->Colors.CheckedColor, clGray);
    EXPECT_EQ(menu->Colors.CheckedSignColor, 10841401);
}

TEST_F(MenuWindow, ActiveHooksEveryMenuAndInactiveGivesThemBack) {
    auto* colouring = new TbsMenu(&window);
    // Every widget must carry the component's style, the styled menu included; the class name in
    // the message tells a failing menu bar from a failing menu.
    for (QWidget* menu : Menus()) EXPECT_EQ(menu->style(), colouring->Style()) << menu->metaObject()->className();

    // Switching off puts the application style back and clears WA_SetStyle, so these widgets
    // follow the application style again instead of holding an explicit one.
    colouring->SetActive(false);
    for (QWidget* menu : Menus()) {
        if (menu == styled) continue;
        EXPECT_EQ(menu->style(), QApplication::style());
        EXPECT_FALSE(menu->testAttribute(Qt::WA_SetStyle));
    }
    // The menu with a style of its own gets that style back, not the application's.
    EXPECT_EQ(styled->style(), ownStyle.get());

    // A menu made while inactive, or while active, stays the system's until the next switch on.
    QMenu* later = window.menuBar()->addMenu("Ajuda");
    // The menu added while inactive is found by this switch on.
    colouring->SetActive(true);
    EXPECT_EQ(later->style(), colouring->Style());
    QMenu* afterwards = window.menuBar()->addMenu("Janelas");
    colouring->SetActive(true);  // unchanged: nothing happens
    EXPECT_EQ(afterwards->style(), QApplication::style());
    // An off-then-on pass looks at the window's menus again and so reaches the menu added while
    // active.
    colouring->SetActive(false);
    colouring->SetActive(true);
    EXPECT_EQ(afterwards->style(), colouring->Style());

    delete colouring;  // destruction gives every menu back
    // The menus from SetUp and both menus added here go back to the application style on deletion.
    for (QWidget* menu : {static_cast<QWidget*>(arquivo), static_cast<QWidget*>(recentes), static_cast<QWidget*>(later),
                          static_cast<QWidget*>(afterwards)})
        EXPECT_EQ(menu->style(), QApplication::style());
    EXPECT_EQ(styled->style(), ownStyle.get());
}

TEST_F(MenuWindow, HookedMenusArePaintedInTheColours) {
    auto* colouring = new TbsMenu(&window);
    // The colours are set after the component hooks the pop-up, and the check below expects them
    // in the painted pixels.
    colouring->Colors.BackColor = clWhite;  // shows at the next paint
    colouring->Colors.IconBackColor = clSilver;
    popup->popup(QPoint(100, 100));
    // Processing events lets the pop-up show and lay out before it is grabbed.
    QApplication::processEvents();
    const QImage image = popup->grab().toImage();
    const QRect item = popup->actionGeometry(popup->actions().first());
    // A pixel 3 inside the item's left edge falls in the icon column and must be silver; one 3
    // inside the right edge shows the white background.
    EXPECT_EQ(QColor(image.pixel(item.left() + 3, item.center().y())), ColorToQColor(clSilver));
    EXPECT_EQ(QColor(image.pixel(item.right() - 3, item.center().y())), ColorToQColor(clWhite));
    popup->hide();
}
