/*
 * TbsCalendar paints one month as a grid from FGeometry, and every date change goes through
 * ChangeDate, which clamps the date, moves the anchor and the day under the mouse, repaints and
 * calls OnChange. The child TPopupSelector lists seven months with row 3 as the current one.
 * Clicks, keys, its scroll bar and a repeating timer move it, and CloseUp reports through
 * OnCloseUp to PopupClosed. ShowPicker moves the calendar into a frameless dialog. PickerFinished
 * puts it back and emits PickerClosed, which Execute waits for in a local event loop. FDate,
 * FAnchor, FUnderMouseDay and FInSelectMode feed SelectionRange, both for painting and for
 * StartDate and FinishDate.
 */
#include "bsCalendar.h"

#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "Clock.h"
#include "DropDownPlacement.h"
#include "FormatSettings.h"
#include "Guarded.h"

namespace {

// DropDownOrigin is also given this size, so the form's place is worked out from it and not from
// the size the form ends up with.
constexpr QSize kPickerSize(180, 136);  // the picker's size before it fits itself to the calendar

QColor Q(TColor color) {
    return ColorToQColor(color);
}

// Keeps the pointer where the user's eye is; windowing systems that refuse (Wayland, offscreen)
// leave it where it was, which only costs the convenience.
void MovePointer(const QPoint& global) {
    QCursor::setPos(global);
}

}  // namespace

// ---- TDCMSelScrollBar ----

TDCMSelScrollBar::TDCMSelScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    // There are seven thumb positions, one per listed month, and 3 is the resting middle. Without
    // focus, keys go to the pop-up widget and not to the bar.
    setRange(0, 6);
    setValue(3);
    setSingleStep(1);
    setPageStep(2);
    setFocusPolicy(Qt::NoFocus);
}

// ---- TPopupSelector ----

TPopupSelector::TPopupSelector(TbsCalendar* calendar)
    : QWidget(calendar, Qt::Popup | Qt::FramelessWindowHint),
      FCalendar(calendar),
      FScrollBar(new TDCMSelScrollBar(this)) {
    // Qt::Popup already takes the mouse and keys, so the window is shown without being activated.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Arrow and track clicks come through actionTriggered and thumb drags through sliderMoved. A
    // release is handled as a move back to position 3. While the timer runs, each timeout steps
    // FTimerMonths months.
    connect(FScrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) { ScrollAction(action); });
    connect(FScrollBar, &QAbstractSlider::sliderMoved, this, [this](int position) { ThumbMoved(position); });
    connect(FScrollBar, &QAbstractSlider::sliderReleased, this, [this] { ThumbMoved(3); });
    connect(&FTimer, &QTimer::timeout, this, [this] { MoveMonths(FTimerMonths); });
}

void TPopupSelector::SetDate(const QDate& value) {
    // An equal date skips the repaint.
    if (value == FDate) return;
    FDate = value;
    update();
}

void TPopupSelector::Measure() {
    setFont(FCalendar->font());
    const QFontMetrics fm(font());
    // The month column is as wide as the long month name at index 8 followed by " 2000", plus 16.
    // With FMonthW 100, a bar 16 wide and FMonthH 20, the pop-up is 118 by 142: a 1-pixel border
    // on each side and seven rows.
    FMonthW = fm.horizontalAdvance(FormatSettings().LongMonthNames[8] + " 2000") + 16;
    FMonthH = fm.height() + 4;
    const int barW = FScrollBar->sizeHint().width();
    setFixedSize(1 + FMonthW + barW + 1, 1 + 7 * FMonthH + 1);
    FScrollBar->setGeometry(1 + FMonthW, 1, barW, 7 * FMonthH);
}

// Measure runs first so that width() and height() are right for centring. FPressed and FClosing
// are cleared so the new opening can close again.
void TPopupSelector::Popup(const QPoint& centre) {
    Measure();
    FDate = FCalendar->Date();
    FPressed = false;
    FClosing = false;
    move(centre - QPoint(width() / 2, height() / 2));
    show();
}

