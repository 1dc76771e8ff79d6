// The program's style: the rows of lists and trees hold the whole of their letters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "Fonts.h"
#include "ProgramStyle.h"

namespace {

// Whether the text's letters stand inside its row, its line in the row's middle as items draw it.
bool LettersInsideRow(const QAbstractItemView& view, const QModelIndex& index) {
    const QFontMetrics metrics(view.font());
    const QRect row = view.visualRect(index);
    const int baseline = (row.height() - metrics.height()) / 2 + metrics.ascent();
    const QRect letters = metrics.tightBoundingRect(index.data().toString());
    return baseline + letters.top() >= 0 && baseline + letters.bottom() < row.height();
}

}  // namespace

// An accent over a capital and a cedilla stay inside the row in a tree, a list and a table under the
// program's font, at its size and larger; the font draws the accent above its own line.
TEST(ProgramStyle, ItemRowsHoldTheirAccentsAndCedillas) {
    TProgramStyle style;
    for (const int pointSize : {9, 12}) {
        QFont font = ProgramFont();
        font.setPointSize(pointSize);
        QTreeWidget tree;
        new QTreeWidgetItem(&tree, {QString::fromUtf8("Índices")});
        QListWidget list;
        list.addItem(QString::fromUtf8("Ação Ótima"));
        QTableWidget table(1, 1);
        table.setItem(0, 0, new QTableWidgetItem(QString::fromUtf8("ÇÃO")));
        table.resizeRowsToContents();
        for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(&tree), static_cast<QAbstractItemView*>(&list),
                                        static_cast<QAbstractItemView*>(&table)}) {
            view->setStyle(&style);
            view->setFont(font);
            view->resize(300, 200);
            view->show();
            QApplication::processEvents();
            if (auto* t = qobject_cast<QTableWidget*>(view)) t->resizeRowsToContents();
            const QModelIndex first = view->model()->index(0, 0);
            EXPECT_TRUE(LettersInsideRow(*view, first))
                << view->metaObject()->className() << " at " << pointSize << " points, row "
                << view->visualRect(first).height() << ", overhang " << LetterOverhang(font);
        }
    }
}
