// The image viewer on a caller's grid: bitmaps and JPEG images drawn, anything else (a PNG, a short or
// empty value, a null) an empty picture without a message; the stretch boxes; its navigator moving
// the caller's own dataset.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "ImageView.h"
#include "ViewerFixture.h"
#include "bsDBNavigator.h"
#include "uDisplayImagem.h"

namespace {

QByteArray Encoded(const char* format, QSize size = {40, 30}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString Hex(const QByteArray& bytes) {
    return "x'" + QString::fromLatin1(bytes.toHex()) + "'";
}

struct Row {
    int id;
    QByteArray value;
    QSize picture;  // empty: no picture
};

const QList<Row>& Rows() {
    static const QList<Row> rows = {
        {1, Encoded("BMP"), {40, 30}},  {2, Encoded("JPEG", {24, 16}), {24, 16}},
        {3, Encoded("PNG"), {}},        {4, QByteArray("BM\x01", 3), {}},  // starts like a bitmap, too short to be one
        {5, QByteArray("\xFF", 1), {}}, {6, QByteArray(), {}},             // empty
        {7, "texto qualquer", {}},
    };
    return rows;
}

class DisplayImagem : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        FixtureDatabase("imagem.fdb");
        ExecElsewhere({"create table FOTOS (ID integer, FOTO blob)"});
        QStringList inserts;
        for (const Row& row : Rows())
            inserts << QString("insert into FOTOS values (%1, %2)")
                           .arg(row.id)
                           .arg(row.value.isEmpty() ? QString("''") : Hex(row.value));
        inserts << "insert into FOTOS values (8, null)";
        ExecElsewhere(inserts);
        OpenRows("select ID, FOTO from FOTOS order by ID");
    }
    void Open(TfDisplayImagem& viewer) {
        viewer.dtsImage.SetDataSet(&FRows);
        viewer.pubDBGrid = &FGrid;
        viewer.pubIndex = 1;
        viewer.chkStretch->show();
        Show(viewer);
    }
};

}  // namespace

TEST(ImageView, PicturesAreToldApartByTheirFirstTwoBytes) {
    EXPECT_TRUE(IsBitmapStream("BM"));
    EXPECT_FALSE(IsBitmapStream("B"));
    EXPECT_TRUE(IsJpegStream(QByteArray("\xFF\xD8", 2)));
    EXPECT_FALSE(IsJpegStream(QByteArray("\xFF", 1)));
    EXPECT_FALSE(IsJpegStream({}));
    // Starting like one and not reading as one is an error of its own, not an empty picture.
    EXPECT_THROW(BlobPicture(QByteArray("\xFF\xD8\xFF\x00 not a JPEG at all", 22)), EInvalidGraphic);
    EXPECT_THROW(BlobPicture("BM and then no bitmap"), EInvalidGraphic);
    // Shorter than a bitmap file's header, a value is no picture of any kind.
    EXPECT_TRUE(BlobPicture("BM\x01\x02").isNull());
    EXPECT_TRUE(BlobPicture(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)).isNull());
    EXPECT_TRUE(BlobPicture(Encoded("GIF")).isNull());
}

TEST_F(DisplayImagem, EveryRowShowsItsPictureOrNoneWithoutAMessage) {
    TfDisplayImagem viewer;
    Open(viewer);
    EXPECT_EQ(viewer.windowTitle(), "Imagem");
    EXPECT_EQ(viewer.lblColuna->text(), "FOTO");
    for (TNavigateBtn hidden : {nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh})
        EXPECT_TRUE(viewer.NavImage->Button(hidden)->isHidden()) << hidden;
    EXPECT_EQ(viewer.NavImage->Button(nbNext)->toolTip(), QString::fromUtf8("Próximo registro"));
    for (int i = 0; i < Rows().size(); ++i) {
        const Row& row = Rows()[i];
        EXPECT_EQ(FRows.FieldByName("ID")->AsInteger(), row.id);
        const QImage& shown = viewer.Image->Picture();
        EXPECT_EQ(shown.isNull() ? QSize() : shown.size(), row.picture) << row.id;
        viewer.NavImage->Button(nbNext)->click();
    }
    EXPECT_EQ(FRows.FieldByName("ID")->AsInteger(), 8);  // the null
    EXPECT_TRUE(viewer.Image->Picture().isNull());
    EXPECT_EQ(Shown(), QStringList());
    viewer.NavImage->Button(nbFirst)->click();
    EXPECT_FALSE(viewer.Image->Picture().isNull());
    viewer.btnSair->click();
    EXPECT_EQ(viewer.result(), QDialog::Accepted);
    EXPECT_EQ(FRows.FieldByName("ID")->AsInteger(), 1);  // the caller's grid stands where the viewer ended
}

TEST_F(DisplayImagem, StretchingIsOffAtFirstAndKeptFromRowToRow) {
    TfDisplayImagem viewer;
    Open(viewer);
    viewer.resize(500, 400);
    QApplication::processEvents();
    EXPECT_FALSE(viewer.chkStretch->isChecked());
    EXPECT_FALSE(viewer.chkStretchProporcional->isEnabled());
    EXPECT_FALSE(viewer.Image->Stretch());
    const QRect natural = viewer.Image->PictureRect();
    EXPECT_EQ(natural.size(), QSize(40, 30));
    EXPECT_EQ(natural.center(), viewer.Image->rect().center());  // at its own size, centred

    viewer.chkStretch->click();
    EXPECT_TRUE(viewer.Image->Stretch());
    EXPECT_TRUE(viewer.chkStretchProporcional->isEnabled());
    EXPECT_EQ(viewer.Image->PictureRect(), viewer.Image->rect());
    viewer.chkStretchProporcional->click();
    const QRect kept = viewer.Image->PictureRect();
    EXPECT_LE(std::abs(kept.width() * 30 - kept.height() * 40), 40);  // 4:3 still, to the pixel
    EXPECT_TRUE(kept.width() == viewer.Image->width() || kept.height() == viewer.Image->height());

    viewer.NavImage->Button(nbNext)->click();  // the JPEG, with the same choices
    EXPECT_TRUE(viewer.chkStretch->isChecked());
    EXPECT_TRUE(viewer.Image->Proportional());
    EXPECT_EQ(viewer.Image->Picture().size(), QSize(24, 16));

    viewer.chkStretch->click();
    EXPECT_FALSE(viewer.chkStretchProporcional->isChecked());
    EXPECT_FALSE(viewer.chkStretchProporcional->isEnabled());
    EXPECT_FALSE(viewer.Image->Proportional());
    EXPECT_EQ(viewer.Image->PictureRect().size(), QSize(24, 16));
}
