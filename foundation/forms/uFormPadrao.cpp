// foundation/forms/uFormPadrao.cpp
#include "uFormPadrao.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ControlKind.h"
#include "Field.h"
#include "Format.h"
#include "Guarded.h"
#include "HelpHotKey.h"
#include "IniFile.h"
#include "Prompter.h"
#include "RunningWork.h"
#include "bsGrid.h"
#include "bzDBGrid.h"
#include "uFormStatus.h"
#include "uGridLayout.h"
#include "udmPxo.h"
#include "uzTheme.h"
#include "ztFuncs.h"

namespace {

const QString kRequired = QStringLiteral("OBRIGATÓRIO");
const QString kOptional = QStringLiteral("OPCIONAL");
const QString kMustHaveValue = QStringLiteral("O campo \"%s\" deve conter valor!");
const QString kInvalidValue = QStringLiteral("O campo \"%s\" não contém valor válido!");

// The kinds the field checks cover, in the order that decides, and the checks each runs.
struct CheckRow {
    TControlKind kind;
    bool bound;     // data-bound: named by its field under a tag
    bool taxpayer;  // CPF and CNPJ
    bool list;      // the text must be one of its items
};
using K = TControlKind;
constexpr CheckRow kCheckRows[] = {
    {K::Edit, false, true, false},        {K::DBEdit, true, true, false},           {K::RzEdit, false, true, false},
    {K::RzDBEdit, true, true, false},     {K::RzDateTimeEdit, false, false, false}, {K::RzComboBox, false, false, true},
    {K::RzDBComboBox, true, false, true}, {K::RzMemo, false, false, false},         {K::RzDBMemo, true, false, false},
    {K::RzRichEdit, false, false, false}, {K::RzDBRichEdit, true, false, false},
};

const CheckRow* CheckRowOf(const QWidget* control) {
    for (const CheckRow& row : kCheckRows)
        if (IsKind(control, row.kind)) return &row;
    return nullptr;
}

// A box the user types text into: a line, a memo or a code editor.
bool IsTextBox(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || w->inherits("QsciScintillaBase");
}

QString TextOf(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return memo->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(control)) return rich->toPlainText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return spin->text();
    return control->property("text").toString();
}

bool IsItemOf(const QWidget* control, const QString& text) {
    const auto* combo = qobject_cast<const QComboBox*>(control);
    if (!combo) return false;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text) return true;
    return false;
}

// A data-bound control's name in messages: its field's display name, or while its dataset is
// closed the field's name, else its own.
QString BoundLabel(const QWidget* control) {
    if (const TField* field = BoundField(control)) return field->DisplayLabel();
    const QString fieldName = BoundFieldName(control);
    return fieldName.isEmpty() ? control->objectName() : fieldName;
}

}  // namespace

TfFormPadrao::TfFormPadrao(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    qApp->installEventFilter(this);
}

TfFormPadrao::~TfFormPadrao() {
    qApp->removeEventFilter(this);
}

