/*
 * Controls the context menus of the main window's text panes, the printing, clearing and copying
 * of their text, and the object tabs' DDL check boxes. The constructor builds the two popup menus,
 * then binds them, the databases pane and every object tab. A tab's own controls are bound only
 * once they exist, through WhenBuilt, and each shown DDL pane gets the pane popup when
 * SynEditBuilt reports it. The check box states can be saved, cleared and put back through
 * GuardaOpcoesDescrever, DesmarcaOpcoesDescrever and RestauraOpcoesDescrever; while they are
 * saved, toggling a box only shows or hides its pane.
 */
#include "uMainPanes.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "FormBuilder.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "uMainDatabases.h"
#include "uMainObjectTab.h"
#include "uMainTrees.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace {

// The S or N value written to the configuration for a check box's state.
QString Valor(bool checked) {
    return checked ? QStringLiteral("S") : QStringLiteral("N");
}

// Names the action so that bindEvents can find it again with findChild.
QAction* Item(QMenu& menu, const QString& name, const QString& caption) {
    QAction* item = menu.addAction(caption);
    item->setObjectName(name);
    return item;
}

}  // namespace

TMainPanes::TMainPanes(TMainFrame& frame, TfdmPxo& dm, QTabWidget& pageControl, TMainDatabases& databases,
                       const TPerKind<TMainObjectTab*>& tabs, TMainTrees& trees)
    : QObject(&frame.Window()),
      FFrame(frame),
      FDm(dm),
      FPageControl(pageControl),
      FDatabases(databases),
      FTabs(tabs),
      FTrees(trees) {
    // The menus must exist before bindEvents looks up their items by name.
    buildMenus();
    bindEvents();
}

void TMainPanes::buildMenus() {
    PopupMetadados = new QMenu(&FFrame.Window());
    PopupMetadados->setObjectName("PopupMetadados");
    Item(*PopupMetadados, "mnuAdministrarMetadados", "Administrar");
    PopupVisualizacao = new QMenu(&FFrame.Window());
    PopupVisualizacao->setObjectName("PopupVisualizacao");
    Item(*PopupVisualizacao, "mnuLimparArea", "Limpar área");
    Item(*PopupVisualizacao, "mnuImprimirConteudo", "Imprimir conteúdo");
    Item(*PopupVisualizacao, "mnuCopiarParaClipboard", "Copiar conteúdo para o clipboard");
}

void TMainPanes::AttachPanePopup(QWidget& pane) {
    pane.setContextMenuPolicy(Qt::CustomContextMenu);
    // One popup serves every pane, opened at the click point mapped to screen coordinates; its
    // items act on whatever the active tab shows.
    connect(&pane, &QWidget::customContextMenuRequested, this,
            [this, &pane](const QPoint& at) { PopupVisualizacao->popup(pane.mapToGlobal(at)); });
}

void TMainPanes::bindEvents() {
    // Looks up items by the names given in buildMenus; a name not matching there yields a null
    // action here.
    const auto item = [this](QMenu* menu, const char* name) { return menu->findChild<QAction*>(name); };
    ConnectGuarded(item(PopupMetadados, "mnuAdministrarMetadados"), &QAction::triggered, this,
                   [this] { mnuAdministrarMetadadosClick(); });
    ConnectGuarded(item(PopupVisualizacao, "mnuLimparArea"), &QAction::triggered, this,
                   [this] { mnuLimparAreaClick(); });
    ConnectGuarded(item(PopupVisualizacao, "mnuImprimirConteudo"), &QAction::triggered, this,
                   [this] { mnuImprimirConteudoClick(); });
    ConnectGuarded(item(PopupVisualizacao, "mnuCopiarParaClipboard"), &QAction::triggered, this,
                   [this] { mnuCopiarParaClipboardClick(); });

    // Both signals re-evaluate every print button.
    connect(&FTrees, &TMainTrees::PanesChanged, this, &TMainPanes::HabilitaImpressao);
    connect(&FDatabases, &TMainDatabases::InformationChanged, this, &TMainPanes::HabilitaImpressao);
    AttachPanePopup(*FDatabases.RichEditBancos);
    ConnectGuarded(FDatabases.btnImprimirInformacoes, &QPushButton::clicked, this,
                   [this] { btnImprimirInformacoesClick(); });
    // The class library runs a check box's click handler also when code changes its state.
    FDatabases.chkVisualizarDDLs->setEnabled(true);
    ConnectGuarded(FDatabases.chkVisualizarDDLs, &QCheckBox::toggled, this, [this] { chkVisualizarDDLsClick(); });
    for (TMainObjectTab* tab : FTabs) {
        connect(tab, &TMainObjectTab::SynEditBuilt, this, [this](QsciScintilla* pane) { AttachPanePopup(*pane); });
        // Binding waits for the tab's controls, so binding a tab that was never shown does not
        // build it.
        tab->WhenBuilt(this, [this, tab] { BindTab(*tab); });
    }
}

