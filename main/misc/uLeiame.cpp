/*
 * Provides the read-me and licence viewers. Both are one shared text window filled from a file in
 * the program's root folder. A TTexto descriptor supplies the form name, captions, help context
 * and file name. The constructor builds the box with a placeholder and only then loads the file,
 * which replaces the placeholder only when the file opens. The two subclasses differ only in the
 * descriptor they pass.
 */
#include "uLeiame.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>

#include "FormBuilder.h"
#include "Prompter.h"
#include "TextCodec.h"
#include "TextViewerLayout.h"

namespace {

// Shown whenever the file cannot be opened.
const char* const kPlaceholder = "Sem texto disponível...";

}  // namespace

TfTextoInformativo::TfTextoInformativo(const TTexto& texto, const QString& rootFolder, QWidget* parent)
    : TfFormPadrao(parent), FTexto(texto) {
    buildLayout();
    bindEvents();
    // Runs after buildLayout because LoadFile writes into RichEdit. QDir::filePath joins the
    // folder and the file name.
    LoadFile(QDir(rootFolder).filePath(QString::fromUtf8(texto.fileName)));
}

// ---- 1. layout ----

void TfTextoInformativo::buildLayout() {
    // FTexto keeps the descriptor's pointers. The subclasses pass string literals, which outlive
    // the dialog.
    setObjectName(FTexto.formName);
    setWindowTitle(QString::fromUtf8(FTexto.caption));
    HelpContext = FTexto.helpContext;
    const TTextViewerLayout viewer = BuildTextViewer(*this, "RichEdit", 720, 520);
    RichEdit = viewer.Text;
    btnImprimir = viewer.btnImprimir;
    btnSair = viewer.btnSair;
    // The scroll bar is always shown, so the layout does not shift when a long file loads.
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit->setFont(CodeFont());
    RichEdit->setPlainText(QString::fromUtf8(kPlaceholder));
}

// ---- 2. events ----

void TfTextoInformativo::bindEvents() {
    ConnectGuarded(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { accept(); });
}

// ---- 3. handlers ----

void TfTextoInformativo::LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;  // the placeholder stays
    // Written by hand or by the Windows program: UTF-8 (its byte-order mark dropped) when it is valid
    // UTF-8, else Windows-1252.
    const QString text = DecodeUtf8OrWindows1252(file.readAll());
    // The program ships HTML or plain text; anything else, RTF included, is shown as it is.
    if (Qt::mightBeRichText(text))
        RichEdit->setHtml(text);
    else
        RichEdit->setPlainText(text);
}

void TfTextoInformativo::btnImprimirClick() {
    // A false return from print is reported as an error. The print job name comes from the
    // descriptor.
    if (!prompter().print(QString::fromUtf8(FTexto.printJob), *RichEdit->document()))
        prompter().error(QString::fromUtf8("Erro durante a impressão"));
}

TfLeiame::TfLeiame(const QString& rootFolder, QWidget* parent)
    : TfTextoInformativo(
          {"fLeiame", "Informações Gerais: Quarvel", "Informações Gerais: Quarvel", 655, "Pxoleiame.txt"}, rootFolder,
          parent) {}

TfLicenca::TfLicenca(const QString& rootFolder, QWidget* parent)
    : TfTextoInformativo({"fLicenca", "Licença: Quarvel", "Termo de Licenciamento: Quarvel", 660, "Pxolicenca.txt"},
                         rootFolder, parent) {}
