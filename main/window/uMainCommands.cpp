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
    {"mnuRegistrarServidor", TNeeds::Nada, [](C& c) { c.mnuRegistrarServidorClick(); }},
    {"mnuRegistrarBanco", TNeeds::Nada, [](C& c) { c.mnuRegistrarBancoClick(); }},
    {"mnuCriarBanco", TNeeds::Nada, [](C& c) { c.mnuCriarBancoClick(); }},
    {"mnuAdministrarTabelas", TNeeds::BancoAberto, [](C& c) { c.mnuAdministrarClick(K::Tabelas); }},
    {"mnuAdministrarVisoes", TNeeds::BancoAberto, [](C& c) { c.mnuAdministrarClick(K::Visoes); }},
    {"mnuAdministrarProcedimentos", TNeeds::BancoAberto, [](C& c) { c.mnuAdministrarClick(K::Procedimentos); }},
    {"mnuAdministrarGeradores", TNeeds::BancoAberto, [](C& c) { c.mnuAdministrarClick(K::Geradores); }},
    {"mnuAdministrarGatilhos", TNeeds::BancoAberto, [](C& c) { c.mnuAdministrarClick(K::Gatilhos); }},
    {"mnuAdministrarExcecoes", TNeeds::BancoAberto, [](C& c) { c.mnuAdministrarClick(K::Excecoes); }},
    {"mnuAdministrarFuncoes", TNeeds::BancoAberto, [](C& c) { c.mnuAdministrarClick(K::Funcoes); }},
    {"mnuAdministrarDominios", TNeeds::BancoAberto, [](C& c) { c.mnuAdministrarClick(K::Dominios); }},
    {"mnuAdministrarPapeis", TNeeds::BancoAberto, [](C& c) { c.mnuAdministrarClick(K::Papeis); }},
    {"mnuBackup", TNeeds::Nada, nullptr},
    {"mnuRestore", TNeeds::Nada, nullptr},
    {"mnuStatistical", TNeeds::Nada, nullptr},
    {"mnuValidation", TNeeds::Nada, nullptr},
    {"mnuExtrairDDL", TNeeds::BancoAberto, nullptr},
    {"mnuPreferencias", TNeeds::Nada, nullptr},
    {"mnuCentralDocumentos", TNeeds::Nada, nullptr},
    {"mnuArquivosDoc", TNeeds::Nada,
     [](C& c) {
         c.AbreDocumento(FiltroArquivos("Arquivos Word", {"*.docx", "*.doc", "*.rtf"}));
     }},
    {"mnuArquivosHtml", TNeeds::Nada,
     [](C& c) {
         c.AbreDocumento(FiltroArquivos("Arquivos HTML", {"*.html", "*.htm"}));
     }},
    {"mnuArquivosPdf", TNeeds::Nada, [](C& c) { c.AbreDocumento(FiltroArquivos("Arquivos PDF", {"*.pdf"})); }},
    {"mnuArquivosTxt", TNeeds::Nada, [](C& c) { c.AbreDocumento(FiltroArquivos("Arquivos TXT", {"*.txt"})); }},
    {"mnuArquivoXls", TNeeds::Nada,
     [](C& c) {
         c.AbreDocumento(FiltroArquivos("Arquivos XLS", {"*.xlsx", "*.xls"}));
     }},
    {"mnuArquivosZip", TNeeds::Nada, [](C& c) { c.AbreDocumento(FiltroArquivos("Arquivos ZIP", {"*.zip"})); }},
    {"mnuArquivosTodos", TNeeds::Nada, [](C& c) { c.AbreDocumento(FiltroArquivos("Todos", {"*"})); }},
    {"mnuSobre", TNeeds::Nada, nullptr},
    {"mnuAjudaManualPDF", TNeeds::Nada, [](C& c) { c.mnuAjudaManualPDFClick(); }},
    {"mnuAjudaManualCHM", TNeeds::Nada, [](C& c) { c.mnuAjudaManualCHMClick(); }},
    {"mnuLeiame", TNeeds::Nada, nullptr},
    {"mnuLicenca", TNeeds::Nada, nullptr},
    {"mnuVerificarVersao", TNeeds::Nada, nullptr},
    {"btnHistoricoVersoes", TNeeds::Nada, nullptr},
    // The tool bar's server button does what the menu item of the same caption does.
    {"btnRegistrarServidor", TNeeds::Nada, [](C& c) { c.mnuRegistrarServidorClick(); }},
    {"btnRegistrarBanco", TNeeds::Nada, [](C& c) { c.mnuRegistrarBancoClick(); }},
    // "Abrir Banco" opens the database selected in the list, as its own connect button does.
    {"btnAbrirBanco", TNeeds::BancosListados, [](C& c) { c.btnAbrirBancoClick(); }},
    {"btnCriarBanco", TNeeds::Nada, [](C& c) { c.mnuCriarBancoClick(); }},
    {"btnBackup", TNeeds::Nada, nullptr},
    {"btnRestore", TNeeds::Nada, nullptr},
    {"btnStatistical", TNeeds::Nada, nullptr},
    {"btnValidation", TNeeds::Nada, nullptr},
    {"btnRecovery", TNeeds::Nada, nullptr},  // no command of its own
    {"btnPreferencias", TNeeds::Nada, nullptr},
    {"btnSair", TNeeds::Nada, [](C& c) { c.btnSairClick(); }},
    {"btnExtrairDDL", TNeeds::BancoAberto, nullptr},
    {"btnGerenciarUsuarios", TNeeds::BancoAberto, nullptr},
};

