/*
 * Keeps a group of type boxes, each made on demand into a QPointer slot, in step with the chosen
 * type. A change in the type box calls Follow, which enables the boxes the type takes, fills the
 * empty ones from Starting, empties the set and collation when the type has none, and emits
 * Followed. A change in the set box calls ListCollations, which refills the collation box from
 * Limits, the sets ServerTypeLimits reads from the catalog. Entry, SetEntry and Check move the
 * texts to a TTypeEntry and back, and validate them.
 */
#include "TypeBoxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "CatalogStatements.h"
#include "FormBuilder.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "uFormPadrao.h"
#include "udmPxo.h"

namespace {

using K = TControlKind;

}  // namespace

TTypeLimits ServerTypeLimits(TfdmPxo& dm) {
    TTypeLimits limits{dm.CurrentServerVersionInt, dm.GetCharSetName(), {}};
    // Without a connection CharSets stays empty, and ListCollations and CheckTypeEntry then skip
    // their set checks.
    if (!dm.PxoDatabase.Connected()) return limits;
    dm.ForEachRow(CatalogStatements::CharSetsAndCollations(), [&](TExtractRows& row) {
        // The type texts write a set's name as typed: an alias only a quoted name gives ("UTF-8") is
        // none a statement of theirs can give.
        const QString name = row.Trimmed("NAME");
        // A name that would need quotes under dialect 3 is skipped, so every key in CharSets can
        // be written unquoted.
        if (QuoteIdentifierIfNeeded(3, name) != name) return;
        // operator[] makes the entry on a name's first row and returns that same entry on later
        // rows, so collations from several rows gather under one name.
        TServerCharSet& set = limits.CharSets[name];
        set.Name = row.Trimmed("RDB$CHARACTER_SET_NAME");
        // The value is at least 1, so the divisions in MostCharacters never divide by zero.
        set.BytesPerCharacter = std::max(1, row.AsInteger("RDB$BYTES_PER_CHARACTER"));
        const QString collation = row.Trimmed("RDB$COLLATION_NAME");
        if (!collation.isEmpty()) set.Collations << collation;
    });
    return limits;
}

TTypeBoxes::TTypeBoxes(TfFormPadrao& form, QWidget& panel, const TTypeBoxNames& names)
    : QObject(&form), FForm(form), FPanel(panel), FNames(names) {}

// ---- the boxes ----

template <class W>
W* TTypeBoxes::Make(QPointer<W>& slot, const QString& name) {
    // A slot is filled only while it is null; QPointer becomes null once its box is destroyed, and
    // the next call then makes the box again.
    if (!slot) slot = Named<W>(&FPanel, {name, std::is_same_v<W, TbsEdit> ? K::bsEdit : K::bsComboBox});
    return slot;
}

TbsComboBox* TTypeBoxes::MakeType(const QStringList& items, bool upperCase) {
    // The early return keeps a second call from adding the items again or connecting Follow twice.
    if (FType) return FType;
    TbsComboBox* type = Make(FType, FNames.Type);
    if (upperCase) type->SetCharCase(ecUpperCase);
    type->addItems(items);
    // Every change of the text, whatever made it: a pick, a key, the wheel, typing.
    ConnectGuarded(type, &QComboBox::currentTextChanged, this, [this] { Follow(); });
    return type;
}

TbsEdit* TTypeBoxes::MakeSize() {
    return Make(FSize, FNames.Size);
}

TbsEdit* TTypeBoxes::MakeScale() {
    return Make(FScale, FNames.Scale);
}

TbsEdit* TTypeBoxes::MakeSubType() {
    // One slot holds whichever sub type box was made first, an edit or a choice; the cast gives
    // null when the other kind was made.
    if (!FSubType) FSubType = Named<TbsEdit>(&FPanel, {FNames.SubType, K::bsEdit});
    return qobject_cast<TbsEdit*>(FSubType);
}

TbsComboBox* TTypeBoxes::MakeSubTypeChoice(const QStringList& items) {
    if (!FSubType) {
        auto* choice = Named<TbsComboBox>(&FPanel, {FNames.SubType, K::bsComboBox});
        choice->addItems(items);
        FSubType = choice;
    }
    return qobject_cast<TbsComboBox*>(FSubType);
}

TbsEdit* TTypeBoxes::MakeSegment() {
    return Make(FSegment, FNames.Segment);
}

TbsComboBox* TTypeBoxes::MakeCharSet() {
    if (FCharSet) return FCharSet;
    TbsComboBox* charSet = Make(FCharSet, FNames.CharSet);
    // Every change of the set, picked or typed: the collations follow it at once.
    ConnectGuarded(charSet, &QComboBox::currentTextChanged, this, [this] { ListCollations(); });
    return charSet;
}

TbsComboBox* TTypeBoxes::MakeCollation() {
    return Make(FCollation, FNames.Collation);
}

TbsEdit* TTypeBoxes::MakeDimension(int which) {
    return which == 1 ? Make(FDimension1, FNames.Dimension1) : Make(FDimension2, FNames.Dimension2);
}

QWidget* TTypeBoxes::Box(TTypeBox box) const {
    switch (box) {
        case TTypeBox::Type:
            return FType;
        case TTypeBox::Size:
            return FSize;
        case TTypeBox::Scale:
            return FScale;
        case TTypeBox::SubType:
            return FSubType;
        case TTypeBox::Segment:
            return FSegment;
        case TTypeBox::CharSet:
            return FCharSet;
        case TTypeBox::Collation:
            return FCollation;
        case TTypeBox::Dimension1:
            return FDimension1;
        case TTypeBox::Dimension2:
            return FDimension2;
    }
    return nullptr;
}

QString TTypeBoxes::TextOf(const QWidget* box) {
    // Any other widget, null included, reads as empty, and SetTextOf ignores it.
    if (const auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(box)) return edit->text();
    return {};
}

