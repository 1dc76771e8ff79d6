/*
 * Date arithmetic and grid layout for a month calendar of eight rows (title, day names, six weeks)
 * and seven or eight columns. Sunday is the first weekday throughout: dayOfWeek() % 7 turns Qt's
 * Monday 1 to Sunday 7 into Sunday 0 to Saturday 6. The results of ClampedDate, IncDate, WithYear,
 * WithMonth and WithDay all come from ClampedDate, so they stay between years 1 and 9999. The
 * geometry converts day numbers to cells and back with the offset from FirstDayOffset, and numbers
 * below 1 or past the month fall on the neighbouring months' cells.
 */
#include "CalendarMath.h"

#include <algorithm>

#include "FormatSettings.h"

namespace {

int DaysIn(int year, int month) {
    return QDate(year, month, 1).daysInMonth();
}

QString Capitalized(const QString& name) {
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

QDate WeekSunday(const QDate& d) {
    // Sunday goes back 0 days and Saturday goes back 6.
    return d.addDays(-(d.dayOfWeek() % 7));
}

}  // namespace

QDate ClampedDate(int year, int month, int day) {
    // A year out of range gives the boundary date whatever the month and day.
    if (year > 9999) return {9999, 12, 31};
    if (year < 1) return {1, 1, 1};
    month = std::clamp(month, 1, 12);
    return {year, month, std::clamp(day, 1, DaysIn(year, month))};
}

QDate IncDate(const QDate& date, int years, int months, int days) {
    int y = date.year() + years;
    int m = date.month() + months;
    // Only one carry: November plus 3 months gives 14, which becomes February of the next year.
    if (m > 12) m -= 12, ++y;
    if (m < 1) m += 12, --y;
    if (y < 1 || y > 9999) return ClampedDate(y, m, 1);
    // The day is cut to the new month first: 31 January 2023 plus one month gives min(31, 28) = 28
    // February 2023.
    int d = std::min(date.day(), DaysIn(y, m)) + days;
    // 31 January plus one day gives 32, past 31, so it becomes 1 February.
    if (d > DaysIn(y, m)) {
        d -= DaysIn(y, m);
        if (++m > 12) m = 1, ++y;
    } else if (d < 1) {
        if (--m < 1) m = 12, --y;
        // Stepping back from January of year 1 ends at 1 January 1.
        if (y < 1) return ClampedDate(y, m, 1);
        d += DaysIn(y, m);
    }
    return ClampedDate(y, m, d);
}

QDate WithYear(const QDate& date, int year) {
    // The year is clamped first, so 29 February 2024 with year 2023 becomes 28 February 2023.
    return ClampedDate(std::clamp(year, 1, 9999), date.month(), date.day());
}

QDate WithMonth(const QDate& date, int month) {
    return ClampedDate(date.year(), std::clamp(month, 1, 12), date.day());
}

QDate WithDay(const QDate& date, int day) {
    // A day past the month's length is cut by ClampedDate.
    return ClampedDate(date.year(), date.month(), std::max(day, 1));
}

int FirstDayOffset(int year, int month) {
    return QDate(year, month, 1).dayOfWeek() % 7;
}

int NextMonthCells(int year, int month) {
    // 42 is six weeks of seven days: February 2015 starts on a Sunday, so 42 − 28 − 0 = 14.
    return 42 - DaysIn(year, month) - FirstDayOffset(year, month);
}

int FirstWeekNumber(int year, int month) {
    const QDate january(year, 1, 1);
    const int januaryDay = january.dayOfWeek() % 7 + 1;  // 1 = Sunday
    // Counts Sunday-started weeks from 1 January: when 1 January is a Saturday (januaryDay 7), a
    // month whose first day is 2 January gives (7 + 1 − 1) / 7 + 1 = 2.
    return (januaryDay + static_cast<int>(january.daysTo(QDate(year, month, 1))) - 1) / 7 + 1;
}

int WeekNumberShown(int year, int month, int row, bool& nextYear) {
    const int n = FirstWeekNumber(year, month) + row;
    nextYear = n >= 54;
    if (!nextYear) return n;
    // In year 9999 the next 1 January is not looked at and 2 is shown.
    return year < 9999 && QDate(year + 1, 1, 1).dayOfWeek() == 7 ? 1 : 2;
}

TDateRange SelectionRange(const QDate& date, const QDate& anchor, const QDate& underMouse, bool selecting,
                          TCaSelectType selectType) {
    // The point under the mouse is used only while selecting, and only when it is a valid date.
    const bool stretch = selecting && underMouse.isValid();
    QDate start = date >= anchor ? anchor : date;
    // The mouse only extends the range in the drag's direction: before the anchor it can only move
    // the start earlier, and otherwise it can only move the finish later.
    if (date < anchor && stretch && underMouse < start) start = underMouse;
    QDate finish = date < anchor ? anchor : date;
    if (date >= anchor && stretch && underMouse > finish) finish = underMouse;
    if (selectType == stWeek) {
        // Sunday of the start's week to Saturday of the finish's week; the work week runs from
        // that Monday to that Friday.
        start = WeekSunday(start);
        finish = WeekSunday(finish).addDays(6);
    } else if (selectType == stWorkWeek) {
        start = WeekSunday(start).addDays(1);
        finish = WeekSunday(finish).addDays(5);
    }
    return {start, finish};
}

bool IsSelectedDay(const QDate& day, const QDate& date, const TDateRange& range, bool multiSelect,
                   TCaSelectType selectType) {
    // Only a multi-selection uses the range; otherwise only `date` and the select type count.
    if (multiSelect) return day >= range.start && day <= range.finish;
    const QDate sunday = WeekSunday(date);
    switch (selectType) {
        case stWeek:
            return day >= sunday && day <= sunday.addDays(6);
        case stWorkWeek:
            return day >= sunday.addDays(1) && day <= sunday.addDays(5);
        default:
            return day == date;
    }
}

QPoint TCalendarGeometry::CellOfDay(int day, int offset) const {
    // Index 0 is the first day cell: with offset 3 (Wednesday), day 1 has index 3 and goes to
    // column 3 (4 with week numbers), row 2.
    const int index = day + offset - 1;
    return {index % 7 + WeekColumn(), index / 7 + 2};
}

QRect TCalendarGeometry::DayRect(int day, int offset) const {
    const QPoint cell = CellOfDay(day, offset);
    return CellRect(cell.x(), cell.y());
}

bool TCalendarGeometry::InDayArea(const QPoint& p) const {
    const QRect days(edge + WeekColumn() * cellW, edge + 2 * cellH, 7 * cellW, 6 * cellH);
    // False when the cells have no size; DayAt divides by cellW and cellH, so it needs a point for
    // which this returned true.
    return cellW > 0 && cellH > 0 && days.contains(p);
}

int TCalendarGeometry::DayAt(const QPoint& p, int offset) const {
    const int column = (p.x() - edge) / cellW;
    const int row = (p.y() - edge) / cellH;
    // The inverse of CellOfDay; a result below 1 or past the month's length is a day of a
    // neighbouring month.
    return (column - WeekColumn()) + 7 * (row - 2) - offset + 1;
}

TCalendarGeometry GeometryForSize(const QSize& size, int edge, bool weekNumbers) {
    TCalendarGeometry g;
    g.edge = edge;
    g.weekNumbers = weekNumbers;
    // The height is shared among eight rows, and any remainder left by the integer division goes
    // unused; a size smaller than the edges gives cells of 0.
    g.cellW = std::max(0, (size.width() - 2 * edge) / g.Columns());
    g.cellH = std::max(0, (size.height() - 2 * edge) / 8);
    return g;
}

QString CalendarTitle(const QDate& date, bool shortTitle) {
    const TFormatSettings& fs = FormatSettings();
    const QString& name = shortTitle ? fs.ShortMonthNames[date.month() - 1] : fs.LongMonthNames[date.month() - 1];
    return "F2 Rola  F3 Hoje  " + Capitalized(name) + " " + QString::number(date.year());
}

QString SelectorRowText(const QDate& date, int row) {
    // Row 3 is date's own month, and rows 0 to 6 span three months before and after it.
    const QDate month = IncDate(date, 0, row - 3, 0);
    return " " + Capitalized(FormatSettings().LongMonthNames[month.month() - 1]) + " " + QString::number(month.year());
}

TSelectorStep SelectorStep(int thumbPosition) {
    // Position 3, the middle, stands still; farther from the middle the step grows: ±1 month every
    // 200 ms, ±4 every 150 ms, ±12 every 100 ms. Positions outside 0..6 count as the nearest end.
    static constexpr TSelectorStep kSteps[] = {{-12, 100}, {-4, 150}, {-1, 200}, {0, 0}, {1, 200}, {4, 150}, {12, 100}};
    return kSteps[std::clamp(thumbPosition, 0, 6)];
}