void TfFormPadrao::DockInto(QWidget& host) {
    setParent(&host, Qt::Widget);
    if (!host.layout()) {
        auto* fill = new QVBoxLayout(&host);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    host.layout()->addWidget(this);
    show();
}

void TfFormPadrao::LeaveForDisabledBox(QWidget* clicked) {
    if (!clicked || clicked->isEnabled() || !isAncestorOf(clicked)) return;
    // The box itself, or the viewport of a text box.
    QWidget* box = clicked;
    while (box != this && !IsTextBox(box)) box = box->parentWidget();
    if (box == this) return;
    // A click meant to type there: what follows must not reach the box that had the focus.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == clicked->window())
        focused->clearFocus();
}

void TfFormPadrao::ClearActiveControl() {
    if (QWidget* active = focusWidget()) active->clearFocus();
}

void TfFormPadrao::UpdateHelpContext() {
    fdmPxo().g_HelpContext = HelpContext != 0 ? HelpContext : 10;
}

void TfFormPadrao::ShowWarning(const QString& format, const QVariantList& args) {
    QApplication::beep();
    prompter().message(Format(format, args));
}

QString TfFormPadrao::LayoutFile() const {
    return GridLayoutFile(fdmPxo().folderPerfis, objectName());
}

void TfFormPadrao::LoadDBGridLayout(TbzDBGrid& grid, const QString& suffix) {
    ReadDBGridColumns(TIniFile(LayoutFile()), GridLayoutSection(grid.objectName() + suffix), grid);
}

void TfFormPadrao::SaveDBGridLayout(const TbzDBGrid& grid, const QString& suffix) {
    if (!grid.DataSource()) return;
    TIniFile ini(LayoutFile());
    WriteDBGridColumns(ini, GridLayoutSection(grid.objectName() + suffix), grid);
}

void TfFormPadrao::LoadGridLayout(TbsGrid& grid, const QString& suffix) {
    ReadGridColumns(TIniFile(LayoutFile()), GridLayoutSection(grid.objectName() + suffix), grid);
}

void TfFormPadrao::SaveGridLayout(const TbsGrid& grid, const QString& suffix) {
    TIniFile ini(LayoutFile());
    WriteGridColumns(ini, GridLayoutSection(grid.objectName() + suffix), grid);
}

bool TfFormPadrao::ValidateFields() {
    const qsizetype count = ListaObjetos.size();
    for (qsizetype i = 0; i < count; ++i)
        if (!ValidateField(ListaObjetos.at(i))) return false;
    return true;
}

bool TfFormPadrao::ValidateField(QWidget* control) {
    const CheckRow* row = CheckRowOf(control);
    if (!row) return true;

    const QString hint = ControlHint(control);
    QString label = ExtractField(hint, 1, ";");
    QString requirement = ExtractField(hint, 2, ";").toUpper();
    QString kind = ExtractField(hint, 3, ";").toUpper();
    int tag = ControlTag(control);
    if (tag == -91) tag = -1;
    if (tag == -92) tag = -2;
    if (tag == -1 || tag == -2) {
        requirement = tag == -1 ? kRequired : kOptional;
        label = row->bound ? BoundLabel(control) : control->objectName();
        const QString upperHint = hint.toUpper();
        if (upperHint.contains("CPF"))
            kind = "CPF";
        else if (upperHint.contains("CNPJ"))
            kind = "CNPJ";
    }

    const QString text = TextOf(control);
    const bool required = requirement == kRequired;
    const auto fail = [&](const QString& message) {
        ShowWarning(message, {label});
        if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus) control->setFocus();
        return false;
    };
    if (row->taxpayer && (!text.isEmpty() || required)) {
        if (kind == "CPF" && !IsValidCPF(text)) return fail(kInvalidValue);
        if (kind == "CNPJ" && !IsValidCNPJ(text)) return fail(kInvalidValue);
    }
    if (row->list && (!text.isEmpty() || !required) && !IsItemOf(control, text)) return fail(kInvalidValue);
    if (text.isEmpty() && required) return fail(kMustHaveValue);
    return true;
}

void TfFormPadrao::FormShow() {
    UpdateHelpContext();
    ApplyTheme(*this);
    if (isWindow()) LoadFormStatus(fdmPxo().folderPerfis, *this, false);
}

void TfFormPadrao::FormActivate() {
    UpdateHelpContext();
}

void TfFormPadrao::FormClose() {
    // A form without a name has no files: its mask would match every placement file.
    if (objectName().isEmpty()) return;
    const TfdmPxo& dm = fdmPxo();
    if (dm.formSaveWindowsLength == "1") {
        if (isWindow()) SaveFormStatus(dm.folderPerfis, *this);
    } else {
        DeleteProfileFiles(dm.folderPerfis, objectName() + "*.txt", dm.folderRootDirectory);
    }
}

