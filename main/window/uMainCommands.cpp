/*
 * Builds one command table, kCommands, out of the rows listed before the kinds, one row per
 * administered object kind and the rows listed after. Each row gives the names of its menu items
 * or buttons, what it needs in order to be enabled, and what it runs: a dialog, the administration
 * of a kind, a step, or nothing. The constructor connects each named action or button to its row
 * and then applies the current connection state. UpdateEnabled applies the same rule,
 * CommandEnabled, to every row again whenever the connection or the database list changes. Dialog
 * rows go through RunDialog, which shows the dialog modally, destroys it, and only then runs the
 * row's follow-up on the database list.
 */
#include "uMainCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QListWidget>
#include <QToolButton>
#include <memory>

#include "FirebirdInstall.h"
#include "Guarded.h"
#include "Help.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "UserForms.h"
#include "uAtualizarVersao.h"
#include "uBackupDAC.h"
#include "uCentralDocumentos2.h"
#include "uCriaBanco.h"
#include "uExtrairDDL.h"
#include "uHistoricoVersao.h"
#include "uLeiame.h"
#include "uMainDatabases.h"
#include "uMainObjectTab.h"
#include "uMainPanes.h"
#include "uPreferencias.h"
#include "uRegistraBanco.h"
#include "uRegistraServidor.h"
#include "uRestoreDAC.h"
#include "uSobre.h"
#include "uStatistical.h"
#include "uValidation.h"
#include "udmPxo.h"

namespace {

using C = TMainCommands;

// A row's own step: a lambda without captures, made the step it is.
constexpr TCommandStep Step(TCommandStep step) {
    // Passing a captureless lambda through this function converts it to TCommandStep, so the row's
    // variant holds a step alternative.
    return step;
}

// The names of the "Metadados" menu's items, which its rows point to.
const TPerKind<QByteArray> kMenuItemNames = [] {
    // The names are kept in this static array for the program's whole life because the rows keep
    // only constData() pointers into them. A temporary from toLatin1() would leave those pointers
    // dangling.
    TPerKind<QByteArray> names;
    for (const TObjectKind& kind : kObjectKinds)
        names[static_cast<std::size_t>(kind.kind)] = kind.MenuItemName().toLatin1();
    return names;
}();

// The commands the menus list before the "Metadados" menu and after it.
const TCommand kBeforeKinds[] = {
    {{"mnuRegistrarServidor", "btnRegistrarServidor"},
     TNeeds::None,
     Dialog<TfRegistraServidor>(TFollowUp::ReadDatabases)},
    {{"mnuRegistrarBanco", "btnRegistrarBanco"}, TNeeds::None, Dialog<TfRegistraBanco>(TFollowUp::KeepCurrentAlias)},
    {{"mnuCriarBanco", "btnCriarBanco"}, TNeeds::None, Dialog<TfCriaBanco>(TFollowUp::KeepAliasBefore)},
};
const TCommand kAfterKinds[] = {
    {{"mnuBackup", "btnBackup"}, TNeeds::None, Dialog<TfBackupDAC>(TFollowUp::None)},
    {{"mnuRestore", "btnRestore"}, TNeeds::None, Dialog<TfRestoreDAC>(TFollowUp::None)},
    // The statistics read through a connection of their own: the open database, and any work not yet
    // committed on it, stay as they were.
    {{"mnuStatistical", "btnStatistical"}, TNeeds::None, Dialog<TfStatistical>(TFollowUp::None)},
    {{"mnuValidation", "btnValidation"}, TNeeds::None, Dialog<TfValidation>(TFollowUp::None)},
    {{"mnuExtrairDDL", "btnExtrairDDL"}, TNeeds::OpenDatabase, Dialog<TfExtrairDDL>(TFollowUp::None)},
    {{"mnuPreferencias", "btnPreferencias"}, TNeeds::None, Step([](C& c) { c.mnuPreferenciasClick(); })},
    {"mnuCentralDocumentos", TNeeds::None, Dialog<TfCentralDocumentos2>(TFollowUp::None)},
    {"mnuArquivosDoc", TNeeds::None, Step([](C& c) {
         c.OpenDocument(FileFilter("Arquivos Word", {"*.docx", "*.doc", "*.rtf"}));
     })},
    {"mnuArquivosHtml", TNeeds::None, Step([](C& c) {
         c.OpenDocument(FileFilter("Arquivos HTML", {"*.html", "*.htm"}));
     })},
    {"mnuArquivosPdf", TNeeds::None, Step([](C& c) { c.OpenDocument(FileFilter("Arquivos PDF", {"*.pdf"})); })},
    {"mnuArquivosTxt", TNeeds::None, Step([](C& c) { c.OpenDocument(FileFilter("Arquivos TXT", {"*.txt"})); })},
    {"mnuArquivoXls", TNeeds::None, Step([](C& c) {
         c.OpenDocument(FileFilter("Arquivos XLS", {"*.xlsx", "*.xls"}));
     })},
    {"mnuArquivosZip", TNeeds::None, Step([](C& c) { c.OpenDocument(FileFilter("Arquivos ZIP", {"*.zip"})); })},
    {"mnuArquivosTodos", TNeeds::None, Step([](C& c) { c.OpenDocument(FileFilter("Todos", {"*"})); })},
    {"mnuSobre", TNeeds::None, Dialog<TfSobre>(TFollowUp::None)},
    {"mnuAjudaManualPDF", TNeeds::None, Step([](C& c) { c.mnuAjudaManualPDFClick(); })},
    {"mnuAjudaManualCHM", TNeeds::None, Step([](C& c) { c.mnuAjudaManualCHMClick(); })},
    {"mnuLeiame", TNeeds::None, Dialog<TfLeiame>(TFollowUp::None)},
    {"mnuLicenca", TNeeds::None, Dialog<TfLicenca>(TFollowUp::None)},
    {"mnuVerificarVersao", TNeeds::None, Dialog<TfAtualizarVersao>(TFollowUp::None)},
    {"btnHistoricoVersoes", TNeeds::None, Dialog<TfHistoricoVersao>(TFollowUp::None)},
    // "Abrir Banco" opens the database selected in the list, as its own connect button does.
    {"btnAbrirBanco", TNeeds::ListedDatabases, Step([](C& c) { c.Databases().btnConectarBancoClick(); })},
    {"btnRecovery", TNeeds::None, {}},  // no command of its own
    {"btnSair", TNeeds::None, Step([](C& c) { c.btnSairClick(); })},
    {"btnGerenciarUsuarios", TNeeds::OpenDatabase, Step([](C& c) { c.btnGerenciarUsuariosClick(); })},
};

// The rows: between the others', one per kind the user administers.
std::vector<TCommand> Rows() {
    std::vector<TCommand> rows(std::begin(kBeforeKinds), std::end(kBeforeKinds));
    // The order here is the order of kCommands: the rows before, then the administered kinds in
    // kObjectKinds order, then the rows after. Kinds that are not administered get no row.
    for (const TObjectKind& kind : kObjectKinds)
        if (kind.administered)
            rows.push_back(
                {kMenuItemNames[static_cast<std::size_t>(kind.kind)].constData(), TNeeds::OpenDatabase, kind.kind});
    rows.insert(rows.end(), std::begin(kAfterKinds), std::end(kAfterKinds));
    return rows;
}

}  // namespace

