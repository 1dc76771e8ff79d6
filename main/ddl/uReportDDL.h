// main/ddl/uReportDDL.h — the extracted DDL as a report: landscape pages, the title on each page in
// a grey band, one record per non-empty script line (cut at 500 characters) growing with its text,
// and "page / last page" at the foot.
#pragma once
#include <QList>
#include <QString>

#include "DdlScript.h"
#include "uReports.h"

class TfReportDDL final : public TffReports {
    Q_OBJECT
public:
    explicit TfReportDDL(QWidget* parent = nullptr);

    // The report's data: its title ("DDL - " and the database's file name) and the script's lines.
    void PreparaRelatorio(const QString& title, const QStringList& scriptLines);

    int Render(QPagedPaintDevice& device) override;
    QString Html() const override;

    QString Titulo() const { return FTitulo; }
    const QList<TReportLine>& cdsDDL() const { return FLines; }

protected:
    bool Landscape() const override { return true; }

private:
    QString FTitulo;
    QList<TReportLine> FLines;  // "Id" and "Linha", in the order of "Id"
};