void TMainPanes::BindTab(TMainObjectTab& tab) {
    AttachPanePopup(*tab.RichEdit());
    ConnectGuarded(tab.btnImprimir(), &QPushButton::clicked, this, [this, &tab] { btnImprimirClick(tab); });
    ConnectGuarded(tab.chkDescrever(), &QCheckBox::toggled, this, [this, &tab] { chkDescreverClick(tab); });
    // Only administered kinds get the Administrar popup on their tree.
    if (!tab.Traits().administered) return;
    QTreeWidget* tree = tab.Tree();
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this, tree](const QPoint& at) { PopupMetadados->popup(tree->viewport()->mapToGlobal(at)); });
}

void TMainPanes::HabilitaImpressao() {
    // The button is enabled only while the databases pane holds text.
    FDatabases.btnImprimirInformacoes->setEnabled(!FDatabases.RichEditBancos->toPlainText().isEmpty());
    // A tab not built has nothing to print, and its button is built disabled.
    for (TMainObjectTab* tab : FTabs)
        if (tab->Built()) tab->btnImprimir()->setEnabled(!tab->RichEdit()->toPlainText().isEmpty());
}

TMainObjectTab* TMainPanes::ActiveObjectTab() const {
    return qobject_cast<TMainObjectTab*>(FPageControl.currentWidget());
}

QsciScintilla* TMainPanes::ConsoleEditor() const {
    // Only the SQL tab has a console. Within it, the query editor of the current inner page is
    // preferred, then that page's DDL editor.
    if (FPageControl.currentWidget()->objectName() != "tabSQLInterativa") return nullptr;
    const auto* pages = FPageControl.currentWidget()->findChild<QTabWidget*>("PageControlSQL");
    QWidget* page = pages ? pages->currentWidget() : nullptr;
    if (!page) return nullptr;
    if (auto* query = page->findChild<QsciScintilla*>("SynEditSQL")) return query;
    return page->findChild<QsciScintilla*>("SynEditDDL");
}

QString TMainPanes::ActiveTabText() const {
    // Tried in order: an object tab's raw DDL, then the console's text, then the databases pane.
    // Any other tab gives an empty string, which Print answers with its message.
    if (TMainObjectTab* tab = ActiveObjectTab()) return tab->RichEdit()->toPlainText();
    if (QsciScintilla* console = ConsoleEditor()) return console->text();
    if (FPageControl.currentWidget()->objectName() == "tabBancos") return FDatabases.RichEditBancos->toPlainText();
    return {};
}

void TMainPanes::Print(const QString& text) {
    // Empty text shows a message instead of printing.
    if (text.isEmpty()) {
        prompter().message("Não há dados para impressão!");
        return;
    }
    PrintLines(text.split('\n'), QString());
}

void TMainPanes::btnImprimirInformacoesClick() {
    // With no database listed there is nothing to print, and this returns without the message that
    // Print would show.
    if (FDatabases.ListDatabases->count() == 0) return;
    Print(FDatabases.RichEditBancos->toPlainText());
}

void TMainPanes::btnImprimirClick(TMainObjectTab& tab) {
    // An empty tree also returns silently; Tree() builds the tab if it was not built.
    if (tab.Tree()->topLevelItemCount() == 0) return;
    Print(tab.RichEdit()->toPlainText());
}

