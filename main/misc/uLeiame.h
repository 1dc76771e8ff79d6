// main/misc/uLeiame.h — the read-me and licence viewers: a text file shipped beside the program
// (plain text or HTML), shown read-only and printed.
#pragma once
#include "uFormPadrao.h"

class QPushButton;
class QTextEdit;

// What the two viewers share; each gives its file, captions and help context.
class TfTextoInformativo : public TfFormPadrao {
    Q_OBJECT
public:
    void btnImprimirClick();

    QTextEdit* RichEdit{};
    QPushButton* btnImprimir{};
    QPushButton* btnSair{};

protected:
    struct TTexto {
        const char* formName;
        const char* caption;
        const char* printJob;
        int helpContext;
        const char* fileName;  // in the program's root folder
    };
    TfTextoInformativo(const TTexto& texto, const QString& rootFolder, QWidget* parent);

private:
    void buildLayout();
    void bindEvents();
    void LoadFile(const QString& path);

    TTexto FTexto;
};

class TfLeiame final : public TfTextoInformativo {
    Q_OBJECT
public:
    explicit TfLeiame(const QString& rootFolder, QWidget* parent = nullptr);
};

class TfLicenca final : public TfTextoInformativo {
    Q_OBJECT
public:
    explicit TfLicenca(const QString& rootFolder, QWidget* parent = nullptr);
};
