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
    : QWidget(parent), FTraits(kind), FDm(dm) {
    setObjectName(QStringLiteral("tab") + kind.suffix);
    setProperty("helpContext", kind.helpContext);
    buildLayout();
}

void TMainObjectTab::buildLayout() {
    const QString suffix = FTraits.suffix;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    Splitter = Named<QSplitter>(this, {"spl" + suffix});
    Splitter->setChildrenCollapsible(false);
    Tree = Named<QTreeWidget>(Splitter, {"tv" + suffix, K::TreeView});
    Tree->setHeaderHidden(true);
    Tree->setRootIsDecorated(false);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setMinimumWidth(60);

    Host = Named<QWidget>(Splitter, {"pnl" + suffix, K::Panel});
    // An editor docked here lies over the DDL panes, filling the panel as they do.
    auto* panes = new QStackedLayout(Host);
    panes->setStackingMode(QStackedLayout::StackAll);
    panes->setContentsMargins(0, 0, 0, 0);
    RichEdit = Named<QTextEdit>(Host, {"RichEdit" + suffix, K::RzRichEdit});
    RichEdit->setReadOnly(true);
    RichEdit->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit->hide();
    Splitter->addWidget(Tree);
    Splitter->addWidget(Host);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    page->addWidget(Splitter, 1);

    auto* bar = Named<QWidget>(this, {"pnlBotoes" + suffix, K::Panel});
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(6, 4, 6, 4);
    chkDescrever = Named<QCheckBox>(bar, {QStringLiteral("chkDescrever") + FTraits.singularSuffix, K::RzCheckBox},
                                    "Visualizar DDL ao navegar");
    btnImprimir =
        Named<QPushButton>(bar, {QStringLiteral("btnImprimir") + FTraits.singularSuffix, K::RzButton}, "Imprimir");
    // A kind only examined names its button by its singular: btnExaminarTabelaSistema.
    const QString verb = FTraits.administered ? QStringLiteral("Administrar") : QStringLiteral("Examinar");
    btnAdministrar = Named<QPushButton>(
        bar, {"btn" + verb + (FTraits.administered ? suffix : QString(FTraits.singularSuffix)), K::RzButton}, verb);
    // Enabled while there is something to print, and while a database is open.
    btnImprimir->setEnabled(false);
    btnAdministrar->setEnabled(false);
    buttons->addWidget(chkDescrever);
    buttons->addStretch(1);
    buttons->addWidget(btnImprimir);
    buttons->addWidget(btnAdministrar);
    page->addWidget(bar);
}

QString TMainObjectTab::Section() const {
    return QStringLiteral("Guia ") + FTraits.section;
}

QString TMainObjectTab::WidthKey() const {
    return Tree->objectName();
}

QString TMainObjectTab::CaptionWithCount() const {
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(FTraits.plural)).arg(FNames.size());
}

void TMainObjectTab::SetNames(QStringList names) {
    FNames = std::move(names);
    {
        const QSignalBlocker quiet(Tree);  // emptying the tree is no change of the user's
        Tree->clear();
    }
    FTreeFilled = FNames.isEmpty();
    if (isVisible()) FillTree();
}

void TMainObjectTab::FillTree() {
    if (FTreeFilled) return;
    FTreeFilled = true;
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(FNames.size());
    for (const QString& name : FNames) nodes << new QTreeWidgetItem(QStringList{name});
    const QSignalBlocker quiet(Tree);
    Tree->addTopLevelItems(nodes);
    Tree->sortItems(0, Qt::AscendingOrder);
}

int TMainObjectTab::PaneWidth() const {
    return FLaidOut ? Tree->width() : FPaneWidth;
}

void TMainObjectTab::SetPaneWidth(int width) {
    FPaneWidth = width;
    // The host panel takes the rest, however wide the window.
    Splitter->setSizes({width, QWIDGETSIZE_MAX});
}

void TMainObjectTab::showEvent(QShowEvent* event) {
    FillTree();  // before the tab paints
    QWidget::showEvent(event);
    FLaidOut = true;
}

TfFormPadrao* TMainObjectTab::DockedEditor() const {
    return DockedForms().value(0);
}

QList<TfFormPadrao*> TMainObjectTab::DockedForms() const {
    QList<TfFormPadrao*> forms = Host->findChildren<TfFormPadrao*>(Qt::FindDirectChildrenOnly);
    forms.removeIf([](const TfFormPadrao* form) { return form->isHidden(); });
    return forms;
}

void TMainObjectTab::Clear() {
    SetNames({});
    RichEdit->clear();
    ClearSynEdit();
}

QsciScintilla& TMainObjectTab::SynEdit() {
    if (FSynEdit) return *FSynEdit;
    FSynEdit = ReadOnlySqlEditor(Host, QStringLiteral("SynEdit") + FTraits.suffix, FDm);
    Host->layout()->addWidget(FSynEdit);
    FSynEdit->hide();   // shown while the tab's box asks for the DDL
    FSynEdit->lower();  // beneath an editor docked before it
    if (FDressed) {
        ApplyThemeToPart(*FSynEdit);
        FDm.AjustaSynEdit(FTraits.section, "Visualizacao", *FSynEdit);
    }
    emit SynEditBuilt(FSynEdit);
    return *FSynEdit;
}

void TMainObjectTab::ShowSynEdit(bool visible) {
    if (visible || FSynEdit) SynEdit().setVisible(visible);
}

void TMainObjectTab::ClearSynEdit() {
    if (FSynEdit) FSynEdit->clear();
}

void TMainObjectTab::AjustaPreferencias() {
    FDm.AjustaTreeView(FTraits.section, "Navegacao", *Tree);
    FDressed = true;
    if (FSynEdit) FDm.AjustaSynEdit(FTraits.section, "Visualizacao", *FSynEdit);
}
