// The tool bar's edges take room of their own, and its flat look reaches every button.
#include <gtest/gtest.h>

#include <QToolButton>

#include "bsToolBar.h"

TEST(bsToolBar, EachEdgeTakesAPixelOfMargin) {
    TbsToolBar bar;
    EXPECT_EQ(bar.contentsMargins(), QMargins(0, 0, 0, 0));
    // Each edge that is not None adds 1 to every side of the margins: a raised outer edge gives 1,
    // adding a lowered inner one 2, and clearing the outer edge leaves 1.
    bar.SetBorderOuter(TToolBarEdge::Raised);
    EXPECT_EQ(bar.contentsMargins(), QMargins(1, 1, 1, 1));
    bar.SetBorderInner(TToolBarEdge::Lowered);
    EXPECT_EQ(bar.contentsMargins(), QMargins(2, 2, 2, 2));
    bar.SetBorderOuter(TToolBarEdge::None);
    EXPECT_EQ(bar.contentsMargins(), QMargins(1, 1, 1, 1));
    EXPECT_EQ(bar.BorderInner(), TToolBarEdge::Lowered);
}

TEST(bsToolBar, FlatLookReachesButtonsAddedBeforeAndAfter) {
    TbsToolBar bar;
    QAction* before = bar.addAction("Antes");
    // Flat off means autoRaise off on the tool buttons, and a later change reaches both buttons.
    bar.SetFlat(false);
    QAction* after = bar.addAction("Depois");
    const auto button = [&](QAction* a) { return qobject_cast<QToolButton*>(bar.widgetForAction(a)); };
    ASSERT_TRUE(button(before) && button(after));
    EXPECT_FALSE(button(before)->autoRaise());
    EXPECT_FALSE(button(after)->autoRaise());
    bar.SetFlat(true);
    EXPECT_TRUE(button(before)->autoRaise());
    EXPECT_TRUE(button(after)->autoRaise());
}