void TPopupSelector::CloseUp(bool accept) {
    // CloseUp hides the pop-up, and hideEvent calls CloseUp(false) again. This guard lets the
    // first call decide, so OnCloseUp fires once per opening.
    if (FClosing) return;
    FClosing = true;
    FTimer.stop();
    // The bar is recentred so the next opening starts at rest.
    FScrollBar->setValue(3);
    if (isVisible()) hide();
    if (OnCloseUp) OnCloseUp(this, accept);
}

void TPopupSelector::MoveMonths(int months) {
    SetDate(IncDate(FDate, 0, months, 0));
}

void TPopupSelector::ScrollAction(int action) {
    // A single step moves one month and a page step four. Other actions, such as the slider
    // moving, match no entry and change nothing.
    static constexpr std::pair<int, int> kMoves[] = {
        {QAbstractSlider::SliderSingleStepSub, -1},
        {QAbstractSlider::SliderSingleStepAdd, 1},
        {QAbstractSlider::SliderPageStepSub, -4},
        {QAbstractSlider::SliderPageStepAdd, 4},
    };
    for (const auto& [kind, months] : kMoves) {
        if (action != kind) continue;
        MoveMonths(months);
        FScrollBar->setSliderPosition(3);  // springs back: every move starts from the middle
    }
}

void TPopupSelector::ThumbMoved(int position) {
    // SelectorStep turns a thumb position into months per tick and a tick interval. Zero months
    // stops the timer and recentres the bar. Otherwise start() restarts the timer with the new
    // interval.
    const TSelectorStep step = SelectorStep(position);
    FTimerMonths = step.months;
    if (step.months == 0) {
        FTimer.stop();
        FScrollBar->setValue(3);
        return;
    }
    FTimer.start(step.intervalMs);
}

void TPopupSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Q(clWindowFrame));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int row = 0; row < 7; ++row) {
        const QRect cell(1, 1 + row * FMonthH, FMonthW, FMonthH);
        const bool current = row == 3;
        // Row 3, the pop-up's own date, uses the calendar's selection colours. SelectorRowText
        // gives the text of each row relative to FDate.
        p.fillRect(cell, Q(current ? FCalendar->SelBackColor() : FCalendar->Color()));
        p.setPen(Q(current ? FCalendar->SelFontColor() : FCalendar->FontColor()));
        p.drawText(cell, Qt::AlignCenter, SelectorRowText(FDate, row));
    }
}

// The arrow and page keys repeat the scroll bar's steps. F2, which opens the pop-up from the
// calendar, also closes it unaccepted, as do Esc and F3.
void TPopupSelector::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            MoveMonths(-1);
            break;
        case Qt::Key_Down:
            MoveMonths(1);
            break;
        case Qt::Key_PageUp:
            MoveMonths(-4);
            break;
        case Qt::Key_PageDown:
            MoveMonths(4);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CloseUp(true);
            break;
        case Qt::Key_Escape:
        case Qt::Key_F2:
        case Qt::Key_F3:
            CloseUp(false);
            break;
        default:
            break;  // every key stays with the pop-up while it is open
    }
}

void TPopupSelector::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The list area leaves out the 1-pixel border and the scroll bar.
    if (!QRect(1, 1, FMonthW, 7 * FMonthH).contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);  // outside: Qt closes the pop-up
        return;
    }
    FPressed = true;
    // With FMonthH 20, a press at y 5 is row 0. The list moves 3 months back and the pointer moves
    // 60 pixels down onto row 3, which now shows the month that was pressed. A press on row 3
    // moves nothing.
    const int row = (event->position().toPoint().y() - 1) / FMonthH;
    MovePointer(QCursor::pos() - QPoint(0, (row - 3) * FMonthH));  // stays on the month it pressed
    MoveMonths(row - 3);
}

void TPopupSelector::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FPressed) return;
    FPressed = false;
    // A release inside the list accepts the shown month, and one outside it cancels.
    CloseUp(QRect(1, 1, FMonthW, 7 * FMonthH).contains(event->position().toPoint()));
}

