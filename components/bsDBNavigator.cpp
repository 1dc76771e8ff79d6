#include "bsDBNavigator.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "DataSet.h"
#include "Guarded.h"
#include "Prompter.h"

namespace {

struct TNavButtonRow {
    const char* name;
    const char* glyph;  // drawn as text: it reads on every theme and at every size
    const char* hint;
};

const TNavButtonRow kButtons[kNavigateButtonCount] = {
    {"First", "|◀", "Primeiro registro"}, {"Prior", "◀", "Registro anterior"}, {"Next", "▶", "Registro posterior"},
    {"Last", "▶|", "Último registro"},    {"Insert", "+", "Inserir registro"}, {"Delete", "−", "Excluir registro"},
    {"Edit", "✎", "Editar registro"},     {"Post", "✔", "Salvar edição"},      {"Cancel", "✘", "Cancelar edição"},
    {"Refresh", "↻", "Atualizar dados"},
};

const QString kDeleteQuestion = QStringLiteral("Excluir o registro?");

// A new row is typed in next: the control that shows its first field a user may change takes the
// focus there, so what is typed goes into the row rather than to the button just clicked.
void FocusFirstTypedField(TDataSet& ds) {
    TFields& fields = ds.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        TField* field = fields[i];
        if (field->Visible() && field->FieldKind() == fkData && field->CanModify()) {
            field->FocusControl();
            return;
        }
    }
}

}  // namespace

TbsDBNavigator::TbsDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (int i = 0; i < kNavigateButtonCount; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("btn") + kButtons[i].name);
        button->setText(QString::fromUtf8(kButtons[i].glyph));
        button->setMinimumWidth(28);
        // Taking the focus on a click closes a grid cell being typed in, which hands its text over first.
        button->setFocusPolicy(Qt::ClickFocus);
        row->addWidget(button);
        FButtons[i] = button;
        const auto which = static_cast<TNavigateBtn>(i);
        connect(button, &QToolButton::clicked, this, [this, which] {
            try {
                BtnClick(which);
            } catch (const EAbort&) {  // the class library's silent abort
            } catch (...) {
                ShowCaughtException();
            }
        });
    }
    row->addStretch(1);
    SetHints({});
    UpdateButtons();
}

TbsDBNavigator::~TbsDBNavigator() = default;

void TbsDBNavigator::SetDataSource(TDataSource* value) {
    FLink.SetDataSource(value);
    UpdateButtons();
}

QStringList TbsDBNavigator::Hints() const {
    QStringList hints;
    for (const QToolButton* button : FButtons) hints << button->toolTip();
    return hints;
}

void TbsDBNavigator::SetHints(const QStringList& value) {
    for (int i = 0; i < kNavigateButtonCount; ++i) {
        const QString hint = value.value(i);
        FButtons[i]->setToolTip(hint.isEmpty() ? QString::fromUtf8(kButtons[i].hint) : hint);
    }
}

void TbsDBNavigator::UpdateButtons() {
    TDataSet* ds = FLink.Active() ? FLink.DataSet() : nullptr;
    const bool editing = ds && (ds->State() == dsEdit || ds->State() == dsInsert);
    const bool canModify = ds && ds->CanModify() && !FLink.ReadOnly;
    const bool up = ds && !ds->Bof();
    const bool down = ds && !ds->Eof();
    const bool enabled[kNavigateButtonCount] = {
        up,      up,      down,           down, canModify, canModify && !ds->IsEmpty(), canModify && !editing,
        editing, editing, ds && !editing,
    };
    for (int i = 0; i < kNavigateButtonCount; ++i) FButtons[i]->setEnabled(enabled[i]);
}

void TbsDBNavigator::BtnClick(TNavigateBtn button) {
    TDataSet* ds = FLink.DataSet();
    if (!ds || !ds->Active()) return;
    if (BeforeAction) BeforeAction(button);
    switch (button) {
        case nbFirst:
            ds->First();
            break;
        case nbPrior:
            ds->Prior();
            break;
        case nbNext:
            ds->Next();
            break;
        case nbLast:
            ds->Last();
            break;
        case nbInsert:
            ds->Insert();
            FocusFirstTypedField(*ds);
            break;
        case nbDelete:
            if (!ConfirmDelete || prompter().ask(Prompter::Confirmation, kDeleteQuestion,
                                                 Prompter::Ok | Prompter::Cancel, Prompter::Ok) == Prompter::Ok)
                ds->Delete();
            break;
        case nbEdit:
            ds->Edit();
            ds->DataEvent(deFocusControl);  // where the row stands: its current cell when that is typed into
            break;
        case nbPost:
            ds->Post();
            break;
        case nbCancel:
            ds->Cancel();
            break;
        case nbRefresh:
            ds->Refresh();
            break;
    }
    if (OnClick) OnClick(button);
}
