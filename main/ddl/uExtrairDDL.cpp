/*
 * The dialog for extracting DDL: it fills a tree with object kinds and their objects, read from
 * the data module, and lets the user tick kinds and objects. It then builds a script from the
 * extractor's pieces and shows it in a read-only editor. Ticks change only in TreeViewClick, and
 * FOnClick tells real clicks apart from those that only open or close a node. The viewport event
 * filter sets FOnClick on each press, and the expand and collapse signals clear it.
 * btnExtrairClick reads every piece through ReadPieces, which the run control can stop, keeps the
 * ticked ones and assembles them with TDdlScript. The script's lines are kept in FRichDDL, and
 * whether it is empty decides whether save, preview and print are enabled.
 */
#include "uExtrairDDL.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "CheckedFileWriter.h"
#include "Clock.h"
#include "DdlScript.h"
#include "FormBuilder.h"
#include "Prompter.h"
#include "RunControl.h"
#include "RunningWork.h"
#include "StringList.h"
#include "uReportDDL.h"
#include "udmPxo.h"
#include "ztFuncs.h"

using K = TControlKind;

namespace {

using D = TfdmPxo;
using L = TStringList;

// Tick codes are 0 for unticked, 1 for ticked and 2 for partly ticked; any other value reads as
// unticked. State, below, maps the other way.
Qt::CheckState CheckOf(int state) {
    return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

void SetState(QTreeWidgetItem& node, int state) {
    node.setData(0, Qt::CheckStateRole, CheckOf(state));
}

// A node draws its box, but only the dialog's click handler changes it: a click on the box and a
// click on the text do the same, once.
QTreeWidgetItem* NewNode(const QString& text) {
    auto* node = new QTreeWidgetItem({text});
    node->setFlags(node->flags() & ~Qt::ItemIsUserCheckable);
    SetState(*node, 0);
    return node;
}

}  // namespace

const std::array<TfExtrairDDL::TKind, 12>& TfExtrairDDL::Kinds() {
    // The tree's top-level nodes are added in this order, and btnExtrairClick maps top-level node
    // k to Kinds()[k]. Both rely on this single array, so any reordering must happen here.
    static const std::array<TKind, 12> kinds = {{
        {"Papéis", [](D& dm, L& l) { dm.GetRoleNames(l); }, eoRole},
        {"Funções", [](D& dm, L& l) { dm.GetFunctionNames(l); }, eoFunction},
        {"Sequências", [](D& dm, L& l) { dm.GetSequenceNames(l); }, eoGenerator},
        {"Exceções", [](D& dm, L& l) { dm.GetExceptionNames(l); }, eoException},
        {"Domínios", [](D& dm, L& l) { dm.GetDomainNames(l); }, eoDomain},
        {"Tabelas", [](D& dm, L& l) { dm.GetTableNames(l, "usr"); }, eoTable},
        {"Visões", [](D& dm, L& l) { dm.GetViewNames(l); }, eoView},
        {"Índices", [](D& dm, L& l) { dm.GetUserIndicesTable({}, l); }, eoIndexes},
        {"Restrições Check", [](D& dm, L& l) { dm.GetConstraintsCheckTable({}, l); }, eoChecks},
        {"Chaves Estrangeiras", [](D& dm, L& l) { dm.GetForeignKeysTable({}, l); }, eoForeign},
        {"Procedimentos", [](D& dm, L& l) { dm.GetProcedureNames(l); }, eoProcedure},
        {"Gatilhos", [](D& dm, L& l) { dm.GetTriggersTable({}, l); }, eoTrigger},
    }};
    return kinds;
}

QString TfExtrairDDL::KindText(TExtractObjectTypes kind) {
    // A linear search that returns the first entry whose kind matches.
    for (const TKind& k : Kinds())
        if (k.kind == kind) return QString::fromUtf8(k.text);
    // What the tree has no node for: the collations ticked objects use, and the database's own.
    switch (kind) {
        case eoCollation:
            return QStringLiteral("Ordenações (collations)");
        case eoBLOBFilter:
            return QStringLiteral("Filtros BLOB");
        default:
            return QStringLiteral("Banco de dados");
    }
}

int TfExtrairDDL::State(const QTreeWidgetItem& node) {
    // Qt's own values differ from these codes: PartiallyChecked is 1 and Checked is 2 in Qt, while
    // the codes returned here are 2 and 1.
    switch (node.data(0, Qt::CheckStateRole).toInt()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

TfExtrairDDL::TfExtrairDDL(TfdmPxo& dm, QWidget* parent) : TfFormPadrao(parent), FDm(dm) {
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfExtrairDDL::buildLayout() {
    setObjectName("fExtrairDDL");
    setWindowTitle("Extrair DDL");
    HelpContext = 54;
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(980, 640);
    auto* form = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    form->addWidget(split, 1);

    auto* left = new QWidget(split);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    auto* treeBar = new QHBoxLayout;
    btnSelectAll = ToolButton(left, "btnSelectAll", "Marcar todos", QStyle::SP_DialogYesButton, 18);
    btnSelectNone = ToolButton(left, "btnSelectNone", "Desmarcar todos", QStyle::SP_DialogNoButton, 18);
    btnExpandir = ToolButton(left, "btnExpandir", "Expandir árvore", QStyle::SP_ArrowDown, 18);
    btnRetrair = ToolButton(left, "btnRetrair", "Retrair árvore", QStyle::SP_ArrowUp, 18);
    for (QToolButton* button : {btnSelectAll, btnSelectNone, btnExpandir, btnRetrair}) treeBar->addWidget(button);
    treeBar->addStretch(1);
    leftColumn->addLayout(treeBar);
    TreeView = Named<QTreeWidget>(left, {"TreeView", K::TreeView});
    TreeView->setHeaderHidden(true);
    TreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leftColumn->addWidget(TreeView, 1);
    split->addWidget(left);

    auto* right = new QWidget(split);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    pnlMarqueeDDL = Named<QLabel>(right, {"pnlMarqueeDDL", K::Panel, -1});
    pnlMarqueeDDL->setStyleSheet("background: #FFFBF0; color: red; padding: 3px");
    pnlMarqueeDDL->hide();
    rightColumn->addWidget(pnlMarqueeDDL);
    Editor = ReadOnlySqlEditor(right, "Editor", FDm);
    QFont consolas("Consolas");
    consolas.setPointSize(Editor->font().pointSize());
    Editor->setFont(consolas);
    Editor->setCaretLineVisible(true);
    Editor->setCaretLineBackgroundColor(QColor(0xFF, 0xFB, 0xF0));
    rightColumn->addWidget(Editor, 1);
    split->addWidget(right);
    // When the splitter grows, the extra width goes to the right pane, the editor, by a factor of
    // 3.
    split->setStretchFactor(1, 3);

    auto* buttons = new QHBoxLayout;
    btnExtrair = Named<QPushButton>(this, {"btnExtrair", K::BitBtn}, "Extrair");
    btnSalvar = Named<QPushButton>(this, {"btnSalvar", K::BitBtn}, "Salvar");
    btnVisualizar = Named<QPushButton>(this, {"btnVisualizar", K::BitBtn}, "Visualizar");
    btnImprimir = Named<QPushButton>(this, {"btnImprimir", K::BitBtn}, "Imprimir");
    btnSair = Named<QPushButton>(this, {"btnSair", K::BitBtn}, "Sair");
    for (QPushButton* button : {btnExtrair, btnSalvar, btnVisualizar, btnImprimir}) buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(btnSair);
    form->addLayout(buttons);
}

// ---- 2. events ----

void TfExtrairDDL::bindEvents() {
    ConnectGuarded(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeViewClick(node); });
    TreeView->viewport()->installEventFilter(this);  // each press starts a click of its own
    // An expand or collapse during a click clears the flag, so TreeViewClick does not tick
    // anything for that same click.
    ConnectGuarded(TreeView, &QTreeWidget::itemExpanded, this, [this] { FOnClick = false; });
    ConnectGuarded(TreeView, &QTreeWidget::itemCollapsed, this, [this] { FOnClick = false; });
    ConnectGuarded(btnSelectAll, &QToolButton::clicked, this, [this] { btnSelectAllClick(); });
    ConnectGuarded(btnSelectNone, &QToolButton::clicked, this, [this] { btnSelectNoneClick(); });
    ConnectGuarded(btnExpandir, &QToolButton::clicked, this, [this] { btnExpandirClick(); });
    ConnectGuarded(btnRetrair, &QToolButton::clicked, this, [this] { btnRetrairClick(); });
    // Extrair runs its handler through Runs().Run instead of calling it directly. ReadPieces
    // checks RunStopRequested while that run is in progress.
    ConnectBusy(btnExtrair, &QPushButton::clicked, this, [this] { Runs().Run({}, [this] { btnExtrairClick(); }); });
    Runs().AddStart(*btnExtrair);
    Runs().AddStop(*btnSair);
    Runs().AddProgress(*pnlMarqueeDDL);
    // What the extraction reads.
    for (QWidget* held :
         std::initializer_list<QWidget*>{TreeView, btnSelectAll, btnSelectNone, btnExpandir, btnRetrair})
        Runs().AddHeld(*held);
    ConnectGuarded(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    ConnectGuarded(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    ConnectGuarded(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { close(); });
}

// ---- 3. handlers ----

void TfExtrairDDL::FormShow() {
    // Every show rebuilds the tree from the catalog, so earlier ticks are dropped. FRichDDL is
    // kept, so the buttons still match the last extraction.
    TfFormPadrao::FormShow();
    HabilitaBotoes();
    CarregaArvore();
}

bool TfExtrairDDL::eventFilter(QObject* watched, QEvent* event) {
    // A press begins a new click: whether it expands or collapses a node is known once it is handled.
    if (TreeView && watched == TreeView->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        FOnClick = true;
    // The event is passed on to the base class, never consumed here, so the tree still handles the
    // press.
    return TfFormPadrao::eventFilter(watched, event);
}

void TfExtrairDDL::CarregaArvore() {
    // Clearing the tree first means a reload never duplicates kinds.
    TreeView->clear();
    for (const TKind& kind : Kinds()) {
        QTreeWidgetItem* kindNode = NewNode(QString::fromUtf8(kind.text));
        TreeView->addTopLevelItem(kindNode);
        TStringList names;
        kind.names(FDm, names);
        QList<QTreeWidgetItem*> objects;
        objects.reserve(names.Count());
        for (int i = 0; i < names.Count(); ++i) objects += NewNode(names[i]);
        kindNode->addChildren(objects);  // at once: the tree lays out once per kind
        QApplication::processEvents();   // the dialog repaints between long catalog reads
    }
}

void TfExtrairDDL::HabilitaBotoes() {
    // The buttons are enabled exactly when the last extraction produced text.
    const bool lines = !FRichDDL.isEmpty();
    for (QPushButton* button : {btnVisualizar, btnImprimir, btnSalvar}) button->setEnabled(lines);
}

void TfExtrairDDL::MostraAviso(QLabel& panel, bool visible, const QString& text) {
    panel.setText(text);
    panel.setVisible(visible);
    // processEvents lets the panel repaint before the long work that follows its call in
    // btnExtrairClick.
    QApplication::processEvents();
}

void TfExtrairDDL::TreeViewClick(QTreeWidgetItem* node) {
    // A click that only opened or closed a node is skipped here, and the flag is re-armed for the
    // next click.
    if (!FOnClick) {
        FOnClick = true;
        return;
    }
    if (!node) return;
    // A kind node counts as ticked when it is fully or partly ticked, so clicking it unticks it.
    // For example, state 2 becomes 0. Every child then follows the kind's new state.
    if (!node->parent()) {
        const int state = State(*node) == 0 ? 1 : 0;
        SetState(*node, state);
        for (int i = 0; i < node->childCount(); ++i) SetState(*node->child(i), state);
        return;
    }
    // After the toggle, the kind's state is recomputed from its children. With three children: 0
    // ticked gives 0, 2 ticked gives 2 (partial), and 3 ticked gives 1.
    SetState(*node, State(*node) == 0 ? 1 : 0);
    QTreeWidgetItem& kindNode = *node->parent();
    int ticked = 0;
    for (int i = 0; i < kindNode.childCount(); ++i) ticked += State(*kindNode.child(i)) == 1;
    SetState(kindNode, ticked == 0 ? 0 : ticked == kindNode.childCount() ? 1 : 2);
}

void TfExtrairDDL::SetAll(int state) {
    // Walks every item in the tree, kind nodes and object nodes alike.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) SetState(**it, state);
}

bool TfExtrairDDL::AnyTicked() const {
    // Partly ticked kinds count as ticked, and so does a ticked kind with no objects.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if (State(**it) > 0) return true;
    return false;
}

void TfExtrairDDL::btnExpandirClick() {
    if (TreeView->topLevelItemCount() == 0) return;
    TreeView->expandAll();
    TreeView->scrollToItem(TreeView->topLevelItem(0));
    // Re-arms the flag whatever the expand or collapse signals left it at, so the next tree click
    // counts as a tick.
    FOnClick = true;
}

void TfExtrairDDL::btnRetrairClick() {
    if (TreeView->topLevelItemCount() == 0) return;
    TreeView->collapseAll();
    TreeView->scrollToItem(TreeView->topLevelItem(0));
    FOnClick = true;
}

void TfExtrairDDL::btnExtrairClick() {
    // An earlier script is discarded before anything is checked, so an early return leaves no old
    // text behind.
    Editor->clear();
    FRichDDL.clear();
    if (!AnyTicked()) {
        prompter().message("Não há metadados selecionados!");
        return;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    MostraAviso(*pnlMarqueeDDL, true, "  Extraindo DDL. Aguarde!");
    // The ticked objects, and the kinds ticked whole, whose privileges (CREATE TABLE...) come with
    // them; everything ticked brings the database's own too.
    QSet<QPair<int, QString>> chosen;
    // everything stays true only when every kind node is fully ticked. A fully ticked kind inserts
    // (kind, "") and also each of its objects by name. For example, all of Tabelas ticked plus one
    // view gives (eoTable, "") and each table, plus (eoView, that view), and everything becomes
    // false.
    bool everything = true;
    for (int k = 0; k < TreeView->topLevelItemCount(); ++k) {
        const QTreeWidgetItem& kindNode = *TreeView->topLevelItem(k);
        // Top-level node k matches Kinds()[k] because CarregaArvore adds the kind nodes in that
        // same order.
        const TExtractObjectTypes kind = Kinds()[k].kind;
        if (State(kindNode) == 1)
            chosen.insert({kind, QString()});
        else
            everything = false;
        for (int i = 0; i < kindNode.childCount(); ++i)
            if (State(*kindNode.child(i)) == 1) chosen.insert({kind, kindNode.child(i)->text(0)});
    }
    // In the script's order, where each piece comes after what it uses; everything ticked is the
    // whole database, what has no node of its own in the tree included.
    QList<TScriptPiece> all;
    // A stopped read leaves the editor and FRichDDL empty.
    if (!ReadPieces(all)) {
        MostraAviso(*pnlMarqueeDDL, true, QString::fromUtf8("  Extração interrompida."));
        return;
    }
    const QList<TScriptPiece> pieces = everything ? all : ChosenPieces(all, chosen);
    // The banner names only the file, with its folder stripped.
    TDdlScript script(QFileInfo(FDm.CurrentDatabase).fileName(), Now());
    const QStringList packages = FDm.PxoExtract.PackageNames();
    const QString packagesNote =
        packages.isEmpty() ? QString() : "Pacotes não são extraídos; ficaram fora do roteiro: " + packages.join(", ");
    if (!packages.isEmpty()) script.AddNote(packagesNote);
    for (const TScriptPiece& piece : pieces) {
        script.BeginKind(KindText(piece.Kind));
        // The lines are joined with CR LF here; AddObject turns every line end into LF.
        script.AddObject(piece.Lines.join("\r\n"), piece.Psql);
    }
    const QString text = script.Text();
    // The split on "\n" matches the script's LF line ends. An empty text leaves FRichDDL empty, so
    // HabilitaBotoes keeps the buttons off.
    if (!text.isEmpty()) FRichDDL = text.split('\n');
    Editor->setText(text);
    Editor->setFocus();
    MostraAviso(*pnlMarqueeDDL, true,
                "  Tempo gasto: " + QTime::fromMSecsSinceStartOfDay(int(elapsed.elapsed())).toString("hh:mm:ss") +
                    (packagesNote.isEmpty() ? QString() : "  —  " + packagesNote));
    HabilitaBotoes();
}

bool TfExtrairDDL::ReadPieces(QList<TScriptPiece>& APieces) {
    struct TStopped {};
    // When the run step cannot begin, the read reports a stop and no pieces are read.
    if (!BeginRunStep(TRunStep::Statements)) return false;
    // Between the kinds the dialog answers, and its "Sair" is seen.
    FDm.PxoExtract.OnStep = [] {
        QApplication::processEvents();
        if (RunStopRequested()) throw TStopped{};
    };
    const auto detach = qScopeGuard([this] { FDm.PxoExtract.OnStep = {}; });
    try {
        // APieces is assigned only when ScriptPieces returns normally, so after a stop it stays as
        // the caller passed it.
        APieces = FDm.PxoExtract.ScriptPieces();
    } catch (const TStopped&) {
        return false;
    }
    return true;
}

void TfExtrairDDL::btnSalvarClick() {
    const QString fileName =
        prompter().saveFileName("Salvar", FDm.folderRoteiros, "txt (*.txt);;sql (*.sql);;todos (*)", "txt");
    if (fileName.isEmpty()) return;
    // Declining the overwrite prompt leaves the existing file untouched.
    if (QFileInfo::exists(fileName) && !ConfirmDialog("Arquivo já existe. Sobrescrever?", "Yes")) return;
    QString text;
    // Every line gets a "\n", so the saved file ends with a line break even though Text() was
    // trimmed.
    for (const QString& line : FRichDDL) text += line + "\n";
    WriteFileAtomically(fileName, text.toUtf8());  // a failed save keeps the old file
}

void TfExtrairDDL::btnImprimirClick() {
    if (FRichDDL.isEmpty()) {
        prompter().message("Não existem dados para impressão!");
        return;
    }
    PrintLines(FRichDDL, {});
}

void TfExtrairDDL::btnVisualizarClick() {
    if (FRichDDL.isEmpty()) {
        prompter().message("Não existem dados para visualização!");
        return;
    }
    TfReportDDL report(this);
    // The preview's title is "DDL - " followed by the database file name without its folder.
    report.PreparaRelatorio("DDL - " + QFileInfo(FDm.CurrentDatabase).fileName(), FRichDDL);
    report.GeraRelatorio("tela");
}
