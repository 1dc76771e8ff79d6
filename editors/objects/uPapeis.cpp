/*
 * Edits roles. The panel shows the role's owner read-only, and a tool button opens the privileges
 * of the listed role. The list statement depends on the sort column and on which roles catalog the
 * server has. ShowDetail fills in the owner, and CreateStatement builds the create text from the
 * new name.
 */
#include "uPapeis.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>

#include "FormBuilder.h"
#include "FormatSettings.h"
#include "GrantForms.h"
#include "ObjectStatements.h"
#include "Prompter.h"
#include "bsEdit.h"
#include "udmPxo.h"

namespace {

TEditorKind RoleKind() {
    return {
        .kind = TMetadataKind::Papeis, .toolNoun = "Papel", .dropQuestion = QString::fromUtf8("Eliminar  o papel ")};
}

}  // namespace

TfPapeis::TfPapeis(TfdmPxo& dm, QWidget* parent) : TObjectEditorForm(dm, RoleKind(), parent) {
    Build();
}

// ---- 1. layout ----

void TfPapeis::buildPanel(QGridLayout& panel) {
    lblDono = Named<QLabel>(pnlParametros, {"lblDono"}, "Dono");
    edDono = Named<TbsEdit>(pnlParametros, {"edDono", TControlKind::bsEdit});
    edDono->SetCharCase(ecUpperCase);
    edDono->setReadOnly(true);
    // Keeps the button-face color whether focused or not, so the box looks uneditable.
    edDono->ColorNoFocus = clBtnFace;
    edDono->SetColor(clBtnFace);
    edDono->setFocusPolicy(Qt::NoFocus);  // never typed in: Tab passes it by
    edDono->setMinimumWidth(250);
    panel.addWidget(lblDono, 1, 0);
    panel.addWidget(edDono, 1, 1);

    btnGrants =
        AddToolButton("btnGrants", QString::fromUtf8("Conceder Privilégios"), QStyle::SP_FileDialogDetailedView);
    ConnectBusy(btnGrants, &QAction::triggered, this, [this] { btnGrantsClick(); });
}

// ---- 3. handlers ----

QString TfPapeis::ListStatement(TListOrder order) const {
    // A sorted list shows every role, system ones included, with its owner.
    if (order.column > 0) return ObjectCatalogStatements::RoleSortedList(order);
    using R = TfdmPxo::TRolesCatalog;
    // The unsorted list depends on the server's roles catalog; WithFlag picks the variant passed
    // to RoleList.
    const R catalog = FDm.RolesCatalog();
    if (catalog == R::NoTable) return {};  // a server without roles: opening the list says so
    return ObjectCatalogStatements::RoleList(catalog == R::WithFlag, order);
}

QString TfPapeis::DetailStatement(const QString& name) const {
    return ObjectCatalogStatements::RoleDetail(name);
}

void TfPapeis::ShowDetail(TPxoQuery& row) {
    const TRoleDetail role = ObjectStatements::ReadRole(row);
    edDono->setText(role.owner);
}

QString TfPapeis::CreateStatement() {
    return ObjectStatements::CreateRole(Dialect(), NewName());
}

QString TfPapeis::LayoutKeyPrefix() const {
    return pubMetadado;
}

void TfPapeis::ClearKindFields() {
    edDono->clear();
}

void TfPapeis::EnableKindControls() {
    btnGrants->setEnabled(false);
}

void TfPapeis::DisableKindControls() {
    btnGrants->setEnabled(true);
}

void TfPapeis::btnGrantsClick() {
    if (TrimBlanks(edNome->text()).isEmpty()) {
        prompter().message(QString::fromUtf8("Não há papel selecionado!"));
        // Focus returns to the name box only when that box is enabled.
        if (edNome->isEnabled()) edNome->setFocus();
        return;
    }
    QString role;
    // The role comes from ListedObject rather than from the name box; if that fails, nothing
    // opens.
    if (!ListedObject(role)) return;
    OpenGrants(FDm, this, "Papel", role, {});
    AfterGrants();
}

void TfPapeis::AfterGrants() {
    // The step is shown again only when FDm.GrantOK is set.
    if (FDm.GrantOK) ShowStep();
}
