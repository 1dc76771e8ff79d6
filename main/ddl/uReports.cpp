/*
 * Shows a report's pages in a print preview and sends them to the default printer or to a PDF or
 * HTML file. The constructor builds the button bar and the preview over a screen-resolution
 * printer, then connects the preview's repaint requests and the buttons. Every output path first
 * calls PrepareDevice (A4, 10 mm margins, the subclass's orientation) and then the subclass's
 * Render, so the preview, the printout and the PDF get the same page setup. GeraRelatorio chooses
 * between the preview and the printer from a word.
 */
#include "uReports.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "CheckedFileWriter.h"
#include "FormBuilder.h"
#include "Help.h"
#include "ModalRunner.h"
#include "Prompter.h"

using K = TControlKind;

namespace {
const QString kPdfFilter = QStringLiteral("Documento PDF (*.pdf)");
const QString kHtmlFilter = QString::fromUtf8("Página da Web (*.html *.htm)");
}  // namespace

TffReports::TffReports(QWidget* parent)
    : TfFormPadrao(parent), FPrinter(std::make_unique<QPrinter>(QPrinter::ScreenResolution)) {
    buildLayout();
    bindEvents();
}

TffReports::~TffReports() = default;

// ---- 1. layout ----

void TffReports::buildLayout() {
    setObjectName("ffReports");
    resize(1000, 720);
    auto* form = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btnImprimir = Named<QPushButton>(this, {"btnImprimir", K::BitBtn}, "Imprimir");
    btnSalvar = Named<QPushButton>(this, {"btnSalvar", K::BitBtn}, "Salvar");
    btnFechar = Named<QPushButton>(this, {"btnFechar", K::BitBtn}, "Fechar");
    for (QPushButton* button : {btnImprimir, btnSalvar}) bar->addWidget(button);
    bar->addStretch(1);
    bar->addWidget(btnFechar);
    form->addLayout(bar);
    Preview = new QPrintPreviewWidget(FPrinter.get(), this);
    Preview->setObjectName("Preview");
    form->addWidget(Preview, 1);
}

// ---- 2. events ----

void TffReports::bindEvents() {
    // The preview repaints through this connection on each updatePreview, and the subclass paints
    // its pages on the preview's own printer.
    connect(Preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { Guarded([&] { Render(*printer); }); });
    ConnectGuarded(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    ConnectGuarded(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    ConnectGuarded(btnFechar, &QPushButton::clicked, this, [this] { close(); });
}

// ---- 3. handlers ----

void TffReports::PrepareDevice(QPagedPaintDevice& device) const {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

void TffReports::GeraRelatorio(const QString& option) {
    const QString chosen = option.toLower();
    if (chosen == "tela") {
        // The page setup must reach the printer before updatePreview, or the pages would be laid
        // out with the printer's defaults.
        PrepareDevice(*FPrinter);
        Preview->updatePreview();
        ShowModal(*this);
    } else if (chosen == "impressora") {
        btnImprimirClick();
    }
}

void TffReports::btnImprimirClick() {
    // Printing uses a fresh high-resolution printer, separate from the preview's screen-resolution
    // one.
    QPrinter printer(QPrinter::HighResolution);
    // Without a default printer Qt falls back to a file: that is no printing.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat) {
        prompter().error("Erro durante a impressão");
        return;
    }
    PrepareDevice(printer);
    Render(printer);
    if (printer.printerState() == QPrinter::Error) prompter().error("Erro durante a impressão");
}

int TffReports::SavePdf(const QString& fileName) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(windowTitle());
        writer.setCreator("Quarvel");
        PrepareDevice(writer);
        pages = Render(writer);
    }
    WriteFileAtomically(fileName, buffer.data());
    return pages;
}

void TffReports::SaveHtml(const QString& fileName) {
    WriteFileAtomically(fileName, Html().toUtf8());
}

void TffReports::btnSalvarClick() {
    const QString fileName = prompter().saveFileName("Salvar", {}, kPdfFilter + ";;" + kHtmlFilter, "pdf");
    if (fileName.isEmpty()) return;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // The suffix alone picks the format. For example, "rel.HTM" lowercases to "htm" and is saved
    // as HTML, while any other suffix, or none, is saved as PDF.
    if (suffix == "html" || suffix == "htm")
        SaveHtml(fileName);
    else
        SavePdf(fileName);
    // The offer to open the file is made only when the file is on disk after the save.
    if (QFileInfo::exists(fileName) && prompter().confirm("Abrir arquivo salvo?", Prompter::Yes) &&
        OpenHelpFile(fileName) != THelpResult::Opened)
        prompter().error("Não foi possível abrir o arquivo!");
}
