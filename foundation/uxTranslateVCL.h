// foundation/uxTranslateVCL.h — the Portuguese texts of the toolkit's own standard buttons
// ("&Sim", "&Não", "Cancelar", "&Fechar" …), replacing Qt's English source texts. Message-box
// titles by kind come from the prompter.
#pragma once
#include <QTranslator>

class TTranslateVCL final : public QTranslator {
public:
    using QTranslator::QTranslator;
    // The Portuguese text of one of Qt's button texts; a null text for any other, so Qt keeps it.
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs Qt's Brazilian Portuguese catalogue and, above it, the translator, once for the whole
// run; call it before the first widget is built.
void InstallVclTranslation();
