// components/bsEdit.h — the edit box of every dialog: a focus colour, Enter as Tab, Esc gives back
// the text it had on entry, upper-case entry, and typed entry (integer, decimal, date, time)
// that is completed and checked when the box is left.
#pragma once
#include <QLineEdit>

#include "Colors.h"
#include "CustomConnection.h"
#include "EditTexts.h"
#include "PxoValues.h"

class QKeyEvent;

enum TEditAlign { eaLeft, eaRight, eaCenter };
// ecIdentifier: a box of object names, upper case outside double quotes as a statement reads a name,
// what is between them kept as typed ("seq_pedido" stays, seq_pedido becomes SEQ_PEDIDO).
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase, ecIdentifier };

// What the edit and combo boxes share: the colours while entered and after, Enter as Tab, the
// text on entry that Esc gives back, the entry and exit events, and the decimals of their numbers.
class TbsEntryBox {
public:
    TColor ColorNoFocus = clWindow;  // its colour when it was created, taken back while it is left
    QString TextAtEnter;             // the text when it last got or lost the focus

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    bool EnterAsTab = true;
    TColor ColorOnFocus = clInfoBk;
    TColor ColorOnExit = clWindow;
    int EditPrecision = 0;  // decimals of the number values

protected:
    ~TbsEntryBox() = default;

    bool FEntered = false;  // entered and not yet left; a window losing activation does not leave
};

// OnEnter fires after the box's own entry step, OnExit only when the value passed its check.
class TbsEdit : public QLineEdit, public TbsEntryBox {
    Q_OBJECT
public:
    explicit TbsEdit(QWidget* parent = nullptr);

    TNotifyEvent OnChange;  // on every change of the text

    bool DateBrFormat = true;  // the date check writes "dd/MM/yyyy" whatever DateFormat says
    bool TimeFull = false;     // "hh:mm:ss" instead of "hh:mm"
    TEditTypes EditType = etString;
    bool ForcesDateTime = false;   // a blank date or time fails its check too
    bool UseTextAsDecimal = true;  // on leaving, an etFloat box shows thousands separators

    QString DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString& value);  // blank stores "dd/MM/yyyy"
    TEditAlign EditAlign() const { return FEditAlign; }
    void SetEditAlign(TEditAlign value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);  // typed and assigned text alike
    TColor Color() const { return FColor; }
    void SetColor(TColor value);

    // The values the box took when its text last changed or it was left. Setting one writes its
    // text: integers and floats when the value differs, dates and times unless 0.
    int ValueInteger() const { return FValueInteger; }
    void SetValueInteger(int value);
    TDateTime ValueDate() const { return FValueDate; }
    void SetValueDate(const TDateTime& value);
    TDateTime ValueTime() const { return FValueTime; }
    void SetValueTime(const TDateTime& value);
    double ValueFloat() const { return FValueFloat; }
    void SetValueFloat(double value);
    QString ValueDecimal() const { return FValueDecimal; }    // "1234,50"
    QString ValueFloatStr() const { return FValueFloatStr; }  // "1234.50"

    // Read from the text as it stands. Dates and times give whole days and fractions of a day
    // (0 when they do not read); numbers raise EConvertError when they do not read.
    int GetValueInteger() const;
    double GetValueFloat() const;
    QString GetValueDecimal() const;
    QString GetValueFloatStr() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

    virtual void DoEnter();
    // False when the value failed its check: the focus goes back to the box.
    virtual bool DoExit();
    virtual void Change();
    // The exit's formatting: a trailing minus to the front, then the number values and texts.
    // Raises EConvertError when the number does not read.
    void ExitFormatting();
    // Writes the text keeping the cursor as far from the end as it was.
    void ReplaceText(const QString& text);

private:
    bool CheckDate();
    bool CheckTime();
    // A failed check leaves the values at 0, shows why, and takes the focus back.
    void Refuse(const QString& message);
    void TextChanged(const QString& text);
    // The colour as the box shows it: a box that takes no typing shows the disabled background.
    void ShowColor();

    QString FDateFormat = "dd/MM/yyyy";
    TEditAlign FEditAlign = eaLeft;
    TEditCharCase FCharCase = ecNormal;
    TColor FColor = clWindow;
    int FValueInteger = 0;
    TDateTime FValueDate;
    TDateTime FValueTime;
    double FValueFloat = 0;
    QString FValueDecimal = "0,00";
    QString FValueFloatStr = "0";
};

// Shared by the edit and combo boxes.
bool IsEnterKey(const QKeyEvent* event);
// Makes `widget` show `color` behind its text; clNone and clDefault leave it as it is.
void SetBackgroundColor(QWidget* widget, TColor color);
QString WithCharCase(const QString& text, TEditCharCase charCase);
// Whether losing the focus for `reason` leaves the box, or only the window lost activation.
bool LeavesTheBox(Qt::FocusReason reason);
