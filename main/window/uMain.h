// main/window/uMain.h — the main window, the program's main form: its frame (menus, tool bar, the
// twelve tabs and the status bar), its life from creation to destruction, help, the colour themes
// and the preferences it applies to itself. The "Bancos" tab and the object tabs are units of
// their own, and so are the object lists, the trees, the panes and the commands, which see the
// window only as TMainFrame; dialogs and editors see it only as TWindowServices.
#pragma once
#include <QMainWindow>
#include <array>
#include <memory>

#include "MainFrame.h"
#include "WindowServices.h"
#include "bsFileVersion.h"

class QAction;
class QTabWidget;
class TbsMenu;
class TbsStatusBar;
class TbsToolBar;
class TConsole;
class TfdmPxo;
class THelpHotKey;
class TLazyPage;
class TMainCommands;
class TMainDatabases;
class TMainObjectLists;
class TMainObjectTab;
class TMainPanes;
class TMainTrees;

class TfMain final : public QMainWindow, public TMainFrame, public TWindowServices {
    Q_OBJECT
public:
    // dm: the program's data module, installed as fdmPxo(), which outlives the window.
    explicit TfMain(TfdmPxo& dm, QWidget* parent = nullptr);
    // Closes the connection by force (an open transaction ends by rollback) and deletes the
    // temporary security databases; closing the window first asks about uncommitted work.
    ~TfMain() override;

    // Applies the preferences file to the window: menus, tool bar, window settings and the look of
    // every list, tree and pane.
    void AjustaPreferencias() override;
    // The active tab's handling: its help context becomes the current one and its name is recorded;
    // an object tab then reloads its kind when an editor changed it, and refreshes its editor.
    void PageControlChange() override;
    QString CurrentTab() const override { return FCurrentTab; }
    // Reloads every object kind's list, in their order.
    void RecuperaMetadados() override;
    void ReloadKind(TMetadataKind kind) override;
    void ShowScript(const QString& script) override;
    void SetStatusPanel(int index, const QString& text) override;

    TMainDatabases& Databases() { return *FDatabases; }
    TMainPanes& Panes() { return *FPanes; }
    // The console, built now when its tab has not been shown yet.
    TConsole& Console();

signals:
    // The console is filled by a unit of its own, which listens here.
    void ScriptReceived(const QString& script);
    // The connection changed, announced once for each change: a database opened (open), the open
    // one closed (by a disconnect, another's opening, a failed open or the window's closing), and
    // at the start, the state the window starts in. Each controller enables its own controls from
    // it.
    void ConnectionChanged(bool open);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The window sees every key pressed in it before its controls do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void BuildConsole();
    void bindEvents();
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormClose();
    // Esc closes the editor docked in the active object tab once it agrees (its close check, as every
    // closing step asks); false when there is none.
    bool FormKeyPress(int key);
    // The focus left an editor's host panel: the tab's handling runs for what the editor changed.
    void pnlHostExit(QWidget* old, QWidget* now);
    // A new product version forgets the saved window placements ("f*.txt" of the profile folder).
    void RegistraVersao();
    void RestoreWidths();
    void SaveWidths();
    void OpenHelpFile();
    void CarregaTema();
    void MarcaTema();
    void mnuDefaultClick(QAction* item);

    // What the controllers ask of the frame.
    QWidget& Window() override { return *this; }
    QAction* Action(const QString& name) const override;
    const TPerKind<TMainObjectTab*>& ObjectTabs() const override { return FObjectTabs; }
    void ActivateTab(const QString& name) override;
    bool QueryCloseEditors() override;
    void FechaOutrasJanelas() override;
    // What the closing steps ask and close: every other window shown, and every form docked in an
    // object tab.
    QList<QWidget*> OtherWindows() const;
    // Empties the object trees, the information pane and the DDL panes; the object tabs show 0.
    void LimpaNavegacao() override;
    void GuardaOpcoesDescrever() override;
    void DesmarcaOpcoesDescrever() override;
    void RestauraOpcoesDescrever() override;
    void AnnounceConnectionChanged() override;
    void CloseWindow() override;

    TfdmPxo& FDm;
    QString FCfgFile;
    QString FCurrentTab;
    bool FShown = false;
    TbsFileVersion bsFileVersion;
    TbsMenu* bsMenu{};
    TbsToolBar* ToolBar{};
    QWidget* pnCentral{};
    QTabWidget* PageControl{};
    QWidget* tabBancos{};
    TLazyPage* tabSQLInterativa{};
    TbsStatusBar* StatusBar{};
    TPerKind<TMainObjectTab*> FObjectTabs{};
    TMainDatabases* FDatabases{};
    TMainTrees* FTrees{};                   // the trees' events and the editors docked in the object tabs
    TMainObjectLists* FLists{};             // the object lists, the tabs' captions and the change flags
    TMainPanes* FPanes{};                   // printing, the show boxes and the pop-ups of the panes
    TMainCommands* FCommands{};             // menu and tool bar: one table of rows, one enabling rule
    TConsole* FConsole{};                   // the SQL console in tabSQLInterativa, once built
    std::unique_ptr<THelpHotKey> FHelpKey;  // F1, from creation to closing
    std::unique_ptr<ScopedWindowServices> FServices;
};
