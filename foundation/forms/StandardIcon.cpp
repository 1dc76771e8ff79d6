#include "StandardIcon.h"

#include <QByteArray>
#include <QVariant>

QIcon StandardIcon(QStyle& style, QStyle::StandardPixmap glyph) {
    const QByteArray key = "standardIcon" + QByteArray::number(int(glyph));
    QVariant kept = style.property(key.constData());
    if (!kept.isValid()) {
        kept = QVariant::fromValue(style.standardIcon(glyph));
        style.setProperty(key.constData(), kept);
    }
    return kept.value<QIcon>();
}
