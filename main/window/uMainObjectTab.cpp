/*
 * Implements one object tab whose widgets are created on first need. TLazyPage is handed
 * buildLayout, and each control accessor calls Build() before returning its pointer, so a step
 * that asks for a control before the tab shows gets it built at that moment. State set before the
 * build (the names, the tree width, the theme flag) waits in members and is handed to the controls
 * when buildLayout runs. Names become tree nodes only while the tab is visible, in FillTree, and
 * the shown DDL editor is created only by SynEdit(). ControlsBuilt is emitted inside buildLayout,
 * which lets WhenBuilt callers connect to the controls before the tab first shows.
 */
#include "uMainObjectTab.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedLayout>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "uFormPadrao.h"
#include "udmPxo.h"
#include "uzTheme.h"

using K = TControlKind;

TMainObjectTab::TMainObjectTab(const TObjectKind& kind, TfdmPxo& dm, QWidget* parent)
    : TLazyPage(parent, [this] { buildLayout(); }), FTraits(kind), FDm(dm) {
    // The object name is "tab" followed by the kind's suffix, the same suffix that names the
    // controls built later.
    setObjectName(QStringLiteral("tab") + kind.suffix);
    setProperty("helpContext", kind.helpContext);
}

void TMainObjectTab::buildLayout() {
    // For a suffix S the controls are splS, tvS, pnlS, RichEditS and pnlBotoesS.
    const QString suffix = FTraits.suffix;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    FSplitter = Named<QSplitter>(this, {"spl" + suffix});
    FSplitter->setChildrenCollapsible(false);
    FTree = Named<QTreeWidget>(FSplitter, {"tv" + suffix, K::TreeView});
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(false);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setMinimumWidth(60);

    FHost = Named<QWidget>(FSplitter, {"pnl" + suffix, K::Panel});
    // An editor docked here lies over the DDL panes, filling the panel as they do.
    auto* panes = new QStackedLayout(FHost);
    // StackAll shows every child of the host at once, stacked, instead of one page at a time;
    // visibility and raise/lower order decide what is seen.
    panes->setStackingMode(QStackedLayout::StackAll);
    panes->setContentsMargins(0, 0, 0, 0);
    FRichEdit = Named<QTextEdit>(FHost, {"RichEdit" + suffix, K::RzRichEdit});
    FRichEdit->setReadOnly(true);
    FRichEdit->setLineWrapMode(QTextEdit::NoWrap);
    // The raw DDL pane stays hidden; it only holds text for printing and copying.
    FRichEdit->hide();
    FSplitter->addWidget(FTree);
    FSplitter->addWidget(FHost);
    // Extra width goes to the host panel, so the tree keeps its width when the window grows.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    page->addWidget(FSplitter, 1);

    auto* bar = Named<QWidget>(this, {"pnlBotoes" + suffix, K::Panel});
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(6, 4, 6, 4);
    // The check box and the print button take the singular suffix, not the suffix that names the
    // tree and the panels.
    FDescrever = Named<QCheckBox>(bar, {QStringLiteral("chkDescrever") + FTraits.singularSuffix, K::RzCheckBox},
                                  "Visualizar DDL ao navegar");
    FImprimir =
        Named<QPushButton>(bar, {QStringLiteral("btnImprimir") + FTraits.singularSuffix, K::RzButton}, "Imprimir");
    // A kind only examined names its button by its singular: btnExaminarTabelaSistema.
    const QString verb = FTraits.administered ? QStringLiteral("Administrar") : QStringLiteral("Examinar");
    // An administered kind gives btnAdministrar plus the suffix; any other kind gives btnExaminar
    // plus the singular suffix. The caption is the verb itself.
    FAdministrar = Named<QPushButton>(
        bar, {"btn" + verb + (FTraits.administered ? suffix : QString(FTraits.singularSuffix)), K::RzButton}, verb);
    // Enabled while there is something to print, and while a database is open.
    FImprimir->setEnabled(false);
    FAdministrar->setEnabled(false);
    buttons->addWidget(FDescrever);
    buttons->addStretch(1);
    buttons->addWidget(FImprimir);
    buttons->addWidget(FAdministrar);
    page->addWidget(bar);

    // A width set before the build is applied only now, when the splitter exists.
    if (FPaneWidthGiven) SetPaneWidth(FPaneWidth);
    // Emitted before the theme is applied below, so binds queued through WhenBuilt run on controls
    // that are not themed yet.
    emit ControlsBuilt();
    // Built after the window took its look: the tab takes the same, as if it had been there.
    if (!FDressed) return;
    ApplyThemeToPart(*this);
    FDm.AjustaTreeView(FTraits.section, "Navegacao", *FTree);
}

// Every control accessor follows this pattern; the pointer it returns is set by buildLayout.
QTreeWidget* TMainObjectTab::Tree() {
    Build();
    return FTree;
}

QWidget* TMainObjectTab::Host() {
    Build();
    return FHost;
}

QTextEdit* TMainObjectTab::RichEdit() {
    Build();
    return FRichEdit;
}

QCheckBox* TMainObjectTab::chkDescrever() {
    Build();
    return FDescrever;
}

