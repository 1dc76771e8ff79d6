// components/CalendarMath.h — the drop-down calendar without a widget: its date arithmetic, the
// month grid's geometry, week numbers, selection ranges, the title and the month selector's rows.
#pragma once
#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

enum TCaSelectType { stOneDay, stWeek, stWorkWeek };

// Dates stay between 1 January 1 and 31 December 9999: a later year gives 31 December 9999, a
// year below 1 gives 1 January 1; the day is cut to the month's length.
QDate ClampedDate(int year, int month, int day);
// Years add directly, months with one year of carry, days with one month of carry either way
// (enough for the steps of the keys and the mouse); the result is clamped as above.
QDate IncDate(const QDate& date, int years, int months, int days);
// The date with its year, month or day replaced: values below 1 count as 1, months above 12 as
// 12, and the day is cut to the month's length.
QDate WithYear(const QDate& date, int year);
QDate WithMonth(const QDate& date, int month);
QDate WithDay(const QDate& date, int day);

// Weekday offset of the month's first day: 0 for Sunday.
int FirstDayOffset(int year, int month);
// Cells of the six-week grid left to the next month's days.
int NextMonthCells(int year, int month);
// The calendar's own week numbering: week 1 holds 1 January, weeks start on Sunday.
int FirstWeekNumber(int year, int month);
// The number shown on grid row `row` (0 to 5); from 54 on it is next year's (1 when its
// 1 January is a Sunday, else 2) and `nextYear` is set.
int WeekNumberShown(int year, int month, int row, bool& nextYear);

struct TDateRange {
    QDate start;
    QDate finish;
};
// StartDate and FinishDate: from the anchor to `date`, stretched to `underMouse` (when valid and
// a selection is being made), then widened to the Sunday-to-Saturday or Monday-to-Friday week.
TDateRange SelectionRange(const QDate& date, const QDate& anchor, const QDate& underMouse, bool selecting,
                          TCaSelectType selectType);
// Without multi-selection a day is selected by `selectType` around `date` alone.
bool IsSelectedDay(const QDate& day, const QDate& date, const TDateRange& range, bool multiSelect,
                   TCaSelectType selectType);

// Rows: 0 the title, 1 the day names, 2 to 7 the weeks; with week numbers column 0 holds them.
struct TCalendarGeometry {
    int cellW = 0;
    int cellH = 0;
    int edge = 1;
    bool weekNumbers = false;

    int Columns() const { return weekNumbers ? 8 : 7; }
    int WeekColumn() const { return weekNumbers ? 1 : 0; }  // the first day column
    QSize ControlSize() const { return {Columns() * cellW + 2 * edge, 8 * cellH + 2 * edge}; }
    QRect CellRect(int column, int row) const { return {edge + column * cellW, edge + row * cellH, cellW, cellH}; }
    QRect TitleRect() const { return {edge, edge, Columns() * cellW, cellH}; }
    // Day d (below 1 or past the month: the neighbouring months' days) and its cell.
    QPoint CellOfDay(int day, int offset) const;
    QRect DayRect(int day, int offset) const;
    bool InDayArea(const QPoint& p) const;
    // The day number under a point of the day area (see CellOfDay).
    int DayAt(const QPoint& p, int offset) const;
};
// Without automatic sizing the cells share the given size out.
TCalendarGeometry GeometryForSize(const QSize& size, int edge, bool weekNumbers);

// "F2 Rola  F3 Hoje  Janeiro 2025": the month's long (or short) name with a capital initial.
QString CalendarTitle(const QDate& date, bool shortTitle);
// The month selector: row 0 to 6 shows the month (row − 3) months from `date`, as " Março 2025".
QString SelectorRowText(const QDate& date, int row);
// The scroll bar's thumb at 0..6 keeps moving this many months every intervalMs (3: none).
struct TSelectorStep {
    int months;
    int intervalMs;
};
TSelectorStep SelectorStep(int thumbPosition);