void TPopupSelector::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // When CloseUp hid the pop-up itself, FClosing is already set and this call does nothing.
    CloseUp(false);  // closed by Qt on a click outside
}

// ---- TbsCalendar ----

TbsCalendar::TbsCalendar(QWidget* parent) : QWidget(parent), FPopup(new TPopupSelector(this)) {
    // The calendar takes keyboard focus by Tab and click. Its paint is opaque because paintEvent
    // fills the whole rectangle first.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FPopup->OnCloseUp = [this](QObject*, bool accept) { Guarded([&] { PopupClosed(accept); }); };
    const QDate today = Today();
    // If Today() gives an invalid date, the calendar starts on 1 January 2000. The anchor and the
    // day under the mouse start on the same date, so one day is selected.
    FDate = today.isValid() ? ClampedDate(today.year(), today.month(), today.day()) : QDate(2000, 1, 1);
    FDateStr = DateToStr(FDate);
    FAnchor = FDate;
    FUnderMouseDay = FDate;
    UpdateGeometry();
}

TbsCalendar::~TbsCalendar() = default;

void TbsCalendar::SetColorProperty(TColor& field, TColor value) {
    if (field == value) return;
    field = value;
    update();
}

void TbsCalendar::SetDate(const QDate& value) {
    ChangeDate(value);
}

void TbsCalendar::SetYear(int value) {
    // The comparison uses the value as WithYear would bound it, at least 1, so for example
    // SetYear(0) in year 1 changes nothing. SetMonth bounds to 1..12 and SetDay to at least 1 in
    // the same way.
    if (std::max(value, 1) == FDate.year()) return;
    ChangeDate(WithYear(FDate, value));
}

void TbsCalendar::SetMonth(int value) {
    if (std::clamp(value, 1, 12) == FDate.month()) return;
    ChangeDate(WithMonth(FDate, value));
}

void TbsCalendar::SetDay(int value) {
    if (std::max(value, 1) == FDate.day()) return;
    ChangeDate(WithDay(FDate, value));
}

QDate TbsCalendar::StartDate() const {
    // StartDate and FinishDate pass the same state to SelectionRange, so they always describe one
    // range.
    return SelectionRange(FDate, FAnchor, FUnderMouseDay, FInSelectMode, FSelectType).start;
}

QDate TbsCalendar::FinishDate() const {
    return SelectionRange(FDate, FAnchor, FUnderMouseDay, FInSelectMode, FSelectType).finish;
}

void TbsCalendar::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    // Turning AutoSize off lifts the fixed size that UpdateGeometry's setFixedSize left behind.
    if (!value) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    UpdateGeometry();
}

void TbsCalendar::SetOptions(TCaOptions value) {
    if (value == FOptions) return;
    FOptions = value;
    UpdateGeometry();
}

void TbsCalendar::SetSelectType(TCaSelectType value) {
    if (value == FSelectType) return;
    FSelectType = value;
    update();
}

void TbsCalendar::SetMultiSelect(bool value) {
    if (value == FMultiSelect) return;
    FMultiSelect = value;
    // The anchor is reset so the selection shrinks back to the current day.
    FAnchor = FDate;
    update();
}

void TbsCalendar::ChangeDate(const QDate& value) {
    // An invalid date is dropped. While Shift or a drag extends the selection the anchor stays
    // put, and while the button is held the day under the mouse stays with the pointer. OnChange
    // fires only on a real change, after the repaint has been requested.
    const QDate date = value.isValid() ? ClampedDate(value.year(), value.month(), value.day()) : value;
    if (!date.isValid() || date == FDate) return;
    FOldDate = FDate;
    FDate = date;
    FDateStr = DateToStr(date);
    if (!FInSelectMode) FAnchor = date;
    if (!FMouseDown) FUnderMouseDay = date;
    update();
    if (OnChange) OnChange(this, date);
}

void TbsCalendar::Step(int years, int months, int days) {
    ChangeDate(IncDate(FDate, years, months, days));
}

