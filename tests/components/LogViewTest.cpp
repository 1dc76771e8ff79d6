/*
 * Drives a shown log view with real mouse and key events, then checks which lines it keeps, how it
 * scrolls, and what it selects and copies. The fixture gives the view the system's fixed-pitch
 * font, so each column is one 'M' wide. It also turns a line and column into a viewport point.
 * Each test appends lines, then scrolls, drags, clicks or presses keys. It reads the results back
 * through Lines, SelectedText, the scroll bars and the clipboard.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTest>

#include "LogView.h"

namespace {

// A shown view in a fixed font, with points at a line and a column of it as the user sees them.
class LogViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // The view is ten lines tall plus a margin, so a hundred lines overflow it and give the
        // vertical bar a nonzero maximum.
        view.resize(300, 10 * view.fontMetrics().lineSpacing() + 40);
        view.show();
    }
    QPoint At(int line, int column) const {
        const int height = view.fontMetrics().lineSpacing();
        const int width = view.fontMetrics().horizontalAdvance(u'M');
        // x skips the 3-pixel left margin and adds a quarter column so the point lands inside the
        // column, not on its edge; y is mid-line. With 8-pixel columns, column 8 is at x = 3 + 64
        // + 2 = 69.
        return {3 + column * width + width / 4, line * height + height / 2};
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        // The move is built by hand so that it carries the left button as held, which the view
        // needs in order to treat it as a drag between the press and the release.
        QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    }
    static QStringList Numbered(int count) {
        QStringList lines;
        for (int i = 0; i < count; ++i) lines << QString("line %1").arg(i);
        return lines;
    }

    TLogView view;
};

}  // namespace

TEST_F(LogViewTest, KeepsEveryLineAndFollowsTheEndOnlyWhenShowingIt) {
    view.AppendLines(Numbered(100));
    EXPECT_EQ(view.Lines().size(), 100);
    EXPECT_TRUE(view.Lines().join(u'\n').startsWith("line 0\nline 1\n"));
    QScrollBar* bar = view.verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "a run's log shows its newest lines as they come";
    view.AppendLines({"more"});
    EXPECT_EQ(bar->value(), bar->maximum());

    // Once the view is scrolled away from the end, appending lines must not move it.
    bar->setValue(10);
    view.AppendLines(Numbered(5));
    EXPECT_EQ(bar->value(), 10) << "scrolled back, the user keeps the lines read";

    view.Clear();
    EXPECT_TRUE(view.Lines().isEmpty());
    // Clear also drops the scroll range back to zero.
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_TRUE(view.SelectedText().isEmpty());
}

// Tabs are shown at stops of eight columns: the widest line and a click on a column count them so.
TEST_F(LogViewTest, TabsCountAsTheColumnsTheyFill) {
    view.AppendLines({"\tFlags\t\t\t0", "short"});
    const int width = view.fontMetrics().horizontalAdvance(u'M');
    // The widest line: a tab to column 8, "Flags" to 13, three tabs to 16, 24 and 32, then "0",
    // which makes 33 columns.
    const int columns = 8 * 4 + 1;
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), qMax(0, columns * width + 6 - view.viewport()->width()));

    Drag(At(0, 8), At(0, 13));  // from the first column after the tab to the end of "Flags"
    EXPECT_EQ(view.SelectedText(), "Flags");
}

TEST_F(LogViewTest, SelectionAcrossLinesCopiesTheTextBetween) {
    view.AppendLines({"Database header page information:", "\tPage size\t\t8192", "last line"});
    Drag(At(0, 9), At(2, 4));
    EXPECT_EQ(view.SelectedText(), "header page information:\n\tPage size\t\t8192\nlast");

    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), view.SelectedText());

    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, At(1, 33));
    EXPECT_EQ(view.SelectedText(), "8192") << "a double click takes the word";

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelectedText(), view.Lines().join(u'\n'));

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, At(0, 3));
    EXPECT_TRUE(view.SelectedText().isEmpty()) << "a click only places the cursor";
    QApplication::clipboard()->setText("kept");
    view.CopySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept") << "nothing selected, the clipboard is left alone";
}
