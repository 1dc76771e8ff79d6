// platform/gui/ProgramStyle.h — the desktop's style, with item rows that hold the whole of their
// letters: a row of a list or tree exactly one line high cut off the accent the font draws above
// its line over a capital ("Índices" read "Indices").
#pragma once
#include <QProxyStyle>

class TProgramStyle final : public QProxyStyle {
    Q_OBJECT
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
};
