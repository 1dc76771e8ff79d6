/*
 * Runs checks over the windows a shot shows: horizontal header titles too narrow for their text,
 * item texts cut at the top or bottom of their row, text controls whose right-click menu lacks
 * "Copiar", and every text a user can read, including the items of menus built on demand. Each
 * check that looks at controls closes any open popup first, so a menu the shot left open neither
 * covers nor answers for them. A right click is made as a user makes it, at the control's middle
 * through its platform window, and the popup is read and closed from whatever event loop turns
 * next. A single process-wide recorder, installed as a translator, gathers every source text no
 * other translator answers, and Take hands them out sorted and starts again.
 */
#include "WindowSweep.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>

namespace {

QString PlaceOf(const QWidget& window, const QWidget& control) {
    return window.objectName() + "/" + control.objectName() + " (" + control.metaObject()->className() + ")";
}

// Only descendants of each window are searched, never the window itself; with no take function
// every visible W counts.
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
    // Without a model there is nothing to visit.
    const QAbstractItemModel* model = view.model();
    if (!model) return;
    const QRect area = view.viewport()->rect();
    // A tree's rows are walked from the one at the viewport's top-left, one pixel in, down through
    // indexBelow, so expanded children come in their drawn order; the walk stops once a row's top
    // passes the viewport's bottom.
    if (auto* tree = qobject_cast<QTreeView*>(&view)) {
        for (QModelIndex row = tree->indexAt(area.topLeft() + QPoint(1, 1));
             row.isValid() && tree->visualRect(row).top() <= area.bottom(); row = tree->indexBelow(row))
            for (int column = 0; column < model->columnCount(row.parent()); ++column)
                if (tree->visualRect(row.siblingAtColumn(column)).intersects(area)) each(row.siblingAtColumn(column));
        return;
    }
    const QModelIndex root = view.rootIndex();
    // Rows above a scrolled viewport are still walked but fail the intersection test; the first
    // row below the viewport ends the walk.
    for (int row = 0; row < model->rowCount(root); ++row) {
        if (view.visualRect(model->index(row, 0, root)).top() > area.bottom()) break;
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            if (view.visualRect(index).intersects(area)) each(index);
        }
    }
}

bool IsTextControl(const QWidget& w) {
    // The line inside a spin box is left to the spin box, which counts on its own.
    if (qobject_cast<const QLineEdit*>(&w)) return !qobject_cast<const QAbstractSpinBox*>(w.parentWidget());
    return qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QTextEdit*>(&w) ||
           qobject_cast<const QPlainTextEdit*>(&w) || w.inherits("QsciScintillaBase") || w.inherits("TLogView");
}

// The texts of a menu's items, and of its sub-menus' items after each.
QStringList MenuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        texts << action->text();
        // Disabled items are included; only separators and hidden items are skipped.
        if (const QMenu* sub = action->menu()) texts << MenuTexts(*sub);
    }
    return texts;
}

// The items of the menu a right click in the middle of the control pops up; nothing for none, and
// "<covered>" alone where another control covers its middle. A menu that runs its own loop is read
// and closed from inside it.
QStringList MenuOfRightClick(QWidget& control) {
    auto* area = qobject_cast<QAbstractScrollArea*>(&control);
    // A scroll area takes its clicks on its viewport, so that is where the middle is taken and
    // clicked.
    QWidget& target = area && !qobject_cast<QAbstractSpinBox*>(&control) ? *area->viewport() : control;
    QWidget* window = target.window();
    const QPoint at = target.mapTo(window, target.rect().center());
    // A null hit also counts as covered, since it is neither the target nor inside it.
    if (QWidget* hit = window->childAt(at); hit != &target && !target.isAncestorOf(hit)) return {"<covered>"};
    QStringList items;
    bool read = false;
    // The flag makes the call run once: whichever comes first, the zero timer inside a menu's own
    // loop or the direct call after processEvents, reads the menu, and the other does nothing.
    const auto readAndClose = [&] {
        if (read) return;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            items = MenuTexts(*menu);
            menu->close();
        }
        read = true;
    };
    QTimer::singleShot(0, &control, readAndClose);
    // The click goes to the platform window at window coordinates, so it travels the same path as
    // a real right click.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
    QApplication::processEvents();
    readAndClose();
    return items;
}

QString WithoutMnemonic(QString text) {
    // A doubled ampersand is parked as \x01 while single ones are dropped, then restored: "&Salvar
    // && Sair" becomes "Salvar & Sair".
    return text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
}

}  // namespace

// Never supplies a translation: it always returns an empty string and only records "context:
// source" when no other translator parented to the application returns a non-null text; null
// contexts and empty sources are ignored.
QString TUntranslatedTexts::translate(const char* context, const char* sourceText, const char* disambiguation,
                                      int n) const {
    if (!context || !sourceText || !*sourceText) return {};
    // QScintilla asks a highlighter for the names of its styles to learn which styles it has; no
    // window shows them.
    if (QByteArray(context).startsWith("QsciLexer")) return {};
    for (const QTranslator* other : QCoreApplication::instance()->findChildren<QTranslator*>())
        if (other != this && !other->translate(context, sourceText, disambiguation, n).isNull()) return {};
    // The set collapses a text asked for many times into one entry.
    FTexts.insert(QString::fromUtf8(context) + ": " + QString::fromUtf8(sourceText));
    return {};
}

