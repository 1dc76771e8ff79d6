/*
 * The "Bancos" tab's controller builds the tab's controls: action buttons over the database list
 * and the information pane beside it in a splitter, with check boxes and buttons in a bar below.
 * It also runs the data module's one connection. A double click, Enter or the connect button all
 * go through ListDatabasesDblClick, which asks the frame's editors and the pending transaction
 * first. OpenSelected then closes the open database, resolves the selected alias from the
 * registration file into the data module's Current* fields and connects. The list's rows come from
 * RecuperaBancos, and text containing '/' is treated as a server heading rather than an alias
 * everywhere here.
 */
#include "uMainDatabases.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "ControlKind.h"
#include "DatabaseList.h"
#include "FirebirdInstall.h"
#include "FormBuilder.h"
#include "Guarded.h"
#include "Hourglass.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "StandardIcon.h"
#include "TextPane.h"
#include "uConfigXML.h"
#include "uMainInfo.h"
#include "uMainObjectTab.h"
#include "udmPxo.h"
#include "ztFuncs.h"

using K = TControlKind;

namespace {

// Server headings stand out as the group they open; the databases under them are indented.
class THeadingDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A database row is shifted 12 pixels right and painted by the base delegate from the option
    // already filled here, passed with an empty index.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        if (!DatabaseList::IsHeading(item.text)) {
            item.rect.adjust(12, 0, 0, 0);
            QStyledItemDelegate::paint(painter, item, QModelIndex());
            return;
        }
        // A heading fills the whole unshifted row with the highlight or button colour, is drawn
        // bold and inset 3 pixels, and its text is drawn without its first two characters.
        const bool selected = item.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, selected ? item.palette.highlight() : item.palette.button());
        QFont bold = item.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(selected ? item.palette.highlightedText().color() : item.palette.buttonText().color());
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, item.text.mid(2));
        painter->restore();
    }

    // The width grows by the same 12 pixels the rows are shifted, so shifted text keeps its room,
    // and the height is at least 15: a base hint of 80×13 becomes 92×15.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        return {hint.width() + 12, std::max(15, hint.height())};
    }
};

// Each action button starts disabled: bindEvents enables the connect button from the list's count,
// and ConnectionChanged enables disconnect and refresh.
QToolButton* ActionButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    SetControl(button, K::RzToolButton, 0, hint);
    button->setToolTip(hint);
    button->setIcon(StandardIcon(*parent->style(), icon));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setEnabled(false);
    return button;
}

}  // namespace

// The tab is the controller's QObject parent, so the controller goes with the tab; the layout is
// built first because bindEvents connects to its widgets.
TMainDatabases::TMainDatabases(TMainFrame& frame, TfdmPxo& dm, QWidget& tab) : QObject(&tab), FFrame(frame), FDm(dm) {
    buildLayout(tab);
    bindEvents();
}