// This is built once and never changed afterwards, because bindEvents' lambdas keep references to
// its elements.
const std::vector<TCommand> kCommands = Rows();

// A row that is not built, meaning its run is the empty monostate as for btnRecovery, is always
// disabled. For example, OpenDatabase with built true and databaseOpen false gives false. The
// final return covers a needs value that no case handles.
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

// The menus and buttons must already exist, because bindEvents looks them up by name and
// ConnectionChanged uses mnuMetadados directly. Running ConnectionChanged here sets the starting
// enabled state before any signal arrives.
TMainCommands::TMainCommands(TMainFrame& frame, TfdmPxo& dm, TMainDatabases& databases, TMainPanes& panes)
    : QObject(&frame.Window()), FFrame(frame), FDm(dm), FDatabases(databases), FPanes(panes) {
    bindEvents();
    ConnectionChanged(FDm.PxoDatabase.Connected());
}

void TMainCommands::bindEvents() {
    for (const TCommand& command : kCommands) {
        if (std::holds_alternative<std::monostate>(command.run)) continue;
        // Guarded keeps an exception thrown by a dialog or step from reaching Qt's event loop. The
        // reference to command stays valid because kCommands is static and const.
        const auto run = [this, &command] {
            Guarded([&] {
                if (const auto* dialog = std::get_if<TDialogCommand>(&command.run))
                    RunDialog(*dialog);
                else if (const auto* kind = std::get_if<TMetadataKind>(&command.run))
                    FPanes.mnuAdministrarClick(*kind);
                else
                    std::get<TCommandStep>(command.run)(*this);
            });
        };
        // A name is looked up as a QAction first and then as a button. A name that matches neither
        // is skipped without notice, and the same lookup order is used in UpdateEnabled.
        for (const char* name : command.items) {
            if (QAction* action = FFrame.Action(name))
                connect(action, &QAction::triggered, this, run);
            else if (auto* button = FFrame.Window().findChild<QAbstractButton*>(name))
                connect(button, &QAbstractButton::clicked, this, run);
        }
    }
    // Some commands need an item in the database list.
    connect(&FDatabases, &TMainDatabases::ListChanged, this, &TMainCommands::UpdateEnabled);
}

