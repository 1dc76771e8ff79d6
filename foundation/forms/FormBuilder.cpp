#include "FormBuilder.h"

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QToolBar>

#include <QToolButton>

#include "CodeEditorLook.h"
#include "Hourglass.h"
#include "StandardIcon.h"
#include "bzDBGrid.h"
#include "udmPxo.h"

QsciScintilla* SqlEditor(QWidget* parent, const QString& name, TfdmPxo& dm) {
    auto* editor = Named<QsciScintilla>(parent, {name, TControlKind::SynEdit});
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