QStringList TUntranslatedTexts::Take() {
    // Returns the texts since the last call, sorted, and empties the record.
    QStringList texts(FTexts.begin(), FTexts.end());
    texts.sort();
    FTexts.clear();
    return texts;
}

TUntranslatedTexts& UntranslatedTexts() {
    // Built on first use and kept for the whole process.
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
                // Hidden and zero-width sections are not drawn, so they cannot be cut.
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
    // Header views are item views too; they are measured by CutTitles instead.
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
    // The same text in several rows of a view is reported once.
    clipped.removeDuplicates();
    return clipped;
}

void ClosePopups() {
    // Each nested sub-menu is a popup of its own; five closes at most keep a popup that reopens
    // from looping forever.
    for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
    QApplication::processEvents();
}

QStringList MenusWithoutCopiar(const std::vector<QWidget*>& windows) {
    QStringList wrong;
    // The menu a shot shows open goes first; a control under a modal box, or disabled, pops up
    // nothing, as for the user.
    ClosePopups();
    // While a modal box is up, only controls inside it can pop up a menu, as for the user.
    const QWidget* modal = QApplication::activeModalWidget();
    const auto enabledTextControl = [modal](const QWidget& w) {
        return w.isEnabled() && (!modal || modal->isAncestorOf(&w)) && IsTextControl(w);
    };
    for (QWidget* control : Shown<QWidget>(windows, enabledTextControl)) {
        const QString items = MenuOfRightClick(*control).join('|');
        // A covered control cannot be right-clicked by a user, so its menu is not judged.
        if (items == "<covered>") continue;
        // Ampersands are dropped first, so "&Copiar" counts; a click that pops up nothing is
        // reported as "<nenhum menu>".
        if (!QString(items).remove('&').contains("Copiar"))
            wrong << PlaceOf(*control->window(), *control) + ": " + (items.isEmpty() ? "<nenhum menu>" : items);
    }
    return wrong;
}

std::vector<TReadableText> ReadableTexts(const std::vector<QWidget*>& windows) {
    std::vector<TReadableText> texts;
    const auto add = [&](const QWidget& window, const QWidget& control, const QString& text) {
        // Mnemonics are stripped and the text trimmed; what is left empty is not recorded.
        const QString shown = WithoutMnemonic(text).trimmed();
        if (!shown.isEmpty()) texts.push_back({PlaceOf(window, control), shown});
    };
    ClosePopups();
    const QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* window : windows) {
        add(*window, *window, window->windowTitle());
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            if (const auto* label = qobject_cast<const QLabel*>(w)) {
                add(*window, *w,
                    Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                       : label->text());
            } else if (const auto* tool = qobject_cast<const QToolButton*>(w)) {
                // Tool buttons are tested before other buttons, so an icon-only tool button adds
                // no text.
                if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly) add(*window, *w, tool->text());
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
                add(*window, *w, button->text());
            } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
                add(*window, *w, group->title());
            } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
                for (int i = 0; i < tabs->count(); ++i) add(*window, *w, tabs->tabText(i));
            } else if (const auto* header = qobject_cast<const QHeaderView*>(w)) {
                if (!header->model()) continue;
                for (int section = 0; section < header->count(); ++section)
                    if (!header->isSectionHidden(section))
                        add(*window, *w, header->model()->headerData(section, header->orientation()).toString());
            } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
                // A placeholder is read only while the box is empty, since typed text hides it.
                if (edit->text().isEmpty()) add(*window, *w, edit->placeholderText());
            } else if (const auto* dock = qobject_cast<const QDockWidget*>(w)) {
                add(*window, *w, dock->windowTitle());
            }
        }
        // The menus: the menu bar's and those kept ready for a right click or a button.
        for (const QMenu* menu : window->findChildren<QMenu*>())
            for (const QString& item : MenuTexts(*menu)) add(*window, *menu, item);
        // The menu bar's own titles are its actions' texts; the items under them come from the
        // menus found above.
        if (const auto* main = qobject_cast<const QMainWindow*>(window); main && main->menuBar())
            for (const QAction* action : main->menuBar()->actions()) add(*window, *main->menuBar(), action->text());
    }
    // The menus a right click pops up where the window builds them on demand.
    const auto popsUpItsOwn = [modal](const QWidget& w) {
        // Text controls are left to MenusWithoutCopiar; only controls whose menu is built on a
        // request or from their actions are clicked here.
        return w.isEnabled() && (!modal || modal->isAncestorOf(&w)) && !IsTextControl(w) &&
               (w.contextMenuPolicy() == Qt::CustomContextMenu || w.contextMenuPolicy() == Qt::ActionsContextMenu);
    };
    for (QWidget* control : Shown<QWidget>(windows, popsUpItsOwn)) {
        const QStringList items = MenuOfRightClick(*control);
        if (items == QStringList{"<covered>"}) continue;
        for (const QString& item : items) add(*control->window(), *control, item);
    }
    return texts;
}
