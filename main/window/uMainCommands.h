// main/window/uMainCommands.h — the main window's menu and tool bar commands: one table of rows (the
// item that runs a command, what the command needs, what it runs: a dialog with what the window does
// after it, or a step of its own), one enabling rule over it, and the steps: the document folder's
// files, the help manuals, opening the selected database, administering a kind and leaving.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "ModalRunner.h"
#include "Scoped.h"
#include "WindowServices.h"

class QDialog;
class QWidget;
class TMainDatabases;
class TMainFrame;
class TMainPanes;
class TfdmPxo;

// What a command needs to run.
enum class TNeeds { None, OpenDatabase, ListedDatabases };

struct TCommandState {
    bool databaseOpen = false;
    bool databasesListed = false;  // the database list holds an item
};

// A command is enabled when it is built (its dialog is part of the program) and what it needs holds.
bool CommandEnabled(TNeeds needs, bool built, const TCommandState& state);

// What the window does once a dialog has closed. A dialog that failed is followed by nothing.
enum class TFollowUp {
    None,
    ReadDatabases,     // the database list read again
    KeepCurrentAlias,  // the list rebuilt, the open database's facts refilled, the current alias selected
    KeepAliasBefore,   // the list rebuilt and the alias current before the dialog selected
};

// What a dialog is made from; each takes what it needs of it.
struct TDialogSource {
    TfdmPxo& dm;
    QString rootFolder;
    QWidget* parent;
};
using TDialogMaker = std::unique_ptr<QDialog> (*)(const TDialogSource&);

template <class TDialog>
std::unique_ptr<QDialog> MakeDialog(const TDialogSource& source) {
    if constexpr (std::is_constructible_v<TDialog, TfdmPxo&, QWidget*>)
        return std::make_unique<TDialog>(source.dm, source.parent);
    else if constexpr (std::is_constructible_v<TDialog, QString, QWidget*>)
        return std::make_unique<TDialog>(source.rootFolder, source.parent);
    else
        return std::make_unique<TDialog>(source.parent);
}

struct TDialogCommand {
    TDialogMaker make;
    TFollowUp followUp;
};
// The row's dialog: {{"mnuBackup", "btnBackup"}, TNeeds::None, Dialog<TfBackupDAC>(TFollowUp::None)}.
template <class TDialog>
constexpr TDialogCommand Dialog(TFollowUp followUp) {
    return {&MakeDialog<TDialog>, followUp};
}

class TMainCommands;
using TCommandStep = void (*)(TMainCommands&);

// The items that run a command: the menu item, tool bar button or "Bancos" button, and, for a menu
// item, the tool bar or "Bancos" button that runs the same command. One row names both, so their
// enabling and what they run cannot drift apart.
struct TCommandItems {
    constexpr TCommandItems(const char* item, const char* button = nullptr) : names{item, button} {}
    // Each item's name, the button's only where the row has one.
    const char* const* begin() const { return names; }
    const char* const* end() const { return names + (names[1] ? 2 : 1); }

    const char* names[2];
};

struct TCommand {
    TCommandItems items;
    TNeeds needs;
    // Nothing while its dialog is not part of the program: shown disabled. A kind: "Administrar"
    // of the "Metadados" menu for that kind.
    std::variant<std::monostate, TDialogCommand, TCommandStep, TMetadataKind> run;
};
// Every command of the menus (but the themes'), of the tool bar and of the "Bancos" tab's buttons
// that open dialogs, in the menus' order; the "Metadados" menu's from the kinds' rows, one per kind
// the user administers.
extern const std::vector<TCommand> kCommands;

// A document folder's file filter: the description, then every pattern in both letter cases, since
// file names here tell the cases apart ("Arquivos PDF (*.pdf *.PDF)").
QString FileFilter(const QString& description, const QStringList& patterns);

class TMainCommands final : public QObject {
    Q_OBJECT
public:
    // Binds every built command of kCommands to its item. Everything given outlives the controller.
    TMainCommands(TMainFrame& frame, TfdmPxo& dm, TMainDatabases& databases, TMainPanes& panes);

    // The commands by the connection's state, and the "Metadados" menu, enabled exactly while a
    // database is open.
    void ConnectionChanged(bool open);

    // Opens a file of the document folder, picked with the filter, by the desktop's program.
    void OpenDocument(const QString& filter);
    // The preferences dialog, which applies each "Salvar" to the window; then the tab's change handling.
    void mnuPreferenciasClick();
    void mnuAjudaManualPDFClick();
    void mnuAjudaManualCHMClick();
    // The user form for the installed server's version, over the open database.
    void btnGerenciarUsuariosClick();
    void btnSairClick();

    TMainDatabases& Databases() { return FDatabases; }

private:
    void bindEvents();
    // The dialog's window, modal over the main one and freed when it closes, also after an error;
    // then its follow-up, unless it failed.
    void RunDialog(const TDialogCommand& command);
    void UpdateEnabled();
    TCommandState State() const;
    void FollowUp(TFollowUp followUp, const QString& aliasBefore);
    void SelectAlias(const QString& alias);

    TMainFrame& FFrame;
    TfdmPxo& FDm;
    TMainDatabases& FDatabases;
    TMainPanes& FPanes;
};
