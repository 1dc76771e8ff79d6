/*
 * Lists the documents in the database's work folder, sends chosen ones by e-mail over SMTP, and
 * keeps the sending accounts in "emails.ini" under the root folder. The Documentos tab filters the
 * folder's files by extension and moves names into a second list, with buttons, drag and drop
 * handled in eventFilter, a double-click to open a file and a trash action. The Mensagem tab
 * composes the message and sends it with the account chosen in cbAliases; that account's prv
 * fields are read from the file, not from the list. The Emails tab edits the account list in
 * memory until btnSalvarClick writes it. FMessageSent and FAccountsSaved are snapshots; comparing
 * them with the current state tells HoldsTypedWork and DiscardQuestion what would be lost.
 */
#include "uCentralDocumentos2.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "IniFile.h"
#include "Prompter.h"
#include "RunningWork.h"
#include "SmtpSend.h"
#include "VersionInfo.h"
#include "uConfigXML.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace {

// A word's index is its radio button's id in rgTLS, and the word itself is what the TLS column and
// the file store, so the order ties ids to words.
const QStringList kTlsWords = {"NoTLS", "ExplicitTLS", "ImplicitTLS", "RequireTLS"};
// The select-all toggle keeps its state in its tooltip: while the tooltip reads kSelecionarTodos,
// a click selects everything.
const QString kSelecionarTodos = QStringLiteral("Selecionar todos");
const QString kDesmarcarTodos = QStringLiteral("Desmarcar todos");

// The account list's columns.
enum { colAlias, colSMTP, colConta, colPorta, colAutenticacao, colTLS };

}  // namespace

TfCentralDocumentos2::TfCentralDocumentos2(TfdmPxo& dm, QWidget* parent) : TfFormPadrao(parent), FDm(dm) {
    buildLayout();
    bindEvents();
    // The accounts are loaded last, after every widget exists, so that cbAliases and the prv
    // fields are filled before the form is shown.
    PageControl->setCurrentIndex(0);
    CarregaContas();
}

// ---- 1. layout ----

void TfCentralDocumentos2::buildLayout() {
    setObjectName("fCentralDocumentos2");
    setWindowTitle(QString::fromUtf8("Central de Documentos (%1)").arg(FDm.folderWork));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    SetTag(this, -2);
    HelpContext = 350;
    resize(760, 480);
    auto* form = new QVBoxLayout(this);
    PageControl = Named<QTabWidget>(this, {"PageControl"});
    PageControl->addTab(buildDocumentos(), "Documentos");
    PageControl->addTab(buildMensagem(), "Mensagem");
    PageControl->addTab(buildEmails(), "Emails");
    form->addWidget(PageControl);
}

QWidget* TfCentralDocumentos2::buildDocumentos() {
    auto* page = Named<QWidget>(this, {"tsDocumentos"});
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Lista de documentos (duplo clique para abrir)", page));
    ListDocsFiltrados = Named<QListWidget>(page, {"ListDocsFiltrados"});
    ListDocsFiltrados->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListDocsFiltrados->setDragEnabled(true);
    ListDocsFiltrados->setDragDropMode(QAbstractItemView::DragOnly);
    left->addWidget(ListDocsFiltrados, 1);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel("Filtrar", page));
    cbFiltros = Named<QComboBox>(page, {"cbFiltros"});
    cbFiltros->addItems({"Todos", "PDF", "HTML", "DOC", "XLS", "TXT", "ZIP"});
    filters->addWidget(cbFiltros, 1);
    btnAtualizar = Named<QToolButton>(page, {"btnAtualizar", TControlKind::None, 0, "Atualizar"});
    btnAtualizar->setText("Atualizar");
    btnLixeira = Named<QToolButton>(page, {"btnLixeira", TControlKind::None, 0, "Lixeira"});
    btnLixeira->setText("Lixeira");
    btnSelecionar = Named<QToolButton>(page, {"btnSelecionar", TControlKind::None, 0, kSelecionarTodos});
    btnSelecionar->setText("Todos");
    for (QToolButton* button : {btnAtualizar, btnLixeira, btnSelecionar}) {
        button->setToolTip(button->objectName() == "btnAtualizar" ? "Atualizar" : button->toolTip());
        filters->addWidget(button);
    }
    btnLixeira->setToolTip("Lixeira");
    // The trash button must accept drops so that drags from the left list reach eventFilter.
    btnLixeira->setAcceptDrops(true);
    btnSelecionar->setToolTip(kSelecionarTodos);
    left->addLayout(filters);
    row->addLayout(left, 1);

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    btnMoveSelecionado = Named<QPushButton>(page, {"btnMoveSelecionado"}, ">");
    btnMoveTodos = Named<QPushButton>(page, {"btnMoveTodos"}, ">>");
    btnLimpaTodos = Named<QPushButton>(page, {"btnLimpaTodos"}, "[ * ]");
    btnLimpaSelecionado = Named<QPushButton>(page, {"btnLimpaSelecionado"}, "[ x ]");
    const char* hints[] = {"Move selecionado", "Move todos", "Remove todos", "Remove selecionado"};
    int i = 0;
    for (QPushButton* button : {btnMoveSelecionado, btnMoveTodos, btnLimpaTodos, btnLimpaSelecionado}) {
        button->setToolTip(hints[i++]);
        middle->addWidget(button);
    }
    middle->addStretch(1);
    row->addLayout(middle);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Lista de documentos selecionados", page));
    ListDocsSelecionados = Named<QListWidget>(page, {"ListDocsSelecionados"});
    ListDocsSelecionados->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Drops here are handled in eventFilter, which adds the dragged names itself.
    ListDocsSelecionados->viewport()->setAcceptDrops(true);
    right->addWidget(ListDocsSelecionados, 1);
    row->addLayout(right, 1);  // the left list keeps half the page
    return page;
}