void TbsCalendar::UpdateGeometry() {
    const bool weeks = FOptions.testFlag(caShowWeekNum);
    // With AutoSize, a cell is the width of the short day name at index 3 plus 8, and the font
    // height plus 4 high, with edge 1. The control is then fixed to the grid's size. Without
    // AutoSize, the grid is fitted to the current size.
    if (FAutoSize) {
        const QFontMetrics fm(font());
        FGeometry =
            TCalendarGeometry{fm.horizontalAdvance(FormatSettings().ShortDayNames[3]) + 8, fm.height() + 4, 1, weeks};
        setFixedSize(FGeometry.ControlSize());
    } else {
        FGeometry = GeometryForSize(size(), 1, weeks);
    }
    update();
}

QSize TbsCalendar::sizeHint() const {
    return FGeometry.ControlSize();
}

QDate TbsCalendar::DateOfDay(int day) const {
    // Day numbers outside 1..daysInMonth spill into the next or previous month. In March, day 0 is
    // the last day of February and day 32 is 1 April. Results are kept within 1 January 1 to 31
    // December 9999.
    const QDate date = QDate(FDate.year(), FDate.month(), 1).addDays(day - 1);
    if (date < QDate(1, 1, 1)) return {1, 1, 1};
    if (date > QDate(9999, 12, 31)) return {9999, 12, 31};
    return date;
}

bool TbsCalendar::Selectable(int day) const {
    // A neighbouring month's day can be picked only when its caShowPrevMonth or caShowNextMonth
    // option is on.
    if (day < 1) return FOptions.testFlag(caShowPrevMonth);
    if (day > FDate.daysInMonth()) return FOptions.testFlag(caShowNextMonth);
    return true;
}