void TTypeBoxes::SetTextOf(QWidget* box, const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setCurrentText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->setText(text);
}

// ---- the rule ----

void TTypeBoxes::SetArraysAllowed(bool allowed) {
    FArraysAllowed = allowed;
    // Follow runs at once, so the dimension boxes match the new setting without waiting for a type
    // change.
    Follow();
}

void TTypeBoxes::Use(QWidget* box, bool taken, const QString& starting) {
    if (!box) return;
    box->setEnabled(taken);
    // Only an empty box that the type takes gets the starting value, so text that was typed or set
    // by SetEntry stays.
    if (taken && TextOf(box).trimmed().isEmpty() && !starting.isEmpty()) SetTextOf(box, starting);
}

void TTypeBoxes::Follow() {
    if (!FType) return;
    // When Following is set, it alone decides; otherwise the group follows only while the type box
    // is enabled, so a read-only form's loaded values stay as they are.
    if (Following ? !Following() : !FType->isEnabled()) return;
    if (FType->currentText().trimmed().isEmpty()) return;
    const TPxoTypeKind kind = KindOfKeyword(FType->currentText());
    const TPxoTypeParts parts = TypeParts(kind);
    Use(FSize, parts.Length, Starting.Size);
    Use(FScale, parts.Scale, Starting.Scale);
    Use(FSubType, parts.Blob, Starting.SubType);
    Use(FSegment, parts.Blob, Starting.Segment);
    Use(FDimension1, parts.Array && FArraysAllowed, {});
    Use(FDimension2, parts.Array && FArraysAllowed, {});
    // For example, going from INTEGER to VARCHAR with an empty set box writes the starting set,
    // which fires ListCollations first, so the starting collation goes into the refilled list.
    if (parts.CharSet && FCharSet && FCharSet->currentText().trimmed().isEmpty()) {
        FCharSet->setCurrentText(Starting.CharSet);
        if (FCollation) FCollation->setCurrentText(Starting.Collation);
    }
    for (TbsComboBox* box : {FCharSet.data(), FCollation.data()}) {
        if (!box) continue;
        box->setEnabled(parts.CharSet);
        if (!parts.CharSet) box->setCurrentText({});
    }
    emit Followed(kind);
}

void TTypeBoxes::Leave() {
    if (!FType) return;
    const QString typed = FType->currentText();
    const TPxoTypeKind kind = KindOfKeyword(typed);
    // A keyword in capitals; a domain's name as listed, or else as a name is read: in capitals
    // outside its double quotes, whose blanks are part of it.
    const QString name = typed.trimmed();
    // For example, " double  precision" becomes "DOUBLE PRECISION"; a listed name keeps its text,
    // only trimmed.
    const QString left = kind != TPxoTypeKind::Named  ? typed.simplified().toUpper()
                         : FType->findText(name) >= 0 ? name
                                                      : WithCharCase(name, ecIdentifier);
    // The text is written only when it differs, so leaving an unchanged box fires no signal and
    // therefore no Follow.
    if (left != FType->currentText()) FType->setCurrentText(left);
}

void TTypeBoxes::ListCollations() {
    if (!FCollation || Limits.CharSets.isEmpty()) return;
    const TServerCharSet* set = FindServerCharSet(Limits, FCharSet ? FCharSet->currentText() : QString());
    const QStringList collations = set ? set->Collations : QStringList();
    const QString current = FCollation->currentText();
    // Signals are blocked so that clearing and refilling the list sends no change signals from the
    // collation box.
    const QSignalBlocker quiet(FCollation);
    FCollation->clear();
    FCollation->addItems(collations);
    // The current text is kept only if its normalized form is one of the set's collations;
    // otherwise the box is emptied.
    FCollation->setCurrentText(collations.contains(NormalizeIdentifier(3, current)) ? current : QString());
}

// ---- the value ----

TPxoTypeKind TTypeBoxes::Kind() const {
    return FType ? KindOfKeyword(FType->currentText()) : TPxoTypeKind::None;
}

TTypeEntry TTypeBoxes::Entry() const {
    TTypeEntry e;
    e.Type = TextOf(FType);
    e.Size = TextOf(FSize);
    e.Scale = TextOf(FScale);
    // A part the form has no box for has its starting value.
    e.SubType = FSubType ? TextOf(FSubType) : Starting.SubType;
    // A form without these boxes still gives their starting values, so a BLOB entry can pass the
    // sub type and segment checks.
    e.Segment = FSegment ? TextOf(FSegment) : Starting.Segment;
    e.CharSet = TextOf(FCharSet);
    e.Collation = TextOf(FCollation);
    e.Dimension1 = TextOf(FDimension1);
    e.Dimension2 = TextOf(FDimension2);
    return e;
}

void TTypeBoxes::SetEntry(const TTypeEntry& e) {
    SetTextOf(FType, e.Type);
    SetTextOf(FSize, e.Size);
    SetTextOf(FScale, e.Scale);
    SetTextOf(FSubType, e.SubType);
    SetTextOf(FSegment, e.Segment);
    SetTextOf(FCharSet, e.CharSet);
    SetTextOf(FCollation, e.Collation);
    SetTextOf(FDimension1, e.Dimension1);
    SetTextOf(FDimension2, e.Dimension2);
}

bool TTypeBoxes::Check() {
    const std::optional<TTypeProblem> problem = CheckTypeEntry(Entry(), Limits);
    if (!problem) return true;
    FForm.ShowWarning(QStringLiteral("%s"), {problem->Message});
    // Focus goes only to a box the user can reach.
    if (QWidget* box = Box(problem->Box); box && box->isVisible() && box->isEnabled()) box->setFocus();
    return false;
}