QPushButton* TMainObjectTab::btnImprimir() {
    Build();
    return FImprimir;
}

QPushButton* TMainObjectTab::btnAdministrar() {
    Build();
    return FAdministrar;
}

// SingleShotConnection drops the connection after bind runs once; the connection also ends if
// context is destroyed first.
void TMainObjectTab::WhenBuilt(QObject* context, const std::function<void()>& bind) {
    if (Built())
        bind();
    else
        connect(this, &TMainObjectTab::ControlsBuilt, context, bind, Qt::SingleShotConnection);
}

QString TMainObjectTab::Section() const {
    return QStringLiteral("Guia ") + FTraits.section;
}

QString TMainObjectTab::WidthKey() const {
    return QStringLiteral("tv") + FTraits.suffix;
}

// A plural of Tabelas and three names give "Tabelas (3)". The count comes from FNames, not from
// tree nodes, so it is right before the tree is filled.
QString TMainObjectTab::CaptionWithCount() const {
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(FTraits.plural)).arg(FNames.size());
}

void TMainObjectTab::SetNames(QStringList names) {
    FNames = std::move(names);
    if (FTree) {
        const QSignalBlocker quiet(FTree);  // emptying the tree is no change of the user's
        FTree->clear();
    }
    // An empty list needs no nodes, so it counts as filled. A non-empty list waits: two names set
    // on a hidden tab stay in FNames until showEvent calls FillTree.
    FTreeFilled = FNames.isEmpty();
    if (isVisible()) FillTree();
}

void TMainObjectTab::FillTree() {
    if (FTreeFilled) return;
    // Marked before filling, so each list is filled once however often the tab shows.
    FTreeFilled = true;
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(FNames.size());
    for (const QString& name : FNames) nodes << new QTreeWidgetItem(QStringList{name});
    // Signals stay blocked while nodes are added and sorted, so no selection change reaches the
    // tab's handlers.
    const QSignalBlocker quiet(FTree);
    FTree->addTopLevelItems(nodes);
    FTree->sortItems(0, Qt::AscendingOrder);
}

int TMainObjectTab::PaneWidth() const {
    // Before the first show the tree has the width of a default layout, so the width that was
    // stored is returned instead.
    return FLaidOut ? FTree->width() : FPaneWidth;
}

void TMainObjectTab::SetPaneWidth(int width) {
    FPaneWidth = width;
    FPaneWidthGiven = true;
    // The host panel takes the rest, however wide the window.
    if (FSplitter) FSplitter->setSizes({width, QWIDGETSIZE_MAX});
}

void TMainObjectTab::showEvent(QShowEvent* event) {
    FillTree();  // before the tab paints
    QWidget::showEvent(event);
    // Set after the base show, so that later PaneWidth calls read the tree's real width.
    FLaidOut = true;
}

TfFormPadrao* TMainObjectTab::DockedEditor() const {
    // value(0) yields null when no form is docked; otherwise it is the first direct child found.
    return DockedForms().value(0);
}

QList<TfFormPadrao*> TMainObjectTab::DockedForms() const {
    if (!FHost) return {};  // nothing docks into a tab not built
    // Only direct children of the host are counted, and hidden ones are dropped as closed.
    QList<TfFormPadrao*> forms = FHost->findChildren<TfFormPadrao*>(Qt::FindDirectChildrenOnly);
    forms.removeIf([](const TfFormPadrao* form) { return form->isHidden(); });
    return forms;
}

void TMainObjectTab::Clear() {
    SetNames({});
    ClearRichEdit();
    ClearSynEdit();
}

void TMainObjectTab::ClearRichEdit() {
    if (FRichEdit) FRichEdit->clear();
}

QsciScintilla& TMainObjectTab::SynEdit() {
    if (FSynEdit) return *FSynEdit;
    // Host() builds the tab first if needed, so FHost and its stacked layout exist for the
    // addWidget below.
    FSynEdit = ReadOnlySqlEditor(Host(), QStringLiteral("SynEdit") + FTraits.suffix, FDm);
    FHost->layout()->addWidget(FSynEdit);
    FSynEdit->hide();   // shown while the tab's box asks for the DDL
    FSynEdit->lower();  // beneath an editor docked before it
    if (FDressed) {
        ApplyThemeToPart(*FSynEdit);
        FDm.AjustaSynEdit(FTraits.section, "Visualizacao", *FSynEdit);
    }
    // Lets listeners attach to the new pane, for example its context menu.
    emit SynEditBuilt(FSynEdit);
    return *FSynEdit;
}

void TMainObjectTab::ShowSynEdit(bool visible) {
    // Showing builds the pane if needed; hiding a pane that was never built does nothing.
    if (visible || FSynEdit) SynEdit().setVisible(visible);
}

void TMainObjectTab::ClearSynEdit() {
    if (FSynEdit) FSynEdit->clear();
}

void TMainObjectTab::AjustaPreferencias() {
    // Set even when nothing is built yet, so buildLayout and SynEdit apply the look later.
    FDressed = true;
    if (FTree) FDm.AjustaTreeView(FTraits.section, "Navegacao", *FTree);
    if (FSynEdit) FDm.AjustaSynEdit(FTraits.section, "Visualizacao", *FSynEdit);
}
