// components/bsCalendar.h — the month calendar: a month painted with its title, day names,
// optional week numbers and the neighbouring months' days; keyboard and mouse navigation; one
// day, a week, a work week or a range selected; a month/year pop-up; and a small modal picker
// under an edit box (dialog mode).
#pragma once
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "CalendarMath.h"
#include "Colors.h"

class TbsCalendar;

enum TCaOption {
    caDrawFocus = 0x01,
    caShowPrevMonth = 0x02,
    caShowNextMonth = 0x04,
    caShowToday = 0x08,
    caShowWeekNum = 0x10,
    caUseEllipticSelection = 0x20,
    caUseShortTitle = 0x40,
};
Q_DECLARE_FLAGS(TCaOptions, TCaOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCaOptions)

enum TCaControlPosition { caBottom, caTop, caCenter };

using TChangeDateEvent = std::function<void(QObject* Sender, const QDate& newDate)>;
using TCloseUpEvent = std::function<void(QObject* Sender, bool Accept)>;

// The month selector's scroll bar: its thumb springs back to the middle after every move.
class TDCMSelScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    explicit TDCMSelScrollBar(QWidget* parent);
};

// Seven months around its date; a click on one picks it, the scroll bar and the keys move them.
class TPopupSelector final : public QWidget {
    Q_OBJECT
public:
    explicit TPopupSelector(TbsCalendar* calendar);

    QDate Date() const { return FDate; }
    void SetDate(const QDate& value);
    TCloseUpEvent OnCloseUp;

    // Shown centred on `centre` (screen coordinates) with the calendar's date.
    void Popup(const QPoint& centre);
    void CloseUp(bool accept);
    void MoveMonths(int months);
    TDCMSelScrollBar* ScrollBar() const { return FScrollBar; }
    // The thumb's timer: running while the thumb is held off the middle.
    const QTimer& Timer() const { return FTimer; }
    int MonthHeight() const { return FMonthH; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Measure();
    void ScrollAction(int action);
    void ThumbMoved(int position);

    TbsCalendar* FCalendar;
    TDCMSelScrollBar* FScrollBar;
    QTimer FTimer;
    int FTimerMonths = 0;
    QDate FDate;
    int FMonthW = 0;
    int FMonthH = 0;
    bool FPressed = false;  // a release counts only after a press inside the list
    bool FClosing = false;
};

class TbsCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TbsCalendar(QWidget* parent = nullptr);
    ~TbsCalendar() override;

    // Clamped between 1 January 1 and 31 December 9999; an equal date changes nothing.
    QDate Date() const { return FDate; }
    void SetDate(const QDate& value);
    QString DateStr() const { return FDateStr; }  // the date as a short date
    int Year() const { return FDate.year(); }
    int Month() const { return FDate.month(); }
    int Day() const { return FDate.day(); }
    void SetYear(int value);
    void SetMonth(int value);
    void SetDay(int value);
    // The selected range: see SelectionRange.
    QDate StartDate() const;
    QDate FinishDate() const;

    TColor SelFontColor() const { return FSelFontColor; }
    void SetSelFontColor(TColor value) { SetColorProperty(FSelFontColor, value); }
    TColor SelBackColor() const { return FSelBackColor; }
    void SetSelBackColor(TColor value) { SetColorProperty(FSelBackColor, value); }
    TColor TitleFontColor() const { return FTitleFontColor; }
    void SetTitleFontColor(TColor value) { SetColorProperty(FTitleFontColor, value); }
    TColor TitleBackColor() const { return FTitleBackColor; }
    void SetTitleBackColor(TColor value) { SetColorProperty(FTitleBackColor, value); }
    TColor OtherMonthColor() const { return FOtherMonthColor; }
    void SetOtherMonthColor(TColor value) { SetColorProperty(FOtherMonthColor, value); }
    TColor TodayColor() const { return FTodayColor; }
    void SetTodayColor(TColor value) { SetColorProperty(FTodayColor, value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { SetColorProperty(FColor, value); }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value) { SetColorProperty(FFontColor, value); }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TCaOptions Options() const { return FOptions; }
    void SetOptions(TCaOptions value);
    TCaSelectType SelectType() const { return FSelectType; }
    void SetSelectType(TCaSelectType value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);

    TChangeDateEvent OnChange;  // after every change of Date
    TCaControlPosition Position = caBottom;
    QPointer<QWidget> CustomParent;  // the edit box the picker opens under

    // Dialog mode: the picker opens under CustomParent (centred on the screen without one) and
    // PickerClosed tells whether a date was picked; cancelled, the date goes back to where it
    // was. ShowPicker returns at once; Execute waits for the answer.
    void ShowPicker();
    bool Execute();
    bool InDialogMode() const { return FInDialogMode; }
    QDialog* PickerForm() const { return FPickerForm; }

    TPopupSelector* PopupSelector() const { return FPopup; }
    bool PopupVisible() const;
    void OpenPopup();
    TCalendarGeometry Geometry() const { return FGeometry; }
    QSize sizeHint() const override;

signals:
    void PickerClosed(bool accepted);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TPopupSelector;

    void SetColorProperty(TColor& field, TColor value);
    void ChangeDate(const QDate& value);
    void Step(int years, int months, int days);
    void UpdateGeometry();
    // The date of a grid cell's day number (neighbouring months' days included), and whether a
    // click may pick it.
    QDate DateOfDay(int day) const;
    bool Selectable(int day) const;
    void PopupClosed(bool accept);
    void PickerFinished(int result);
    void DrawDay(QPainter& p, const QRect& cell, const QDate& day, TColor textColor, bool current) const;

    QDate FDate;
    QString FDateStr;
    QDate FOldDate;
    QDate FAnchor;
    QDate FUnderMouseDay;
    TColor FSelFontColor = clHighlightText;
    TColor FSelBackColor = clHighlight;
    TColor FTitleFontColor = clWindowText;
    TColor FTitleBackColor = TColor(0xF0CAA6);
    TColor FOtherMonthColor = clGrayText;
    TColor FTodayColor = TColor(0x000080);
    TColor FColor = clWindow;
    TColor FFontColor = clWindowText;
    bool FAutoSize = true;
    TCaOptions FOptions = caDrawFocus | caShowPrevMonth | caShowNextMonth | caShowToday;
    TCaSelectType FSelectType = stOneDay;
    bool FMultiSelect = false;
    TCalendarGeometry FGeometry;
    int FOffset1stDay = 0;
    bool FMouseDown = false;
    bool FInSelectMode = false;
    bool FInDialogMode = false;
    TPopupSelector* FPopup{};  // a child: the calendar owns it
    QPointer<QDialog> FPickerForm;
    QDate FPickerStartDate;
    QPointer<QWidget> FHomeParent;
};
