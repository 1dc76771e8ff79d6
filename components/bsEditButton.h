// components/bsEditButton.h — an edit box with a small button inside its right edge that opens a
// drop-down calendar, the calculator, or a file dialog, and writes the answer into the box.
#pragma once
#include <QToolButton>

#include "bsEdit.h"

enum TControlTypes { ctCalendar, ctCalculator, ctDown, ctLookup };
enum TControlPosition { cpBottom, cpTop, cpCenter };
enum TDialogOption { doNone, doOpenDialog, doSaveDialog };

class TbsEditButton : public TbsEdit {
    Q_OBJECT
public:
    explicit TbsEditButton(QWidget* parent = nullptr);

    TDialogOption DialogOption = doNone;   // what ctDown and ctLookup open
    TNotifyEvent OnBtnClick;               // after the button's action, last
    TControlPosition Position = cpBottom;  // where the calendar or calculator opens
    TControlTypes ControlType() const { return FControlType; }
    void SetControlType(TControlTypes value);  // and the button's glyph
    QToolButton* Button() const { return FButton; }

    // The button's action, also run by the Down key. The calendar and the calculator open
    // without waiting; when they close the box takes their answer and the focus, and then
    // OnBtnClick is raised.
    virtual void ExecuteButton();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void DoEnter() override;
    bool DoExit() override;
    void Change() override;

private:
    void PlaceButton();
    void LoadGlyph(const QString& name);
    void OpenCalendar();
    void OpenCalculator();
    void ButtonDone(bool takeFocus);

    TControlTypes FControlType = ctDown;
    QString FGlyph;
    QToolButton* FButton;  // a child: the box owns it
};
