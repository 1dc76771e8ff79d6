// foundation/forms/ControlKind.cpp
#include "ControlKind.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <array>

#include "DataSet.h"
#include "DataSource.h"
#include "bsComboBox.h"
#include "bsEditButton.h"
#include "bzDBGrid.h"

namespace {

// Names of the dynamic properties under which each control's kind, tag, hint and data binding are
// kept.
const char* const kKindProperty = "controlKind";
const char* const kTagProperty = "tag";
const char* const kHintProperty = "hint";
const char* const kSourceProperty = "dataSource";
const char* const kFieldProperty = "dataField";

// The parent links form the chains KindIsA walks, e.g. bsEditButton to bsEdit to Edit to None.
struct KindRow {
    TControlKind kind;
    const char* name;
    TControlKind parent;  // None: derives from no other kind
};

using K = TControlKind;
// None must stay the first row: RowOf falls back to it, and its None parent ends every walk up the
// chain.
constexpr std::array kKinds = {
    KindRow{K::None, "", K::None},
    KindRow{K::RzSizePanel, "TRzSizePanel", K::None},
    KindRow{K::RzPanel, "TRzPanel", K::None},
    KindRow{K::RzToolbar, "TRzToolbar", K::None},
    KindRow{K::RzListBox, "TRzListBox", K::None},
    KindRow{K::RzListView, "TRzListView", K::None},
    KindRow{K::RzPageControl, "TRzPageControl", K::None},
    KindRow{K::RzGroupBox, "TRzGroupBox", K::None},
    KindRow{K::RzRadioGroup, "TRzRadioGroup", K::None},
    KindRow{K::RzToolButton, "TRzToolButton", K::None},
    KindRow{K::RzDBGrid, "TRzDBGrid", K::None},
    KindRow{K::RzRichEdit, "TRzRichEdit", K::None},
    KindRow{K::RzDBRichEdit, "TRzDBRichEdit", K::None},
    KindRow{K::RzMemo, "TRzMemo", K::None},
    KindRow{K::RzDBMemo, "TRzDBMemo", K::None},
    KindRow{K::RzEdit, "TRzEdit", K::None},
    KindRow{K::RzButtonEdit, "TRzButtonEdit", K::RzEdit},
    KindRow{K::RzDBEdit, "TRzDBEdit", K::None},
    KindRow{K::RzDateTimeEdit, "TRzDateTimeEdit", K::None},
    KindRow{K::RzComboBox, "TRzComboBox", K::None},
    KindRow{K::RzDBComboBox, "TRzDBComboBox", K::None},
    KindRow{K::RzCheckBox, "TRzCheckBox", K::None},
    KindRow{K::RzRadioButton, "TRzRadioButton", K::None},
    KindRow{K::RzButton, "TRzButton", K::None},
    KindRow{K::RzLabel, "TRzLabel", K::None},
    KindRow{K::Panel, "TPanel", K::None},
    KindRow{K::ToolBar, "TToolBar", K::None},
    KindRow{K::TreeView, "TTreeView", K::None},
    KindRow{K::ListBox, "TListBox", K::None},
    KindRow{K::ListView, "TListView", K::None},
    KindRow{K::PageControl, "TPageControl", K::None},
    KindRow{K::GroupBox, "TGroupBox", K::None},
    KindRow{K::Memo, "TMemo", K::None},
    KindRow{K::RichEdit, "TRichEdit", K::None},
    KindRow{K::BitBtn, "TBitBtn", K::None},
    KindRow{K::Button, "TButton", K::None},
    KindRow{K::Splitter, "TSplitter", K::None},
    KindRow{K::StaticText, "TStaticText", K::None},
    KindRow{K::Label, "TLabel", K::None},
    KindRow{K::Edit, "TEdit", K::None},
    KindRow{K::DBEdit, "TDBEdit", K::None},
    KindRow{K::LabeledEdit, "TLabeledEdit", K::None},
    KindRow{K::ComboBox, "TComboBox", K::None},
    KindRow{K::CheckBox, "TCheckBox", K::None},
    KindRow{K::RadioButton, "TRadioButton", K::None},
    KindRow{K::SynEdit, "TSynEdit", K::None},
    KindRow{K::bzDBGrid, "TbzDBGrid", K::None},
    KindRow{K::bsEdit, "TbsEdit", K::Edit},
    KindRow{K::bsEditButton, "TbsEditButton", K::bsEdit},
    KindRow{K::bsComboBox, "TbsComboBox", K::ComboBox},
};

const KindRow& RowOf(TControlKind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row;
    // A kind with no row reads as the None row, so a walk stops there.
    return kKinds.front();
}

}  // namespace

// All three properties are written, so the default tag 0 and the empty hint overwrite values set
// earlier.
void SetControl(QWidget* control, TControlKind kind, int tag, const QString& hint) {
    SetControlKind(control, kind);
    SetTag(control, tag);
    SetHint(control, hint);
}

