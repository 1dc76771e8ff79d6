#include <gtest/gtest.h>

#include "CalendarMath.h"
#include "DropDownPlacement.h"
#include "FormatSettings.h"

namespace {

std::string Text(const QDate& d) {
    return d.toString(Qt::ISODate).toStdString();
}

}  // namespace

TEST(CalendarMath, DateArithmeticCarriesAndClamps) {
    struct Case {
        QDate from;
        int years, months, days;
        QDate to;
    };
    const Case cases[] = {
        {{2025, 1, 31}, 0, 1, 0, {2025, 2, 28}},  // Page Down cuts the day to February
        {{2024, 1, 31}, 0, 1, 0, {2024, 2, 29}},
        {{2024, 12, 15}, 0, 1, 0, {2025, 1, 15}},  // month carry into the next year
        {{2024, 1, 15}, 0, -1, 0, {2023, 12, 15}},
        {{2024, 2, 29}, 1, 0, 0, {2025, 2, 28}},  // Ctrl+Page Down
        {{2024, 3, 31}, 0, 0, 1, {2024, 4, 1}},   // day carry into the next month
        {{2024, 3, 1}, 0, 0, -1, {2024, 2, 29}},
        {{2024, 1, 3}, 0, 0, -7, {2023, 12, 27}},  // a week back over the year
        {{2024, 12, 29}, 0, 0, 7, {2025, 1, 5}},
        {{9999, 12, 31}, 0, 0, 1, {9999, 12, 31}},  // Right on the last day stays there
        {{9999, 12, 1}, 0, 1, 0, {9999, 12, 31}},
        {{9999, 6, 1}, 1, 0, 0, {9999, 12, 31}},
        {{1, 1, 1}, 0, 0, -1, {1, 1, 1}},  // before year 1: 1 January 1
        {{1, 6, 15}, -1, 0, 0, {1, 1, 1}},
        {{1, 1, 20}, 0, -1, 0, {1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(IncDate(c.from, c.years, c.months, c.days)), Text(c.to))
            << Text(c.from) << " " << c.years << "/" << c.months << "/" << c.days;

    EXPECT_EQ(Text(WithMonth(QDate(2024, 3, 31), 2)), Text(QDate(2024, 2, 29)));
    EXPECT_EQ(Text(WithMonth(QDate(2024, 3, 31), 14)), Text(QDate(2024, 12, 31)));
    EXPECT_EQ(Text(WithDay(QDate(2023, 2, 10), 31)), Text(QDate(2023, 2, 28)));
    EXPECT_EQ(Text(WithDay(QDate(2023, 2, 10), -4)), Text(QDate(2023, 2, 1)));
    EXPECT_EQ(Text(WithYear(QDate(2024, 2, 29), 0)), Text(QDate(1, 2, 28)));
}

TEST(CalendarMath, MonthGridAndNeighbouringDays) {
    // September 2024 begins on a Sunday: no days of August before it.
    EXPECT_EQ(FirstDayOffset(2024, 9), 0);
    EXPECT_EQ(NextMonthCells(2024, 9), 12);
    // February 2015 has 28 days from a Sunday: two whole rows of March after it.
    EXPECT_EQ(FirstDayOffset(2015, 2), 0);
    EXPECT_EQ(NextMonthCells(2015, 2), 14);
    EXPECT_EQ(FirstDayOffset(2025, 1), 3);  // a Wednesday
    EXPECT_EQ(NextMonthCells(2025, 1), 8);

    TCalendarGeometry g{30, 20, 1, false};
    EXPECT_EQ(g.ControlSize(), QSize(212, 162));
    EXPECT_EQ(g.CellOfDay(1, 3), QPoint(3, 2));
    EXPECT_EQ(g.CellOfDay(31, 3), QPoint(5, 6));
    EXPECT_EQ(g.CellOfDay(0, 3), QPoint(2, 2));  // the previous month's last day
    for (int day = -2; day <= 39; ++day) {
        const QRect cell = g.DayRect(day, 3);
        EXPECT_TRUE(g.InDayArea(cell.center()));
        EXPECT_EQ(g.DayAt(cell.center(), 3), day);
        EXPECT_EQ(g.DayAt(cell.topLeft(), 3), day);
        EXPECT_EQ(g.DayAt(cell.bottomRight(), 3), day);
    }
    EXPECT_FALSE(g.InDayArea(g.TitleRect().center()));
    EXPECT_FALSE(g.InDayArea(g.CellRect(3, 1).center()));  // the day names

    TCalendarGeometry weeks{30, 20, 1, true};
    EXPECT_EQ(weeks.ControlSize(), QSize(242, 162));
    EXPECT_EQ(weeks.CellOfDay(1, 0), QPoint(1, 2));
    EXPECT_EQ(weeks.DayAt(weeks.DayRect(17, 0).center(), 0), 17);
    EXPECT_FALSE(weeks.InDayArea(weeks.CellRect(0, 3).center()));  // a week number

    const TCalendarGeometry fitted = GeometryForSize(QSize(212, 162), 1, false);
    EXPECT_EQ(fitted.cellW, 30);
    EXPECT_EQ(fitted.cellH, 20);
}

TEST(CalendarMath, WeekNumbers) {
    bool nextYear = false;
    // 2023 starts on a Sunday: its first week holds 1 to 7 January.
    EXPECT_EQ(FirstWeekNumber(2023, 1), 1);
    EXPECT_EQ(FirstWeekNumber(2023, 3), 9);
    // 2025 starts on a Wednesday; 1 March 2025 is a Saturday of week 9.
    EXPECT_EQ(FirstWeekNumber(2025, 3), 9);
    EXPECT_EQ(WeekNumberShown(2025, 3, 5, nextYear), 14);
    EXPECT_FALSE(nextYear);
    // December 2022 begins in week 49; its sixth row would be week 54: next year's first week,
    // 1 because 1 January 2023 is a Sunday.
    EXPECT_EQ(FirstWeekNumber(2022, 12), 49);
    EXPECT_EQ(WeekNumberShown(2022, 12, 4, nextYear), 53);
    EXPECT_FALSE(nextYear);
    EXPECT_EQ(WeekNumberShown(2022, 12, 5, nextYear), 1);
    EXPECT_TRUE(nextYear);
    // December 2021 shows its week 54 as next year's week 2 (1 January 2022 is a Saturday).
    EXPECT_EQ(WeekNumberShown(2021, 12, 5, nextYear), 2);
    EXPECT_TRUE(nextYear);
}

TEST(CalendarMath, SelectionRanges) {
    const QDate wednesday(2025, 1, 15);
    const QDate none;
    struct Case {
        QDate date, anchor, underMouse;
        bool selecting;
        TCaSelectType type;
        QDate start, finish;
    };
    const Case cases[] = {
        {wednesday, wednesday, none, false, stOneDay, wednesday, wednesday},
        {wednesday, wednesday, none, false, stWeek, {2025, 1, 12}, {2025, 1, 18}},
        {wednesday, wednesday, none, false, stWorkWeek, {2025, 1, 13}, {2025, 1, 17}},
        {{2025, 1, 12}, {2025, 1, 12}, none, false, stWorkWeek, {2025, 1, 13}, {2025, 1, 17}},  // a Sunday
        {wednesday, {2025, 1, 10}, none, false, stOneDay, {2025, 1, 10}, wednesday},
        {{2025, 1, 10}, wednesday, none, false, stOneDay, {2025, 1, 10}, wednesday},
        // While selecting, the day under the mouse stretches the range past the date.
        {wednesday, {2025, 1, 10}, {2025, 1, 20}, true, stOneDay, {2025, 1, 10}, {2025, 1, 20}},
        {{2025, 1, 10}, wednesday, {2025, 1, 8}, true, stOneDay, {2025, 1, 8}, wednesday},
        {wednesday, {2025, 1, 10}, {2025, 1, 20}, false, stOneDay, {2025, 1, 10}, wednesday},
        {wednesday, {2025, 1, 2}, none, false, stWeek, {2024, 12, 29}, {2025, 1, 18}},
    };
    for (const Case& c : cases) {
        const TDateRange r = SelectionRange(c.date, c.anchor, c.underMouse, c.selecting, c.type);
        EXPECT_EQ(Text(r.start), Text(c.start)) << Text(c.date) << " " << Text(c.anchor) << " " << c.type;
        EXPECT_EQ(Text(r.finish), Text(c.finish)) << Text(c.date) << " " << Text(c.anchor) << " " << c.type;
    }

    const TDateRange range{{2025, 1, 10}, {2025, 1, 20}};
    EXPECT_TRUE(IsSelectedDay({2025, 1, 20}, wednesday, range, true, stOneDay));
    EXPECT_FALSE(IsSelectedDay({2025, 1, 21}, wednesday, range, true, stOneDay));
    EXPECT_FALSE(IsSelectedDay({2025, 1, 10}, wednesday, range, false, stOneDay));  // one day only
    EXPECT_TRUE(IsSelectedDay({2025, 1, 18}, wednesday, range, false, stWeek));
    EXPECT_FALSE(IsSelectedDay({2025, 1, 18}, wednesday, range, false, stWorkWeek));
}

TEST(CalendarMath, TitleSelectorRowsAndSteps) {
    FormatSettings() = TFormatSettings::Brazilian();
    EXPECT_EQ(CalendarTitle(QDate(2025, 1, 20), false), "F2 Rola  F3 Hoje  Janeiro 2025");
    EXPECT_EQ(CalendarTitle(QDate(2025, 3, 2), true), "F2 Rola  F3 Hoje  Mar 2025");
    EXPECT_EQ(CalendarTitle(QDate(2025, 3, 2), false), QString::fromUtf8("F2 Rola  F3 Hoje  Março 2025"));

    const QDate date(2025, 2, 10);
    EXPECT_EQ(SelectorRowText(date, 0), " Novembro 2024");
    EXPECT_EQ(SelectorRowText(date, 3), " Fevereiro 2025");
    EXPECT_EQ(SelectorRowText(date, 6), " Maio 2025");

    const int expected[7][2] = {{-12, 100}, {-4, 150}, {-1, 200}, {0, 0}, {1, 200}, {4, 150}, {12, 100}};
    for (int position = 0; position < 7; ++position) {
        EXPECT_EQ(SelectorStep(position).months, expected[position][0]) << position;
        EXPECT_EQ(SelectorStep(position).intervalMs, expected[position][1]) << position;
    }
}

TEST(DropDownPlacement, UnderAboveOrCentred) {
    const QRect box(100, 200, 120, 22);  // bottom edge at y = 221
    const QRect screen(0, 0, 1280, 1024);
    const QSize size(180, 136);
    EXPECT_EQ(DropDownOrigin(box, size, screen, TDropDownPosition::Bottom), QPoint(100, 222));
    EXPECT_EQ(DropDownOrigin(box, size, screen, TDropDownPosition::Top), QPoint(100, 64));
    EXPECT_EQ(DropDownOrigin(box, size, screen, TDropDownPosition::Center), QPoint(550, 444));
    EXPECT_EQ(DropDownOrigin(box, size, QRect(1280, 0, 1920, 1080), TDropDownPosition::Center), QPoint(2150, 472));
}
