#include "RegistrationForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "Prompter.h"
#include "ztFuncs.h"

TfRegistrationForm::TfRegistrationForm(const QString& rootFolder, QWidget* parent)
    : TfFormPadrao(parent), FRootFolder(rootFolder) {}

QHBoxLayout* TfRegistrationForm::BuildAliasList(QVBoxLayout& page, const QString& title) {
    auto* body = new QHBoxLayout;
    page.addLayout(body, 1);

    auto* gbRegistrados = Named<QGroupBox>(this, {"gbRegistrados", TControlKind::RzGroupBox}, title);
    auto* registrados = new QVBoxLayout(gbRegistrados);
    ListAliases = Named<QListWidget>(gbRegistrados, {"ListAliases", TControlKind::RzListBox});
    ListAliases->setSortingEnabled(true);
    registrados->addWidget(ListAliases);
    gbRegistrados->setFixedWidth(200);
    body->addWidget(gbRegistrados);
    return body;
}

void TfRegistrationForm::BuildButtonBar(QVBoxLayout& page) {
    auto* bar = new QHBoxLayout;
    page.addLayout(bar);
    const auto button = [this, bar](QPushButton*& member, const QString& name, const QString& caption) {
        member = Named<QPushButton>(this, {name}, caption);
        bar->addWidget(member);
    };
    button(btnNovo, "btnNovo", "Novo");
    button(btnExcluir, "btnExcluir", "Excluir");
    button(btnCancelar, "btnCancelar", "Cancelar");
    button(btnSalvar, "btnSalvar", "Salvar");
    button(btnTestar, "btnTestar", "Testar Conexão");
    bar->addStretch();
    button(btnSair, "btnSair", "Sair");
}

void TfRegistrationForm::BindFrameEvents() {
    const auto on = [this](QPushButton* button, void (TfRegistrationForm::*handler)()) {
        ConnectGuarded(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    // "Novo" empties the boxes: what they hold is asked about first.
    ConnectGuarded(btnNovo, &QPushButton::clicked, this, [this] {
        if (QueryClose(true)) btnNovoClick();
    });
    on(btnExcluir, &TfRegistrationForm::btnExcluirClick);
    on(btnCancelar, &TfRegistrationForm::btnCancelarClick);
    on(btnSalvar, &TfRegistrationForm::btnSalvarClick);
    on(btnTestar, &TfRegistrationForm::btnTestarClick);
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // A click on the current item loads it again; moving with the keys or the mouse loads the new
    // one (a click whose press moved to another item was answered at the press).
    ConnectGuarded(ListAliases, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item == ListAliases->currentItem()) ListAliasesChosen();
    });
    ConnectGuarded(ListAliases, &QListWidget::currentRowChanged, this, [this] { ListAliasesChosen(); });
}

void TfRegistrationForm::ListAliasesChosen() {
    if (ListAliasesLoads() && !QueryClose(true)) {
        SelectListItem(FIndexAlias);
        // The click or key that moved the list selects the item it reached once this returns: the
        // selection follows the registration shown again afterwards.
        QMetaObject::invokeMethod(
            this, [this] { SelectListItem(ListAliases->currentRow()); }, Qt::QueuedConnection);
        return;
    }
    ListAliasesClick();
}

void TfRegistrationForm::SelectListItem(int row) {
    const QSignalBlocker blocker(ListAliases);
    ListAliases->setCurrentRow(row);
}

void TfRegistrationForm::SetNewMode(bool isNew) {
    btnNovo->setEnabled(!isNew);
    btnExcluir->setEnabled(!isNew);
}

QString TfRegistrationForm::AliasToDelete(const QLineEdit& field) {
    if (!ConfirmDialog(kConfirma, "Yes")) return {};
    const QString alias = field.text().trimmed();
    if (alias.isEmpty()) prompter().message("Não existe alias disponível para excluir!");
    return alias;
}

void TfRegistrationForm::ShowFirstAlias() {
    if (ListAliases->count() > 0) {
        SelectListItem(0);
        ListAliasesClick();
    }
    // Focused with no item current, the list would make its first one current, as a click would.
    ListAliases->setFocus();
    NoteBoxValues();
}

void TfRegistrationForm::ShowSavedAlias(const QString& alias) {
    const QList<QListWidgetItem*> saved = ListAliases->findItems(alias, Qt::MatchExactly);
    SelectListItem(saved.isEmpty() ? FIndexAlias : ListAliases->row(saved.first()));
    ListAliases->setFocus();
    ListAliasesClick();
    SetNewMode(false);
    NoteBoxValues();
}
