#include "WindowSweep.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <functional>

namespace {

QString PlaceOf(const QWidget& window, const QWidget& control) {
    return window.objectName() + "/" + control.objectName() + " (" + control.metaObject()->className() + ")";
}

template <class W>
QList<W*> Shown(const std::vector<QWidget*>& windows, std::function<bool(const W&)> take = {}) {
    QList<W*> found;
    for (QWidget* window : windows)
        for (W* w : window->findChildren<W*>())
            if (w->isVisible() && (!take || take(*w))) found << w;
    return found;
}

// Each index of the view that stands in its viewport.
void EachVisibleIndex(QAbstractItemView& view, const std::function<void(const QModelIndex&)>& each) {
    const QAbstractItemModel* model = view.model();
    if (!model) return;
    const QRect area = view.viewport()->rect();
    if (auto* tree = qobject_cast<QTreeView*>(&view)) {
        for (QModelIndex row = tree->indexAt(area.topLeft() + QPoint(1, 1));
             row.isValid() && tree->visualRect(row).top() <= area.bottom(); row = tree->indexBelow(row))
            for (int column = 0; column < model->columnCount(row.parent()); ++column)
                if (tree->visualRect(row.siblingAtColumn(column)).intersects(area)) each(row.siblingAtColumn(column));
        return;
    }
    const QModelIndex root = view.rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        if (view.visualRect(model->index(row, 0, root)).top() > area.bottom()) break;
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            if (view.visualRect(index).intersects(area)) each(index);
        }
    }
}

bool IsTextControl(const QWidget& w) {
    if (qobject_cast<const QLineEdit*>(&w)) return !qobject_cast<const QAbstractSpinBox*>(w.parentWidget());
    return qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QTextEdit*>(&w) ||
           qobject_cast<const QPlainTextEdit*>(&w) || w.inherits("QsciScintillaBase") || w.inherits("TLogView");
}

// The items of the menu a right click in the middle of the control pops up, "|"-joined; "" for none.
// A menu that runs its own loop is read and closed from inside it.
QString MenuOfRightClick(QWidget& control) {
    auto* area = qobject_cast<QAbstractScrollArea*>(&control);
    QWidget& target = area && !qobject_cast<QAbstractSpinBox*>(&control) ? *area->viewport() : control;
    QWidget* window = target.window();
    const QPoint at = target.mapTo(window, target.rect().center());
    if (QWidget* hit = window->childAt(at); hit != &target && !target.isAncestorOf(hit)) return "<covered>";
    QString items;
    bool read = false;
    const auto readAndClose = [&] {
        if (read) return;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QStringList texts;
            for (const QAction* action : menu->actions())
                if (!action->isSeparator()) texts << action->text();
            items = texts.join('|');
            menu->close();
        }
        read = true;
    };
    QTimer::singleShot(0, &control, readAndClose);
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
    QApplication::processEvents();
    readAndClose();
    return items;
}

}  // namespace

QString TUntranslatedTexts::translate(const char* context, const char* sourceText, const char* disambiguation,
                                      int n) const {
    if (!context || !sourceText || !*sourceText) return {};
    // QScintilla asks a highlighter for the names of its styles to learn which styles it has; no
    // window shows them.
    if (QByteArray(context).startsWith("QsciLexer")) return {};
    for (const QTranslator* other : QCoreApplication::instance()->findChildren<QTranslator*>())
        if (other != this && !other->translate(context, sourceText, disambiguation, n).isNull()) return {};
    FTexts.insert(QString::fromUtf8(context) + ": " + QString::fromUtf8(sourceText));
    return {};
}

QStringList TUntranslatedTexts::Take() {
    QStringList texts(FTexts.begin(), FTexts.end());
    texts.sort();
    FTexts.clear();
    return texts;
}

TUntranslatedTexts& UntranslatedTexts() {
    static TUntranslatedTexts recorder;
    return recorder;
}

QStringList CutTitles(const std::vector<QWidget*>& windows) {
    QStringList cut;
    for (QWidget* window : windows)
        for (QHeaderView* header : window->findChildren<QHeaderView*>()) {
            if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model()) continue;
            const QFontMetrics metrics(header->font());
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section) || header->sectionSize(section) == 0) continue;
                const QString title = header->model()->headerData(section, Qt::Horizontal).toString();
                // Every title row draws its text two pixels in from either side.
                const int needed = metrics.horizontalAdvance(title) + 4;
                if (!title.isEmpty() && header->sectionSize(section) < needed)
                    cut << PlaceOf(*window, *header->parentWidget()) + ": " + title + " (" +
                               QString::number(header->sectionSize(section)) + " < " + QString::number(needed) + ")";
            }
        }
    return cut;
}

QStringList ClippedItems(const std::vector<QWidget*>& windows) {
    QStringList clipped;
    const auto views = Shown<QAbstractItemView>(
        windows, [](const QAbstractItemView& v) { return !qobject_cast<const QHeaderView*>(&v); });
    for (QAbstractItemView* view : views) {
        EachVisibleIndex(*view, [&](const QModelIndex& index) {
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) return;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
            const QRect row = view->visualRect(index);
            // The text's line stands in the middle of its row; its letters reach from the tight box.
            const int baseline = (row.height() - metrics.height()) / 2 + metrics.ascent();
            const QRect letters = metrics.tightBoundingRect(text.section('\n', 0, 0));
            if (baseline + letters.top() < 0 || baseline + letters.bottom() >= row.height())
                clipped << PlaceOf(*view->window(), *view) + ": " + text.section('\n', 0, 0) + " (row " +
                               QString::number(row.height()) + ")";
        });
    }
    clipped.removeDuplicates();
    return clipped;
}

QStringList MenusWithoutCopiar(const std::vector<QWidget*>& windows) {
    QStringList wrong;
    // The menu a shot shows open goes first; a control under a modal box, or disabled, pops up
    // nothing, as for the user.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    const QWidget* modal = QApplication::activeModalWidget();
    const auto enabledTextControl = [modal](const QWidget& w) {
        return w.isEnabled() && (!modal || modal->isAncestorOf(&w)) && IsTextControl(w);
    };
    for (QWidget* control : Shown<QWidget>(windows, enabledTextControl)) {
        const QString items = MenuOfRightClick(*control);
        if (items == "<covered>") continue;
        if (!QString(items).remove('&').contains("Copiar"))
            wrong << PlaceOf(*control->window(), *control) + ": " + (items.isEmpty() ? "<nenhum menu>" : items);
    }
    return wrong;
}