bool TfFormPadrao::QueryClose(bool cancellable) {
    if (!cancellable || BoxesHold() != TBoxesHold::Work || !HoldsTypedWork()) return true;
    // No keeps the form and abandons the step, the safe answer.
    return ConfirmDialog(DiscardQuestion(), "No");
}

void TfFormPadrao::CloseSettled() {
    const QPointer<TfFormPadrao> alive(this);
    FSettled = true;
    close();
    if (alive) FSettled = false;  // a form kept open asks again the next time
}

QStringList TfFormPadrao::BoxValues() const {
    QStringList values;
    for (const QWidget* box : findChildren<QWidget*>()) {
        // The text box inside a list box or a number box is the outer box's value.
        if (qobject_cast<const QComboBox*>(box->parentWidget()) ||
            qobject_cast<const QAbstractSpinBox*>(box->parentWidget()))
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(box); button && button->isCheckable())
            values << (button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (IsTextBox(box))
            values << TextOf(box);
    }
    return values;
}

void TfFormPadrao::NoteBoxValues() {
    FNotedValues = BoxValues();
}

bool TfFormPadrao::BoxValuesChanged() const {
    return BoxValues() != FNotedValues;
}

void TfFormPadrao::done(int result) {
    // A button that accepts or rejects the dialog is a way out too: the work it holds is asked about
    // first, unless whoever closes it asked already.
    if (!FSettled && !isHidden()) {
        bool mayClose = false;
        Guarded([&] { mayClose = QueryClose(true); });
        if (!mayClose) return;
    }
    if (FRuns && FRuns->Running()) {
        // The run's wait let the close through: the form outlives the run, and closes after it, asked
        // already.
        FRuns->Stop();
        FRuns->AfterRun([alive = QPointer<TfFormPadrao>(this), result] {
            if (!alive) return;
            const bool settled = std::exchange(alive->FSettled, true);
            alive->done(result);
            if (alive) alive->FSettled = settled;
        });
        return;
    }
    Guarded([this] { FormClose(); });
    QDialog::done(result);
}

TRunningWork& TfFormPadrao::Runs() {
    if (!FRuns) FRuns = new TRunningWork(this);
    return *FRuns;
}

void TfFormPadrao::showEvent(QShowEvent* event) {
    // Not when the desktop shows it again (restored from minimized): only when it is shown.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
    QDialog::showEvent(event);
}

void TfFormPadrao::closeEvent(QCloseEvent* event) {
    // Every way of closing the form asks about the work it holds, unless whoever closes it asked
    // already; a form closed before has nothing left to ask about.
    if (!FSettled && !isHidden()) {
        bool mayClose = false;
        Guarded([&] { mayClose = QueryClose(true); });
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    // Asked: the dialog's own closing (done) does not ask again.
    const QPointer<TfFormPadrao> alive(this);
    const bool settled = std::exchange(FSettled, true);
    // Docked behind another tab the form is not visible, and a dialog's closing would skip its steps.
    if (Docked() && !isVisible() && !isHidden()) {
        done(Rejected);
        event->accept();
    } else {
        QDialog::closeEvent(event);
    }
    if (alive) FSettled = settled;
}

void TfFormPadrao::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        Guarded([this] { FormActivate(); });
    QDialog::changeEvent(event);
}

bool TfFormPadrao::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        LeaveForDisabledBox(qobject_cast<QWidget*>(watched));
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* target = qobject_cast<QWidget*>(watched);
    if (!target || (target != this && !isAncestorOf(target))) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // F1 without modifiers belongs to the program's help key while there is one.
    const bool helpKey = key->key() == Qt::Key_F1 && !(THelpHotKey::Registered() && key->modifiers() == Qt::NoModifier);
    if (key->key() == Qt::Key_Escape || helpKey) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool MayCloseForms(const QList<TfFormPadrao*>& forms) {
    return std::all_of(forms.begin(), forms.end(), [](TfFormPadrao* form) { return form->QueryClose(true); });
}