void TMainDatabases::buildLayout(QWidget& tab) {
    auto* page = new QVBoxLayout(&tab);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    FSplitter = new QSplitter(&tab);
    FSplitter->setObjectName("splDatabases");
    // Neither side of the splitter can be collapsed to nothing by dragging.
    FSplitter->setChildrenCollapsible(false);

    pnlTvBancos = new QWidget(FSplitter);
    pnlTvBancos->setObjectName("pnlTvBancos");
    SetControl(pnlTvBancos, K::RzPanel);
    auto* left = new QVBoxLayout(pnlTvBancos);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    pnlActions = new QWidget(pnlTvBancos);
    pnlActions->setObjectName("pnlActions");
    SetControl(pnlActions, K::RzPanel);
    auto* actions = new QHBoxLayout(pnlActions);
    actions->setContentsMargins(2, 2, 2, 2);
    actions->setSpacing(2);
    btnConectarBanco = ActionButton(pnlActions, "btnConectarBanco", "Conectar", QStyle::SP_DialogOpenButton);
    btnDesconectarBanco = ActionButton(pnlActions, "btnDesconectarBanco", "Desconectar", QStyle::SP_DialogCloseButton);
    btnRefresh = ActionButton(pnlActions, "btnRefresh", "Atualizar (Refresh)", QStyle::SP_BrowserReload);
    btnGerenciarUsuarios =
        ActionButton(pnlActions, "btnGerenciarUsuarios", "Gerenciar Usuários", QStyle::SP_FileDialogContentsView);
    for (QToolButton* b : {btnConectarBanco, btnDesconectarBanco, btnRefresh, btnGerenciarUsuarios})
        actions->addWidget(b);
    actions->addStretch(1);
    left->addWidget(pnlActions);
    ListDatabases = new QListWidget(pnlTvBancos);
    ListDatabases->setObjectName("ListDatabases");
    SetControl(ListDatabases, K::RzListBox, -2);
    ListDatabases->setItemDelegate(new THeadingDelegate(ListDatabases));
    // Every row is laid out at one size, so headings and databases share the height from sizeHint.
    ListDatabases->setUniformItemSizes(true);
    ListDatabases->setMinimumWidth(60);
    left->addWidget(ListDatabases, 1);

    // Empty until a database opens or a guide shows: its code font is laid out with its first text.
    RichEditBancos = new TTextPane(FSplitter);
    RichEditBancos->setObjectName("RichEditBancos");
    SetControl(RichEditBancos, K::RzRichEdit);
    RichEditBancos->setReadOnly(true);
    RichEditBancos->setLineWrapMode(QTextEdit::NoWrap);
    RichEditBancos->setFont(CodeFont(10));
    QPalette navy = RichEditBancos->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    RichEditBancos->setPalette(navy);
    FSplitter->addWidget(pnlTvBancos);
    FSplitter->addWidget(RichEditBancos);
    // When the window resizes, the list keeps its width and the information pane takes the change.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    page->addWidget(FSplitter, 1);

    auto* bottom = new QWidget(&tab);
    bottom->setObjectName("pnlDatabaseButtons");
    SetControl(bottom, K::RzPanel);
    auto* bar = new QHBoxLayout(bottom);
    bar->setContentsMargins(6, 4, 6, 4);
    chkVisualizarInfoBanco = new QCheckBox("Visualizar informações do banco", bottom);
    chkVisualizarInfoBanco->setObjectName("chkVisualizarInfoBanco");
    chkVisualizarDDLs = new QCheckBox("Visualizar DDL ao navegar pelos metadados", bottom);
    chkVisualizarDDLs->setObjectName("chkVisualizarDDLs");
    btnImprimirInformacoes = new QPushButton("Imprimir Informações", bottom);
    btnImprimirInformacoes->setObjectName("btnImprimirInformacoes");
    btnExtrairDDL = new QPushButton("Extrair DDL", bottom);
    btnExtrairDDL->setObjectName("btnExtrairDDL");
    for (QCheckBox* c : {chkVisualizarInfoBanco, chkVisualizarDDLs}) SetControl(c, K::RzCheckBox);
    for (QPushButton* b : {btnImprimirInformacoes, btnExtrairDDL}) {
        SetControl(b, K::RzButton);
        b->setEnabled(false);
    }
    bar->addWidget(chkVisualizarInfoBanco);
    bar->addWidget(chkVisualizarDDLs);
    bar->addStretch(1);
    bar->addWidget(btnImprimirInformacoes);
    bar->addWidget(btnExtrairDDL);
    page->addWidget(bottom);
}

// Each handler is wrapped by guarded, which copies the step and runs it inside Guarded whenever
// the signal fires.
void TMainDatabases::bindEvents() {
    const auto guarded = [](auto step) { return [step] { Guarded(step); }; };
    connect(ListDatabases, &QListWidget::itemDoubleClicked, this, guarded([this] { ListDatabasesDblClick(); }));
    ListDatabases->installEventFilter(this);
    connect(btnConectarBanco, &QToolButton::clicked, this, guarded([this] { btnConectarBancoClick(); }));
    connect(btnDesconectarBanco, &QToolButton::clicked, this, guarded([this] { DesconectaBanco(true); }));
    connect(btnRefresh, &QToolButton::clicked, this, guarded([this] { btnRefreshClick(); }));
    // The class library runs a check box's click handler also when code changes its state.
    connect(chkVisualizarInfoBanco, &QCheckBox::toggled, this, guarded([this] { chkVisualizarInfoBancoClick(); }));
    // The model's insert, remove and reset signals are forwarded to ListChanged, so
    // RecuperaBancos' clear and addItems both re-evaluate the connect button.
    const QAbstractItemModel* list = ListDatabases->model();
    connect(list, &QAbstractItemModel::rowsInserted, this, &TMainDatabases::ListChanged);
    connect(list, &QAbstractItemModel::rowsRemoved, this, &TMainDatabases::ListChanged);
    connect(list, &QAbstractItemModel::modelReset, this, &TMainDatabases::ListChanged);
    // The connect button opens an item of the list: enabled while the list holds one.
    connect(this, &TMainDatabases::ListChanged, this,
            [this] { btnConectarBanco->setEnabled(ListDatabases->count() > 0); });
}

