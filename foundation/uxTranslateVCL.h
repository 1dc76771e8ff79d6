// foundation/uxTranslateVCL.h — the program's language, and the Portuguese texts of the toolkit's own
// standard buttons ("&Sim", "&Não", "Cancelar", "&Fechar" …), replacing Qt's English source texts,
// and the file kinds of Qt's file dialogs ("Pasta"), which Qt asks for where its catalogue does not
// look. Message-box titles by kind come from the prompter.
#pragma once
#include <QLocale>
#include <QTranslator>

// Brazilian Portuguese, whatever the desktop's language: the texts and formats of every window,
// Qt's own dialogs included.
QLocale ProgramLocale();

class TTranslateVCL final : public QTranslator {
public:
    using QTranslator::QTranslator;
    // The Portuguese text of one of Qt's button texts or file kinds; a null text for any other, so
    // Qt's catalogue gives it.
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs Qt's Brazilian Portuguese catalogue and, above it, the translator, once for the whole
// run; call it before the first widget is built.
void InstallVclTranslation();