// databasesListed is true as soon as the list holds at least one item.
TCommandState TMainCommands::State() const {
    return {FDm.PxoDatabase.Connected(), FDatabases.ListDatabases->count() > 0};
}

void TMainCommands::UpdateEnabled() {
    const TCommandState state = State();
    for (const TCommand& command : kCommands) {
        const bool built = !std::holds_alternative<std::monostate>(command.run);
        const bool enabled = CommandEnabled(command.needs, built, state);
        for (const char* name : command.items) {
            if (QAction* action = FFrame.Action(name))
                action->setEnabled(enabled);
            else if (auto* button = FFrame.Window().findChild<QAbstractButton*>(name))
                button->setEnabled(enabled);
        }
    }
}

// mnuMetadados is a menu rather than a row, so it follows the open flag directly.
void TMainCommands::ConnectionChanged(bool open) {
    UpdateEnabled();
    FFrame.Action("mnuMetadados")->setEnabled(open);
}

// The block destroys the dialog before PageControlChange runs the active tab's handling again. The
// callback lets the dialog apply preferences to the window while it is still open.
void TMainCommands::mnuPreferenciasClick() {
    {
        TfPreferencias dialog(FDm, &FFrame.Window());
        dialog.AjustaPreferencias = [this] { FFrame.AjustaPreferencias(); };
        ShowModal(dialog);
    }
    FFrame.PageControlChange();
}

// The alias is read before the dialog can change CurrentAlias, so that KeepAliasBefore can select
// the earlier alias again. The dialog is destroyed when the block ends, before the follow-up runs.
void TMainCommands::RunDialog(const TDialogCommand& command) {
    const QString aliasBefore = FDm.CurrentAlias;
    {
        const std::unique_ptr<QDialog> dialog = command.make({FDm, FDm.folderRootDirectory, &FFrame.Window()});
        ShowModal(*dialog);
    }
    FollowUp(command.followUp, aliasBefore);
}

// ReadDatabases only reloads the list. KeepCurrentAlias reloads the list, rereads the open
// database's data if connected, and then selects the current alias. KeepAliasBefore reloads the
// list and selects the alias that was current before the dialog, as the database-creation row
// does.
void TMainCommands::FollowUp(TFollowUp followUp, const QString& aliasBefore) {
    switch (followUp) {
        case TFollowUp::None:
            return;
        case TFollowUp::ReadDatabases:
            FDatabases.RecuperaBancos();
            break;
        case TFollowUp::KeepCurrentAlias:
            FDatabases.RecuperaBancos();
            if (FDm.PxoDatabase.Connected()) FDatabases.RecuperaDadosBanco();
            SelectAlias(FDm.CurrentAlias);
            break;
        case TFollowUp::KeepAliasBefore:
            FDatabases.RecuperaBancos();
            SelectAlias(aliasBefore);
            break;
    }
}

// Only an exact match is selected; when nothing matches, the current item stays as it was. The
// focus moves to the list in both cases.
void TMainCommands::SelectAlias(const QString& alias) {
    QListWidget* list = FDatabases.ListDatabases;
    const QList<QListWidgetItem*> found = list->findItems(alias, Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentItem(found.first());
    list->setFocus();
}

// An empty name means the user cancelled. The error is shown for any result other than Opened.
void TMainCommands::OpenDocument(const QString& filter) {
    const QString file = prompter().openFileName("Abrir", FDm.folderWork, filter);
    if (file.isEmpty()) return;
    if (OpenHelpFile(file) != THelpResult::Opened) prompter().error("Não foi possível abrir o arquivo!");
}

void TMainCommands::mnuAjudaManualPDFClick() {
    ShowHelp({HelpFilePath(FDm.folderRootDirectory, "Quarvel.pdf")});
}

void TMainCommands::mnuAjudaManualCHMClick() {
    ShowHelp({HelpFilePath(FDm.folderRootDirectory, "Quarvel.html")});
}

namespace {

// The user form for the installed server's version: the program's maker chooses it.
std::unique_ptr<QDialog> MakeUserForm(const TDialogSource& source) {
    // The server version comes from the folder in CurrentDirFB. The maker returned by
    // UserFormMaker decides which form to build for that version.
    return UserFormMaker()(GetServerVersionNumber(source.dm.CurrentDirFB), source.dm, source.parent);
}

}  // namespace

// The connection is checked again here, and a message is shown instead of the dialog when there is
// none. Status panel 2 is set before the form opens.
void TMainCommands::btnGerenciarUsuariosClick() {
    if (!FDm.PxoDatabase.Connected()) {
        prompter().message("Não existe conexão com banco de dados!");
        return;
    }
    FFrame.SetStatusPanel(2, " Base conectada.");
    RunDialog({&MakeUserForm, TFollowUp::None});
}

void TMainCommands::btnSairClick() {
    FFrame.CloseWindow();
}