void TMainDatabases::ConnectionChanged(bool open) {
    btnDesconectarBanco->setEnabled(open);
    btnRefresh->setEnabled(open);
}

// Return or Enter in the list runs the same open as a double click, and returning true keeps the
// list from handling the key as well; other keys, events and objects pass on to the base class.
bool TMainDatabases::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListDatabases && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] { ListDatabasesDblClick(); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int TMainDatabases::ListWidth() const {
    return ListDatabases->width();
}

void TMainDatabases::SetListWidth(int width) {
    FSplitter->setSizes({width, QWIDGETSIZE_MAX});
}

// Each line becomes its own paragraph after whatever the pane already holds; nothing is cleared
// here.
void TMainDatabases::AddGuide(const QStringList& lines) {
    for (const QString& line : lines) RichEditBancos->append(line);
}

// The list is emptied first, and FLastAlias is replaced from each read. With no server registered,
// only the first guide is shown and the tab is neither activated nor changed. With servers but no
// row from DatabaseList::Items, the list stays empty and the shorter guide follows.
void TMainDatabases::RecuperaBancos() {
    ListDatabases->clear();
    // Without a database the pane holds a guide at most, which the registrations may have outdated.
    if (!FDm.PxoDatabase.Connected()) RichEditBancos->clear();
    const uConfigXML::TRegistrationList registered = uConfigXML::ReadRegistrationList(FDm.folderRootDirectory);
    FLastAlias = registered.lastAlias;
    if (registered.servers.isEmpty()) {
        AddGuide({"Para iniciar os trabalhos com a ferramenta, você deve inicialmente:", "",
                  "1) Registrar um servidor (opção Servidores | Registrar Servidor)",
                  "2) Registrar um banco de dados (opção Bancos de Dados | Registrar Banco)", "ou",
                  "3) Criar um banco de dados (opção Bancos de Dados | Criar Banco)"});
        return;
    }
    FFrame.ActivateTab("tabBancos");
    FFrame.PageControlChange();
    ListDatabases->addItems(DatabaseList::Items(registered.servers, registered.databases));
    if (ListDatabases->count() == 0)
        AddGuide({"Para iniciar os trabalhos com a ferramenta, você precisa fazer o seguinte:", "",
                  "1) Registrar um banco de dados (opção Bancos de Dados | Registrar Banco)", "ou",
                  "2) Criar um banco de dados (opção Bancos de Dados | Criar Banco)"});
}

// Yes commits and No rolls back, both returning true; any other answer leaves the transaction and
// connection as they are and returns false. The prompt names only the file, so "C:/dados/x.fdb"
// shows as "x.fdb".
bool TMainDatabases::ConfirmClose() {
    if (!FDm.AlteracoesPendentes()) return true;
    const QString name = QFileInfo(FDm.CurrentDatabase).fileName();
    const Prompter::Button answer = prompter().ask(Prompter::Confirmation,
                                                   "O banco de dados " + name +
                                                       " tem alterações não confirmadas.\n\n"
                                                       "Sim: confirmar as alterações (commit)\n"
                                                       "Não: desfazer as alterações (rollback)\n"
                                                       "Cancelar: manter o banco aberto",
                                                   Prompter::Yes | Prompter::No | Prompter::Cancel, Prompter::Cancel);
    if (answer == Prompter::Yes) {
        FDm.CommitDatabase();
        return true;
    }
    if (answer == Prompter::No) {
        FDm.RollbackDatabase();
        return true;
    }
    return false;
}

// The editors are asked before the transaction, and either refusal returns before anything is
// closed. Exceptions from OpenSelected pass through to the Guarded caller.
void TMainDatabases::ListDatabasesDblClick() {
    if (ListDatabases->count() == 0) return;
    if (!FFrame.QueryCloseEditors() || !ConfirmClose()) return;
    const QString alias = OpenSelected();
    if (!FDm.PxoDatabase.Connected()) {
        // The message is shown only for a real alias; an empty selection or a heading fails
        // silently. CurrentAlias is cleared after any failed open, so a failed alias does not stay
        // current.
        if (!alias.isEmpty() && !alias.contains('/'))
            prompter().message("Não foi possível abrir o banco associado ao alias " + alias + "!");
        FDm.CurrentAlias.clear();
    }
}

// The busy cursor object lives to the end of the method, including the exception paths.
QString TMainDatabases::OpenSelected() {
    const THourglass busy;
    // Closed before the connect is tried: nothing of it stays live while a failure is shown.
    CloseDatabase();
    try {
        ConectaBancoSelecionado();
    } catch (...) {
        FDm.PxoDatabase.SetDatabaseName(QString());  // the name of a connection that never opened
        throw;
    }
    const QString alias = FDm.CurrentAlias;
    // The alias is written whether or not the connect succeeded.
    if (!alias.contains('/')) uConfigXML::WriteLastAlias(FDm.folderRootDirectory, alias);  // a heading is no alias
    // AnnounceConnectionChanged runs on both the normal and the throwing path, after the status
    // text, so listeners always learn the database is open.
    if (FDm.PxoDatabase.Connected()) {
        // The database is open also when reading its facts or lists fails: announced either way.
        try {
            FFrame.SetStatusPanel(2, " Base conectada.");
            RecuperaDadosBanco();
            FFrame.RecuperaMetadados();
        } catch (...) {
            FFrame.AnnounceConnectionChanged();
            throw;
        }
        FFrame.AnnounceConnectionChanged();
    }
    return alias;
}

// The connection is closed and its name cleared before the frame's forms, trees and status panels
// are cleared. The announcement comes last, so its listeners see the connection already closed.
void TMainDatabases::CloseDatabase() {
    // By force: a connection the server dropped cannot detach, and everything after must still run.
    FDm.PxoDatabase.ForceClose();
    FDm.PxoDatabase.SetDatabaseName(QString());
    FFrame.FechaOutrasJanelas();
    FFrame.LimpaNavegacao();
    FFrame.SetStatusPanel(2, QString());
    FFrame.SetStatusPanel(3, QString());
    FFrame.AnnounceConnectionChanged();
}

// This does nothing while no database name is set or while the server still answers. Unlike
// CloseDatabase, it neither forces a close nor closes the frame's other forms.
void TMainDatabases::CheckLostConnection() {
    if (FDm.PxoDatabase.DatabaseName().isEmpty() || FDm.PxoDatabase.TestConnected()) return;
    FDm.PxoDatabase.SetDatabaseName(QString());
    FFrame.LimpaNavegacao();
    FFrame.SetStatusPanel(2, QString());
    FFrame.SetStatusPanel(3, QString());
    FFrame.AnnounceConnectionChanged();
}

// The first selected item's text becomes CurrentAlias, even when empty or a heading, and the
// method then returns without connecting. A record whose AliasBanco is empty means no registration
// for that alias, so nothing connects.
void TMainDatabases::ConectaBancoSelecionado() {
    if (ListDatabases->count() == 0) return;
    const QList<QListWidgetItem*> selected = ListDatabases->selectedItems();
    FDm.CurrentAlias = selected.isEmpty() ? QString() : selected.first()->text();
    if (FDm.CurrentAlias.isEmpty() || FDm.CurrentAlias.contains('/')) return;
    const TxmlRegBanco record = uConfigXML::ReadDatabase(FDm.folderRootDirectory, FDm.CurrentAlias);
    if (record.AliasBanco.isEmpty()) return;
    FDm.PxoDatabase.SetLoginPrompt(false);
    FDm.CurrentHost = record.Servidor;
    FDm.CurrentProtocol = record.Protocolo;
    FDm.CurrentDatabase = record.Banco;
    FDm.CurrentCharSet = record.CharSet;
    FDm.CurrentUserName = record.Usuario;
    FDm.CurrentPassword = record.Senha;
    FDm.CurrentRole = record.Papel;
    FDm.CurrentPort = record.Porta;
    FDm.CurrentDialect = record.Dialeto;
    // DirFB is settled before the port default, client library, server version and alias lookup,
    // because the last three are derived from it.
    FDm.CurrentDirFB = IncludeBackslash(record.DirFB);
    FDm.CurrentAliasServidor = record.AliasServidor;
    if (FDm.CurrentDirFB.isEmpty()) FDm.CurrentDirFB = GetInstanceFolder();
    if (FDm.CurrentPort.isEmpty()) FDm.CurrentPort = uConfigXML::kDefaultPort;
    FDm.CurrentLibraryLocation = GetClientLibPath(FDm.CurrentDirFB);
    FDm.CurrentServerVersionInt = GetServerVersionNumber(FDm.CurrentDirFB);
    // When FindAliasPath returns a path for the database name, that path replaces it; otherwise
    // the registered name is kept.
    if (const QString path = FindAliasPath(FDm.CurrentDirFB, FDm.CurrentDatabase); !path.isEmpty())
        FDm.CurrentDatabase = path;
    ConectaBanco(FDm.CurrentDatabase);
}

void TMainDatabases::ConectaBanco(const QString& path) {
    FDm.ConectaDatabase(path);
}

// The alias must match a row exactly. Without a match the selection is cleared, so
// ConectaBancoSelecionado connects nothing, but OpenSelected has still closed the open database by
// then.
void TMainDatabases::AbreUltimoBanco() {
    const QList<QListWidgetItem*> found = ListDatabases->findItems(FDm.CurrentAlias, Qt::MatchExactly);
    if (found.isEmpty())
        ListDatabases->clearSelection();
    else
        ListDatabases->setCurrentItem(found.first());
    ListDatabasesDblClick();
}

void TMainDatabases::btnConectarBancoClick() {
    if (ListDatabases->count() == 0) return;
    // With nothing selected, row 0 is selected and opened, whatever it holds.
    if (ListDatabases->selectedItems().isEmpty()) ListDatabases->setCurrentRow(0);
    ListDatabasesDblClick();
}

// AMsg prompts only while a database is connected, and the editors and pending changes are then
// asked as for an open. The frame's describe options are saved and unchecked around the close and
// the list rebuild, and are restored on both the normal and the exception path.
void TMainDatabases::DesconectaBanco(bool AMsg) {
    if (AMsg && FDm.PxoDatabase.Connected() &&
        !ConfirmDialog("Desconectar o banco de dados " + QFileInfo(FDm.CurrentDatabase).fileName() + "?", "Yes"))
        return;
    if (!FFrame.QueryCloseEditors() || !ConfirmClose()) return;
    const THourglass busy;
    FFrame.GuardaOpcoesDescrever();
    FFrame.DesmarcaOpcoesDescrever();
    try {
        CloseDatabase();
        RecuperaBancos();
    } catch (...) {
        FFrame.RestauraOpcoesDescrever();
        throw;
    }
    FFrame.RestauraOpcoesDescrever();
    // Only after a completed close is the stored LastAlias overwritten with a single space.
    FDm.SalvaArquivoCfg("Preferences", "LastAlias", " ");
}

// The current tab is remembered before the metadata is read again. Afterwards "tabBancos" is
// activated, and the remembered tab is reactivated only when it is "tab" plus the suffix of an
// administered kind; any other tab leaves the window on "Bancos".
void TMainDatabases::btnRefreshClick() {
    if (!FFrame.QueryCloseEditors()) return;
    const THourglass busy;
    const QString tab = FFrame.CurrentTab();
    FFrame.FechaOutrasJanelas();
    FFrame.GuardaOpcoesDescrever();
    FFrame.DesmarcaOpcoesDescrever();
    try {
        FFrame.RecuperaMetadados();
        FFrame.ActivateTab("tabBancos");
        // From the system tables or the console the window stays on "Bancos".
        for (const TObjectKind& traits : kObjectKinds)
            if (traits.administered && tab == QStringLiteral("tab") + traits.suffix) FFrame.ActivateTab(tab);
    } catch (...) {
        FFrame.RestauraOpcoesDescrever();
        throw;
    }
    FFrame.RestauraOpcoesDescrever();
}

void TMainDatabases::chkVisualizarInfoBancoClick() {
    // With no open database the toggle is neither saved nor applied. Otherwise "S" or "N" is
    // stored, and the pane is cleared and refilled, though RecuperaDadosBanco fills it only while
    // the box is checked.
    if (!FDm.PxoDatabase.Connected()) return;
    FDm.SalvaArquivoCfg("Guia Bancos", "Visualizar Info", chkVisualizarInfoBanco->isChecked() ? "S" : "N");
    RichEditBancos->clear();
    RecuperaDadosBanco();
    emit InformationChanged();  // its print button follows the pane
}

// An unchecked box leaves the pane and the data module's fields untouched.
void TMainDatabases::RecuperaDadosBanco() {
    if (!chkVisualizarInfoBanco->isChecked()) return;
    RichEditBancos->clear();
    // DBFileName is emptied before the facts are read, so a throwing read leaves no earlier
    // database's name behind.
    FDm.DBFileName.clear();
    const TDatabaseFacts facts = ReadDatabaseFacts(FDm);
    RichEditBancos->setPlainText(InfoPaneLines(facts).join('\n'));
    FDm.DBFileName = facts.FileName;
    FDm.DBSiteName = facts.SiteName;
    FDm.DBSQLDialect = facts.Dialect;
    FDm.ODSMajorVersion = facts.ODSMajor;
    FDm.ODSMinorVersion = facts.ODSMinor;
    // Status panel 3 shows only the file's name, not its folder.
    FFrame.SetStatusPanel(3, " Banco: " + QFileInfo(facts.FileName).fileName());
}
