#include "uMainCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "Guarded.h"
#include "Help.h"
#include "Prompter.h"
#include "uCriaBanco.h"
#include "uMain.h"
#include "uMainDatabases.h"
#include "uMainObjectTab.h"
#include "uMainPanes.h"
#include "uRegistraBanco.h"
#include "uRegistraServidor.h"
#include "udmPxo.h"

namespace {

using C = TMainCommands;
using K = TMetadataKind;

}  // namespace

const std::vector<TCommand> kCommands = {
    {"mnuRegistrarServidor", TNeeds::None, [](C& c) { c.mnuRegistrarServidorClick(); }},
    {"mnuRegistrarBanco", TNeeds::None, [](C& c) { c.mnuRegistrarBancoClick(); }},
    {"mnuCriarBanco", TNeeds::None, [](C& c) { c.mnuCriarBancoClick(); }},
    {"mnuAdministrarTabelas", TNeeds::OpenDatabase, [](C& c) { c.mnuAdministrarClick(K::Tabelas); }},
    {"mnuAdministrarVisoes", TNeeds::OpenDatabase, [](C& c) { c.mnuAdministrarClick(K::Visoes); }},
    {"mnuAdministrarProcedimentos", TNeeds::OpenDatabase, [](C& c) { c.mnuAdministrarClick(K::Procedimentos); }},
    {"mnuAdministrarGeradores", TNeeds::OpenDatabase, [](C& c) { c.mnuAdministrarClick(K::Geradores); }},
    {"mnuAdministrarGatilhos", TNeeds::OpenDatabase, [](C& c) { c.mnuAdministrarClick(K::Gatilhos); }},
    {"mnuAdministrarExcecoes", TNeeds::OpenDatabase, [](C& c) { c.mnuAdministrarClick(K::Excecoes); }},
    {"mnuAdministrarFuncoes", TNeeds::OpenDatabase, [](C& c) { c.mnuAdministrarClick(K::Funcoes); }},
    {"mnuAdministrarDominios", TNeeds::OpenDatabase, [](C& c) { c.mnuAdministrarClick(K::Dominios); }},
    {"mnuAdministrarPapeis", TNeeds::OpenDatabase, [](C& c) { c.mnuAdministrarClick(K::Papeis); }},
    {"mnuBackup", TNeeds::None, nullptr},
    {"mnuRestore", TNeeds::None, nullptr},
    {"mnuStatistical", TNeeds::None, nullptr},
    {"mnuValidation", TNeeds::None, nullptr},
    {"mnuExtrairDDL", TNeeds::OpenDatabase, nullptr},
    {"mnuPreferencias", TNeeds::None, nullptr},
    {"mnuCentralDocumentos", TNeeds::None, nullptr},
    {"mnuArquivosDoc", TNeeds::None,
     [](C& c) {
         c.OpenDocument(FileFilter("Arquivos Word", {"*.docx", "*.doc", "*.rtf"}));
     }},
    {"mnuArquivosHtml", TNeeds::None,
     [](C& c) {
         c.OpenDocument(FileFilter("Arquivos HTML", {"*.html", "*.htm"}));
     }},
    {"mnuArquivosPdf", TNeeds::None, [](C& c) { c.OpenDocument(FileFilter("Arquivos PDF", {"*.pdf"})); }},
    {"mnuArquivosTxt", TNeeds::None, [](C& c) { c.OpenDocument(FileFilter("Arquivos TXT", {"*.txt"})); }},
    {"mnuArquivoXls", TNeeds::None,
     [](C& c) {
         c.OpenDocument(FileFilter("Arquivos XLS", {"*.xlsx", "*.xls"}));
     }},
    {"mnuArquivosZip", TNeeds::None, [](C& c) { c.OpenDocument(FileFilter("Arquivos ZIP", {"*.zip"})); }},
    {"mnuArquivosTodos", TNeeds::None, [](C& c) { c.OpenDocument(FileFilter("Todos", {"*"})); }},
    {"mnuSobre", TNeeds::None, nullptr},
    {"mnuAjudaManualPDF", TNeeds::None, [](C& c) { c.mnuAjudaManualPDFClick(); }},
    {"mnuAjudaManualCHM", TNeeds::None, [](C& c) { c.mnuAjudaManualCHMClick(); }},
    {"mnuLeiame", TNeeds::None, nullptr},
    {"mnuLicenca", TNeeds::None, nullptr},
    {"mnuVerificarVersao", TNeeds::None, nullptr},
    {"btnHistoricoVersoes", TNeeds::None, nullptr},
    // The tool bar's server button does what the menu item of the same caption does.
    {"btnRegistrarServidor", TNeeds::None, [](C& c) { c.mnuRegistrarServidorClick(); }},
    {"btnRegistrarBanco", TNeeds::None, [](C& c) { c.mnuRegistrarBancoClick(); }},
    // "Abrir Banco" opens the database selected in the list, as its own connect button does.
    {"btnAbrirBanco", TNeeds::ListedDatabases, [](C& c) { c.btnAbrirBancoClick(); }},
    {"btnCriarBanco", TNeeds::None, [](C& c) { c.mnuCriarBancoClick(); }},
    {"btnBackup", TNeeds::None, nullptr},
    {"btnRestore", TNeeds::None, nullptr},
    {"btnStatistical", TNeeds::None, nullptr},
    {"btnValidation", TNeeds::None, nullptr},
    {"btnRecovery", TNeeds::None, nullptr},  // no command of its own
    {"btnPreferencias", TNeeds::None, nullptr},
    {"btnSair", TNeeds::None, [](C& c) { c.btnSairClick(); }},
    {"btnExtrairDDL", TNeeds::OpenDatabase, nullptr},
    {"btnGerenciarUsuarios", TNeeds::OpenDatabase, nullptr},
};

