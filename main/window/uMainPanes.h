// main/window/uMainPanes.h — what the main window does with the text of its panes: the print buttons,
// the boxes that show the information pane and the DDL panes and keep that choice as a preference,
// the two pop-up menus (administer an object; clear, print or copy a pane) and the administer
// commands of the "Metadados" menu.
#pragma once
#include <QObject>
#include <QString>
#include <array>

#include "WindowServices.h"

class QMenu;
class QTabWidget;
class QWidget;
class QsciScintilla;
class TMainDatabases;
class TMainObjectTab;
class TMainTrees;
class TMainFrame;
class TfdmPxo;

class TMainPanes final : public QObject {
    Q_OBJECT
public:
    // Everything given outlives the controller.
    TMainPanes(TMainFrame& frame, TfdmPxo& dm, QTabWidget& pageControl, TMainDatabases& databases,
               const TPerKind<TMainObjectTab*>& tabs, TMainTrees& trees);

    // Around a disconnect or a refresh the ten show-DDL boxes are remembered, unchecked and given
    // their states back. In between their preferences are neither written nor read: the
    // preferences file keeps what the user chose, whatever happens before the boxes come back.
    void GuardaOpcoesDescrever();
    void DesmarcaOpcoesDescrever();
    void RestauraOpcoesDescrever();

    // "Administrar <kind>" of the "Metadados" menu: the kind's tab, shown when it was hidden, becomes
    // the active one (without its change handling), its editor is docked or refreshed, and the item's
    // help context becomes the current one.
    void mnuAdministrarClick(TMetadataKind kind);

    // The pop-up of the panes; a pane of another unit (the console's editors) may be given it.
    void AttachPanePopup(QWidget& pane);

    // The print buttons by their panes: the information pane's and each object tab's, enabled
    // while the pane holds text. Run where a step of the window filled or emptied the panes.
    void HabilitaImpressao();

    QMenu* PopupMetadados{};
    QMenu* PopupVisualizacao{};

private:
    void buildMenus();
    void bindEvents();
    // The tab's panes, box and print button, once the tab's controls are built.
    void BindTab(TMainObjectTab& tab);
    void btnImprimirInformacoesClick();
    void btnImprimirClick(TMainObjectTab& tab);
    void chkVisualizarDDLsClick();
    void chkDescreverClick(TMainObjectTab& tab);
    void mnuAdministrarMetadadosClick();
    void mnuLimparAreaClick();
    void mnuImprimirConteudoClick();
    void mnuCopiarParaClipboardClick();
    // The active tab's object tab; null on "Bancos" and on the console.
    TMainObjectTab* ActiveObjectTab() const;
    // The editor of the console's active page; null while the console shows none.
    QsciScintilla* ConsoleEditor() const;
    // The whole text of the active tab's pane: the information pane, the raw DDL pane or the
    // console's active editor.
    QString ActiveTabText() const;
    // Prints the lines with no heading, or says there is nothing to print.
    static void Print(const QString& text);

    TMainFrame& FFrame;
    TfdmPxo& FDm;
    QTabWidget& FPageControl;
    TMainDatabases& FDatabases;
    const TPerKind<TMainObjectTab*>& FTabs;
    TMainTrees& FTrees;
    TPerKind<bool> FDescribeStates{};
    bool FDescribeOptionsSaved = false;  // between GuardaOpcoesDescrever and RestauraOpcoesDescrever
};