void TMainPanes::chkVisualizarDDLsClick() {
    const bool checked = FDatabases.chkVisualizarDDLs->isChecked();
    // Every shown pane is emptied first, whatever the new state.
    for (TMainObjectTab* tab : FTabs) tab->ClearSynEdit();
    // Unchecking leaves a tab not built as it is: its box is unchecked and it has no pane to hide.
    for (TMainObjectTab* tab : FTabs)
        if (checked || tab->Built()) tab->chkDescrever()->setChecked(checked);
    // Each built tab's pane follows its box. Checking has by now built every tab, because
    // chkDescrever() builds one, and each box whose state changed has already run
    // chkDescreverClick.
    for (TMainObjectTab* tab : FTabs)
        if (tab->Built()) tab->ShowSynEdit(tab->chkDescrever()->isChecked());
    // Saved under every tab's section, built or not, so each tab's stored option matches the
    // global box.
    for (TMainObjectTab* tab : FTabs) FDm.SalvaArquivoCfg(tab->Section(), "Visualizar DDL", Valor(checked));
}

void TMainPanes::chkDescreverClick(TMainObjectTab& tab) {
    const bool checked = tab.chkDescrever()->isChecked();
    // While states are saved, a toggle neither writes the option nor clicks the tree again; only
    // the pane follows the box.
    if (!FDescribeOptionsSaved) FDm.SalvaArquivoCfg(tab.Section(), "Visualizar DDL", Valor(checked));
    tab.ShowSynEdit(checked);
    if (!FDescribeOptionsSaved) FTrees.tvClick(tab.Traits().kind);
}

// A tab not built has its box unchecked, as built: nothing checked it. So it is neither unchecked nor
// given a state back, and stays not built.
void TMainPanes::GuardaOpcoesDescrever() {
    // States are kept by index, in the tabs' order, for RestauraOpcoesDescrever.
    for (std::size_t i = 0; i < FTabs.size(); ++i)
        FDescribeStates[i] = FTabs[i]->Built() && FTabs[i]->chkDescrever()->isChecked();
    // From here on chkDescreverClick skips saving and the tree click, so DesmarcaOpcoesDescrever
    // only hides panes.
    FDescribeOptionsSaved = true;
}

void TMainPanes::DesmarcaOpcoesDescrever() {
    // Only built tabs are touched: asking an unbuilt tab for its box would build it.
    for (TMainObjectTab* tab : FTabs)
        if (tab->Built()) tab->chkDescrever()->setChecked(false);
}

void TMainPanes::RestauraOpcoesDescrever() {
    // Without an earlier save there is nothing to restore.
    if (!FDescribeOptionsSaved) return;
    for (std::size_t i = 0; i < FTabs.size(); ++i)
        if (FTabs[i]->Built()) FTabs[i]->chkDescrever()->setChecked(FDescribeStates[i]);
    // Cleared after the loop, so the toggles fired while restoring also skip saving and the tree
    // click.
    FDescribeOptionsSaved = false;
}

void TMainPanes::mnuAdministrarClick(TMetadataKind kind) {
    TMainObjectTab& tab = *FTabs[static_cast<std::size_t>(kind)];
    FPageControl.setTabVisible(FPageControl.indexOf(&tab), true);  // a hidden tab (the roles') shows
    FFrame.ActivateTab(tab.objectName());
    FTrees.tvDblClick(kind);
    // The help context switches to the kind's editor.
    FDm.g_HelpContext = tab.Traits().editorHelpContext;
}

void TMainPanes::mnuAdministrarMetadadosClick() {
    TMainObjectTab* tab = ActiveObjectTab();
    // With no active object tab, or with a kind that is only examined, nothing happens.
    if (!tab || !tab->Traits().administered) return;
    FTrees.tvDblClick(tab->Traits().kind);
}

void TMainPanes::mnuLimparAreaClick() {
    // On the SQL tab only the console is cleared, and the print buttons are not re-evaluated.
    if (FPageControl.currentWidget()->objectName() == "tabSQLInterativa") {
        if (QsciScintilla* console = ConsoleEditor()) console->clear();
        return;
    }
    // Any tab that is neither the SQL tab nor an object tab clears the databases pane.
    if (TMainObjectTab* tab = ActiveObjectTab()) {
        tab->RichEdit()->clear();
        tab->ClearSynEdit();
    } else {
        FDatabases.RichEditBancos->clear();
    }
    // Clearing may leave a pane empty, so the print buttons are updated to match.
    HabilitaImpressao();
}

void TMainPanes::mnuImprimirConteudoClick() {
    Print(ActiveTabText());
}

void TMainPanes::mnuCopiarParaClipboardClick() {
    // Copies the same text that printing would use, or an empty string when the active tab has
    // none.
    QGuiApplication::clipboard()->setText(ActiveTabText());
}