void SetControlKind(QWidget* control, TControlKind kind) {
    // None gives the choice back to the widget's class.
    control->setProperty(kKindProperty, kind == K::None ? QVariant() : QVariant(KindName(kind)));
}

void SetTag(QWidget* control, int tag) {
    control->setProperty(kTagProperty, tag);
}

void SetHint(QWidget* control, const QString& hint) {
    control->setProperty(kHintProperty, hint);
}

TControlKind ControlKind(const QObject* control) {
    // An invalid value means the kind was never set or was cleared with None, and only then does
    // the Qt class decide.
    const QVariant set = control->property(kKindProperty);
    if (!set.isValid()) return KindOfClass(control);
    const QString name = set.toString();
    // The stored name is matched against the table, e.g. "TRzPanel" gives RzPanel; a name not in
    // the table gives None rather than the class's kind.
    for (const KindRow& row : kKinds)
        if (name == QLatin1String(row.name)) return row.kind;
    return TControlKind::None;
}

TControlKind KindOfClass(const QObject* control) {
    // Most derived first: the first class the control is decides.
    if (qobject_cast<const TbzDBGrid*>(control)) return K::bzDBGrid;
    // TbsEditButton is tested before TbsEdit, and both before QLineEdit, so a widget matching
    // several of these casts gets the first kind listed.
    if (qobject_cast<const TbsEditButton*>(control)) return K::bsEditButton;
    if (qobject_cast<const TbsEdit*>(control)) return K::bsEdit;
    if (qobject_cast<const TbsComboBox*>(control)) return K::bsComboBox;
    if (qobject_cast<const QsciScintilla*>(control)) return K::SynEdit;
    if (qobject_cast<const QLineEdit*>(control)) return K::Edit;
    if (qobject_cast<const QComboBox*>(control)) return K::ComboBox;
    // QTextEdit and QPlainTextEdit are separate Qt classes, so each maps to its own kind; a widget
    // of any class not listed reads as None.
    if (qobject_cast<const QTextEdit*>(control)) return K::RichEdit;
    if (qobject_cast<const QPlainTextEdit*>(control)) return K::Memo;
    if (qobject_cast<const QTreeView*>(control)) return K::TreeView;
    if (qobject_cast<const QListView*>(control)) return K::ListBox;
    if (qobject_cast<const QTabWidget*>(control)) return K::PageControl;
    if (qobject_cast<const QGroupBox*>(control)) return K::GroupBox;
    if (qobject_cast<const QToolBar*>(control)) return K::ToolBar;
    if (qobject_cast<const QSplitter*>(control)) return K::Splitter;
    if (qobject_cast<const QCheckBox*>(control)) return K::CheckBox;
    if (qobject_cast<const QRadioButton*>(control)) return K::RadioButton;
    if (qobject_cast<const QPushButton*>(control)) return K::Button;
    if (qobject_cast<const QLabel*>(control)) return K::Label;
    return K::None;
}

bool IsKind(const QObject* control, TControlKind kind) {
    return KindIsA(ControlKind(control), kind);
}

// Walks up the parent links from own, e.g. KindIsA(bsEditButton, Edit) visits bsEditButton, bsEdit
// and Edit and returns true, while KindIsA(bsComboBox, RzComboBox) reaches None and returns false;
// asking for None is always false.
bool KindIsA(TControlKind own, TControlKind kind) {
    for (TControlKind k = own; k != K::None; k = RowOf(k).parent)
        if (k == kind) return true;
    return false;
}

int ControlTag(const QObject* control) {
    // An unset property is an invalid variant, which toInt turns into 0.
    return control->property(kTagProperty).toInt();
}

QString ControlHint(const QObject* control) {
    return control->property(kHintProperty).toString();
}

QString KindName(TControlKind kind) {
    return QLatin1String(RowOf(kind).name);
}

void SetDataBinding(QWidget* control, TDataSource* source, const QString& fieldName) {
    // Guarded: a source freed before its control reads as none.
    control->setProperty(kSourceProperty, QVariant::fromValue(QPointer<TDataSource>(source)));
    control->setProperty(kFieldProperty, fieldName);
}

QString BoundFieldName(const QObject* control) {
    return control->property(kFieldProperty).toString();
}

TField* BoundField(const QObject* control) {
    // QPointer turns null once the source is destroyed, and an unset property also yields null, so
    // both cases lead to nullptr below.
    const TDataSource* source = control->property(kSourceProperty).value<QPointer<TDataSource>>();
    // A missing source, a source without a dataset, or a dataset that is not active all give
    // nullptr before any field lookup.
    if (!source || !source->DataSet() || !source->DataSet()->Active()) return nullptr;
    return source->DataSet()->FindField(BoundFieldName(control));
}