void TbsCalendar::DrawDay(QPainter& p, const QRect& cell, const QDate& day, TColor textColor, bool current) const {
    const TDateRange range = SelectionRange(FDate, FAnchor, FUnderMouseDay, FInSelectMode, FSelectType);
    const auto selected = [&](const QDate& d) { return IsSelectedDay(d, FDate, range, FMultiSelect, FSelectType); };
    const bool isSelected = selected(day);
    // Only the ends of a selected run are rounded. Each half cell takes the colour of the
    // neighbouring day, and the ellipse is drawn over both halves. A lone selected day gets two
    // background halves under a round mark. The first day of a run gets a plain left half and a
    // highlighted right half that joins the next day.
    if (isSelected && FOptions.testFlag(caUseEllipticSelection) &&
        !(selected(day.addDays(-1)) && selected(day.addDays(1)))) {
        // Rounded ends: half-cells join the neighbouring selected days.
        const int half = cell.width() / 2;
        p.fillRect(QRect(cell.left(), cell.top(), half, cell.height()),
                   Q(selected(day.addDays(-1)) ? FSelBackColor : FColor));
        p.fillRect(QRect(cell.left() + half, cell.top(), cell.width() - half, cell.height()),
                   Q(selected(day.addDays(1)) ? FSelBackColor : FColor));
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Q(FSelBackColor));
        p.drawEllipse(cell);
        p.restore();
    } else {
        p.fillRect(cell, Q(isSelected ? FSelBackColor : FColor));
    }
    p.setPen(Q(isSelected ? FSelFontColor : textColor));
    p.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
    // The double today frame is drawn only on the cell of the current month, not on a neighbouring
    // month's copy of the same date.
    if (current && FOptions.testFlag(caShowToday) && day == Today()) {
        p.setPen(Q(FTodayColor));
        p.drawRect(cell.adjusted(1, 1, -2, -2));
        p.drawRect(cell.adjusted(2, 2, -3, -3));
    }
    // The dotted focus frame follows FUnderMouseDay. mouseMoveEvent clears it to an invalid date
    // off the grid, which hides the frame.
    if (hasFocus() && FOptions.testFlag(caDrawFocus) && day == FUnderMouseDay) {
        p.setPen(QPen(Q(FFontColor), 1, Qt::DotLine));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void TbsCalendar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TCalendarGeometry& g = FGeometry;
    const QRect all = rect();
    p.fillRect(all, Q(FColor));  // what the grid does not cover

    // In dialog mode the calendar gets a plain frame. Otherwise its top and left edges use the
    // title colour and its bottom and right edges use the highlight colour.
    if (FInDialogMode) {
        p.setPen(Q(clWindowFrame));
        p.drawRect(all.adjusted(0, 0, -1, -1));
    } else {
        p.setPen(Q(FTitleBackColor));
        p.drawLine(all.topLeft(), all.topRight());
        p.drawLine(all.topLeft(), all.bottomLeft());
        p.setPen(Q(clBtnHighlight));
        p.drawLine(all.bottomLeft(), all.bottomRight());
        p.drawLine(all.topRight(), all.bottomRight());
    }

    const QRect title = g.TitleRect();
    p.fillRect(title, Q(FTitleBackColor));
    // The title is bevelled: light on the top and left edges, shadow on the bottom and right.
    p.setPen(Q(clBtnHighlight));
    p.drawLine(title.topLeft(), title.topRight());
    p.drawLine(title.topLeft(), title.bottomLeft());
    p.setPen(Q(clBtnShadow));
    p.drawLine(title.bottomLeft(), title.bottomRight());
    p.drawLine(title.topRight(), title.bottomRight());
    p.setPen(Q(FTitleFontColor));
    p.drawText(title, Qt::AlignCenter, CalendarTitle(FDate, FOptions.testFlag(caUseShortTitle)));

    p.setPen(Q(FFontColor));
    for (int i = 0; i < 7; ++i)
        p.drawText(g.CellRect(g.WeekColumn() + i, 1), Qt::AlignCenter, FormatSettings().ShortDayNames[i]);
    // This is the last pixel row of grid row 1, the row of day names.
    const int nameLine = g.edge + 2 * g.cellH - 1;
    p.setPen(Q(FTitleBackColor));
    p.drawLine(g.edge + g.WeekColumn() * g.cellW + 5, nameLine, all.width() - g.edge - 5, nameLine);

    if (g.weekNumbers) {
        for (int row = 0; row < 6; ++row) {
            bool nextYear = false;
            // WeekNumberShown reports through nextYear whether the number belongs to another year.
            // Such numbers are greyed in the other-month colour.
            const int n = WeekNumberShown(FDate.year(), FDate.month(), row, nextYear);
            p.setPen(Q(nextYear ? FOtherMonthColor : FFontColor));
            p.drawText(g.CellRect(0, row + 2), Qt::AlignCenter, QString::number(n));
        }
        const int x = g.edge + g.cellW - 1;
        p.setPen(Q(clBtnShadow));
        p.drawLine(x, g.edge + 2 * g.cellH + 5, x, g.edge + 8 * g.cellH - 5);
    }

    // The 42 cells are six weeks in grid rows 2 to 7. With offset 3, indexes 0 to 2 are days -2 to
    // 0 of the previous month and index 3 is day 1.
    const int offset = FirstDayOffset(FDate.year(), FDate.month());
    const int days = FDate.daysInMonth();
    for (int index = 0; index < 42; ++index) {
        const int day = index - offset + 1;
        const QRect cell = g.CellRect(index % 7 + g.WeekColumn(), index / 7 + 2);
        const bool current = day >= 1 && day <= days;
        if (!Selectable(day)) continue;  // left in the background colour
        DrawDay(p, cell, DateOfDay(day), current ? FFontColor : FOtherMonthColor, current);
    }
}

