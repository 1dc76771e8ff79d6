// main/ddl/uReports.h — the base of the program's reports: a report paints its pages on a printer
// (A4), and this form shows them in a preview from which they are printed or saved as PDF or HTML.
#pragma once
#include <QString>
#include <memory>

#include "uFormPadrao.h"

class QPagedPaintDevice;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

class TffReports : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TffReports(QWidget* parent = nullptr);
    ~TffReports() override;

    // "tela" shows the preview modally; "impressora" prints on the default printer at once; any
    // other text does nothing. Letter case does not matter.
    void GeraRelatorio(const QString& option);

    // Paints every page of the report on the device, laid out for it; the number of pages.
    virtual int Render(QPagedPaintDevice& device) = 0;
    // The report as one HTML document.
    virtual QString Html() const = 0;

    // The report written as a PDF or HTML file (atomically: a failed save keeps an older file);
    // the PDF's number of pages.
    int SavePdf(const QString& fileName);
    void SaveHtml(const QString& fileName);

    void btnImprimirClick();
    // Asks for a file name ("Documento PDF" or "Página da Web"), saves, then offers to open it.
    void btnSalvarClick();

    QPrintPreviewWidget* Preview{};
    QPushButton* btnImprimir{};
    QPushButton* btnSalvar{};
    QPushButton* btnFechar{};

protected:
    // The report's page layout: A4, with the orientation the report asks for.
    virtual bool Landscape() const { return false; }

private:
    void buildLayout();
    void bindEvents();
    void PrepareDevice(QPagedPaintDevice& device) const;

    std::unique_ptr<QPrinter> FPrinter;  // the preview's pages
};
