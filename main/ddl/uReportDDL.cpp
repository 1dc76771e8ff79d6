#include "uReportDDL.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <vector>

namespace {

constexpr int kLayoutResolution = 1200;  // dots per inch of the one layout of the pages

QFont BandFont(const char* family, double points, QPaintDevice& device) {
    QFont font(family);
    font.setPointSizeF(points);
    return QFont(font, &device);  // measured in the device's own resolution
}

// One record laid out in the detail band's width: its wrapped text and its height.
struct TPlacedLine {
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
};

TPlacedLine Place(const QString& text, const QFont& font, double width, QPaintDevice& device) {
    TPlacedLine placed{std::make_unique<QTextLayout>(text, font, &device)};
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    placed.layout->setTextOption(option);
    placed.layout->beginLayout();
    for (QTextLine line = placed.layout->createLine(); line.isValid(); line = placed.layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition({0, placed.height});
        placed.height += line.height();
    }
    placed.layout->endLayout();
    placed.height = std::max(placed.height, QFontMetricsF(font, &device).height());
    return placed;
}

}  // namespace

TfReportDDL::TfReportDDL(QWidget* parent) : TffReports(parent) {
    setObjectName("fReportDDL");
    setWindowTitle("DDL");
}

void TfReportDDL::PreparaRelatorio(const QString& title, const QStringList& scriptLines) {
    FTitulo = title;
    FLines = ReportLines(scriptLines);
    setWindowTitle(title);
}

int TfReportDDL::Render(QPagedPaintDevice& device) {
    // Text is measured differently at each resolution: the pages are laid out once, as a PDF of the
    // same page lays them out, and painted scaled to the device, so the preview, the printout and
    // the saved PDF cut the same pages.
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter layout(&nowhere);
    layout.setResolution(kLayoutResolution);
    layout.setPageLayout(device.pageLayout());
    const QRectF page = layout.pageLayout().paintRectPixels(kLayoutResolution);
    const QRectF area(0, 0, page.width(), page.height());  // the painter starts at the margins
    const QFont titleFont = BandFont("Calibri", 12, layout);
    const QFont lineFont = BandFont("Arial Narrow", 9, layout);
    const QFont footFont = BandFont("Calibri Light", 8, layout);
    const double titleHeight = QFontMetricsF(titleFont, &layout).height() * 1.6;
    const double footHeight = QFontMetricsF(footFont, &layout).height() * 1.6;
    const double detailTop = titleHeight + titleHeight / 4;
    const double detailHeight = area.height() - detailTop - footHeight;

    // First pass: every record placed, then the pages cut, so the foot knows the last page.
    std::vector<TPlacedLine> placed;
    placed.reserve(FLines.size());
    for (const TReportLine& line : FLines) placed.push_back(Place(line.text, lineFont, area.width(), layout));
    std::vector<int> pageStarts{0};
    double used = 0;
    for (int i = 0; i < int(placed.size()); ++i) {
        if (used > 0 && used + placed[i].height > detailHeight) {
            pageStarts.push_back(i);
            used = 0;
        }
        used += placed[i].height;
    }
    const int pages = int(pageStarts.size());

    QPainter painter(&device);
    const double scale = double(device.logicalDpiX()) / kLayoutResolution;
    painter.scale(scale, scale);
    for (int p = 0; p < pages; ++p) {
        if (p > 0) device.newPage();
        const QRectF titleBand(area.left(), area.top(), area.width(), titleHeight);
        painter.fillRect(titleBand, QColor(0xD3, 0xD3, 0xD3));
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        painter.drawText(titleBand, Qt::AlignCenter, FTitulo);

        const int end = p + 1 < pages ? pageStarts[p + 1] : int(placed.size());
        double y = area.top() + detailTop;
        for (int i = pageStarts[p]; i < end; ++i) {
            placed[i].layout->draw(&painter, {area.left(), y});
            y += placed[i].height;
        }

        painter.setFont(footFont);
        painter.drawText(QRectF(area.left(), area.bottom() - footHeight, area.width(), footHeight), Qt::AlignCenter,
                         QString("%1 / %2").arg(p + 1).arg(pages));
    }
    return pages;
}

QString TfReportDDL::Html() const {
    QString html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + FTitulo.toHtmlEscaped() +
                   "</title>\n<style>h1{font:bold 14pt Calibri,sans-serif;background:#d3d3d3;text-align:center;"
                   "padding:4px}div.l{font:9pt 'Arial Narrow',sans-serif;white-space:pre-wrap;"
                   "overflow-wrap:anywhere}</style></head>\n<body>\n<h1>" +
                   FTitulo.toHtmlEscaped() + "</h1>\n";
    for (const TReportLine& line : FLines) html += "<div class=\"l\">" + line.text.toHtmlEscaped() + "</div>\n";
    return html + "</body></html>\n";
}