void TbsCalendar::keyPressEvent(QKeyEvent* event) {
    // Keys are ignored while a mouse drag is in progress. Shift extends the selection only for the
    // ChangeDate of this one key, and select mode is cleared afterwards.
    if (FMouseDown) return;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    FInSelectMode = FMultiSelect && event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
        case Qt::Key_PageUp:
            // Ctrl turns a month step into a year step.
            ctrl ? Step(-1, 0, 0) : Step(0, -1, 0);
            break;
        case Qt::Key_PageDown:
            ctrl ? Step(1, 0, 0) : Step(0, 1, 0);
            break;
        case Qt::Key_Home:
            ChangeDate(WithDay(FDate, 1));
            break;
        case Qt::Key_End:
            ChangeDate(WithDay(FDate, 31));
            break;
        case Qt::Key_Left:
            Step(0, 0, -1);
            break;
        case Qt::Key_Right:
            Step(0, 0, 1);
            break;
        case Qt::Key_Up:
            Step(0, 0, -7);
            break;
        case Qt::Key_Down:
            Step(0, 0, 7);
            break;
        case Qt::Key_F2:
            OpenPopup();
            break;
        case Qt::Key_F3:
            ChangeDate(Today());
            break;
        // Enter and Esc act only while the picker is open. Outside it, Esc is ignored so that it
        // reaches the parent, for example a dialog.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (FPickerForm) FPickerForm->accept();
            break;
        case Qt::Key_Escape:
            if (FPickerForm)
                FPickerForm->reject();
            else
                event->ignore();
            break;
        default:
            // Unhandled keys leave select mode and go to the base class.
            FInSelectMode = false;
            QWidget::keyPressEvent(event);
            return;
    }
    FInSelectMode = false;
}

void TbsCalendar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    // A click on the title opens the month pop-up and starts no drag.
    if (FGeometry.TitleRect().contains(at)) {
        OpenPopup();
        return;
    }
    if (!FGeometry.InDayArea(at)) return;
    FMouseDown = true;
    const int day = FGeometry.DayAt(at, FirstDayOffset(FDate.year(), FDate.month()));
    FUnderMouseDay = DateOfDay(day);
    // ChangeDate keeps the anchor in select mode, so the anchor is set by hand to start the range
    // on the clicked day. The pointer is then moved to the centre of the cell computed for the
    // date as it now stands.
    if (FMultiSelect && Selectable(day)) {
        FInSelectMode = true;
        ChangeDate(DateOfDay(day));
        FAnchor = FDate;
        MovePointer(mapToGlobal(FGeometry.DayRect(day, FirstDayOffset(FDate.year(), FDate.month())).center()));
    }
    update();
}

void TbsCalendar::mouseMoveEvent(QMouseEvent* event) {
    if (!FMouseDown) return;
    const QPoint at = event->position().toPoint();
    const int offset = FirstDayOffset(FDate.year(), FDate.month());
    // The day rows run from grid row 2 to the bottom of row 7.
    const int dayTop = FGeometry.edge + 2 * FGeometry.cellH;
    const int dayBottom = FGeometry.edge + 8 * FGeometry.cellH;
    if (FGeometry.InDayArea(at)) {
        FUnderMouseDay = DateOfDay(FGeometry.DayAt(at, offset));
        if (FInSelectMode) ChangeDate(FUnderMouseDay);
    } else if (FInSelectMode && (at.y() < dayTop - 6 || at.y() > dayBottom + 6)) {
        // Beyond the grid the selection runs on a week at a time from the day under the pointer.
        const bool up = at.y() < dayTop;
        const QPoint edgeCell(at.x(), up ? dayTop + 1 : dayBottom - 1);
        const QDate from = DateOfDay(FGeometry.DayAt(edgeCell, offset));
        ChangeDate(from.addDays(up ? -7 : 7));
        FUnderMouseDay = FDate;
        const int newOffset = FirstDayOffset(FDate.year(), FDate.month());
        MovePointer(mapToGlobal(FGeometry.DayRect(FDate.day(), newOffset).center()));
    } else {
        // Beside the grid, or within the 6-pixel margin, no day is under the mouse.
        FUnderMouseDay = QDate();
    }
    update();
}

void TbsCalendar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FMouseDown) return;
    const QPoint at = event->position().toPoint();
    const int day = FGeometry.DayAt(at, FirstDayOffset(FDate.year(), FDate.month()));
    // A release outside the grid, or on a day that cannot be picked, keeps whatever date the drag
    // left.
    const bool picked = FGeometry.InDayArea(at) && Selectable(day);
    FMouseDown = false;
    if (picked) {
        ChangeDate(DateOfDay(day));
    }
    FUnderMouseDay = FDate;
    FInSelectMode = false;
    update();
    // In dialog mode, picking a day also accepts the picker form.
    if (picked && FPickerForm) FPickerForm->accept();
}

