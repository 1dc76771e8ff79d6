/*
 * Tests TbsCalendar placed in a window under a line edit. The clock is fixed at 2025-01-20 09:00
 * and Brazilian formats are on. The tests cover key moves with their clamping at month ends and at
 * the first and last representable dates, change reports, selection types, mouse picks in
 * neighbouring months, the month popup and its scroll bar, and the picker dialog shown against the
 * edit box. CenterOf finds a day's cell through the calendar's own geometry, so the mouse tests
 * follow its layout rather than fixed pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "Clock.h"
#include "FormatSettings.h"
#include "bsCalendar.h"

namespace {

std::string Text(const QDate& d) {
    // ISO text makes failed comparisons print readable dates.
    return d.toString(Qt::ISODate).toStdString();
}

// A shown calendar with the focus, on a fixed today.
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        FormatSettings() = TFormatSettings::Brazilian();
        auto* layout = new QVBoxLayout(&window);
        edData = new QLineEdit;
        edData->setObjectName("edData");
        calendar = new TbsCalendar;
        layout->addWidget(edData);
        layout->addWidget(calendar);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        calendar->setFocus();
    }
    QPoint CenterOf(const QDate& day) const {
        const int offset = FirstDayOffset(calendar->Year(), calendar->Month());
        // n counts days from the first of the shown month, starting at 1. With January 2025 shown,
        // 2024-12-30 gives daysTo = -2 and n = -1, a leading cell. 2025-02-03 gives n = 34, a
        // trailing cell.
        const int n = static_cast<int>(QDate(calendar->Year(), calendar->Month(), 1).daysTo(day)) + 1;
        return calendar->Geometry().DayRect(n, offset).center();
    }

    // Members are built before SetUp runs, so the calendar created there already starts on this
    // fixed today.
    ScopedClock clock{QDateTime(QDate(2025, 1, 20), QTime(9, 0))};
    QWidget window;
    QLineEdit* edData;
    TbsCalendar* calendar;
};

}  // namespace

TEST_F(CalendarTest, StartsOnTodayAndMovesByKeys) {
    EXPECT_EQ(Text(calendar->Date()), "2025-01-20");
    EXPECT_EQ(calendar->DateStr(), "20/01/2025");
    struct Case {
        QDate from;
        int key;
        Qt::KeyboardModifiers modifiers;
        QDate to;
    };
    // PageUp and PageDown move a month and Ctrl with them moves a year, cutting the day to the
    // target month (2025-01-31 becomes 02-28, 2024-01-31 becomes 02-29). Up and Down move a week
    // (2025-01-03 becomes 2024-12-27). The rows at 9999-12-31 and 0001-01-01 stay put, and F3
    // jumps to the fixed today.
    const Case cases[] = {
        {{2025, 1, 31}, Qt::Key_PageDown, {}, {2025, 2, 28}},
        {{2024, 1, 31}, Qt::Key_PageDown, {}, {2024, 2, 29}},
        {{2025, 3, 31}, Qt::Key_PageUp, {}, {2025, 2, 28}},
        {{2024, 2, 29}, Qt::Key_PageDown, Qt::ControlModifier, {2025, 2, 28}},
        {{2025, 5, 10}, Qt::Key_PageUp, Qt::ControlModifier, {2024, 5, 10}},
        {{2025, 5, 10}, Qt::Key_Home, {}, {2025, 5, 1}},
        {{2025, 2, 10}, Qt::Key_End, {}, {2025, 2, 28}},
        {{2025, 3, 1}, Qt::Key_Left, {}, {2025, 2, 28}},
        {{2025, 12, 31}, Qt::Key_Right, {}, {2026, 1, 1}},
        {{2025, 1, 3}, Qt::Key_Up, {}, {2024, 12, 27}},
        {{2025, 1, 30}, Qt::Key_Down, {}, {2025, 2, 6}},
        {{9999, 12, 31}, Qt::Key_Right, {}, {9999, 12, 31}},
        {{9999, 12, 31}, Qt::Key_PageDown, Qt::ControlModifier, {9999, 12, 31}},
        {{1, 1, 1}, Qt::Key_Left, {}, {1, 1, 1}},
        {{1, 5, 1}, Qt::Key_PageUp, Qt::ControlModifier, {1, 1, 1}},
        {{2023, 7, 7}, Qt::Key_F3, {}, {2025, 1, 20}},
    };
    for (const Case& c : cases) {
        // Each case starts from its own date, so the cases do not depend on one another.
        calendar->SetDate(c.from);
        QTest::keyClick(calendar, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(Text(calendar->Date()), Text(c.to)) << Text(c.from) << " key " << c.key;
    }
}

TEST_F(CalendarTest, ChangesAreReportedOnceAndPartsAreClamped) {
    QList<QDate> changes;
    calendar->OnChange = [&](QObject* sender, const QDate& d) {
        EXPECT_EQ(sender, calendar);
        changes << d;
    };
    // Trace from today, 2025-01-20: the same date reports nothing. 03-31 is reported. Month 2 cuts
    // the day to 02-28. Day 0 is raised to 1. Year 0 is raised to 1. Setting month 2 again changes
    // nothing. That gives four reports.
    calendar->SetDate(QDate(2025, 1, 20));  // the same date: nothing
    calendar->SetDate(QDate(2025, 3, 31));
    calendar->SetMonth(2);
    calendar->SetDay(0);
    calendar->SetYear(0);
    calendar->SetMonth(2);  // unchanged
    EXPECT_EQ(changes, (QList<QDate>{{2025, 3, 31}, {2025, 2, 28}, {2025, 2, 1}, {1, 2, 1}}));
    // The year is padded to four digits.
    EXPECT_EQ(calendar->DateStr(), "01/02/0001");
}

TEST_F(CalendarTest, SelectionByTypeKeysAndMouse) {
    calendar->SetDate(QDate(2025, 1, 15));  // a Wednesday
    // The week runs Sunday to Saturday (12 to 18), and the work week runs Monday to Friday (13 to
    // 17).
    calendar->SetSelectType(stWeek);
    EXPECT_EQ(Text(calendar->StartDate()), "2025-01-12");
    EXPECT_EQ(Text(calendar->FinishDate()), "2025-01-18");
    calendar->SetSelectType(stWorkWeek);
    EXPECT_EQ(Text(calendar->StartDate()), "2025-01-13");
    EXPECT_EQ(Text(calendar->FinishDate()), "2025-01-17");

    // With multi-selection, Shift extends from the anchor; a plain key moves it along.
    calendar->SetSelectType(stOneDay);
    calendar->SetMultiSelect(true);
    // From the 15th as anchor, Shift+Right reaches the 16th and Shift+Down the 23rd, so the range
    // spans 15 to 23.
    QTest::keyClick(calendar, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(calendar, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Text(calendar->StartDate()), "2025-01-15");
    EXPECT_EQ(Text(calendar->FinishDate()), "2025-01-23");
    // The plain key moves from the 23rd to the 22nd and collapses the range to that day.
    QTest::keyClick(calendar, Qt::Key_Left);
    EXPECT_EQ(Text(calendar->StartDate()), "2025-01-22");
    EXPECT_EQ(Text(calendar->FinishDate()), "2025-01-22");

    // A drag over the days selects from where it started to where it ends.
    QTest::mousePress(calendar, Qt::LeftButton, {}, CenterOf(QDate(2025, 1, 6)));
    // The press on the 6th fixes the start of the range, and the release on the 9th becomes both
    // the date and its end.
    QTest::mouseMove(calendar, CenterOf(QDate(2025, 1, 9)));
    QTest::mouseRelease(calendar, Qt::LeftButton, {}, CenterOf(QDate(2025, 1, 9)));
    EXPECT_EQ(Text(calendar->Date()), "2025-01-09");
    EXPECT_EQ(Text(calendar->StartDate()), "2025-01-06");
    EXPECT_EQ(Text(calendar->FinishDate()), "2025-01-09");
}

TEST_F(CalendarTest, ClicksPickDaysOfTheShownNeighbouringMonths) {
    calendar->SetDate(QDate(2025, 1, 15));  // January 2025 starts on a Wednesday
    QTest::mouseClick(calendar, Qt::LeftButton, {}, CenterOf(QDate(2025, 1, 2)));
    EXPECT_EQ(Text(calendar->Date()), "2025-01-02");
    // December 30, a leading cell before Wednesday the 1st, is picked and the calendar moves to
    // December.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, CenterOf(QDate(2024, 12, 30)));
    EXPECT_EQ(Text(calendar->Date()), "2024-12-30");
    // Without the previous month's days their cells pick nothing.
    calendar->SetDate(QDate(2025, 1, 15));
    // These options leave out the previous month's days, so the December cell below picks nothing
    // while the February cell still picks.
    calendar->SetOptions(caDrawFocus | caShowNextMonth);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, CenterOf(QDate(2024, 12, 30)));
    EXPECT_EQ(Text(calendar->Date()), "2025-01-15");
    QTest::mouseClick(calendar, Qt::LeftButton, {}, CenterOf(QDate(2025, 2, 3)));
    EXPECT_EQ(Text(calendar->Date()), "2025-02-03");
}

TEST_F(CalendarTest, MonthPopupByKeysMouseAndScrollBar) {
    calendar->SetDate(QDate(2025, 1, 31));
    QTest::keyClick(calendar, Qt::Key_F2);
    TPopupSelector* popup = calendar->PopupSelector();
    ASSERT_TRUE(calendar->PopupVisible());
    // Down then PageDown takes the popup from January to June. February already cut its day to 28,
    // and June keeps it.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_PageDown);
    EXPECT_EQ(Text(popup->Date()), "2025-06-28");  // every move cuts the day to its month
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(calendar->PopupVisible());
    EXPECT_EQ(Text(calendar->Date()), "2025-06-30");  // the month picked, the calendar's day cut to it

    QTest::keyClick(calendar, Qt::Key_F2);
    QTest::keyClick(popup, Qt::Key_Up);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(calendar->PopupVisible());
    EXPECT_EQ(Text(calendar->Date()), "2025-06-30");

    // A click on the title opens it; a click on the top row goes three months back.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->Geometry().TitleRect().center());
    ASSERT_TRUE(calendar->PopupVisible());
    // The centre of the popup's top row, where a click picks three months back from June: March,
    // with the calendar's 30 kept.
    const QPoint topRow(10, 1 + popup->MonthHeight() / 2);
    QTest::mouseClick(popup, Qt::LeftButton, {}, topRow);
    EXPECT_FALSE(calendar->PopupVisible());
    EXPECT_EQ(Text(calendar->Date()), "2025-03-30");

    // Scroll bar steps move and spring back; the thumb held off the middle keeps moving.
    calendar->OpenPopup();
    TDCMSelScrollBar* bar = popup->ScrollBar();
    // A page step adds four months, March to July. The bar springs back to its middle value 3.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Text(popup->Date()), "2025-07-30");
    EXPECT_EQ(bar->value(), 3);
    bar->setSliderDown(true);
    // Position 0, three steps from the middle, repeats every 100 ms. Position 5, two steps away,
    // repeats every 150 ms.
    bar->setSliderPosition(0);
    EXPECT_TRUE(popup->Timer().isActive());
    EXPECT_EQ(popup->Timer().interval(), 100);
    bar->setSliderPosition(5);
    EXPECT_EQ(popup->Timer().interval(), 150);
    bar->setSliderDown(false);
    EXPECT_FALSE(popup->Timer().isActive());
    EXPECT_EQ(bar->value(), 3);
    // Closing without accepting drops the popup's July, and the calendar keeps March 30.
    popup->CloseUp(false);
    EXPECT_EQ(Text(calendar->Date()), "2025-03-30");
}

TEST_F(CalendarTest, PickerUnderTheBoxCancelledOrPicked) {
    // The picker form is placed against this box.
    calendar->CustomParent = edData;
    calendar->SetDate(QDate(2025, 1, 15));
    QSignalSpy closed(calendar, &TbsCalendar::PickerClosed);

    calendar->ShowPicker();
    QDialog* form = calendar->PickerForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(calendar->InDialogMode());
    // While in dialog mode the calendar lives inside the form, and after closing it returns to the
    // window.
    EXPECT_EQ(calendar->parentWidget(), form);
    EXPECT_EQ(form->pos(), edData->mapToGlobal(QPoint(0, edData->height())));
    EXPECT_EQ(form->size(), calendar->size());
    QTest::keyClick(calendar, Qt::Key_Right);
    QTest::keyClick(calendar, Qt::Key_PageDown);
    // Escape cancels: Closed carries false, and the Right and PageDown moves are undone.
    QTest::keyClick(calendar, Qt::Key_Escape);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_FALSE(closed.takeFirst().at(0).toBool());
    EXPECT_EQ(Text(calendar->Date()), "2025-01-15");  // back where it opened
    EXPECT_FALSE(calendar->InDialogMode());
    EXPECT_EQ(calendar->parentWidget(), &window);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(calendar->PickerForm(), nullptr);

    calendar->Position = caTop;
    calendar->ShowPicker();
    form = calendar->PickerForm();
    // With caTop, the form's corner sits 136 pixels above the box's top.
    EXPECT_EQ(form->pos(), edData->mapToGlobal(QPoint(0, -136)));
    // In picker mode a click on a day picks it and closes the form with true.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, CenterOf(QDate(2025, 1, 27)));
    ASSERT_EQ(closed.size(), 1);
    EXPECT_TRUE(closed.takeFirst().at(0).toBool());
    EXPECT_EQ(Text(calendar->Date()), "2025-01-27");

    calendar->ShowPicker();
    // Left moves the 27th to the 26th, and Return accepts it.
    QTest::keyClick(calendar, Qt::Key_Left);
    QTest::keyClick(calendar, Qt::Key_Return);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_TRUE(closed.takeFirst().at(0).toBool());
    EXPECT_EQ(Text(calendar->Date()), "2025-01-26");
}