QWidget* TfCentralDocumentos2::buildMensagem() {
    auto* page = Named<QWidget>(this, {"tsMensagem"});
    auto* grid = new QGridLayout(page);
    edAssunto = Named<QLineEdit>(page, {"edAssunto"});
    WideRow(*grid, "Assunto", edAssunto);
    edEmailDestino = Named<QLineEdit>(page, {"edEmailDestino"});
    WideRow(*grid, QString::fromUtf8("Email do destinatário"), edEmailDestino);
    edCopiaPara = Named<QLineEdit>(page, {"edCopiaPara"});
    WideRow(*grid, QString::fromUtf8("Cópia para:"), edCopiaPara);
    grid->addWidget(new QLabel("Alias (apelido) da conta", page), 3, 0);
    cbAliases = Named<QComboBox>(page, {"cbAliases"});
    grid->addWidget(cbAliases, 3, 1);
    edEmailOrigem = Named<QLineEdit>(page, {"edEmailOrigem"});
    edEmailOrigem->setReadOnly(true);
    grid->addWidget(edEmailOrigem, 3, 2, 1, 2);
    grid->addWidget(new QLabel("Senha", page), 4, 0);
    edSenha = Named<QLineEdit>(page, {"edSenha"});
    edSenha->setEchoMode(QLineEdit::Password);
    grid->addWidget(edSenha, 4, 1);
    chkMostrarSenha = Named<QCheckBox>(page, {"chkMostrarSenha"}, "Mostrar Senha");
    chkExibirEmail = Named<QCheckBox>(page, {"chkExibirEmail"}, "Exibir e-mail no remetente");
    grid->addWidget(chkMostrarSenha, 4, 2);
    grid->addWidget(chkExibirEmail, 4, 3);
    auto* prioridade = Named<QGroupBox>(page, {"rgPrioridade"}, "Prioridade");
    auto* radios = new QHBoxLayout(prioridade);
    rbAlta = Named<QRadioButton>(prioridade, {"rbAlta"}, "Alta");
    rbNormal = Named<QRadioButton>(prioridade, {"rbNormal"}, "Normal");
    rbBaixa = Named<QRadioButton>(prioridade, {"rbBaixa"}, "Baixa");
    for (QRadioButton* radio : {rbAlta, rbNormal, rbBaixa}) radios->addWidget(radio);
    // The send maps any priority that is neither Alta nor Baixa to Normal, so this is the starting
    // choice.
    rbNormal->setChecked(true);
    grid->addWidget(prioridade, 5, 0, 1, 4);
    RichMensagem = Named<QTextEdit>(page, {"RichMensagem"});
    // The body is sent as plain text, so pasted formatting would be lost anyway.
    RichMensagem->setAcceptRichText(false);
    grid->addWidget(RichMensagem, 6, 0, 1, 4);
    grid->setRowStretch(6, 1);
    auto* buttons = new QHBoxLayout;
    btnEnviarEmail = Named<QPushButton>(page, {"btnEnviarEmail"}, "Enviar E-mail");
    btnLimparMensagem = Named<QPushButton>(page, {"btnLimparMensagem"}, "Limpar Mensagem");
    buttons->addWidget(btnEnviarEmail);
    buttons->addWidget(btnLimparMensagem);
    buttons->addStretch(1);
    grid->addLayout(buttons, 7, 0, 1, 4);
    pnlLogMensagem = Named<QLabel>(page, {"pnlLogMensagem"});
    pnlLogMensagem->setFrameShape(QFrame::StyledPanel);
    pnlLogMensagem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(pnlLogMensagem, 8, 0, 1, 4);
    return page;
}

