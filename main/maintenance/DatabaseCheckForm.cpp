/*
 * Builds the shared frame of the statistics and validation dialogs and handles what they share:
 * showing the form, keeping a record's credentials and ending a failed run. buildFrame lays out
 * the first page with the database list, a "[ Origem ]" form of the record's connection data and
 * the options group. It then adds the base's log page and button bar. It must run before a
 * subclass adds its options to FOpcoes, which it creates. A failure ends through EndFailedCheck,
 * which searches the database file only when the server is this machine.
 */
#include "DatabaseCheckForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "uConfigXML.h"

using K = TControlKind;

TfDatabaseCheck::TfDatabaseCheck(TfdmPxo& dm, QWidget* parent) : TfServerOperation(dm, parent) {}

TfDatabaseCheck::~TfDatabaseCheck() = default;

// ---- 1. layout ----

void TfDatabaseCheck::buildFrame(const QString& formName, const QString& caption, int helpContext,
                                 const QString& firstPage) {
    setObjectName(formName);
    setWindowTitle(caption);
    HelpContext = helpContext;
    SetTag(this, -2);

    auto* page = new QVBoxLayout(this);
    PageControl = Named<QTabWidget>(this, {"PageControl", K::RzPageControl});
    page->addWidget(PageControl, 1);

    tsAcao = Named<QWidget>(PageControl, {"tsAcao"});
    PageControl->addTab(tsAcao, firstPage);
    auto* columns = new QHBoxLayout(tsAcao);

    gbBancos = BuildDatabaseList(tsAcao);
    columns->addWidget(gbBancos, 1);

    gbOrigem = Named<QGroupBox>(tsAcao, {"gbOrigem", K::RzGroupBox}, "[ Origem ]");
    FOrigem = new QFormLayout(gbOrigem);
    // The text fields only mirror the selected registration, so each is created disabled and added
    // to the origin form with its label.
    const auto shown = [this](const QString& name, const QString& label) {
        auto* edit = Named<QLineEdit>(gbOrigem, {name, K::RzEdit});
        edit->setEnabled(false);
        edit->setMinimumWidth(320);
        FOrigem->addRow(label, edit);
        return edit;
    };
    edServidor = shown("edServidor", "Servidor");
    edPorta = shown("edPorta", "Porta");
    edDirFB = shown("edDirFB", "Pasta FB");
    edBancoDados = shown("edBancoDados", "Banco de Dados");
    edDefLibrary = shown("edDefLibrary", "Biblioteca de conexão");
    edProtocolo = Named<QComboBox>(gbOrigem, {"edProtocolo", K::RzComboBox});
    edProtocolo->addItems({"Local", "TCP"});
    FOrigem->addRow("Protocolo", edProtocolo);
    columns->addWidget(gbOrigem, 2);

    gbOpcoes = Named<QGroupBox>(tsAcao, {"gbOpcoes", K::RzGroupBox}, "[ Opções ]");
    FOpcoes = new QVBoxLayout(gbOpcoes);
    chkSalvarLog = Named<QCheckBox>(gbOpcoes, {"chkSalvarLog", K::RzCheckBox}, "Salvar log");
    btnRestaurarPadroes = Named<QPushButton>(gbOpcoes, {"btnRestaurarPadroes", K::RzButton}, "Restaurar padrões");
    columns->addWidget(gbOpcoes, 1);

    // The log page is built after the first page, so it becomes the second tab. btnExecutar exists
    // only once BuildButtonBar has run, which is why it is made the default button afterwards.
    BuildLogPage();
    BuildButtonBar(*page, K::RzButton);
    btnExecutar->setDefault(true);
    // This binding comes last, after every shared widget above has been created.
    BindSharedEvents();

    PageControl->setCurrentWidget(tsAcao);
    ListAliases->setFocus();
}

// ---- 3. handlers ----

void TfDatabaseCheck::FormShow() {
    TfServerOperation::FormShow();
    // Focus moves to the list only when it has entries. With an empty list, the base's focus stays
    // where it was.
    if (ListAliases->count() > 0) ListAliases->setFocus();
}

// Only the user and password are kept here, and Login returns them for the runs.
void TfDatabaseCheck::RecordLoaded(const TxmlRegBanco& ARecord) {
    FUserName = ARecord.Usuario;
    FPassword = ARecord.Senha;
}

void TfDatabaseCheck::EndFailedCheck(TRunFailure AFailure, const QString& AInterrupted) {
    // A relative path, or a server on another machine, skips the file search, so the failure keeps
    // only what the run itself reported.
    const QString database = ResolvedPath(edBancoDados->text());
    if (ServerIsThisMachine() && QDir::isAbsolutePath(database)) ExplainByFiles(AFailure, {database}, {});
    // No output files are named, and the interruption text is passed as the closing line.
    EndFailedRun(AFailure, {}, {AInterrupted});
}