bool CommandEnabled(TNeeds needs, bool built, const TCommandState& state) {
    if (!built) return false;
    switch (needs) {
        case TNeeds::None:
            return true;
        case TNeeds::OpenDatabase:
            return state.databaseOpen;
        case TNeeds::ListedDatabases:
            return state.databasesListed;
    }
    return false;
}

QString FileFilter(const QString& description, const QStringList& patterns) {
    QStringList both = patterns;
    for (const QString& pattern : patterns)
        if (pattern.toUpper() != pattern) both << pattern.toUpper();
    return description + " (" + both.join(' ') + ")";
}

THook<TModalRunner>& ModalRunnerHook() {
    static THook<TModalRunner> hook;
    return hook;
}

TMainCommands::TMainCommands(TfMain& main, TfdmPxo& dm, TMainDatabases& databases, TMainPanes& panes)
    : QObject(&main), FMain(main), FDm(dm), FDatabases(databases), FPanes(panes) {
    bindEvents();
    UpdateEnabled();
}

void TMainCommands::bindEvents() {
    for (const TCommand& command : kCommands) {
        if (!command.run) continue;
        const auto run = [this, step = command.run] { Guarded([&] { step(*this); }); };
        if (auto* action = FMain.findChild<QAction*>(command.name))
            connect(action, &QAction::triggered, this, run);
        else if (auto* button = FMain.findChild<QAbstractButton*>(command.name))
            connect(button, &QAbstractButton::clicked, this, run);
    }
}

TCommandState TMainCommands::State() const {
    return {FDm.PxoDatabase.Connected(), FDatabases.ListDatabases->count() > 0};
}

void TMainCommands::UpdateEnabled() {
    const TCommandState state = State();
    for (const TCommand& command : kCommands) {
        const bool enabled = CommandEnabled(command.needs, command.run != nullptr, state);
        if (auto* action = FMain.findChild<QAction*>(command.name))
            action->setEnabled(enabled);
        else if (auto* button = FMain.findChild<QAbstractButton*>(command.name))
            button->setEnabled(enabled);
    }
}

void TMainCommands::HabilitaAcoesBanco() {
    UpdateEnabled();
    const TCommandState state = State();
    const bool open = CommandEnabled(TNeeds::OpenDatabase, true, state);
    FMain.findChild<QAction*>("mnuMetadados")->setEnabled(open);
    FDatabases.btnDesconectarBanco->setEnabled(open);
    FDatabases.btnRefresh->setEnabled(open);
    FDatabases.btnConectarBanco->setEnabled(CommandEnabled(TNeeds::ListedDatabases, true, state));
}

void TMainCommands::HabilitaAcoesObjetos() {
    UpdateEnabled();
    const bool open = CommandEnabled(TNeeds::OpenDatabase, true, State());
    FDatabases.btnImprimirInformacoes->setEnabled(!FDatabases.RichEditBancos->toPlainText().isEmpty());
    for (TMainObjectTab* tab : FMain.findChildren<TMainObjectTab*>()) {
        tab->btnImprimir->setEnabled(!tab->RichEdit->toPlainText().isEmpty());
        tab->btnAdministrar->setEnabled(open);
    }
}

template <class TDialog>
void TMainCommands::RunDialog() {
    const auto dialog = std::make_unique<TDialog>(FDm.folderRootDirectory, &FMain);
    if (const TModalRunner runner = ModalRunnerHook().Current())
        runner(*dialog);
    else
        dialog->exec();
}

void TMainCommands::SelectAlias(const QString& alias) {
    QListWidget* list = FDatabases.ListDatabases;
    const QList<QListWidgetItem*> found = list->findItems(alias, Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentItem(found.first());
    list->setFocus();
}

void TMainCommands::mnuRegistrarServidorClick() {
    RunDialog<TfRegistraServidor>();
    FDatabases.RecuperaBancos();
    HabilitaAcoesBanco();
}

void TMainCommands::mnuRegistrarBancoClick() {
    RunDialog<TfRegistraBanco>();
    FDatabases.RecuperaBancos();
    if (FDm.PxoDatabase.Connected()) FDatabases.RecuperaDadosBanco();
    SelectAlias(FDm.CurrentAlias);
    HabilitaAcoesBanco();
}

void TMainCommands::mnuCriarBancoClick() {
    const QString alias = FDm.CurrentAlias;
    RunDialog<TfCriaBanco>();
    FDatabases.RecuperaBancos();
    SelectAlias(alias);
    HabilitaAcoesBanco();
}

void TMainCommands::OpenDocument(const QString& filter) {
    const QString file = prompter().openFileName("Abrir", FDm.folderWork, filter);
    if (file.isEmpty()) return;
    if (OpenHelpFile(file) != THelpResult::Opened) prompter().error("Não foi possível abrir o arquivo!");
}

void TMainCommands::mnuAjudaManualPDFClick() {
    ShowHelp(HelpFilePath(FDm.folderRootDirectory, "Quarvel.pdf"));
}

void TMainCommands::mnuAjudaManualCHMClick() {
    ShowHelp(HelpFilePath(FDm.folderRootDirectory, "Quarvel.html"));
}

void TMainCommands::btnAbrirBancoClick() {
    FDatabases.btnConectarBancoClick();
}

void TMainCommands::btnSairClick() {
    FMain.close();
}

void TMainCommands::mnuAdministrarClick(TMetadataKind kind) {
    FPanes.mnuAdministrarClick(kind);
}
