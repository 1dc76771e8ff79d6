#include "FormBuilder.h"

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include "CodeEditorLook.h"
#include "EditMenu.h"
#include "Hourglass.h"
#include "StandardIcon.h"
#include "bsDBNavigator.h"
#include "bzDBGrid.h"
#include "uFormPadrao.h"
#include "udmPxo.h"

namespace {

// Saves a grid's layout as the user lets go of a title he dragged.
class TLayoutWatch final : public QObject {
public:
    TLayoutWatch(QObject* parent, std::function<void()> save) : QObject(parent), FSave(std::move(save)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) Guarded(FSave);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FSave;
};

// QScintilla's own right-click menu is English, and no catalogue translates it: the SQL editors pop
// up the program's editing menu instead. A pane that gives the editor a menu of its own (a custom
// context menu) keeps it.
class TSqlEditor final : public QsciScintilla {
public:
    using QsciScintilla::QsciScintilla;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        const bool selected = hasSelectedText();
        const TEditStep copyStep{TEditAction::Copy, selected, [this] { copy(); }};
        const TEditStep selectAllStep{TEditAction::SelectAll, length() > 0, [this] { selectAll(); }};
        if (isReadOnly()) {
            // What reads the text only, as QScintilla's own menu offers.
            PopupEditMenu(*this, event->globalPos(), {copyStep, selectAllStep});
        } else {
            PopupEditMenu(*this, event->globalPos(),
                          {{TEditAction::Undo, isUndoAvailable(), [this] { undo(); }},
                           {TEditAction::Redo, isRedoAvailable(), [this] { redo(); }},
                           {TEditAction::Cut, selected, [this] { cut(); }},
                           copyStep,
                           {TEditAction::Paste, SendScintilla(SCI_CANPASTE) != 0, [this] { paste(); }},
                           {TEditAction::Delete, selected, [this] { removeSelectedText(); }},
                           selectAllStep});
        }
        event->accept();
    }
};

}  // namespace

void WatchGridLayout(TbzDBGrid& grid, std::function<void()> save) {
    auto* watch = new TLayoutWatch(&grid, save);
    grid.horizontalHeader()->viewport()->installEventFilter(watch);
    ConnectGuarded(&grid, &TbzDBGrid::afterSelectColumns, watch, save);
}

void RestoreGridLayout(TfFormPadrao& form, TbzDBGrid& grid, const QString& key) {
    // Under a key not seen yet the columns take their declared widths rather than keeping those
    // another key's layout gave them; the section is written when the layout is next saved.
    form.LoadDBGridLayout(grid, key);
}

namespace FormRows {

QLabel* PlainLabel(QGridLayout& grid, const QString& text) {
    return new QLabel(text, grid.parentWidget());
}

QHBoxLayout* AddRow(QGridLayout& grid, QLabel* label, std::initializer_list<QWidget*> widgets, int columnSpan) {
    // An empty grid still counts one row.
    const int row = grid.count() == 0 ? 0 : grid.rowCount();
    grid.addWidget(label, row, 0);
    // A span of -1 is resolved by the grid when it lays out, so columns added later are reached too.
    if (widgets.size() == 1) {
        grid.addWidget(*widgets.begin(), row, 1, 1, columnSpan);
        return nullptr;
    }
    auto* line = new QHBoxLayout;
    for (QWidget* widget : widgets) {
        if (qobject_cast<QLabel*>(widget) && line->count() > 0) line->addSpacing(10);
        line->addWidget(widget);
    }
    line->addStretch(1);
    grid.addLayout(line, row, 1, 1, columnSpan);
    return line;
}

}  // namespace FormRows

QsciScintilla* SqlEditor(QWidget* parent, const QString& name, TfdmPxo& dm) {
    QsciScintilla* editor = Named<TSqlEditor>(parent, {name, TControlKind::SynEdit});
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, "00000");
    SetEditorHighlighter(*editor, &dm.SynSQLSyn);
    TCodeEditorLook look = EditorLook(*editor);
    look.font = QFont("Consolas", 10);
    look.font.setStyleHint(QFont::Monospace);
    SetEditorLook(*editor, look);
    return editor;
}

QsciScintilla* ReadOnlySqlEditor(QWidget* parent, const QString& name, TfdmPxo& dm) {
    QsciScintilla* editor = SqlEditor(parent, name, dm);
    editor->setReadOnly(true);
    return editor;
}

TbzDBGrid* ListGrid(QWidget* parent, const QString& name) {
    auto* grid = Named<TbzDBGrid>(parent, {name, TControlKind::bzDBGrid});
    grid->SetZebrine(true);
    grid->SetZebrineColor(kZebraColor);
    grid->SetDefaultRowHeight(17);
    return grid;
}

TbsDBNavigator* ListNavigator(QWidget* parent, const QString& name, TDataSource& list) {
    auto* navigator = Named<TbsDBNavigator>(parent, {name});
    navigator->SetHints({"Primeiro registro", "Registro anterior", QString::fromUtf8("Próximo registro"),
                         QString::fromUtf8("Último registro")});
    for (int button = nbInsert; button < kNavigateButtonCount; ++button)
        navigator->Button(static_cast<TNavigateBtn>(button))->hide();
    navigator->SetDataSource(&list);
    return navigator;
}

QFont CodeFont(int pointSize) {
    QFont font("Courier New", pointSize);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QToolButton* ToolButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap glyph,
                        int glyphSize) {
    auto* button = Named<QToolButton>(parent, {name, TControlKind::RzToolButton, 0, hint});
    button->setToolTip(hint);
    button->setIcon(StandardIcon(*parent->style(), glyph));
    button->setIconSize(QSize(glyphSize, glyphSize));
    button->setAutoRaise(true);
    return button;
}

QAction* ToolAction(QToolBar& bar, const QString& name, const QString& hint, QStyle::StandardPixmap glyph) {
    QAction* item = bar.addAction(StandardIcon(*bar.style(), glyph), hint);
    item->setObjectName(name);
    item->setToolTip(hint);
    return item;
}

bool GuardedBusy(const std::function<void()>& step) {
    return Guarded([&] {
        const THourglass busy;
        step();
    });
}
