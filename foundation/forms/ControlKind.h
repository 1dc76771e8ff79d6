// foundation/forms/ControlKind.h — what the themes and the field checks know of a control: its kind
// (the class it stands for), its tag (its role) and its hint (label, requirement and check), kept as
// the dynamic properties "controlKind", "tag" and "hint" that each form's layout code sets.
#pragma once
#include <QString>

class QObject;
class QWidget;
class TDataSource;
class TField;

// The classes the forms' controls stand for. A Qt widget can stand for several (a frame is a plain
// panel or a Raize panel), so the layout code says which; a widget it says nothing about takes the
// kind of its Qt class (KindOfClass). A kind may derive from another, as its class does.
enum class TControlKind {
    None,  // a plain holder: no theme or check applies to it
    // Raize set
    RzSizePanel,
    RzPanel,
    RzToolbar,
    RzListBox,
    RzListView,
    RzPageControl,
    RzGroupBox,
    RzRadioGroup,
    RzToolButton,
    RzDBGrid,
    RzRichEdit,
    RzDBRichEdit,
    RzMemo,
    RzDBMemo,
    RzEdit,
    RzButtonEdit,  // derives from RzEdit
    RzDBEdit,
    RzDateTimeEdit,
    RzComboBox,
    RzDBComboBox,
    RzCheckBox,
    RzRadioButton,
    RzButton,
    RzLabel,
    // the class library
    Panel,
    ToolBar,
    TreeView,
    ListBox,
    ListView,
    PageControl,
    GroupBox,
    Memo,
    RichEdit,
    BitBtn,
    Button,
    Splitter,
    StaticText,
    Label,
    Edit,
    DBEdit,
    LabeledEdit,
    ComboBox,
    CheckBox,
    RadioButton,
    // the program's own
    SynEdit,
    bzDBGrid,
    bsEdit,        // derives from Edit
    bsEditButton,  // derives from bsEdit
    bsComboBox,    // derives from ComboBox, not from RzComboBox
};

// Sets the three properties, as a form's layout code does for each described control; kind None
// leaves the kind to the widget's class.
void SetControl(QWidget* control, TControlKind kind, int tag = 0, const QString& hint = {});
void SetControlKind(QWidget* control, TControlKind kind);
void SetTag(QWidget* control, int tag);
void SetHint(QWidget* control, const QString& hint);

// The kind set by the layout code, else that of the widget's Qt class.
TControlKind ControlKind(const QObject* control);
TControlKind KindOfClass(const QObject* control);
// True when the control's kind is `kind` or derives from it.
bool IsKind(const QObject* control, TControlKind kind);
// The same for a kind already read: one reading serves a list of kinds asked in turn.
bool KindIsA(TControlKind own, TControlKind kind);
int ControlTag(const QObject* control);  // 0 when not set
QString ControlHint(const QObject* control);
// The described class name ("TRzPanel"), as the "controlKind" property holds it.
QString KindName(TControlKind kind);

// A data-bound control's source and field name ("dataSource", "dataField"), and the field they
// name while the dataset is open; nullptr otherwise.
void SetDataBinding(QWidget* control, TDataSource* source, const QString& fieldName);
QString BoundFieldName(const QObject* control);
TField* BoundField(const QObject* control);
