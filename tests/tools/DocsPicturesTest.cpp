// The pictures of the README: every one it shows is in docs/, every one in docs/ is shown, and each
// was written by tools/docs-pictures.sh (with a palette, so the repository keeps small files).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kRoot = QStringLiteral(QUARVEL_SOURCE_DIR);

}  // namespace

TEST(DocsPictures, TheReadmeShowsEveryPictureOfDocsAndNoOther) {
    QFile readme(kRoot + "/README.md");
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    QSet<QString> shown;
    const QRegularExpression picture(R"(!\[[^\]]*\]\(([^)\s]+)\))");
    for (auto it = picture.globalMatch(text); it.hasNext();) shown.insert(it.next().captured(1));
    ASSERT_FALSE(shown.isEmpty());

    QSet<QString> kept;
    for (const QString& name : QDir(kRoot + "/docs").entryList(QDir::Files)) kept.insert("docs/" + name);
    EXPECT_TRUE((shown - kept).isEmpty())
        << "shown, not in docs/: " << QStringList((shown - kept).values()).join(' ').toStdString();
    EXPECT_TRUE((kept - shown).isEmpty())
        << "in docs/, not shown: " << QStringList((kept - shown).values()).join(' ').toStdString();

    for (const QString& path : kept) {
        const QImage image(kRoot + "/" + path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.format(), QImage::Format_Indexed8) << path.toStdString();
    }
}
