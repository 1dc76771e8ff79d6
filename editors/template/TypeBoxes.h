// editors/template/TypeBoxes.h — the one group of boxes a data type is entered in (type, size,
// scale, sub type, segment, character set, collation, dimensions), placed by the create-table and
// recreate-table forms, the domain editor and the procedure and function editors. The group makes
// each box under the names the form gives, the form lays it out where it stands, and the group
// keeps the one rule: the boxes a type takes are enabled the moment the type changes (picked with
// the mouse, the keys or the wheel, or typed), the others disabled; a box the type takes and that
// is empty gets its starting value; a character set and collation the type cannot have are emptied.
// Nothing moves the focus: a click leaves it, and the next keys, in the box clicked, and Tab goes
// on to the first box the type takes.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "TypeEntry.h"

class QComboBox;
class QLineEdit;
class QWidget;
class TbsComboBox;
class TbsEdit;
class TfFormPadrao;

// The objectNames of the boxes; a form whose boxes are named otherwise gives its own.
struct TTypeBoxNames {
    QString Type = QStringLiteral("edTipoDado");
    QString Size = QStringLiteral("edTamanho");
    QString Scale = QStringLiteral("edEscala");
    QString SubType = QStringLiteral("edSubtipo");
    QString Segment = QStringLiteral("edSegmento");
    QString CharSet = QStringLiteral("edCharSet");
    QString Collation = QStringLiteral("edOrdenacao");
    QString Dimension1 = QStringLiteral("edDimensao1");
    QString Dimension2 = QStringLiteral("edDimensao2");
};

// The values a box the type takes gets when it is empty.
struct TTypeStarting {
    QString Size = QStringLiteral("15");
    QString Scale = QStringLiteral("0");
    QString SubType = QStringLiteral("0");
    QString Segment = QStringLiteral("80");
    QString CharSet;
    QString Collation;
};

class TfdmPxo;

// The limits of the data module's open database: its server's version, its default character set,
// and the sets and collations its catalog holds.
TTypeLimits ServerTypeLimits(TfdmPxo& dm);

class TTypeBoxes final : public QObject {
    Q_OBJECT
public:
    // The boxes are made under panel; the group belongs to the form that places them.
    TTypeBoxes(TfFormPadrao& form, QWidget& panel, const TTypeBoxNames& names = {});

    // ---- the boxes, each made once, in the order a form places them (which is the Tab order) ----
    // The type: its list, upper-case entry or the letter case kept (a domain's name is exact).
    TbsComboBox* MakeType(const QStringList& items, bool upperCase);
    TbsEdit* MakeSize();
    TbsEdit* MakeScale();
    TbsEdit* MakeSubType();
    TbsComboBox* MakeSubTypeChoice(const QStringList& items);
    TbsEdit* MakeSegment();
    TbsComboBox* MakeCharSet();
    TbsComboBox* MakeCollation();
    TbsEdit* MakeDimension(int which);  // 1 or 2

    // The box the group made for the part; null for one the form does not have.
    QWidget* Box(TTypeBox box) const;

    // ---- the rule ----
    // Whether the boxes follow the type: by default while the type box is enabled (an idle or
    // read-only panel stays as it is); a form may ask for its own condition.
    std::function<bool()> Following;
    TTypeStarting Starting;
    TTypeLimits Limits;
    // Whether a type that takes dimensions enables their boxes (a key column has none).
    void SetArraysAllowed(bool allowed);
    // The boxes set for the type shown, as at a change of it; a form calls it after it enabled its
    // fields all together. A type box of blanks changes nothing.
    void Follow();
    // Leaving the type box: its text trimmed, a keyword in capitals, a domain's name as listed or in
    // capitals outside its double quotes.
    void Leave();
    // The collation box lists the collations of the character set shown (the default set's when none
    // is), at each change of the set; a collation of another set is emptied. Nothing while the
    // server's sets are not in the limits.
    void ListCollations();

    // ---- the value ----
    TPxoTypeKind Kind() const;
    TTypeEntry Entry() const;
    // Writes every box the form has; the type first, so the others keep the texts given.
    void SetEntry(const TTypeEntry& entry);
    // The first box whose text cannot declare the type is named in a message, and takes the focus
    // when it can; false then.
    bool Check();
    TPxoDataType Value() const { return DataTypeOfEntry(Entry()); }

signals:
    // After the boxes followed a type, for the form's fields that depend on it too.
    void Followed(TPxoTypeKind kind);

private:
    template <class W>
    W* Make(QPointer<W>& slot, const QString& name);
    static QString TextOf(const QWidget* box);
    static void SetTextOf(QWidget* box, const QString& text);
    // Enabled as the type takes it; when taken and empty, its starting value.
    void Use(QWidget* box, bool taken, const QString& starting);

    TfFormPadrao& FForm;
    QWidget& FPanel;
    const TTypeBoxNames FNames;
    bool FArraysAllowed = true;
    QPointer<TbsComboBox> FType;
    QPointer<TbsEdit> FSize, FScale, FSegment, FDimension1, FDimension2;
    QPointer<QWidget> FSubType;
    QPointer<TbsComboBox> FCharSet, FCollation;
};
