#include "uMainTrees.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "EditorRegistry.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "Hourglass.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "uFormPadrao.h"
#include "uMainObjectTab.h"
#include "udmPxo.h"

namespace {

std::size_t Index(TMetadataKind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace

TMainTrees::TMainTrees(TMainFrame& frame, TfdmPxo& dm, const TPerKind<TMainObjectTab*>& tabs)
    : QObject(&frame.Window()), FFrame(frame), FDm(dm), FTabs(tabs) {
    bindEvents();
}

void TMainTrees::bindEvents() {
    for (TMainObjectTab* tab : FTabs) tab->WhenBuilt(this, [this, tab] { BindTab(*tab); });
}

void TMainTrees::BindTab(TMainObjectTab& tab) {
    const TMetadataKind kind = tab.Traits().kind;
    QTreeWidget* tree = tab.Tree();
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
    // A node can be dragged; only the tables' trees take a drag over them, and nothing is dropped.
    tree->setDragEnabled(true);
    tree->setDragDropMode(QAbstractItemView::DragOnly);
    if (tab.Traits().tables) tree->viewport()->setAcceptDrops(true);
    ConnectGuarded(tree, &QTreeWidget::itemSelectionChanged, this, [this, kind] { tvChange(kind); });
    ConnectGuarded(tab.btnAdministrar(), &QPushButton::clicked, this, [this, kind] { tvDblClick(kind); });
    tab.btnAdministrar()->setEnabled(FDm.PxoDatabase.Connected());
}

void TMainTrees::ConnectionChanged(bool open) {
    // A tab built later enables its button as it binds it.
    for (TMainObjectTab* tab : FTabs)
        if (tab->Built()) tab->btnAdministrar()->setEnabled(open);
}

TMainObjectTab& TMainTrees::Tab(TMetadataKind kind) const {
    return *FTabs[Index(kind)];
}

TMainObjectTab* TMainTrees::TabOf(QObject* treeOrViewport) const {
    for (TMainObjectTab* tab : FTabs)
        if (tab->Built() && (treeOrViewport == tab->Tree() || treeOrViewport == tab->Tree()->viewport())) return tab;
    return nullptr;
}

QString TMainTrees::SelectedName(const QTreeWidget& tree) {
    const QList<QTreeWidgetItem*> selected = tree.selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

TObjectEditor* TMainTrees::Editor(TMetadataKind kind) const {
    const TDocked& docked = FEditors[Index(kind)];
    // A closed editor is hidden until it is freed, and is gone for the window from then on.
    return docked.form && !docked.form->isHidden() ? docked.editor : nullptr;
}

bool TMainTrees::eventFilter(QObject* watched, QEvent* event) {
    TMainObjectTab* tab = TabOf(watched);
    if (!tab) return QObject::eventFilter(watched, event);
    const TMetadataKind kind = tab->Traits().kind;
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (watched != tab->Tree() || (key != Qt::Key_Return && key != Qt::Key_Enter)) break;
            // Enter always fills the panes, whatever the preference; with nothing selected the
            // tree has the key. With the kind's editor docked over the panes, it shows the object
            // there, as a click does.
            if (SelectedName(*tab->Tree()).isEmpty()) break;
            Guarded([&] {
                if (Editor(kind))
                    tvDblClick(kind);
                else
                    ShowDDL(*tab);
            });
            return true;
        }
        case QEvent::MouseButtonPress:
            FSkipRelease = false;  // a new click
            break;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            FSkipRelease = true;
            Guarded([&] { tvDblClick(kind); });
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            if (FSkipRelease) {
                FSkipRelease = false;
                break;
            }
            Guarded([&] { tvClick(kind); });
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (watched != tab->Tree()->viewport() || !tab->Traits().tables) break;
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        case QEvent::Drop:
            if (watched != tab->Tree()->viewport()) break;
            event->ignore();
            return true;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void TMainTrees::ShowDDL(TMainObjectTab& tab) {
    const THourglass busy;
    tab.RichEdit()->clear();
    tab.ClearSynEdit();
    const TObjectKind& kind = tab.Traits();
    FDm.PxoExtract.ExtractObject(kind.extract, SelectedName(*tab.Tree()), kind.extras);
    tab.RichEdit()->setPlainText(FDm.PxoExtract.Items().Text());
    tab.SynEdit().setText(TrimBlanks(tab.RichEdit()->toPlainText()));
}

void TMainTrees::ShowDDLByPreference(TMainObjectTab& tab) {
    tab.RichEdit()->clear();
    tab.ClearSynEdit();
    // The box's own handler runs when this changes it.
    tab.chkDescrever()->setChecked(FDm.LeArquivoCfg(tab.Section(), "Visualizar DDL") == "S");
    if (!tab.chkDescrever()->isChecked()) return;
    ShowDDL(tab);
    emit PanesChanged();
}

void TMainTrees::tvChange(TMetadataKind kind) {
    TMainObjectTab& tab = Tab(kind);
    if (SelectedName(*tab.Tree()).isEmpty()) return;
    ShowDDLByPreference(tab);
}

void TMainTrees::tvClick(TMetadataKind kind) {
    TMainObjectTab& tab = Tab(kind);
    const bool selected = !SelectedName(*tab.Tree()).isEmpty();
    // The table editors move to a node clicked; the others refresh on their object whatever the
    // tree holds.
    if (tab.Traits().tables && !selected) return;
    if (Editor(kind)) {
        tvDblClick(kind);
        return;
    }
    if (!selected) return;
    if (tab.Tree()->isVisible() && tab.Tree()->isEnabled()) tab.Tree()->setFocus();
    ShowDDLByPreference(tab);
}

void TMainTrees::tvDblClick(TMetadataKind kind) {
    if (!FDm.PxoDatabase.Connected()) {
        prompter().message("Não existe banco de dados conectado!");
        return;
    }
    TMainObjectTab& tab = Tab(kind);
    // What the tab's forms hold goes only at the user's word, asked as every closing step asks: the
    // editor is to show another object, and a form docked over it (a table being created) gives way.
    const QList<TfFormPadrao*> docked = tab.DockedForms();
    if (!MayCloseForms(docked)) return;
    tab.RichEdit()->clear();
    tab.ClearSynEdit();
    emit PanesChanged();
    TObjectEditor* editor = Editor(kind);
    const TfFormPadrao* own = editor ? &editor->Form() : nullptr;
    for (TfFormPadrao* form : docked)
        if (form != own) form->CloseSettled();
    const QString name = SelectedName(*tab.Tree());
    if (editor) {
        if (!name.isEmpty()) editor->pubMetadado = name;
        editor->Refresh();
        return;
    }
    DockEditor(tab, name);
}

void TMainTrees::DockEditor(TMainObjectTab& tab, const QString& name) {
    const TEditorMaker maker = EditorRegistry().Maker(tab.Traits().kind);
    if (!maker) {
        // Until the kind has an editor, its DDL pane is what a double click opens.
        if (name.isEmpty()) return;
        ShowDDL(tab);
        tab.ShowSynEdit(true);
        emit PanesChanged();
        return;
    }
    const THourglass busy;  // the editor reads its object as it is shown
    TObjectEditor* editor = maker(FDm);
    TfFormPadrao& form = editor->Form();
    form.setAttribute(Qt::WA_DeleteOnClose);
    form.setAutoFillBackground(true);  // it covers the DDL panes
    FEditors[Index(tab.Traits().kind)] = {&form, editor};
    if (!name.isEmpty()) editor->pubMetadado = name;
    form.DockInto(*tab.Host());
    form.raise();
}