bool CommandEnabled(TNeeds needs, bool built, const TCommandState& state) {
    if (!built) return false;
    switch (needs) {
        case TNeeds::Nada:
            return true;
        case TNeeds::BancoAberto:
            return state.bancoAberto;
        case TNeeds::BancosListados:
            return state.bancosListados;
    }
    return false;
}

QString FiltroArquivos(const QString& description, const QStringList& patterns) {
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
    Habilita();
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

TCommandState TMainCommands::Estado() const {
    return {FDm.PxoDatabase.Connected(), FDatabases.ListDatabases->count() > 0};
}

void TMainCommands::Habilita() {
    const TCommandState state = Estado();
    for (const TCommand& command : kCommands) {
        const bool enabled = CommandEnabled(command.needs, command.run != nullptr, state);
        if (auto* action = FMain.findChild<QAction*>(command.name))
            action->setEnabled(enabled);
        else if (auto* button = FMain.findChild<QAbstractButton*>(command.name))
            button->setEnabled(enabled);
    }
}

void TMainCommands::HabilitaAcoesBanco() {
    Habilita();
    const TCommandState state = Estado();
    const bool open = CommandEnabled(TNeeds::BancoAberto, true, state);
    FMain.findChild<QAction*>("mnuMetadados")->setEnabled(open);
    FDatabases.btnDesconectarBanco->setEnabled(open);
    FDatabases.btnRefresh->setEnabled(open);
    FDatabases.btnConectarBanco->setEnabled(CommandEnabled(TNeeds::BancosListados, true, state));
}

void TMainCommands::HabilitaAcoesObjetos() {
    Habilita();
    const bool open = CommandEnabled(TNeeds::BancoAberto, true, Estado());
    FDatabases.btnImprimirInformacoes->setEnabled(!FDatabases.RichEditBancos->toPlainText().isEmpty());
    for (TMainObjectTab* tab : FMain.findChildren<TMainObjectTab*>()) {
        tab->btnImprimir->setEnabled(!tab->RichEdit->toPlainText().isEmpty());
        tab->btnAdministrar->setEnabled(open);
    }
}

template <class TDialog>
void TMainCommands::Executa() {
    const auto dialog = std::make_unique<TDialog>(FDm.folderRootDirectory, &FMain);
    if (const TModalRunner runner = ModalRunnerHook().Current())
        runner(*dialog);
    else
        dialog->exec();
}

void TMainCommands::SelecionaAlias(const QString& alias) {
    QListWidget* list = FDatabases.ListDatabases;
    const QList<QListWidgetItem*> found = list->findItems(alias, Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentItem(found.first());
    list->setFocus();
}

void TMainCommands::mnuRegistrarServidorClick() {
    Executa<TfRegistraServidor>();
    FDatabases.RecuperaBancos();
    HabilitaAcoesBanco();
}

void TMainCommands::mnuRegistrarBancoClick() {
    Executa<TfRegistraBanco>();
    FDatabases.RecuperaBancos();
    if (FDm.PxoDatabase.Connected()) FDatabases.RecuperaDadosBanco();
    SelecionaAlias(FDm.CurrentAlias);
    HabilitaAcoesBanco();
}

void TMainCommands::mnuCriarBancoClick() {
    const QString alias = FDm.CurrentAlias;
    Executa<TfCriaBanco>();
    FDatabases.RecuperaBancos();
    SelecionaAlias(alias);
    HabilitaAcoesBanco();
}

void TMainCommands::AbreDocumento(const QString& filter) {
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