QWidget* TfCentralDocumentos2::buildEmails() {
    auto* page = Named<QWidget>(this, {"tsEmails"});
    auto* grid = new QGridLayout(page);
    edServidorSMTP = Named<QLineEdit>(page, {"edServidorSMTP"});
    Row(*grid, "Servidor SMTP", edServidorSMTP);
    edEmail = Named<QLineEdit>(page, {"edEmail"});
    Row(*grid, "Conta (E-mail)", edEmail);
    edPorta = Named<QLineEdit>(page, {"edPorta"});
    Row(*grid, "Porta", edPorta);
    edAlias = Named<QLineEdit>(page, {"edAlias"});
    Row(*grid, "Apelido", edAlias);
    auto* autenticacao = Named<QGroupBox>(page, {"rgAutenticacao"}, QString::fromUtf8("Requer autenticação?"));
    auto* authRow = new QHBoxLayout(autenticacao);
    rbAutenticacaoSim = Named<QRadioButton>(autenticacao, {"rbAutenticacaoSim"}, "Sim");
    rbAutenticacaoNao = Named<QRadioButton>(autenticacao, {"rbAutenticacaoNao"}, QString::fromUtf8("Não"));
    authRow->addWidget(rbAutenticacaoSim);
    authRow->addWidget(rbAutenticacaoNao);
    grid->addWidget(autenticacao, 0, 2, 2, 1);
    auto* tls = Named<QGroupBox>(page, {"rgTLS"}, "SSL / TLS");
    auto* tlsRow = new QGridLayout(tls);
    rgTLS = new QButtonGroup(this);
    // The buttons are laid out two per row. For example, i = 2 ("ImplicitTLS") goes to row 1,
    // column 0 and gets id 2.
    for (int i = 0; i < kTlsWords.size(); ++i) {
        auto* radio = Named<QRadioButton>(tls, {"rb" + kTlsWords[i]}, kTlsWords[i]);
        rgTLS->addButton(radio, i);
        tlsRow->addWidget(radio, i / 2, i % 2);
    }
    grid->addWidget(tls, 2, 2, 2, 1);
    auto* buttons = new QHBoxLayout;
    btnLimparConfiguracoes =
        Named<QPushButton>(page, {"btnLimparConfiguracoes"}, QString::fromUtf8("Limpar Configurações"));
    btnIncluirEmail = Named<QPushButton>(page, {"btnIncluirEmail"}, "Incluir Conta (e-mail)");
    buttons->addStretch(1);
    buttons->addWidget(btnLimparConfiguracoes);
    buttons->addWidget(btnIncluirEmail);
    grid->addLayout(buttons, 4, 0, 1, 3);
    ListEmails = Named<QTreeWidget>(page, {"ListEmails"});
    ListEmails->setRootIsDecorated(false);
    ListEmails->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListEmails->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListEmails->setHeaderLabels(
        {"Alias", "Servidor SMTP", "E-mail", "Porta", QString::fromUtf8("Autenticação"), "SSL / TLS"});
    grid->addWidget(ListEmails, 5, 0, 1, 3);
    grid->setRowStretch(5, 1);
    auto* bottom = new QHBoxLayout;
    btnSalvar = Named<QPushButton>(page, {"btnSalvar"}, QString::fromUtf8("Salvar Configurações"));
    btnCancelar = Named<QPushButton>(page, {"btnCancelar"}, QString::fromUtf8("Cancelar edição"));
    btnEditar = Named<QPushButton>(page, {"btnEditar"}, "Editar e-mail selecionado");
    for (QPushButton* button : {btnSalvar, btnCancelar, btnEditar}) bottom->addWidget(button);
    bottom->addStretch(1);
    grid->addLayout(bottom, 6, 0, 1, 3);
    // This call comes after rgTLS is filled, since clearing the form checks the ExplicitTLS button
    // through it; it sets the defaults Sim and ExplicitTLS.
    btnLimparConfiguracoesClick();
    return page;
}

// ---- 2. events ----

