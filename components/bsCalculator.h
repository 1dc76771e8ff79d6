// components/bsCalculator.h — the drop-down calculator: a small four-function calculator that
// opens beside an edit box and hands back its result, or the box's own text, as text.
#pragma once
#include <QDialog>
#include <QPointer>
#include <functional>

#include "CalculatorEngine.h"

class QFrame;
class QLineEdit;
class QPushButton;

enum TCcControlPosition { ccBottom, ccTop, ccCenter };

// The calculator's borderless form. Both "Cancela" (the box's text back) and "Recupera" (the
// display back) close it with the OK result.
class TFbsCalculator final : public QDialog {
    Q_OBJECT
public:
    explicit TFbsCalculator(QWidget* owner);

    QString eEntry;  // the edit box's text when the calculator opened
    bool IsCanceled = false;

    QLineEdit* eDisplay{};
    QFrame* pNumbers{};
    QFrame* pFunctions{};
    QFrame* pClear{};
    QFrame* pClearHistory{};
    QPushButton* btn0{};
    QPushButton* btn1{};
    QPushButton* btn2{};
    QPushButton* btn3{};
    QPushButton* btn4{};
    QPushButton* btn5{};
    QPushButton* btn6{};
    QPushButton* btn7{};
    QPushButton* btn8{};
    QPushButton* btn9{};
    QPushButton* btnDecimal{};
    QPushButton* btnPercent{};
    QPushButton* btnPlus{};
    QPushButton* btnMinus{};
    QPushButton* btnMultiply{};
    QPushButton* btnDivide{};
    QPushButton* btnBK{};
    QPushButton* btnClear{};
    QPushButton* btnCancelEntry{};
    QPushButton* btnPlusMinus{};
    QPushButton* btnEquals{};
    QPushButton* btnESC{};
    QPushButton* btnSelect{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildLayout();
    void bindEvents();
    // One button's step on the engine, guarded; the display shows the outcome.
    void Press(const std::function<void()>& step);
    void btnESCClick();
    void btnSelectClick();

    TCalculatorEngine FEngine;
};

class TbsCalculator : public QObject {
    Q_OBJECT
public:
    explicit TbsCalculator(QObject* owner = nullptr);
    ~TbsCalculator() override;  // a form still open goes with it: nothing would take its answer

    QPointer<QWidget> CustomParent;  // the edit box it opens beside; its "text" is the entry
    QString CalcDisplay;             // the result once closed
    TCcControlPosition Position = ccBottom;

    // Opens the form beside the box without waiting; Closed tells whether it closed with OK.
    // Execute waits for that answer. Afterwards the focus moves on from the box, as Tab does.
    void Show();
    bool Execute();
    TFbsCalculator* Form() const { return FForm; }

signals:
    void Closed(bool accepted);

private:
    void FormFinished(int result);

    QPointer<TFbsCalculator> FForm;
};
