// A double click on a cell of the table editor's grid: a blob opens the image viewer, any other
// column the memo editor, both on the editor's own rows; what is typed into the memo editor is
// written by the editor's post and commit.
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "DBMemo.h"
#include "DataSetModel.h"
#include "EditorFixture.h"
#include "ImageView.h"
#include "ModalRunner.h"
#include "bsDBNavigator.h"
#include "uDisplayImagem.h"
#include "uEditaDBMemo.h"
#include "uTabelas.h"

namespace {

// Encodes an 8×6 red image as BMP and writes it as a hex binary literal, so the insert stores real
// image bytes in FOTO; the viewer's check for size 8×6 depends on these numbers.
QString BitmapLiteral() {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return "x'" + QString::fromLatin1(bytes.toHex()) + "'";
}

class CellViewers : public EditorDatabase {
protected:
    // Creates DOCS with columns ID, TITULO, TEXTO and FOTO, so TEXTO is grid column 2 and FOTO
    // column 3. Row 1 has every value and row 2 has null blobs. The editor is then opened on the
    // table through its open button.
    TfTabelas& Opened() {
        Build({"create table DOCS (ID integer not null primary key, TITULO varchar(20), TEXTO blob sub_type text,"
               " FOTO blob)"},
              {"insert into DOCS values (1, 'um', 'primeira linha', " + BitmapLiteral() + ")",
               "insert into DOCS values (2, 'dois', null, null)"});
        auto* form = new TfTabelas(FDm);
        form->pubMetadado = "DOCS";
        Dock(*form);
        form->btnAbrir->click();
        return *form;
    }
    // Clicks the cell first so the grid's current row and column become that cell, then emits
    // doubleClicked for the same index instead of synthesizing a double-click event.
    void DoubleClick(TfTabelas& f, int row, int column) {
        const QRect cell = f.DBGrid->visualRect(f.DBGrid->Model()->index(row, column));
        QTest::mouseClick(f.DBGrid->viewport(), Qt::LeftButton, {}, cell.center());
        emit f.DBGrid->doubleClicked(f.DBGrid->Model()->index(row, column));
    }
};

}  // namespace

TEST_P(CellViewers, ABlobCellOpensTheImageViewer) {
    TfTabelas& f = Opened();
    int shown = 0;
    // The runner gets each modal dialog in turn. The count proves exactly one viewer opened, and
    // show() is called because the checks read widget visibility.
    const ScopedModalRunner runner([&](QDialog& dialog) {
        auto* viewer = qobject_cast<TfDisplayImagem*>(&dialog);
        ASSERT_NE(viewer, nullptr);
        ++shown;
        viewer->show();  // as the modal loop shows it
        EXPECT_EQ(viewer->LabelMetadado->text(), "Tabela:");
        EXPECT_EQ(viewer->lblMetadado->text(), "DOCS");
        EXPECT_EQ(viewer->lblColuna->text(), "FOTO");
        EXPECT_FALSE(viewer->chkStretch->isHidden());
        EXPECT_EQ(viewer->Image->Picture().size(), QSize(8, 6));
        // Moving to the next record reaches row 2, whose FOTO is null, so the picture becomes
        // empty.
        viewer->NavImage->Button(nbNext)->click();  // the null
        EXPECT_TRUE(viewer->Image->Picture().isNull());
        viewer->btnSair->click();
    });
    DoubleClick(f, 0, 3);
    EXPECT_EQ(shown, 1);
    // The viewer moved the editor's own dataset, which stays on row 2 after the viewer closes.
    EXPECT_EQ(f.PxoDataSet.FieldByName("ID")->AsString(), "2");  // where the viewer ended
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_P(CellViewers, TheMemoEditorWritesATextBlobBackThroughTheEditor) {
    TfTabelas& f = Opened();
    int shown = 0;
    const QString typed = QString::fromUtf8("primeira linha\nsegunda, com acentuação");
    const ScopedModalRunner runner([&](QDialog& dialog) {
        auto* editor = qobject_cast<TfEditaDBMemo*>(&dialog);
        ASSERT_NE(editor, nullptr);
        ++shown;
        editor->show();
        EXPECT_EQ(editor->windowTitle(), "Editor");
        EXPECT_EQ(editor->lblMetadado->text(), "DOCS");
        EXPECT_EQ(editor->lblColuna->text(), "TEXTO");
        EXPECT_TRUE(editor->chkStretch->isHidden());
        EXPECT_TRUE(editor->chkStretchProporcional->isHidden());
        // A text blob opens as a memo, so both stretch options for images stay hidden.
        EXPECT_EQ(editor->pubDataType, ftMemo);
        EXPECT_EQ(editor->DBMemo->toPlainText(), "primeira linha");
        EXPECT_FALSE(editor->DBMemo->isReadOnly());
        editor->DBMemo->setPlainText(typed);
        editor->btnSair->click();
    });
    DoubleClick(f, 0, 2);
    ASSERT_EQ(shown, 1);
    // Closing the memo editor leaves the typed text in the current row, in edit state and not
    // posted.
    EXPECT_EQ(f.PxoDataSet.State(), dsEdit);  // pending in the editor's row, for it to post or drop
    EXPECT_EQ(f.PxoDataSet.FieldByName("TEXTO")->AsString(), typed);
    f.DBNavigator->Button(nbPost)->click();
    // The answer is queued before the commit click, because commit asks for a confirmation that
    // the prompter answers.
    FPrompter.answers = {Prompter::Yes};
    f.btnCommit->click();
    EXPECT_EQ(Observed("select TEXTO from DOCS where ID = 1"), typed);
    // TITULO is unchanged, which shows that only TEXTO was written back.
    EXPECT_EQ(Observed("select TITULO from DOCS where ID = 1"), "um");
}

// Runs on the embedded engine only; EngineName names each instantiation.
INSTANTIATE_TEST_SUITE_P(Engines, CellViewers, ::testing::Values(Engine::Embedded), EngineName);
