/*
 * A picture control that draws a QImage at its own size or stretched to the widget, plus the
 * reading of a blob value into a picture by its leading bytes. The flag setters repaint only when
 * a flag changes. Painting asks PictureRect where to draw, so the layout rules live in one place.
 */
#include "ImageView.h"

#include <QPainter>

bool IsBitmapStream(const QByteArray& bytes) {
    return bytes.startsWith("BM");
}

bool IsJpegStream(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xD8");
}

QImage BlobPicture(const QByteArray& bytes) {
    constexpr int kBitmapFileHeader = 14;
    if (bytes.size() < kBitmapFileHeader) return {};
    const char* format = IsBitmapStream(bytes) ? "BMP" : IsJpegStream(bytes) ? "JPEG" : nullptr;
    if (!format) return {};
    QImage picture;
    if (!picture.loadFromData(bytes, format))
        throw EInvalidGraphic(IsBitmapStream(bytes) ? QString::fromUtf8("Imagem bitmap inválida").toStdString()
                                                    : QString::fromUtf8("Imagem JPEG inválida").toStdString());
    return picture;
}

TImageView::TImageView(QWidget* parent) : QWidget(parent) {}

void TImageView::SetPicture(const QImage& value) {
    FPicture = value;
    update();
}

void TImageView::SetStretch(bool value) {
    Change(FStretch, value);
}

void TImageView::SetProportional(bool value) {
    Change(FProportional, value);
}

void TImageView::SetCenter(bool value) {
    Change(FCenter, value);
}

void TImageView::Change(bool& property, bool value) {
    if (property == value) return;
    property = value;
    update();
}

QRect TImageView::PictureRect() const {
    if (FPicture.isNull()) return {};
    QSize size = FPicture.size();
    // Example: a 200×100 picture in a 300×300 control, stretched and proportional, becomes 300×150
    // and is centred, so it is drawn from y 75. Stretched without proportions, it fills the
    // control exactly.
    if (FStretch) size = FProportional ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
    QRect rect({0, 0}, size);
    if (FCenter || (FStretch && FProportional)) rect.moveCenter(this->rect().center());
    return rect;
}

void TImageView::paintEvent(QPaintEvent*) {
    if (FPicture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureRect(), FPicture);
}