void TbsCalendar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TbsCalendar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The pop-up is not closed when focus moved because the pop-up itself opened.
    if (event->reason() != Qt::PopupFocusReason && PopupVisible()) FPopup->CloseUp(false);
    update();
}

void TbsCalendar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateGeometry();
}

void TbsCalendar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // With AutoSize on, UpdateGeometry sets the size itself, so a resize needs no new geometry.
    if (!FAutoSize) UpdateGeometry();
}

bool TbsCalendar::PopupVisible() const {
    return FPopup->isVisible();
}

void TbsCalendar::OpenPopup() {
    if (PopupVisible()) return;
    setFocus(Qt::OtherFocusReason);
    // The pop-up is centred on the title, in screen coordinates.
    FPopup->Popup(mapToGlobal(FGeometry.TitleRect().center()));
}

void TbsCalendar::PopupClosed(bool accept) {
    setFocus(Qt::OtherFocusReason);
    if (!accept) return;
    const QDate picked = FPopup->Date();
    // The year and month come from the pop-up and the day from the calendar, combined through
    // ClampedDate. A cancel only brings the focus back.
    ChangeDate(ClampedDate(picked.year(), picked.month(), FDate.day()));
}

void TbsCalendar::ShowPicker() {
    // Only one picker is open at a time. The start date and the current parent are kept so
    // PickerFinished can restore them.
    if (FPickerForm) return;
    FInDialogMode = true;
    FPickerStartDate = FDate;
    FHomeParent = parentWidget();
    auto* form = new QDialog(CustomParent, Qt::Dialog | Qt::FramelessWindowHint);
    FPickerForm = form;
    form->setObjectName("bsCalendarPicker");
    form->resize(kPickerSize);
    QRect box;
    QScreen* screen = CustomParent ? CustomParent->screen() : QGuiApplication::primaryScreen();
    if (CustomParent) box = QRect(CustomParent->mapToGlobal(QPoint(0, 0)), CustomParent->size());
    // caTop places the picker above the box. caCenter, or no CustomParent, centres it. Anything
    // else places it under the box.
    const TDropDownPosition where = Position == caTop                       ? TDropDownPosition::Top
                                    : Position == caCenter || !CustomParent ? TDropDownPosition::Center
                                                                            : TDropDownPosition::Bottom;
    form->move(DropDownOrigin(box, kPickerSize, screen ? screen->geometry() : QRect(), where));
    // The calendar moves into the form. UpdateGeometry runs after show() and the form is fixed to
    // the calendar's size, so the form ends up at the calendar's size and not kPickerSize.
    setParent(form);
    move(0, 0);
    show();
    UpdateGeometry();
    form->setFixedSize(size());
    connect(form, &QDialog::finished, this, [this](int result) { Guarded([&] { PickerFinished(result); }); });
    // open() returns at once. The answer comes later through finished.
    form->open();
    setFocus(Qt::OtherFocusReason);
}

void TbsCalendar::PickerFinished(int result) {
    const bool accepted = result == QDialog::Accepted;
    // A cancel restores the start date through ChangeDate, so OnChange fires again.
    if (!accepted) ChangeDate(FPickerStartDate);
    hide();
    QDialog* form = FPickerForm;
    setParent(FHomeParent);
    FPickerForm = nullptr;
    FInDialogMode = false;
    // The form is deleted later because this runs inside its own finished signal.
    if (form) form->deleteLater();
    update();
    // PickerClosed is emitted last, so its listeners find the calendar back in its home parent.
    emit PickerClosed(accepted);
}

bool TbsCalendar::Execute() {
    bool accepted = false;
    QEventLoop loop;
    // The loop is connected before ShowPicker. If a picker was already open, the loop waits for
    // that picker's answer. Without a form, Execute returns false at once.
    connect(this, &TbsCalendar::PickerClosed, &loop, [&](bool ok) {
        accepted = ok;
        loop.quit();
    });
    ShowPicker();
    if (FPickerForm) loop.exec();
    return accepted;
}
