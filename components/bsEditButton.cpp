/*
 * Builds an edit box with a tool button kept inside its right edge. The constructor creates the
 * button and its glyph and connects its click to ExecuteButton. PlaceButton re-lays the button and
 * reserves a right text margin on resize, font change, entry, exit and each change. The Down key
 * also runs the button, and a calendar box has date keys. The calendar and calculator answer later
 * through their close signals and then take the focus, while the file dialogs answer at once and
 * leave the focus alone; OnBtnClick comes last either way.
 */
#include "bsEditButton.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

#include "Clock.h"
#include "FormatSettings.h"
#include "Guarded.h"
#include "Prompter.h"
#include "bsCalculator.h"
#include "bsCalendar.h"

namespace {

// In pixels; the button sits 2 pixels in from the top, bottom and right edges.
constexpr int kButtonWidth = 15;

const char* GlyphOf(TControlTypes type) {
    switch (type) {
        case ctCalendar:
            return "tcCalendar";
        case ctCalculator:
            return "tcCalculator";
        case ctLookup:
            return "tcLookup";
        default:
            // ctDown and any other type get "tcDown"; the constructor's "tcDownArrow" shows only
            // until SetControlType is called.
            return "tcDown";
    }
}

}  // namespace

TbsEditButton::TbsEditButton(QWidget* parent) : TbsEdit(parent), FButton(new QToolButton(this)) {
    FButton->setObjectName("Button");
    FButton->setCursor(Qt::ArrowCursor);
    // With no focus of its own, a click leaves the focus in the box, so no DoExit check runs.
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setIconSize(QSize(10, 10));
    LoadGlyph("tcDownArrow");
    connect(FButton, &QToolButton::clicked, this, [this] { Guarded([this] { ExecuteButton(); }); });
    PlaceButton();
}

void TbsEditButton::SetControlType(TControlTypes value) {
    FControlType = value;
    LoadGlyph(GlyphOf(value));
}

// The glyph's shape in the button's text colour, so it reads on every theme's buttons.
void TbsEditButton::LoadGlyph(const QString& name) {
    FGlyph = name;
    const QPixmap shape(":/glyphs/" + name + ".xpm");
    QPixmap glyph(shape.size());
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.drawPixmap(0, 0, shape);
    // SourceIn keeps the shape's alpha and replaces its colours with ButtonText.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(glyph.rect(), FButton->palette().color(QPalette::ButtonText));
    p.end();
    FButton->setIcon(QIcon(glyph));
}

void TbsEditButton::PlaceButton() {
    const int minimum = fontMetrics().height() + 2;
    if (minimumHeight() < minimum) setMinimumHeight(minimum);
    // Example: a 120×22 box puts the 15-pixel button at x 103, y 2, 18 pixels high.
    FButton->setGeometry(width() - kButtonWidth - 2, 2, kButtonWidth, height() - 4);
    setTextMargins(0, 0, kButtonWidth + 2, 0);  // the text never runs under the button
}

void TbsEditButton::resizeEvent(QResizeEvent* event) {
    TbsEdit::resizeEvent(event);
    PlaceButton();
}

void TbsEditButton::changeEvent(QEvent* event) {
    TbsEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) PlaceButton();
    // The glyph is re-tinted, so a palette change recolours it.
    if (event->type() == QEvent::PaletteChange && !FGlyph.isEmpty()) LoadGlyph(FGlyph);
}

