// main/window/uMainCommands.h — the main window's menu and tool bar commands: one table of rows (the
// item that runs a command, what the command needs, what it runs), one enabling rule over it, and the
// commands: the registration dialogs with what the window does after them, the document folder's
// files and the help manuals.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "Scoped.h"
#include "WindowServices.h"

class QDialog;
class TMainDatabases;
class TMainPanes;
class TfMain;
class TfdmPxo;

// What a command needs to run.
enum class TNeeds { None, OpenDatabase, ListedDatabases };

struct TCommandState {
    bool databaseOpen = false;
    bool databasesListed = false;  // the database list holds an item
};

// A command is enabled when it is built (its dialog is part of the program) and what it needs holds.
bool CommandEnabled(TNeeds needs, bool built, const TCommandState& state);

class TMainCommands;

struct TCommand {
    const char* name;  // the menu item, tool bar button or "Bancos" button that runs it
    TNeeds needs;
    void (*run)(TMainCommands&);  // null while its dialog is not part of the program: shown disabled
};
// Every command of the menus (but the themes'), of the tool bar and of the "Bancos" tab's buttons
// that open dialogs, in the menus' order.
extern const std::vector<TCommand> kCommands;

// A document folder's file filter: the description, then every pattern in both letter cases, since
// file names here tell the cases apart ("Arquivos PDF (*.pdf *.PDF)").
QString FileFilter(const QString& description, const QStringList& patterns);

// How a command shows its dialog: modally, unless a runner is installed, which then drives it.
using TModalRunner = std::function<void(QDialog&)>;
THook<TModalRunner>& ModalRunnerHook();
class ScopedModalRunner : public TScopedHook<TModalRunner> {
public:
    explicit ScopedModalRunner(TModalRunner runner) : TScopedHook(ModalRunnerHook(), std::move(runner)) {}
};

class TMainCommands final : public QObject {
    Q_OBJECT
public:
    // Binds every built command of kCommands to its item. Everything given outlives the controller.
    TMainCommands(TfMain& main, TfdmPxo& dm, TMainDatabases& databases, TMainPanes& panes);

    // The commands and the "Bancos" tab's connection buttons by the connection's state and the list.
    void HabilitaAcoesBanco();
    // The commands, and the print and administer buttons by their panes and the connection's state.
    void HabilitaAcoesObjetos();

    // Server registration, then the database list read again.
    void mnuRegistrarServidorClick();
    // Database registration, then the list rebuilt, the information pane refilled while a database
    // is open, and the current alias selected.
    void mnuRegistrarBancoClick();
    // Create database, then the list rebuilt and the alias current before the dialog selected.
    void mnuCriarBancoClick();
    // Opens a file of the document folder, picked with the filter, by the desktop's program.
    void OpenDocument(const QString& filter);
    void mnuAjudaManualPDFClick();
    void mnuAjudaManualCHMClick();
    void btnAbrirBancoClick();
    void btnSairClick();
    void mnuAdministrarClick(TMetadataKind kind);

private:
    void bindEvents();
    void UpdateEnabled();
    TCommandState State() const;
    // The dialog's window, modal over the main one, freed when it closes, also after an error.
    template <class TDialog>
    void RunDialog();
    void SelectAlias(const QString& alias);

    TfMain& FMain;
    TfdmPxo& FDm;
    TMainDatabases& FDatabases;
    TMainPanes& FPanes;
};