void TfCentralDocumentos2::bindEvents() {
    // One send at a time: the window answers while one goes on, and a second click would send a
    // second copy.
    ConnectGuarded(btnEnviarEmail, &QPushButton::clicked, this,
                   [this] { Runs().Run({}, [this] { btnEnviarEmailClick(); }); });
    Runs().AddStart(*btnEnviarEmail);
    Runs().AddProgress(*pnlLogMensagem);
    ConnectGuarded(btnLimparMensagem, &QPushButton::clicked, this, [this] { btnLimparMensagemClick(); });
    ConnectGuarded(btnIncluirEmail, &QPushButton::clicked, this, [this] { btnIncluirEmailClick(); });
    ConnectGuarded(btnLimparConfiguracoes, &QPushButton::clicked, this, [this] { btnLimparConfiguracoesClick(); });
    ConnectGuarded(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    ConnectGuarded(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    ConnectGuarded(btnEditar, &QPushButton::clicked, this, [this] { ListEmailsDblClick(); });
    ConnectGuarded(ListEmails, &QTreeWidget::itemDoubleClicked, this, [this] { ListEmailsDblClick(); });
    ConnectGuarded(cbAliases, &QComboBox::currentIndexChanged, this, [this] { cbAliasesChange(); });
    ConnectGuarded(chkMostrarSenha, &QCheckBox::clicked, this, [this] { chkMostrarSenhaClick(); });
    ConnectGuarded(chkExibirEmail, &QCheckBox::clicked, this, [this] { chkMostrarSenhaClick(); });
    ConnectGuarded(cbFiltros, &QComboBox::currentIndexChanged, this, [this] {
        // The combo box sends no signals while the list is refiltered.
        const QSignalBlocker detached(cbFiltros);
        FiltraDocumentos(cbFiltros->currentText());
    });
    // "*" lists every file, whatever the filter combo shows.
    ConnectGuarded(btnAtualizar, &QToolButton::clicked, this, [this] { FiltraDocumentos("*"); });
    ConnectGuarded(btnLixeira, &QToolButton::clicked, this, [this] { EnviaParaLixeira(); });
    ConnectGuarded(btnSelecionar, &QToolButton::clicked, this, [this] { btnSelecionarClick(); });
    ConnectGuarded(btnMoveSelecionado, &QPushButton::clicked, this, [this] { btnMoveSelecionadoClick(); });
    ConnectGuarded(btnMoveTodos, &QPushButton::clicked, this, [this] { btnMoveTodosClick(); });
    ConnectGuarded(btnLimpaTodos, &QPushButton::clicked, this, [this] { ListDocsSelecionados->clear(); });
    // Deleting a QListWidgetItem removes it from its list, so this drops the selected names.
    ConnectGuarded(btnLimpaSelecionado, &QPushButton::clicked, this,
                   [this] { qDeleteAll(ListDocsSelecionados->selectedItems()); });
    ConnectGuarded(ListDocsFiltrados, &QListWidget::itemDoubleClicked, this, [this] { ListDocsFiltradosDblClick(); });
    ConnectGuarded(PageControl, &QTabWidget::currentChanged, this, [this](int index) { PageControlChange(index); });
}

bool TfCentralDocumentos2::eventFilter(QObject* watched, QEvent* event) {
    // The base form watches the whole application, so the lists' and the button's events come here.
    // A press on the left list: the select-all toggle offers to deselect, and the right button
    // offers the selection to the trash.
    if (ListDocsFiltrados && watched == ListDocsFiltrados->viewport() && event->type() == QEvent::MouseButtonPress &&
        !ListDocsFiltrados->selectedItems().isEmpty()) {
        // The selection is checked before the press changes it: with names selected, the next
        // toggle click clears the selection.
        btnSelecionar->setToolTip(kDesmarcarTodos);
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            EnviaParaLixeira();
            // Consuming the right press keeps the selection as it was, so the trash acts on what
            // the user had selected.
            return true;
        }
    }
    // The left list's names dragged onto the right list are chosen, onto the recycle-bin button
    // offered to the trash; drops from anywhere else are taken and ignored.
    const bool dropTarget =
        ListDocsSelecionados && (watched == ListDocsSelecionados->viewport() || watched == btnLixeira);
    if (dropTarget && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
    }
    if (dropTarget && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
        // A drag from the left list carries its current selection, which is what
        // btnMoveSelecionadoClick and EnviaParaLixeira read.
        if (drop->source() == ListDocsFiltrados) {
            if (watched == btnLixeira)
                EnviaParaLixeira();
            else
                btnMoveSelecionadoClick();
        }
        return true;
    }
    return TfFormPadrao::eventFilter(watched, event);
}

// ---- 3. handlers ----

void TfCentralDocumentos2::FormShow() {
    TfFormPadrao::FormShow();
    FiltraDocumentos("*");
    edAssunto->setText(AssuntoPadrao());
    // The snapshot is taken after the default subject is set, so an untouched form is not counted
    // as unsent work.
    FMessageSent = Message();
}

// Five strings: to, cc, subject, body and the chosen names joined by line breaks. Only equality is
// used, so the order matters just for consistency.
QStringList TfCentralDocumentos2::Message() const {
    QStringList attachments;
    for (int i = 0; i < ListDocsSelecionados->count(); ++i) attachments << ListDocsSelecionados->item(i)->text();
    return {edEmailDestino->text(), edCopiaPara->text(), edAssunto->text(), RichMensagem->toPlainText(),
            attachments.join('\n')};
}

QList<QStringList> TfCentralDocumentos2::ListedAccounts() const {
    QList<QStringList> accounts;
    for (int i = 0; i < ListEmails->topLevelItemCount(); ++i) {
        QStringList row;
        for (int column = 0; column < ListEmails->columnCount(); ++column)
            row << ListEmails->topLevelItem(i)->text(column);
        accounts << row;
    }
    return accounts;
}

bool TfCentralDocumentos2::MessageUnsent() const {
    return Message() != FMessageSent;
}

// Any non-blank text in the four account edits counts as unsaved, even when the list matches the
// file.
bool TfCentralDocumentos2::AccountsUnsaved() const {
    const QLineEdit* const account[] = {edServidorSMTP, edEmail, edPorta, edAlias};
    const bool typing = std::any_of(std::begin(account), std::end(account),
                                    [](const QLineEdit* edit) { return !edit->text().trimmed().isEmpty(); });
    return typing || ListedAccounts() != FAccountsSaved;
}

bool TfCentralDocumentos2::HoldsTypedWork() {
    return MessageUnsent() || AccountsUnsaved();
}

QString TfCentralDocumentos2::DiscardQuestion() const {
    QStringList lost;
    if (MessageUnsent()) lost << QString::fromUtf8("o e-mail não enviado");
    if (AccountsUnsaved()) lost << QString::fromUtf8("as contas de e-mail não salvas");
    // With both kinds of work pending, the question reads "Descartar o e-mail não enviado e as
    // contas de e-mail não salvas?".
    return "Descartar " + lost.join(" e ") + "?";
}

QString TfCentralDocumentos2::EmailsFileName() const {
    // The root folder is joined without a separator.
    return FDm.folderRootDirectory + "emails.ini";
}

QString TfCentralDocumentos2::AssuntoPadrao() {
    return VersionInfo::ProductName() + " - Remessa de Documentos";
}

void TfCentralDocumentos2::FiltraDocumentos(const QString& word) {
    QString mask = word.trimmed();
    if (mask.isEmpty() || mask.toUpper() == "TODOS") mask = "*";
    ListDocsFiltrados->clear();
    ListFiles(FDm.folderWork, "*." + mask, *ListDocsFiltrados, false);
}

void TfCentralDocumentos2::btnSelecionarClick() {
    const bool selecionar = btnSelecionar->toolTip() == kSelecionarTodos;
    if (selecionar)
        ListDocsFiltrados->selectAll();
    else
        ListDocsFiltrados->clearSelection();
    btnSelecionar->setToolTip(selecionar ? kDesmarcarTodos : kSelecionarTodos);
}

void TfCentralDocumentos2::btnMoveSelecionadoClick() {
    // A name is skipped when it is empty or already chosen, with an exact, case-sensitive match.
    for (QListWidgetItem* item : ListDocsFiltrados->selectedItems())
        if (!item->text().isEmpty() && ListDocsSelecionados->findItems(item->text(), Qt::MatchExactly).isEmpty())
            ListDocsSelecionados->addItem(item->text());
}

void TfCentralDocumentos2::btnMoveTodosClick() {
    // The chosen list is replaced rather than extended, so names chosen under another filter are
    // dropped.
    ListDocsSelecionados->clear();
    for (int i = 0; i < ListDocsFiltrados->count(); ++i)
        ListDocsSelecionados->addItem(ListDocsFiltrados->item(i)->text());
}

void TfCentralDocumentos2::ListDocsFiltradosDblClick() {
    const QList<QListWidgetItem*> selected = ListDocsFiltrados->selectedItems();
    if (selected.isEmpty()) return;
    // Only the first selected file is opened, by the desktop's default handler for its type.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FDm.folderWork + selected.front()->text())))
        prompter().error(QString::fromUtf8("Não foi possível abrir o arquivo!"));
}

void TfCentralDocumentos2::EnviaParaLixeira() {
    QList<QListWidgetItem*> selected = ListDocsFiltrados->selectedItems();
    if (selected.isEmpty()) return;
    if (!ConfirmDialog(QString::fromUtf8("Confirma envio do(s) documento(s) selecionado(s) para a lixeira?"), "Yes"))
        return;
    QStringList kept;
    // Names whose files could not go to the trash are collected for the message, and the list is
    // then rebuilt from the folder.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (!SendToRecycleBin(FDm.folderWork + (*it)->text())) kept << (*it)->text();
    FiltraDocumentos(cbFiltros->currentText());
    // A file system without a trash keeps the file: say so rather than pretend it went.
    if (!kept.isEmpty())
        prompter().error(QString::fromUtf8("Não foi possível enviar para a lixeira:\n") + kept.join('\n'));
}

void TfCentralDocumentos2::PageControlChange(int index) {
    // Index 1 is the Mensagem tab and index 2 is the Emails tab.
    if (index == 1) cbAliases->setFocus();
    if (index == 2) edServidorSMTP->setFocus();
}

// -- accounts --

void TfCentralDocumentos2::CarregaContas() {
    // With signals blocked, refilling the combo does not run cbAliasesChange once per item; the
    // first account is loaded explicitly below.
    const QSignalBlocker detached(cbAliases);
    cbAliases->clear();
    ListEmails->clear();
    try {
        const TIniFile ini(EmailsFileName());
        for (const QString& line : ini.ReadSectionValues("Emails")) {
            // The [Emails] section holds "number=alias" lines, as btnSalvarClick writes them, and
            // the alias is the second "="-separated field. Lines with an empty alias are skipped.
            const QString alias = ExtractField(line, 2, "=");
            if (alias.isEmpty()) continue;
            cbAliases->addItem(alias);
            auto* row = new QTreeWidgetItem(ListEmails);
            row->setText(colAlias, alias);
            row->setText(colSMTP, ini.ReadString(alias, "SMTP", ""));
            row->setText(colConta, ini.ReadString(alias, "Conta", ""));
            row->setText(colPorta, ini.ReadString(alias, "Porta", ""));
            // The defaults "S" and "ExplicitTLS" match the form's defaults after
            // btnLimparConfiguracoesClick.
            row->setText(colAutenticacao, ini.ReadString(alias, "Autenticacao", "S"));
            row->setText(colTLS, ini.ReadString(alias, "TLS", "ExplicitTLS"));
        }
    } catch (const EIniFileException& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
    // The snapshot is taken from the list as just loaded, so AccountsUnsaved reports false right
    // after a load or a save.
    FAccountsSaved = ListedAccounts();
    prvEmail.clear();
    edEmailOrigem->clear();
    // With no accounts, prvEmail is left empty, and a send then stops at "Conta de email não
    // identificada!".
    if (cbAliases->count() == 0) {
        cbAliases->setCurrentIndex(-1);
        return;
    }
    cbAliases->setCurrentIndex(0);
    CarregaConta(cbAliases->currentText());
    edEmailOrigem->setText(prvEmail);
}

void TfCentralDocumentos2::CarregaConta(const QString& alias) {
    // The account is re-read from the file, so list edits that are not yet saved do not change how
    // mail is sent.
    const TIniFile ini(EmailsFileName());
    prvAlias = alias;
    prvServidorSMTP = ini.ReadString(alias, "SMTP", "");
    prvEmail = ini.ReadString(alias, "Conta", "");
    prvPorta = ini.ReadString(alias, "Porta", "");
    prvAutenticacao = ini.ReadString(alias, "Autenticacao", "S");
    prvTLS = ini.ReadString(alias, "TLS", "ExplicitTLS");
}

bool TfCentralDocumentos2::ExisteConta(const QString& alias) const {
    for (int i = 0; i < ListEmails->topLevelItemCount(); ++i)
        if (ListEmails->topLevelItem(i)->text(colAlias).compare(alias, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TfCentralDocumentos2::cbAliasesChange() {
    const QSignalBlocker detached(cbAliases);
    if (cbAliases->count() > 0) {
        CarregaConta(cbAliases->currentText());
        edEmailOrigem->setText(prvEmail);
    }
    // The password is cleared on every account change, so one account's password is never sent
    // with another account.
    edSenha->clear();
}

void TfCentralDocumentos2::chkMostrarSenhaClick() {
    edSenha->setEchoMode(chkMostrarSenha->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TfCentralDocumentos2::btnIncluirEmailClick() {
    for (QLineEdit* edit : {edServidorSMTP, edEmail, edPorta, edAlias})
        if (edit->text().trimmed().isEmpty()) return;
    if (!AccountStorable()) return;
    // The alias is checked against the list, not the file, so a row removed for editing can be
    // added back under the same alias.
    if (ExisteConta(edAlias->text())) {
        prompter().warning(QString::fromUtf8("Já existe esse alias na lista!"));
        edAlias->setFocus();
        return;
    }
    auto* row = new QTreeWidgetItem(ListEmails);
    row->setText(colAlias, edAlias->text());
    row->setText(colSMTP, edServidorSMTP->text());
    row->setText(colConta, edEmail->text());
    row->setText(colPorta, edPorta->text());
    row->setText(colAutenticacao, rbAutenticacaoSim->isChecked() ? "S" : "N");
    // When no TLS radio is checked, checkedId() is -1 and value() falls back to "ExplicitTLS".
    row->setText(colTLS, kTlsWords.value(rgTLS->checkedId(), "ExplicitTLS"));
    btnLimparConfiguracoesClick();
}

bool TfCentralDocumentos2::AccountStorable() {
    // The alias names the account's section of "emails.ini", and every value is a line of it.
    QString refusal;
    QLineEdit* field = nullptr;
    // The checks run in a fixed order: alias, then port, then SMTP server and e-mail. Only the
    // first failure is reported and its field focused.
    if (!IniSectionNameReadsBack(edAlias->text())) {
        refusal = QString::fromUtf8(
                      "O alias \"%1\" não pode ser gravado em \"emails.ini\": não use \"]\", "
                      "espaços nas pontas nem quebras de linha.")
                      .arg(edAlias->text());
        field = edAlias;
    } else if (!uConfigXML::IsValidPort(edPorta->text().trimmed())) {
        refusal = uConfigXML::InvalidPortMessage(edPorta->text().trimmed());
        field = edPorta;
    } else {
        for (QLineEdit* edit : {edServidorSMTP, edEmail})
            if (!IniTextReadsBack(edit->text())) {
                refusal = QString::fromUtf8(
                              "O valor \"%1\" tem uma quebra de linha ou um caractere de controle e "
                              "não pode ser gravado em \"emails.ini\".")
                              .arg(edit->text());
                field = edit;
                break;
            }
    }
    if (!field) return true;
    prompter().warning(refusal);
    field->setFocus();
    return false;
}

void TfCentralDocumentos2::btnLimparConfiguracoesClick() {
    for (QLineEdit* edit : {edServidorSMTP, edEmail, edPorta, edAlias}) edit->clear();
    rbAutenticacaoSim->setChecked(true);
    rgTLS->button(kTlsWords.indexOf("ExplicitTLS"))->setChecked(true);
}

void TfCentralDocumentos2::ListEmailsDblClick() {
    const QList<QTreeWidgetItem*> selected = ListEmails->selectedItems();
    if (selected.isEmpty()) return;
    const QTreeWidgetItem* first = selected.front();
    // Editing copies the first selected row into the edits and removes it from the list; Incluir
    // adds it back, and Cancelar reloads the list from the file.
    edServidorSMTP->setText(first->text(colSMTP));
    edEmail->setText(first->text(colConta));
    edPorta->setText(first->text(colPorta));
    edAlias->setText(first->text(colAlias));
    (first->text(colAutenticacao) == "N" ? rbAutenticacaoNao : rbAutenticacaoSim)->setChecked(true);
    // An unknown TLS word gives indexOf -1, button(-1) returns null, and the current radio stays
    // checked.
    if (QAbstractButton* tls = rgTLS->button(kTlsWords.indexOf(first->text(colTLS)))) tls->setChecked(true);
    qDeleteAll(selected);
    edServidorSMTP->setFocus();
}

void TfCentralDocumentos2::btnSalvarClick() {
    try {
        // The list and every account in one write: a failure never leaves the list naming accounts
        // the file lacks.
        QList<std::pair<QString, QString>> aliases;
        // The keys are list positions. For example, two accounts are written as "0=Casa" and
        // "1=Trabalho".
        for (int i = 0; i < ListEmails->topLevelItemCount(); ++i)
            aliases.append({QString::number(i), ListEmails->topLevelItem(i)->text(colAlias)});
        QList<TIniFile::TIniSectionValues> sections;
        // With an empty list, no [Emails] section is added to the sections passed in.
        if (!aliases.isEmpty()) sections.append({"Emails", aliases});
        for (int i = 0; i < ListEmails->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = ListEmails->topLevelItem(i);
            sections.append({row->text(colAlias),
                             {{"SMTP", row->text(colSMTP)},
                              {"Conta", row->text(colConta)},
                              {"Porta", row->text(colPorta)},
                              {"Autenticacao", row->text(colAutenticacao)},
                              {"TLS", row->text(colTLS)}}});
        }
        TIniFile(EmailsFileName()).ReplaceSections({"Emails"}, sections);
    } catch (const EIniFileException& e) {
        prompter().error(QString::fromUtf8(e.what()));
        return;
    }
    prompter().information(QString::fromUtf8("Configurações salvas!"));
    // The reload refreshes the combo, the prv fields and FAccountsSaved from what was just
    // written.
    CarregaContas();
}

void TfCentralDocumentos2::btnCancelarClick() {
    btnLimparConfiguracoesClick();
    CarregaContas();
}

// -- sending --

void TfCentralDocumentos2::btnLimparMensagemClick() {
    RichMensagem->clear();
}

void TfCentralDocumentos2::Progresso(const QString& text) {
    pnlLogMensagem->setText(text);
    // Processing events lets the label repaint between the steps of a send that otherwise runs
    // without returning to the event loop.
    QCoreApplication::processEvents();
}

void TfCentralDocumentos2::btnEnviarEmailClick() {
    pnlLogMensagem->clear();
    if (edEmailDestino->text().trimmed().isEmpty()) {
        prompter().warning(QString::fromUtf8("E-mail do destinatário não indicado!"));
        edEmailDestino->setFocus();
        return;
    }
    if (edAssunto->text().trimmed().isEmpty()) edAssunto->setText(AssuntoPadrao());
    // The password is never stored in the file, so it must be typed for every send.
    if (edSenha->text().isEmpty()) {
        prompter().warning("Digite a senha!");
        edSenha->setFocus();
        return;
    }
    if (prvEmail.isEmpty()) {
        prompter().warning(QString::fromUtf8("Conta de email não identificada!"));
        cbAliases->setFocus();
        return;
    }
    bool isNumber = false;
    const int port = prvPorta.trimmed().toInt(&isNumber);
    // The stored port is checked again because the file can hold any text. For example, "587"
    // passes, while "0", "70000" or "smtp" is refused.
    if (!isNumber || port <= 0 || port > 65535) {
        prompter().error(QString::fromUtf8("'%1' não é uma porta válida").arg(prvPorta));
        return;
    }
    Progresso("Iniciando mensagem...");
    TSmtpServer server;
    server.host = prvServidorSMTP;
    server.port = port;
    server.tls = SmtpTlsFromWord(prvTLS);
    server.authenticate = prvAutenticacao == "S";
    server.user = prvEmail;
    server.password = edSenha->text();

    TMailMessage message;
    message.fromAddress = prvEmail;
    // The sender's display name is the e-mail address when chkExibirEmail is ticked, otherwise the
    // alias.
    message.fromName = chkExibirEmail->isChecked() ? prvEmail : prvAlias;
    message.to = SplitAddressList(edEmailDestino->text());
    message.cc = SplitAddressList(edCopiaPara->text());
    message.subject = edAssunto->text();
    message.body = RichMensagem->toPlainText();
    for (int i = 0; i < ListDocsSelecionados->count(); ++i) {
        const QString name = ListDocsSelecionados->item(i)->text();
        Progresso("Anexando documentos: " + name);
        // Attachments are full paths in the work folder, built from the chosen names.
        message.attachments << FDm.folderWork + name;
    }
    message.priority = rbAlta->isChecked()    ? TMailPriority::High
                       : rbBaixa->isChecked() ? TMailPriority::Low
                                              : TMailPriority::Normal;
    Progresso(QString::fromUtf8("Estabelecendo conexão..."));
    Progresso("Iniciando o envio da mensagem...");
    const TSmtpResult result = SmtpSend(server, message);
    // One line: the cause's sentence, then the library's and the server's words. An outcome that is
    // not known is no error to send again after.
    Progresso(result.sent                        ? QStringLiteral("Mensagem enviada!")
              : result.unknown || result.stopped ? result.error.simplified()
                                                 : "ERRO: " + result.error.simplified());
    // A message that may have been delivered is no typed work to keep either.
    if (result.sent || result.unknown) FMessageSent = Message();
}