void TbsEditButton::keyPressEvent(QKeyEvent* event) {
    // Only unmodified keys, or keypad ones, get the button's shortcuts.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Down) {
            ExecuteButton();
            return;
        }
        // PageUp and PageDown give the year's first and last day, Home and End the month's, and Up
        // today; any other key leaves the date invalid and falls through.
        if (FControlType == ctCalendar) {
            const QDate today = Today();
            QDate date;
            switch (event->key()) {
                case Qt::Key_PageUp:
                    date = QDate(today.year(), 1, 1);
                    break;
                case Qt::Key_PageDown:
                    date = QDate(today.year(), 12, 31);
                    break;
                case Qt::Key_End:
                    date = QDate(today.year(), today.month(), today.daysInMonth());
                    break;
                case Qt::Key_Home:
                    date = QDate(today.year(), today.month(), 1);
                    break;
                case Qt::Key_Up:
                    date = today;
                    break;
                default:
                    break;
            }
            if (date.isValid()) {
                setText(DateToStr(date));
                return;
            }
        }
    }
    TbsEdit::keyPressEvent(event);
}

void TbsEditButton::DoEnter() {
    PlaceButton();
    // Entry by a left-button press keeps the click's cursor placement instead of selecting
    // everything.
    if (!QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)) selectAll();
    TbsEdit::DoEnter();
}

bool TbsEditButton::DoExit() {
    // Re-placed even when the check failed.
    const bool passed = TbsEdit::DoExit();
    PlaceButton();
    return passed;
}

void TbsEditButton::Change() {
    PlaceButton();
    TbsEdit::Change();
    // While focused, formatting waits for the exit.
    if (hasFocus()) return;
    // Text written from outside is formatted as on leaving; a number that does not read stays
    // as written, to be reported when the box is left.
    try {
        ExitFormatting();
    } catch (const EConvertError&) {
    }
}

void TbsEditButton::ExecuteButton() {
    switch (FControlType) {
        case ctCalendar:
            OpenCalendar();
            return;
        case ctCalculator:
            OpenCalculator();
            return;
        default:
            break;
    }
    QString chosen;
    // With doNone, or a cancelled dialog, chosen stays empty and the text is kept, but ButtonDone
    // still raises OnBtnClick.
    if (DialogOption == doOpenDialog)
        chosen = prompter().openFileName("Abrir", QString(), QString());
    else if (DialogOption == doSaveDialog)
        chosen = prompter().saveFileName("Salvar como", text(), QString(), QString());
    if (!chosen.isEmpty()) setText(chosen);
    ButtonDone(false);
}

void TbsEditButton::OpenCalendar() {
    auto* calendar = new TbsCalendar(this);  // hidden here until the picker shows it
    calendar->hide();
    calendar->CustomParent = this;
    QDate date;
    // A preset is made only when the text reads as a date; otherwise the calendar keeps its own
    // date.
    if (!text().trimmed().isEmpty() && TryStrToDate(text(), date)) calendar->SetDate(date);
    calendar->Position = static_cast<TCaControlPosition>(Position);
    connect(calendar, &TbsCalendar::PickerClosed, this, [this, calendar] {
        Guarded([&] {
            // deleteLater defers the deletion, so the emitting calendar outlives its own signal
            // and Date() can still be read below.
            calendar->deleteLater();
            // Written in the box's DateFormat, which may differ from the "dd/MM/yyyy" the date
            // check forces.
            setText(FormatDateTime(DateFormat(), calendar->Date()));
            ButtonDone(true);
        });
    });
    calendar->ShowPicker();
}

void TbsEditButton::OpenCalculator() {
    auto* calculator = new TbsCalculator(this);
    calculator->CustomParent = this;
    calculator->Position = static_cast<TCcControlPosition>(Position);
    connect(calculator, &TbsCalculator::Closed, this, [this, calculator] {
        Guarded([&] {
            calculator->deleteLater();
            // The calculator's display text is written as it stands; Change then handles it like
            // any other assigned text.
            setText(calculator->CalcDisplay);
            ButtonDone(true);
        });
    });
    calculator->Show();
}

void TbsEditButton::ButtonDone(bool takeFocus) {
    // Focus is taken only when it can be; OnBtnClick fires either way.
    if (takeFocus && isEnabled() && isVisible()) setFocus(Qt::OtherFocusReason);
    if (OnBtnClick) OnBtnClick(this);
}
