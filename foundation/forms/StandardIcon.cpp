#include "StandardIcon.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QVariant>
#include <vector>

namespace {

// A glyph Qt's own style draws from images of its resources: the images' name and their sizes, as the
// style declares them.
struct TGlyphImages {
    QStyle::StandardPixmap glyph;
    const char* name;
    std::vector<int> sizes;
};

const std::vector<int> kThreeSizes{16, 32, 128};
const std::vector<int> kTwoSizes{16, 32};

const TGlyphImages kGlyphImages[] = {
    {QStyle::SP_ArrowBack, "left", kThreeSizes},
    {QStyle::SP_ArrowDown, "down", kThreeSizes},
    {QStyle::SP_ArrowForward, "right", kThreeSizes},
    {QStyle::SP_ArrowUp, "up", kThreeSizes},
    {QStyle::SP_BrowserReload, "refresh", {24, 32}},
    {QStyle::SP_ComputerIcon, "computer", {16}},
    {QStyle::SP_DialogCancelButton, "standardbutton-cancel", kThreeSizes},
    {QStyle::SP_DialogCloseButton, "standardbutton-close", kThreeSizes},
    {QStyle::SP_DialogDiscardButton, "standardbutton-delete", kThreeSizes},
    {QStyle::SP_DialogOpenButton, "standardbutton-open", kThreeSizes},
    {QStyle::SP_DialogResetButton, "standardbutton-clear", kThreeSizes},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", kThreeSizes},
    {QStyle::SP_DirOpenIcon, "diropen", {16}},
    {QStyle::SP_DriveHDIcon, "harddrive", {16}},
    {QStyle::SP_FileDialogContentsView, "filecontents", kThreeSizes},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", kThreeSizes},
    {QStyle::SP_FileDialogInfoView, "fileinfo", kThreeSizes},
    {QStyle::SP_FileDialogNewFolder, "newdirectory", kThreeSizes},
    {QStyle::SP_FileIcon, "file", kThreeSizes},
    {QStyle::SP_FileLinkIcon, "filelink", kThreeSizes},
    {QStyle::SP_MediaPlay, "media-play", kTwoSizes},
    {QStyle::SP_MediaSeekBackward, "media-seek-backward", kTwoSizes},
    {QStyle::SP_MediaSeekForward, "media-seek-forward", kTwoSizes},
    {QStyle::SP_MediaSkipBackward, "media-skip-backward", kTwoSizes},
    {QStyle::SP_MediaSkipForward, "media-skip-forward", kTwoSizes},
    {QStyle::SP_TrashIcon, "trash", kThreeSizes},
};

QString ImageFile(const TGlyphImages& images, int size) {
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
        .arg(QLatin1String(images.name))
        .arg(size);
}

// The style's icon made of the glyph's images, each added (and read) the first time a drawing asks
// for the size it is the best for. Qt's icon picks, for a size, the smallest image at least as large,
// else the largest; having that image, the icon draws what it would have drawn with them all.
class TImagesReadWhenDrawn final : public QIconEngine {
public:
    explicit TImagesReadWhenDrawn(const TGlyphImages& images) : FImages(images), FAdded(images.sizes.size(), false) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        Add(rect.size() * ratio);
        FIcon.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        Add(size);
        return FIcon.pixmap(size, 1.0, mode, state);  // the size asked is in device pixels already
    }
    // Every mode and state is drawn from the normal images: no image is read to know the size.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize actual(Best(size), Best(size));
        if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        // The images are of the normal mode and the off state, as the style adds them.
        if (mode != QIcon::Normal || state != QIcon::Off) return {};
        QList<QSize> sizes;
        for (int side : FImages.sizes) sizes << QSize(side, side);
        return sizes;
    }
    QString key() const override { return QStringLiteral("TImagesReadWhenDrawn"); }
    QIconEngine* clone() const override { return new TImagesReadWhenDrawn(*this); }

private:
    // The side of the image drawn for the size.
    int Best(const QSize& size) const { return FImages.sizes[BestIndex(size)]; }
    std::size_t BestIndex(const QSize& size) const {
        const qint64 wanted = qint64(size.width()) * size.height();
        for (std::size_t i = 0; i < FImages.sizes.size(); ++i)
            if (qint64(FImages.sizes[i]) * FImages.sizes[i] >= wanted) return i;
        return FImages.sizes.size() - 1;
    }
    void Add(const QSize& size) {
        const std::size_t i = BestIndex(size);
        if (FAdded[i]) return;
        FAdded[i] = true;
        const int side = FImages.sizes[i];
        FIcon.addFile(ImageFile(FImages, side), QSize(side, side));
    }

    const TGlyphImages& FImages;  // sizes ascending
    std::vector<bool> FAdded;
    QIcon FIcon;
};

const TGlyphImages* ImagesOf(QStyle::StandardPixmap glyph) {
    for (const TGlyphImages& images : kGlyphImages)
        if (images.glyph == glyph) return &images;
    return nullptr;
}

// The style whose icons a style gives: a proxy style (the program's own is one) gives its base
// style's, and has no name of its own.
const QStyle& IconStyle(const QStyle& style) {
    const QStyle* giving = &style;
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(giving)) giving = proxy->baseStyle();
    return *giving;
}

// Qt's own style draws the glyph from its images: no icon theme of the desktop stands in, and this
// build of Qt holds the images.
bool DrawnFromImages(const QStyle& style, const TGlyphImages& images) {
    if (IconStyle(style).name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return false;
    if (QGuiApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty()) return false;
    return QFile::exists(ImageFile(images, images.sizes.front()));
}

}  // namespace

QIcon StandardIcon(QStyle& style, QStyle::StandardPixmap glyph) {
    const QByteArray key = "standardIcon" + QByteArray::number(int(glyph));
    QVariant kept = style.property(key.constData());
    if (!kept.isValid()) {
        const TGlyphImages* images = ImagesOf(glyph);
        const QIcon icon = images && DrawnFromImages(style, *images) ? QIcon(new TImagesReadWhenDrawn(*images))
                                                                     : style.standardIcon(glyph);
        kept = QVariant::fromValue(icon);
        style.setProperty(key.constData(), kept);
    }
    return kept.value<QIcon>();
}

QList<QStyle::StandardPixmap> GlyphsReadWhenDrawn() {
    QList<QStyle::StandardPixmap> glyphs;
    for (const TGlyphImages& images : kGlyphImages) glyphs << images.glyph;
    return glyphs;
}
