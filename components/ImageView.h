// components/ImageView.h — a picture control: a picture at its own size, centred or not, or stretched
// to the control with or without its proportions; and the pictures a blob may hold, told apart by
// their first two bytes.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QWidget>

// A bitmap file starts "BM", a JPEG file FF D8; a value shorter than two bytes is neither.
bool IsBitmapStream(const QByteArray& bytes);
bool IsJpegStream(const QByteArray& bytes);
// The picture of a blob value: a bitmap or a JPEG image; a null image for anything else (a PNG, a
// text, a value shorter than a bitmap file's 14-byte header, which no picture file is). EInvalidGraphic
// for a longer value that starts like a bitmap or a JPEG but does not read as one.
QImage BlobPicture(const QByteArray& bytes);

class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TImageView : public QWidget {
    Q_OBJECT
public:
    explicit TImageView(QWidget* parent = nullptr);

    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& value);  // a null image shows nothing
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool Proportional() const { return FProportional; }  // while stretched: the picture's proportions kept
    void SetProportional(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    // Where the picture is drawn in the control; empty without a picture.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Change(bool& property, bool value);

    QImage FPicture;
    bool FStretch = false;
    bool FProportional = false;
    bool FCenter = false;
};
