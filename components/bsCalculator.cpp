/*
 * A pop-up calculator. TFbsCalculator is a frameless, fixed-size dialog of button panels over
 * FEngine, whose Display text is copied into the read-only display after every button step; keys
 * are mapped onto button clicks, so keyboard and mouse take one path. TbsCalculator owns at most
 * one form at a time: Show places it beside CustomParent, keeps the parent's text in eEntry and
 * opens it without blocking. When the form finishes, FormFinished sets CalcDisplay (the entry on
 * cancel, else the display), frees the form, moves focus past the parent and emits Closed, which
 * Execute waits on in a local event loop.
 */
#include "bsCalculator.h"

#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "Colors.h"
#include "DropDownPlacement.h"
#include "Guarded.h"
#include "Prompter.h"

namespace {

constexpr QSize kFormSize(183, 188);
constexpr TColor kPaleBlue = 16776176;

QFrame* Panel(QWidget* parent, const char* name, const QRect& geometry, QFrame::Shadow shadow) {
    auto* panel = new QFrame(parent);
    if (name) panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

QPushButton* Button(QWidget* panel, const char* name, const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);  // no button is a tab stop: the keys go to the form
    button->setGeometry(geometry);
    return button;
}

void Paint(QWidget* widget, QPalette::ColorRole role, TColor color) {
    QPalette palette = widget->palette();
    palette.setColor(role, ColorToQColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Moves the focus to the control after `box` in its window's tab order, as Tab would.
void FocusNextAfter(QWidget* box) {
    // Goes once round the focus chain, stopping back at box, and takes the first control in the
    // same window that accepts Tab focus, is enabled and is shown; if none does, focus stays.
    for (QWidget* w = box->nextInFocusChain(); w && w != box; w = w->nextInFocusChain()) {
        if (w->window() == box->window() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(box->window())) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace

// ---- TFbsCalculator ----

TFbsCalculator::TFbsCalculator(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("FbsCalculator");
    // The layout comes first: bindEvents connects the buttons it creates.
    buildLayout();
    bindEvents();
}

void TFbsCalculator::buildLayout() {
    setFixedSize(kFormSize);
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    setFont(tahoma);
    Paint(this, QPalette::Window, clBtnFace);

    eDisplay = new QLineEdit(this);
    eDisplay->setObjectName("eDisplay");
    eDisplay->setGeometry(4, 4, 169, 21);
    eDisplay->setReadOnly(true);
    // No child of the form takes focus, so typed keys reach its keyPressEvent.
    eDisplay->setFocusPolicy(Qt::NoFocus);
    QFont display("MS Sans Serif");
    display.setPixelSize(11);
    display.setBold(true);
    eDisplay->setFont(display);
    Paint(eDisplay, QPalette::Base, kPaleBlue);
    Paint(eDisplay, QPalette::Text, clBlack);
    eDisplay->setText(FEngine.Display);

    pClear = Panel(this, "pClear", QRect(4, 29, 169, 26), QFrame::Raised);
    btnBK = Button(pClear, "btnBK", "BK", QRect(3, 3, 39, 20));
    btnClear = Button(pClear, "btnClear", "C", QRect(44, 3, 39, 20));
    btnCancelEntry = Button(pClear, "btnCancelEntry", "CE", QRect(85, 3, 39, 20));
    btnPlusMinus = Button(pClear, "btnPlusMinus", "+/-", QRect(126, 3, 40, 20));

    pNumbers = Panel(this, "pNumbers", QRect(4, 58, 104, 101), QFrame::Raised);
    Paint(pNumbers, QPalette::Window, kPaleBlue);
    const auto digit = [this](const char* name, const QString& caption, int column, int row) {
        // Column 2, row 1 (btn6) gives QRect(69, 27, 31, 22).
        return Button(pNumbers, name, caption, QRect(3 + column * 33, 3 + row * 24, 31, 22));
    };
    btn7 = digit("btn7", "7", 0, 0);
    btn8 = digit("btn8", "8", 1, 0);
    btn9 = digit("btn9", "9", 2, 0);
    btn4 = digit("btn4", "4", 0, 1);
    btn5 = digit("btn5", "5", 1, 1);
    btn6 = digit("btn6", "6", 2, 1);
    btn1 = digit("btn1", "1", 0, 2);
    btn2 = digit("btn2", "2", 1, 2);
    btn3 = digit("btn3", "3", 2, 2);
    btn0 = digit("btn0", "0", 0, 3);
    btnDecimal = digit("btnDecimal", ",", 1, 3);
    btnPercent = digit("btnPercent", "%", 2, 3);

    pFunctions = Panel(this, "pFunctions", QRect(111, 58, 30, 101), QFrame::Raised);
    btnPlus = Button(pFunctions, "btnPlus", "+", QRect(3, 3, 24, 22));
    btnMinus = Button(pFunctions, "btnMinus", "-", QRect(3, 27, 24, 22));
    btnMultiply = Button(pFunctions, "btnMultiply", "*", QRect(3, 51, 24, 22));
    btnDivide = Button(pFunctions, "btnDivide", "/", QRect(3, 75, 24, 22));

    pClearHistory = Panel(this, "pClearHistory", QRect(144, 58, 29, 101), QFrame::Raised);
    btnEquals = Button(pClearHistory, "btnEquals", "=", QRect(3, 3, 23, 94));

    QFrame* pButtons = Panel(this, nullptr, QRect(4, 162, 169, 24), QFrame::Raised);
    btnESC = Button(pButtons, "btnESC", "Cancela", QRect(2, 2, 82, 20));
    btnSelect = Button(pButtons, "btnSelect", "Recupera", QRect(85, 2, 82, 20));
}

void TFbsCalculator::bindEvents() {
    // Each button's index is its digit, so d is the digit pressed.
    const QPushButton* digits[] = {btn0, btn1, btn2, btn3, btn4, btn5, btn6, btn7, btn8, btn9};
    for (int d = 0; d < 10; ++d)
        connect(digits[d], &QPushButton::clicked, this, [this, d] { Press([&] { FEngine.Digit(d); }); });
    connect(btnDecimal, &QPushButton::clicked, this, [this] { Press([&] { FEngine.Decimal(); }); });
    connect(btnPercent, &QPushButton::clicked, this, [this] {
        Press([&] {
            // Percent and Operator report a division by zero by returning false; Press still
            // copies the engine's display afterwards.
            if (!FEngine.Percent()) prompter().message(TCalculatorEngine::DivideByZeroMessage());
        });
    });
    const std::pair<QPushButton*, char> operators[] = {
        {btnPlus, '+'}, {btnMinus, '-'}, {btnMultiply, '*'}, {btnDivide, '/'}, {btnEquals, '='}};
    for (const auto& [button, op] : operators) {
        connect(button, &QPushButton::clicked, this, [this, op = op] {
            Press([&] {
                if (!FEngine.Operator(QChar(op))) prompter().message(TCalculatorEngine::DivideByZeroMessage());
            });
        });
    }
    connect(btnPlusMinus, &QPushButton::clicked, this, [this] { Press([&] { FEngine.PlusMinus(); }); });
    connect(btnCancelEntry, &QPushButton::clicked, this, [this] { Press([&] { FEngine.ClearEntry(); }); });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        Press([&] {
            FEngine.Clear();
            IsCanceled = false;
        });
    });
    connect(btnBK, &QPushButton::clicked, this, [this] { Press([&] { FEngine.Backspace(); }); });
    // Cancela and Recupera close the form, so they skip Press's display refresh.
    connect(btnESC, &QPushButton::clicked, this, [this] { Guarded([this] { btnESCClick(); }); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { Guarded([this] { btnSelectClick(); }); });
}

void TFbsCalculator::Press(const std::function<void()>& step) {
    Guarded(step);
    eDisplay->setText(FEngine.Display);
}

void TFbsCalculator::btnESCClick() {
    // Cancela also finishes as Accepted, so Closed reports true; only IsCanceled makes
    // FormFinished give back the original entry.
    IsCanceled = true;
    done(QDialog::Accepted);
}

void TFbsCalculator::btnSelectClick() {
    done(QDialog::Accepted);
}

void TFbsCalculator::keyPressEvent(QKeyEvent* event) {
    QPushButton* button = nullptr;
    switch (event->key()) {
        case Qt::Key_Delete:
            button = btnClear;
            break;
        case Qt::Key_Backspace:
            // Backspace clears the entry, as CE does, not BK.
            button = btnCancelEntry;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            button = btnEquals;
            break;
        case Qt::Key_Escape:
            // Escape goes to Cancela instead of the dialog's own reject.
            button = btnESC;
            break;
        default: {
            const QString typed = event->text();
            const QString keys = "0123456789%*+-/.,";
            // The keys and buttons run in parallel: typing '*' finds index 11 and btnMultiply, and
            // both '.' and ',' end on btnDecimal.
            QPushButton* const buttons[] = {btn0,    btn1,     btn2,      btn3,       btn4,       btn5,
                                            btn6,    btn7,     btn8,      btn9,       btnPercent, btnMultiply,
                                            btnPlus, btnMinus, btnDivide, btnDecimal, btnDecimal};
            // Only a single typed character is looked up; other text maps to nothing.
            const qsizetype at = typed.size() == 1 ? keys.indexOf(typed.at(0)) : -1;
            if (at >= 0) button = buttons[at];
        }
    }
    // click() emits clicked, so keys take the same handlers as the mouse; other keys get the
    // dialog's default handling.
    if (button)
        button->click();
    else
        QDialog::keyPressEvent(event);
}

void TFbsCalculator::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Without a window frame, an edge keeps the calculator apart from the window under it.
    QPainter p(this);
    p.setPen(ColorToQColor(clBtnShadow));
    // Shrinking by one keeps the one-pixel outline's right and bottom edges inside the form.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- TbsCalculator ----

TbsCalculator::TbsCalculator(QObject* owner) : QObject(owner) {}

TbsCalculator::~TbsCalculator() {
    delete FForm;
}

void TbsCalculator::Show() {
    // One form at a time: Show while one is open does nothing.
    if (FForm) return;
    FForm = new TFbsCalculator(CustomParent);
    QRect box;
    QScreen* screen = CustomParent ? CustomParent->screen() : QGuiApplication::primaryScreen();
    // Without a parent the box stays empty and the form is centred.
    if (CustomParent) box = QRect(CustomParent->mapToGlobal(QPoint(0, 0)), CustomParent->size());
    const TDropDownPosition where = Position == ccTop                       ? TDropDownPosition::Top
                                    : Position == ccCenter || !CustomParent ? TDropDownPosition::Center
                                                                            : TDropDownPosition::Bottom;
    FForm->move(DropDownOrigin(box, kFormSize, screen ? screen->geometry() : QRect(), where));
    // eEntry keeps the parent's text to give back on cancel; a parent without a text property
    // gives an empty string.
    FForm->eEntry = CustomParent ? CustomParent->property("text").toString() : QString();
    connect(FForm, &QDialog::finished, this, [this](int result) { Guarded([&] { FormFinished(result); }); });
    // open() shows the form and returns at once; the result comes through finished.
    FForm->open();
}

bool TbsCalculator::Execute() {
    bool accepted = false;
    QEventLoop loop;
    connect(this, &TbsCalculator::Closed, &loop, [&](bool ok) {
        accepted = ok;
        loop.quit();
    });
    Show();
    // The loop waits only while a form shows, including one left open by an earlier Show;
    // otherwise Execute returns false at once.
    if (FForm && FForm->isVisible()) loop.exec();
    return accepted;
}

void TbsCalculator::FormFinished(int result) {
    TFbsCalculator* form = FForm;
    // FForm is cleared first, so a Show from a Closed handler opens a new form.
    FForm = nullptr;
    CalcDisplay = form->IsCanceled ? form->eEntry : form->eDisplay->text();
    // deleteLater, not delete: FormFinished runs from the form's own finished signal, so the form
    // is freed once control returns to the event loop.
    form->deleteLater();
    // Focus moves on past the parent, as Tab would.
    if (CustomParent) FocusNextAfter(CustomParent);
    emit Closed(result == QDialog::Accepted);
}
