// main/misc/uSobre.h — the About box: the product's name, its version line, copyright and comments
// from the program's version information, and fixed texts on what the product is and is built with.
#pragma once
#include <QString>

#include "uFormPadrao.h"

class QLabel;
class QPushButton;

// "Versão " + file version + " - " + release date + " - Release " + the product version before its
// first "." (81.0 gives 81); an empty release date leaves nothing between the two " - ".
QString VersionLine(const QString& fileVersion, const QString& releaseDate, const QString& productVersion);

class TfSobre final : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfSobre(QWidget* parent = nullptr);

    QWidget* pnlTop{};
    QLabel* lblProduto{};
    QLabel* lbVersao{};
    QLabel* lbAutor{};
    QLabel* lbLocal{};
    QPushButton* btnFechar{};

private:
    void buildLayout();
    void bindEvents();
};
