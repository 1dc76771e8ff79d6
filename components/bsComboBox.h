// components/bsComboBox.h — the combo box of every dialog: editable, a focus colour, Enter as Tab,
// Esc gives back the text it had on entry, and upper-case entry.
#pragma once
#include <QComboBox>

#include "Colors.h"
#include "CustomConnection.h"
#include "bsEdit.h"

class TbsComboBox : public QComboBox, public TbsEntryBox {
    Q_OBJECT
public:
    explicit TbsComboBox(QWidget* parent = nullptr);

    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);  // typed and assigned text alike
    TColor Color() const { return FColor; }
    void SetColor(TColor value);

    // The text read as a number; raise EConvertError when it does not read. The decimal text keeps
    // every comma of the text, so "1,2,3" does not read.
    int GetValueInteger() const;
    double GetValueFloat() const;
    QString GetValueDecimal() const;
    QString GetValueFloatStr() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyCharCase();

    TEditCharCase FCharCase = ecNormal;
    TColor FColor = clWindow;
};
