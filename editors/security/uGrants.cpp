/*
 * Edits one grantee's privileges on the open database's tables, views, procedures and roles. The
 * grantee is picked in cbObjeto by the kind chosen in cbTipoObjeto. Each tab's object box, when it
 * changes, reads the grantee's rights on that object into the check boxes. NoteShown then takes a
 * snapshot in FShown, and a tick that differs from the snapshot counts as unconfirmed: changing
 * the grantee or the object, or closing the form, asks before dropping it. Confirm buttons build a
 * script through GrantStatements and run it in the data module's shared transaction. The "all"
 * groups grant or revoke on every listed object of one kind. ShowGrants runs the form modally and
 * returns FDm.GrantOK.
 */
#include "uGrants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Colors.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "ModalRunner.h"
#include "PrivilegeCatalogStatements.h"
#include "Prompter.h"
#include "Pxo.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"
#include "Scoped.h"
#include "bsStatusBar.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace G = GrantStatements;

namespace {

// The order is the index order of every privilege and option array. It matches the chk* aliases
// set in buildLayout: 0 is Select and 4 is References.
const char* const kPrivilegeNames[] = {"Select", "Insert", "Update", "Delete", "References"};

// An object box shows each name written as a statement writes it ("t_low" and T_LOW, " t_low" and
// "t_low" told apart) and keeps the name itself with it: what is picked is that object exactly.
QStringList Items(const QComboBox& box) {
    // Returns the exact names from the item data, not the quoted text shown. The all-objects
    // scripts are built from these.
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemData(i).toString();
    return items;
}

QString Picked(const QComboBox& box) {
    // With no current item the data is invalid, so this returns an empty string. Blank relies on
    // that.
    return box.currentData().toString();
}

// Fills an object box without firing its change: the first item shown when there is one.
void Fill(QComboBox& box, const TStringList& names, int dialect) {
    // With the signals blocked, filling the box does not read rights once per item added.
    const QSignalBlocker blocked(box);
    box.clear();
    for (const QString& name : names.Lines()) box.addItem(QuoteIdentifierIfNeeded(dialect, name), name);
    box.setCurrentIndex(box.count() > 0 ? 0 : -1);
}

// Both radios of a pair unchecked: an exclusive pair never lets the user do that.
void Uncheck(QRadioButton* first, QRadioButton* second) {
    for (QRadioButton* radio : {first, second}) {
        // While a radio is auto-exclusive, Qt ignores unchecking the checked one. The radio leaves
        // its group for that moment and is put back.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

bool Blank(const QComboBox& box) {
    return Picked(box).isEmpty();
}

}  // namespace

// The layout is built before the events are bound, because bindEvents connects the widgets the
// layout creates.
TfGrants::TfGrants(TfdmPxo& dm, QWidget* parent) : TfFormPadrao(parent), FDm(dm) {
    setObjectName("fGrants");
    HelpContext = 320;
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfGrants::buildLayout() {
    setWindowTitle(QString::fromUtf8("Conceder Privilégios (Grants)"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(672, 491);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    auto* pnlObjetos = Named<QWidget>(this, {"pnlObjetos", TControlKind::Panel});
    auto* top = new QHBoxLayout(pnlObjetos);
    top->setContentsMargins(8, 6, 8, 6);
    top->addWidget(Named<QLabel>(pnlObjetos, {"lblObjeto"}, "Objeto"));
    cbObjeto = Named<QComboBox>(pnlObjetos, {"cbObjeto", TControlKind::ComboBox});
    cbObjeto->setEditable(true);  // a user the list does not hold is typed in
    // Text typed in the box is never added to its list.
    cbObjeto->setInsertPolicy(QComboBox::NoInsert);
    // Names are exact: "r_low" typed or given beside a listed R_LOW stays itself, neither completed
    // into nor swapped for its twin as the focus leaves.
    cbObjeto->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cbObjeto->setMinimumWidth(230);
    top->addWidget(cbObjeto);
    top->addSpacing(12);
    top->addWidget(Named<QLabel>(pnlObjetos, {"lblTipo"}, "Tipo"));
    cbTipoObjeto = Named<QComboBox>(pnlObjetos, {"cbTipoObjeto", TControlKind::ComboBox});
    cbTipoObjeto->addItems(G::GranteeKindCaptions());
    cbTipoObjeto->setMinimumWidth(130);
    top->addWidget(cbTipoObjeto);
    top->addStretch(1);
    btnSair = Named<QPushButton>(pnlObjetos, {"btnSair"}, "Sair");
    top->addWidget(btnSair);
    form->addWidget(pnlObjetos);

    auto* pnlMetadados = Named<QWidget>(this, {"pnlMetadados", TControlKind::Panel});
    auto* middle = new QVBoxLayout(pnlMetadados);
    middle->setContentsMargins(8, 0, 8, 4);
    PageMetadados = Named<QTabWidget>(pnlMetadados, {"PageMetadados"});
    // The suffix tells the view page's controls apart from the table page's, for example chkSelect
    // against chkSelect2. An empty suffix also names the table page's confirm button.
    PageMetadados->addTab(
        BuildRelationPage("", FTables, btnConfirmarTabela, "cbTabelas", "radMarcarTabelas", "radDesmarcarTabelas"),
        "Tabelas");
    PageMetadados->addTab(
        BuildRelationPage("2", FViews, btnConfirmarVisao, "cbVisoes", "radMarcarVisoes", "radDesmarcarVisoes"),
        QString::fromUtf8("Visões"));
    PageMetadados->addTab(BuildPairPage("cbProcedimentos", cbProcedimentos, chkExecute, "chkExecute", "Execute",
                                        chkExecuteWithGrantOption, "chkExecuteWithGrantOption", "With Grant Option",
                                        "btnConfirmarProcedimento", btnConfirmarProcedimento),
                          "Procedimentos");
    PageMetadados->addTab(
        BuildPairPage("cbPapeis", cbPapeis, chkMember, "chkMember", "Member", chkMemberWithAdminOption,
                      "chkMemberWithAdminOption", "With Admin Option", "btnConfirmarPapel", btnConfirmarPapel),
        QString::fromUtf8("Papéis"));
    // The tabs are built without object names, so they are named here by index, in the order they
    // were added.
    PageMetadados->widget(0)->setObjectName("tabTabelas");
    PageMetadados->widget(1)->setObjectName("tabVisoes");
    PageMetadados->widget(2)->setObjectName("tabProcedimentos");
    PageMetadados->widget(3)->setObjectName("tabPapeis");
    middle->addWidget(PageMetadados);
    form->addWidget(pnlMetadados, 1);

    // These members alias the widgets held in FTables and FViews, so handlers can reach the same
    // check box either way.
    cbTabelas = FTables.objects;
    chkSelect = FTables.privileges[0];
    chkInsert = FTables.privileges[1];
    chkUpdate = FTables.privileges[2];
    chkDelete = FTables.privileges[3];
    chkReferences = FTables.privileges[4];
    chkSelectWithGrantOption = FTables.options[0];
    chkInsertWithGrantOption = FTables.options[1];
    chkUpdateWithGrantOption = FTables.options[2];
    chkDeleteWithGrantOption = FTables.options[3];
    chkReferencesWithGrantOption = FTables.options[4];
    radMarcarTabelas = FTables.markAll;
    radDesmarcarTabelas = FTables.unmarkAll;
    cbVisoes = FViews.objects;
    chkSelect2 = FViews.privileges[0];
    chkInsert2 = FViews.privileges[1];
    chkUpdate2 = FViews.privileges[2];
    chkDelete2 = FViews.privileges[3];
    chkReferences2 = FViews.privileges[4];
    chkSelectWithGrantOption2 = FViews.options[0];
    chkInsertWithGrantOption2 = FViews.options[1];
    chkUpdateWithGrantOption2 = FViews.options[2];
    chkDeleteWithGrantOption2 = FViews.options[3];
    chkReferencesWithGrantOption2 = FViews.options[4];
    radMarcarVisoes = FViews.markAll;
    radDesmarcarVisoes = FViews.unmarkAll;

    StatusBar = Named<TbsStatusBar>(this, {"StatusBar"});
    StatusBar->SetSizeGrip(false);
    // The panels are the database file, the connected user and the object picked on the current
    // tab.
    for (int width : {150, 150, 50}) StatusBar->Panels().Add()->SetWidth(width);
    StatusBar->Panels()[2].SetAutoWidth(true);  // the object's name may be long
    StatusBar->Panels()[2].SetColor(clInfoBk);
    form->addWidget(StatusBar);

    auto* pnlPrivilegios = Named<QWidget>(this, {"pnlPrivilegios", TControlKind::Panel});
    auto* bottom = new QHBoxLayout(pnlPrivilegios);
    bottom->setContentsMargins(8, 4, 8, 8);
    bottom->addWidget(BuildAllGroup(
        "Tabelas", "chkGrantAllTabelas", QString::fromUtf8("Conceder privilégios totais a todas as tabelas"),
        "chkRevokeAllTabelas", QString::fromUtf8("Retirar privilégios de todas as tabelas"), "chkTablesWithGrantOption",
        "btnConfirmarTabelas", "Confirmar (Tabelas)", FAllTables, btnConfirmarTabelas));
    bottom->addWidget(BuildAllGroup(QString::fromUtf8("Visões"), "chkGrantAllVisoes",
                                    QString::fromUtf8("Conceder privilégios totais a todas as visões"),
                                    "chkRevokeAllVisoes", QString::fromUtf8("Retirar privilégios de todas as visões"),
                                    "chkViewsWithGrantOption", "btnConfirmarVisoes",
                                    QString::fromUtf8("Confirmar (Visões)"), FAllViews, btnConfirmarVisoes));
    bottom->addWidget(BuildAllGroup(
        "Procedimentos", "chkGrantAllProcedimentos",
        QString::fromUtf8("Conceder privilégios totais a todos os procedimentos"), "chkRevokeAllProcedimentos",
        QString::fromUtf8("Retirar privilégios de todos procedimentos"), "chkProceduresWithGrantOption",
        "btnConfirmarProcedimentos", "Confirmar (Procedimentos)", FAllProcedures, btnConfirmarProcedimentos));
    chkGrantAllTabelas = FAllTables.grant;
    chkRevokeAllTabelas = FAllTables.revoke;
    chkTablesWithGrantOption = FAllTables.option;
    chkGrantAllVisoes = FAllViews.grant;
    chkRevokeAllVisoes = FAllViews.revoke;
    chkViewsWithGrantOption = FAllViews.option;
    chkGrantAllProcedimentos = FAllProcedures.grant;
    chkRevokeAllProcedimentos = FAllProcedures.revoke;
    chkProceduresWithGrantOption = FAllProcedures.option;
    form->addWidget(pnlPrivilegios);
}

QWidget* TfGrants::BuildRelationPage(const QString& suffix, TRelationPage& page, QPushButton*& confirm,
                                     const QString& objectBox, const QString& markAll, const QString& unmarkAll) {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    page.objects = Named<QComboBox>(tab, {objectBox, TControlKind::ComboBox});
    page.objects->setMinimumWidth(300);
    grid->addWidget(page.objects, 0, 0, 1, 3);
    // Row i+1 holds privilege i in column 0 and its grant option in column 1. Column 2 holds mark
    // and unmark in rows 1 and 2, and confirm in row 5.
    for (int i = 0; i < 5; ++i) {
        const QString name = kPrivilegeNames[i];
        page.privileges[i] = Named<QCheckBox>(tab, {"chk" + name + suffix, TControlKind::CheckBox}, name);
        page.options[i] = Named<QCheckBox>(tab, {"chk" + name + "WithGrantOption" + suffix, TControlKind::CheckBox},
                                           "With Grant Option");
        grid->addWidget(page.privileges[i], i + 1, 0, Qt::AlignLeft);
        grid->addWidget(page.options[i], i + 1, 1, Qt::AlignLeft);
    }
    page.markAll = Named<QRadioButton>(tab, {markAll}, "Marcar todos");
    page.unmarkAll = Named<QRadioButton>(tab, {unmarkAll}, "Desmarcar todos");
    grid->addWidget(page.markAll, 1, 2, Qt::AlignLeft);
    grid->addWidget(page.unmarkAll, 2, 2, Qt::AlignLeft);
    confirm = Named<QPushButton>(tab, {suffix.isEmpty() ? "btnConfirmarTabela" : "btnConfirmarVisao"}, "Confirmar");
    grid->addWidget(confirm, 5, 2, Qt::AlignRight);
    grid->setColumnStretch(2, 1);
    // Row 6 takes the spare height, so the rows stay at the top. Column 2's stretch pushes the
    // confirm button to the right.
    grid->setRowStretch(6, 1);
    return tab;
}

QWidget* TfGrants::BuildPairPage(const QString& objectBox, QComboBox*& objects, QCheckBox*& privilege,
                                 const QString& privilegeName, const QString& privilegeText, QCheckBox*& option,
                                 const QString& optionName, const QString& optionText, const QString& confirmName,
                                 QPushButton*& confirm) {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    // This uses the relation page's grid with a single privilege row, so the confirm button lines
    // up across tabs.
    objects = Named<QComboBox>(tab, {objectBox, TControlKind::ComboBox});
    objects->setMinimumWidth(300);
    grid->addWidget(objects, 0, 0, 1, 3);
    privilege = Named<QCheckBox>(tab, {privilegeName, TControlKind::CheckBox}, privilegeText);
    option = Named<QCheckBox>(tab, {optionName, TControlKind::CheckBox}, optionText);
    grid->addWidget(privilege, 1, 0, Qt::AlignLeft);
    grid->addWidget(option, 1, 1, Qt::AlignLeft);
    confirm = Named<QPushButton>(tab, {confirmName}, "Confirmar");
    grid->addWidget(confirm, 5, 2, Qt::AlignRight);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);
    return tab;
}

QGroupBox* TfGrants::BuildAllGroup(const QString& title, const QString& grantName, const QString& grantText,
                                   const QString& revokeName, const QString& revokeText, const QString& optionName,
                                   const QString& confirmName, const QString& confirmText, TAllGroup& group,
                                   QPushButton*& confirm) {
    auto* box = new QGroupBox(title);
    auto* column = new QVBoxLayout(box);
    // The two radios are auto-exclusive, so picking one drops the other, until Uncheck clears
    // both.
    group.grant = Named<QRadioButton>(box, {grantName}, grantText);
    group.revoke = Named<QRadioButton>(box, {revokeName}, revokeText);
    group.option = Named<QCheckBox>(box, {optionName, TControlKind::CheckBox}, "With Grant Option");
    confirm = Named<QPushButton>(box, {confirmName}, confirmText);
    for (QWidget* control : std::initializer_list<QWidget*>{group.grant, group.revoke, group.option})
        column->addWidget(control, 0, Qt::AlignLeft);  // a click beside the text does nothing
    column->addWidget(confirm, 0, Qt::AlignRight);
    return box;
}

// ---- 2. events ----

void TfGrants::bindEvents() {
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { close(); });
    // A change to the grantee runs only when GranteeChanged allows it. Otherwise that call has
    // already put back the grantee last loaded.
    ConnectBusy(cbTipoObjeto, &QComboBox::currentIndexChanged, this, [this] {
        if (GranteeChanged()) cbTipoObjetoChange();
    });
    ConnectBusy(cbObjeto, &QComboBox::editTextChanged, this, [this] {
        if (GranteeChanged()) cbObjetoChange();
    });
    // A change of object goes through ObjectChosen first, so unconfirmed ticks on that tab can be
    // kept.
    ConnectBusy(cbTabelas, &QComboBox::currentIndexChanged, this,
                [this] { ObjectChosen(TPage::Tables, &TfGrants::cbTabelasChange); });
    ConnectBusy(cbVisoes, &QComboBox::currentIndexChanged, this,
                [this] { ObjectChosen(TPage::Views, &TfGrants::cbVisoesChange); });
    ConnectBusy(cbProcedimentos, &QComboBox::currentIndexChanged, this,
                [this] { ObjectChosen(TPage::Procedures, &TfGrants::cbProcedimentosChange); });
    ConnectBusy(cbPapeis, &QComboBox::currentIndexChanged, this,
                [this] { ObjectChosen(TPage::Roles, &TfGrants::cbPapeisChange); });
    ConnectBusy(btnConfirmarTabela, &QPushButton::clicked, this, [this] { btnConfirmarTabelaClick(); });
    ConnectBusy(btnConfirmarVisao, &QPushButton::clicked, this, [this] { btnConfirmarVisaoClick(); });
    ConnectBusy(btnConfirmarProcedimento, &QPushButton::clicked, this, [this] { btnConfirmarProcedimentoClick(); });
    ConnectBusy(btnConfirmarPapel, &QPushButton::clicked, this, [this] { btnConfirmarPapelClick(); });
    ConnectGuarded(radMarcarTabelas, &QRadioButton::clicked, this, [this] { radMarcarTabelasClick(); });
    ConnectGuarded(radDesmarcarTabelas, &QRadioButton::clicked, this, [this] { radDesmarcarTabelasClick(); });
    ConnectGuarded(radMarcarVisoes, &QRadioButton::clicked, this, [this] { radMarcarVisoesClick(); });
    ConnectGuarded(radDesmarcarVisoes, &QRadioButton::clicked, this, [this] { radDesmarcarVisoesClick(); });
    // The lambdas capture pointers to the form's own group members, which live as long as the form
    // and its connections.
    for (const TAllGroup* group : {&FAllTables, &FAllViews, &FAllProcedures}) {
        ConnectGuarded(group->grant, &QRadioButton::clicked, this, [this, group] { AllGroupClick(*group, true); });
        ConnectGuarded(group->revoke, &QRadioButton::clicked, this, [this, group] { AllGroupClick(*group, false); });
    }
    ConnectBusy(btnConfirmarTabelas, &QPushButton::clicked, this, [this] { btnConfirmarTabelasClick(); });
    ConnectBusy(btnConfirmarVisoes, &QPushButton::clicked, this, [this] { btnConfirmarVisoesClick(); });
    ConnectBusy(btnConfirmarProcedimentos, &QPushButton::clicked, this, [this] { btnConfirmarProcedimentosClick(); });
}

bool TfGrants::eventFilter(QObject* watched, QEvent* event) {
    // When an object box gets the focus, the rights on its picked object are read again, so
    // changes made elsewhere show up.
    if (event->type() == QEvent::FocusIn) {
        const std::pair<TPage, void (TfGrants::*)()> boxes[] = {{TPage::Tables, &TfGrants::cbTabelasChange},
                                                                {TPage::Views, &TfGrants::cbVisoesChange},
                                                                {TPage::Procedures, &TfGrants::cbProcedimentosChange},
                                                                {TPage::Roles, &TfGrants::cbPapeisChange}};
        // Reading again would put the server's rights over the ticks the user has not confirmed.
        for (const auto& [page, change] : boxes)
            if (watched == &Box(page) && !Unconfirmed(page))
                GuardedBusy([this, change = change] { (this->*change)(); });
    }
    return TfFormPadrao::eventFilter(watched, event);
}

// ---- 3. handlers ----

void TfGrants::SetGranteeKind(const QString& caption) {
    // The signals are blocked because the kind's change handler would clear the preset name and
    // read rights before the form is shown. An unknown caption leaves no kind selected.
    const QSignalBlocker blocked(cbTipoObjeto);
    cbTipoObjeto->setCurrentIndex(cbTipoObjeto->findText(caption));
}

void TfGrants::SetNomeObjeto(const QString& name) {
    // The name is kept until FormShow. FillGrantees then writes it into the box instead of the
    // first listed name.
    FNomeObjeto = CatalogName(name);
}

void TfGrants::FormShow() {
    TfFormPadrao::FormShow();
    PageMetadados->setCurrentIndex(0);
    // GrantOK is reset here, so the value ShowGrants returns reflects only this showing.
    FDm.GrantOK = false;
    StatusBar->Panels()[0].SetText(" Banco: " + QFileInfo(FDm.PxoDatabase.DatabaseName()).fileName());
    StatusBar->Panels()[1].SetText(QString::fromUtf8(" Usuário: ") + FDm.CurrentUserName);
    // The grantee goes in before LoadRights reads it. The object boxes are filled first so that
    // each tab has an object to read rights on.
    FillGrantees();
    FillObjectBoxes();
    LoadRights();
}

void TfGrants::FillGrantees() {
    TStringList names;
    // The index follows GranteeKindCaptions. Kind 0 offers the users handed in through pubListBox,
    // plus PUBLIC.
    switch (cbTipoObjeto->currentIndex()) {
        case 0:
            names.Assign(pubListBox);
            names.Add("PUBLIC");
            break;
        case 1:
            FDm.GetRoleNames(names);
            break;
        case 2:
            FDm.GetViewNames(names);
            break;
        case 3:
            FDm.GetProcedureNames(names);
            break;
        case 4:
            FDm.GetTriggerNames(names);
            break;
        default:
            break;
    }
    // The box is blocked, so neither clearing nor refilling it fires GranteeChanged or a read of
    // rights.
    const QSignalBlocker blocked(cbObjeto);
    const QString shown = cbObjeto->currentText();
    cbObjeto->clear();
    // Written as a statement writes them, as what is typed there is read (ReadTypedName).
    for (const QString& name : names.Lines()) cbObjeto->addItem(QuoteIdentifierIfNeeded(Dialect(), name));
    // An empty list keeps the previous grantee's name in the box.
    if (names.Count() == 0)
        cbObjeto->setEditText(shown);
    else
        cbObjeto->setEditText(
            QuoteIdentifierIfNeeded(Dialect(), FNomeObjeto.isEmpty() ? names.Lines().first() : FNomeObjeto));
}

void TfGrants::cbTipoObjetoChange() {
    // The name is cleared so the new kind's list shows its first name rather than the old
    // grantee's.
    FNomeObjeto.clear();
    FillGrantees();
    cbObjetoChange();
}

void TfGrants::cbObjetoChange() {
    // A name still being typed ("r_l, an unclosed quote) names no grantee yet: no rights are shown.
    FNomeObjeto = ReadTypedName(Dialect(), cbObjeto->currentText()).name;
    LoadRights();
}

G::TGrantee TfGrants::Grantee() const {
    // The name is empty when the typed text makes no name. ReadRights then reads with an empty
    // grantee.
    return {G::GranteeKeyword(cbTipoObjeto->currentText()), ReadTypedName(Dialect(), cbObjeto->currentText()).name};
}

bool TfGrants::ReadGrantee(G::TGrantee& grantee) {
    const TTypedName typed = ReadTypedName(Dialect(), cbObjeto->currentText());
    if (!typed.Made()) {
        // The warning shows why the text makes no name, and nothing is run.
        ShowWarning("%s", {typed.problem});
        return false;
    }
    grantee = {G::GranteeKeyword(cbTipoObjeto->currentText()), typed.name};
    return true;
}

void TfGrants::FillObjectBoxes() {
    TStringList tables, views, procedures, roles;
    // All four boxes are filled with their signals blocked. Rights are read only later, by
    // LoadRights.
    FDm.GetTableNames(tables, "usr");
    FDm.GetViewNames(views);
    FDm.GetProcedureNames(procedures);
    FDm.GetRoleNames(roles);
    Fill(*cbTabelas, tables, Dialect());
    Fill(*cbVisoes, views, Dialect());
    Fill(*cbProcedimentos, procedures, Dialect());
    Fill(*cbPapeis, roles, Dialect());
}

bool TfGrants::GranteeChanged() {
    // With nothing unconfirmed, or with the user's agreement, the change goes ahead. Otherwise the
    // kind and text last loaded come back without firing again, and the caller skips its handler.
    if (MayDropUnconfirmed(UnconfirmedPages())) return true;
    const QSignalBlocker kind(cbTipoObjeto);
    const QSignalBlocker name(cbObjeto);
    cbTipoObjeto->setCurrentIndex(FGranteeKindShown);
    cbObjeto->setEditText(FGranteeShown);
    return false;
}

void TfGrants::LoadRights() {
    LoadTableRights();
    LoadViewRights();
    LoadProcedureRights();
    LoadRoleRights();
    // These are recorded after all four tabs are read. GranteeChanged restores them when the user
    // keeps unconfirmed ticks.
    FGranteeShown = cbObjeto->currentText();
    FGranteeKindShown = cbTipoObjeto->currentIndex();
}

QList<G::TPrivilegeRow> TfGrants::ReadRights(const QString& object) {
    QList<G::TPrivilegeRow> rows;
    // Only the grantee's name is passed, not its kind. The rows come from the data module's shared
    // PxoTransaction.
    FDm.ForEachRow(
        PrivilegeCatalogStatements::GranteeRights(Grantee().name, object),
        [&](TExtractRows& row) { rows.append(G::ReadPrivilege(row)); }, &FDm.PxoTransaction);
    return rows;
}

void TfGrants::LoadRelationRights(TPage shown, const TRelationPage& page) {
    // With no object picked, the boxes keep their ticks. NoteShown then records an empty object,
    // so that tab never counts as unconfirmed.
    if (!Blank(*page.objects)) {
        // Cleared and forgotten first: a read that fails leaves no rights shown and none unconfirmed.
        SetRelationBoxes(page, false);
        FShown[static_cast<int>(shown)] = {};
        // The five results come in kPrivilegeNames order, each with its grant option.
        const G::TRelationRights rights = G::RelationRights(ReadRights(Picked(*page.objects)));
        for (size_t i = 0; i < rights.size(); ++i) {
            page.privileges[i]->setChecked(rights[i].checked);
            page.options[i]->setChecked(rights[i].withOption);
        }
    }
    NoteShown(shown);
}

void TfGrants::LoadTableRights() {
    LoadRelationRights(TPage::Tables, FTables);
}

void TfGrants::LoadViewRights() {
    LoadRelationRights(TPage::Views, FViews);
}

void TfGrants::LoadProcedureRights() {
    LoadPairRights(TPage::Procedures, &G::ProcedureRights, *chkExecute, *chkExecuteWithGrantOption);
}

void TfGrants::LoadRoleRights() {
    LoadPairRights(TPage::Roles, &G::RoleRights, *chkMember, *chkMemberWithAdminOption);
}

void TfGrants::LoadPairRights(TPage page, G::TPrivilegeBox (*rights)(const QList<G::TPrivilegeRow>&),
                              QCheckBox& privilege, QCheckBox& option) {
    // This works like LoadRelationRights for a tab with one privilege and one option.
    if (!Blank(Box(page))) {
        // Cleared and forgotten first: a read that fails leaves no rights shown and none unconfirmed.
        privilege.setChecked(false);
        option.setChecked(false);
        FShown[static_cast<int>(page)] = {};
        const G::TPrivilegeBox read = rights(ReadRights(Picked(Box(page))));
        privilege.setChecked(read.checked);
        option.setChecked(read.withOption);
    }
    NoteShown(page);
}

// Roles, and any value the cases do not return for, gives the role box.
QComboBox& TfGrants::Box(TPage page) const {
    switch (page) {
        case TPage::Tables:
            return *cbTabelas;
        case TPage::Views:
            return *cbVisoes;
        case TPage::Procedures:
            return *cbProcedimentos;
        case TPage::Roles:
            break;
    }
    return *cbPapeis;
}

QList<G::TPrivilegeBox> TfGrants::Boxes(TPage page) const {
    // A pair tab gives one entry, and a relation tab five in kPrivilegeNames order. The list
    // compares against FShown's rights.
    const auto pair = [](const QCheckBox* privilege, const QCheckBox* option) {
        return QList<G::TPrivilegeBox>{{privilege->isChecked(), option->isChecked()}};
    };
    const auto relation = [](const TRelationPage& boxes) {
        const G::TRelationRights rights = RelationBoxes(boxes);
        return QList<G::TPrivilegeBox>(rights.begin(), rights.end());
    };
    switch (page) {
        case TPage::Tables:
            return relation(FTables);
        case TPage::Views:
            return relation(FViews);
        case TPage::Procedures:
            return pair(chkExecute, chkExecuteWithGrantOption);
        case TPage::Roles:
            break;
    }
    return pair(chkMember, chkMemberWithAdminOption);
}

void TfGrants::NoteShown(TPage page) {
    // The picked object and the ticks as they stand become the baseline that later ticks are
    // compared with.
    FShown[static_cast<int>(page)] = {Picked(Box(page)), Boxes(page)};
}

bool TfGrants::Unconfirmed(TPage page) const {
    const TShownRights& shown = FShown[static_cast<int>(page)];
    // For example, suppose table T was read with Select ticked and the user then unticks it. The
    // lists differ, so the tab is unconfirmed until a confirm or a fresh read notes it again.
    return !shown.object.isEmpty() && Boxes(page) != shown.rights;
}

QString TfGrants::UnconfirmedQuestion(const QList<TPage>& pages) const {
    // The caller must pass at least one page, because the last place is taken off unconditionally.
    // For tables T and role R the question reads "na tabela T e no papel R".
    QStringList places;
    for (const TPage page : pages) {
        const QString object = QuoteIdentifierIfNeeded(Dialect(), FShown[static_cast<int>(page)].object);
        switch (page) {
            case TPage::Tables:
                places << QString::fromUtf8("na tabela ") + object;
                break;
            case TPage::Views:
                places << QString::fromUtf8("na visão ") + object;
                break;
            case TPage::Procedures:
                places << QString::fromUtf8("no procedimento ") + object;
                break;
            case TPage::Roles:
                places << QString::fromUtf8("no papel ") + object;
                break;
        }
    }
    const QString last = places.takeLast();
    return QString::fromUtf8("Descartar os privilégios não confirmados ") +
           (places.isEmpty() ? last : places.join(", ") + " e " + last) + "?";
}

bool TfGrants::MayDropUnconfirmed(const QList<TPage>& pages) {
    // No keeps the ticks, the safe answer.
    return pages.isEmpty() || ConfirmDialog(UnconfirmedQuestion(pages), "No");
}

QList<TfGrants::TPage> TfGrants::UnconfirmedPages() const {
    QList<TPage> unconfirmed;
    // The pages are visited in kPages order, which is also the order the question names them.
    for (const TPage page : kPages)
        if (Unconfirmed(page)) unconfirmed << page;
    return unconfirmed;
}

bool TfGrants::HoldsTypedWork() {
    // Any tab with unconfirmed ticks counts as typed work.
    return !UnconfirmedPages().isEmpty();
}

QString TfGrants::DiscardQuestion() const {
    const QList<TPage> unconfirmed = UnconfirmedPages();
    return unconfirmed.isEmpty() ? QString() : UnconfirmedQuestion(unconfirmed);
}

void TfGrants::ObjectChosen(TPage page, void (TfGrants::*change)()) {
    // When the user keeps the ticks, the box returns to the object they belong to, found by its
    // exact name. Its signals are blocked, so this does not come back here.
    if (Unconfirmed(page) && !MayDropUnconfirmed({page})) {
        QComboBox& box = Box(page);
        const QSignalBlocker blocked(box);
        box.setCurrentIndex(box.findData(FShown[static_cast<int>(page)].object));
        return;
    }
    (this->*change)();
}

void TfGrants::ObjectBoxChange(QComboBox& box, void (TfGrants::*load)()) {
    // The status panel shows the name as written in the box, quotes included.
    const QSignalBlocker blocked(box);
    StatusBar->Panels()[2].SetText(" " + box.currentText());
    (this->*load)();
}

void TfGrants::cbTabelasChange() {
    ObjectBoxChange(*cbTabelas, &TfGrants::LoadTableRights);
}

void TfGrants::cbVisoesChange() {
    ObjectBoxChange(*cbVisoes, &TfGrants::LoadViewRights);
}

void TfGrants::cbProcedimentosChange() {
    ObjectBoxChange(*cbProcedimentos, &TfGrants::LoadProcedureRights);
}

void TfGrants::cbPapeisChange() {
    ObjectBoxChange(*cbPapeis, &TfGrants::LoadRoleRights);
}

void TfGrants::SetRelationBoxes(const TRelationPage& page, bool checked) {
    // Each privilege and its option are set to the same value.
    for (size_t i = 0; i < page.privileges.size(); ++i) {
        page.privileges[i]->setChecked(checked);
        page.options[i]->setChecked(checked);
    }
}

void TfGrants::SetTableBoxes(bool checked) {
    SetRelationBoxes(FTables, checked);
}

void TfGrants::SetViewBoxes(bool checked) {
    SetRelationBoxes(FViews, checked);
}

// This is static so that the lambda in Boxes can call it. The ticks are read in kPrivilegeNames
// order.
G::TRelationRights TfGrants::RelationBoxes(const TRelationPage& page) {
    G::TRelationRights rights;
    for (size_t i = 0; i < rights.size(); ++i)
        rights[i] = {page.privileges[i]->isChecked(), page.options[i]->isChecked()};
    return rights;
}

void TfGrants::MarkAll(const TRelationPage& page, bool checked) {
    // Nothing is ticked while no object is picked, so ticks never stand without an object to
    // confirm against.
    if (Blank(*page.objects)) return;
    SetRelationBoxes(page, checked);
}

void TfGrants::radMarcarTabelasClick() {
    // A click always leaves this radio checked, so the value passed here is true.
    MarkAll(FTables, radMarcarTabelas->isChecked());
}

void TfGrants::radDesmarcarTabelasClick() {
    MarkAll(FTables, false);
}

void TfGrants::radMarcarVisoesClick() {
    MarkAll(FViews, radMarcarVisoes->isChecked());
}

void TfGrants::radDesmarcarVisoesClick() {
    MarkAll(FViews, false);
}

int TfGrants::Dialect() const {
    return FDm.PxoDatabase.SQLDialect();
}

bool TfGrants::RunOneObject(const QString& script) {
    // The whole script is sent as one SQL text on a fresh query, in the shared transaction. The
    // message appears only when the run succeeded.
    const bool ran = FDm.RunInSharedTransaction([&] {
        const std::unique_ptr<TPxoQuery> query = FDm.InstanciaQuery();
        query->SetSQL({script});
        FDm.ExecutaScript(*query);
    });
    if (ran) prompter().message(QString::fromUtf8("Instrução executada."));
    return ran;
}

void TfGrants::ConfirmRelation(const TRelationPage& page, TPage shown) {
    G::TGrantee grantee;
    // Nothing happens without a picked object. An unreadable grantee has already been warned
    // about.
    if (Blank(*page.objects) || !ReadGrantee(grantee)) return;
    // A procedure or a trigger passes nothing on: its option boxes say so before the script is made.
    if (grantee.keyword == "procedure" || grantee.keyword == "trigger")
        for (QCheckBox* option : page.options) option->setChecked(false);
    if (RunOneObject(G::ConfirmRelation(Dialect(), grantee, Picked(*page.objects), RelationBoxes(page)))) {
        // After a successful run the page's radios are cleared, and the ticks become the new
        // baseline. A failed run leaves them unconfirmed.
        Uncheck(page.markAll, page.unmarkAll);
        NoteShown(shown);
    }
}

void TfGrants::btnConfirmarTabelaClick() {
    ConfirmRelation(FTables, TPage::Tables);
}

void TfGrants::btnConfirmarVisaoClick() {
    ConfirmRelation(FViews, TPage::Views);
}

void TfGrants::btnConfirmarProcedimentoClick() {
    G::TGrantee grantee;
    if (Blank(*cbProcedimentos) || !ReadGrantee(grantee)) return;
    // Only a successful run notes the ticks. After a failure the tab stays unconfirmed.
    if (RunOneObject(G::ConfirmProcedure(Dialect(), grantee, Picked(*cbProcedimentos),
                                         {chkExecute->isChecked(), chkExecuteWithGrantOption->isChecked()})))
        NoteShown(TPage::Procedures);
}

void TfGrants::btnConfirmarPapelClick() {
    G::TGrantee grantee;
    // Roles are granted only to users. Any other kind of grantee returns silently.
    if (Blank(*cbPapeis) || !ReadGrantee(grantee) || grantee.keyword != "user") return;
    const QString script = G::ConfirmRole(Dialect(), grantee, Picked(*cbPapeis),
                                          {chkMember->isChecked(), chkMemberWithAdminOption->isChecked()});
    // The script is built from the ticks as they stand. Only afterwards is the admin option
    // cleared when membership is unticked, so the ticks noted after a run have it clear.
    if (!chkMember->isChecked()) chkMemberWithAdminOption->setChecked(false);
    if (RunOneObject(script)) NoteShown(TPage::Roles);
}

void TfGrants::AllGroupClick(const TAllGroup& group, bool grant) {
    // Revoking takes no grant option: it is cleared and disabled, and picking grant enables it
    // again.
    if (!grant) group.option->setChecked(false);
    group.option->setEnabled(grant);
}

void TfGrants::btnConfirmarTabelasClick() {
    // Nothing runs while neither radio of the group is picked.
    if (chkGrantAllTabelas->isChecked() || chkRevokeAllTabelas->isChecked()) GrantAllTables();
}

void TfGrants::btnConfirmarVisoesClick() {
    if (chkGrantAllVisoes->isChecked() || chkRevokeAllVisoes->isChecked()) GrantAllViews();
}

void TfGrants::btnConfirmarProcedimentosClick() {
    if (chkGrantAllProcedimentos->isChecked() || chkRevokeAllProcedimentos->isChecked()) GrantAllProcedures();
}

void TfGrants::GrantAllTables() {
    // Only tables go through the data module's statement-by-statement runner. Views and procedures
    // are sent as one script by RunOneObject.
    GrantAll(G::TAllObjects::Tables, *cbTabelas, FAllTables, true, &TfGrants::cbTabelasChange);
}

void TfGrants::GrantAllViews() {
    GrantAll(G::TAllObjects::Views, *cbVisoes, FAllViews, false, &TfGrants::cbVisoesChange);
}

void TfGrants::GrantAllProcedures() {
    GrantAll(G::TAllObjects::Procedures, *cbProcedimentos, FAllProcedures, false, &TfGrants::cbProcedimentosChange);
}

void TfGrants::GrantAll(G::TAllObjects what, QComboBox& box, const TAllGroup& group, bool autoCommit,
                        void (TfGrants::*change)()) {
    // The first object is reselected and its rights are read again, and both radios are cleared.
    // This runs after success, after failure and, quietly, before an exception is rethrown.
    const auto afterwards = [&] {
        if (box.count() > 0) {
            const QSignalBlocker blocked(box);
            box.setCurrentIndex(0);
            (this->*change)();
        }
        Uncheck(group.grant, group.revoke);
    };
    G::TGrantee grantee;
    // An unreadable grantee returns before afterwards, so the picked radio stays as it was.
    if (!ReadGrantee(grantee)) return;
    try {
        const QString script =
            G::AllObjects(Dialect(), what, group.grant->isChecked() ? G::TAllAction::Grant : G::TAllAction::Revoke,
                          grantee, Items(box), group.option->isChecked());
        if (autoCommit) {
            // The data module's runner commits each statement as it goes: one refused keeps those before.
            if (FDm.RunInSharedTransaction([&] { FDm.ExecutaPxoScript(script); })) {
                prompter().message("Script executado.");
                // GrantOK is set only by an all-objects run that ran. Single-object confirms leave
                // it as it was.
                FDm.GrantOK = true;
            }
        } else if (RunOneObject(script)) {
            FDm.GrantOK = true;
        }
    } catch (...) {
        QuietCleanUp(afterwards);
        throw;
    }
    afterwards();
}

bool ShowGrants(TfdmPxo& dm, QWidget* parent, const QString& granteeKindCaption, const QString& grantee,
                const QStringList& users) {
    TfGrants form(dm, parent);
    // The kind is set before the name, and both before showing, because FormShow uses them to fill
    // and pick the grantee.
    form.SetGranteeKind(granteeKindCaption);
    form.SetNomeObjeto(grantee);
    // The listed users are offered as grantees of the user kind.
    form.pubListBox = users;
    // The user works in it while it is shown: no busy cursor of the step that opened it.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // The guard restores the cursor once ShowModal returns or throws.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    ShowModal(form);
    // FormShow reset the flag, so this is true only when an all-objects run succeeded while the
    // form was open.
    return dm.GrantOK;
}
