/*
 * Writes the console's result rows to a CSV, HTML or spreadsheet file, choosing the writer by the
 * dialog's format. The query is rewound and its controls are disabled for the write, and they are
 * enabled again whether the write succeeds or throws.
 */
#include "uConsoleExport.h"

#include <QFileInfo>

#include "Help.h"
#include "PxoCSVDataExport.h"
#include "PxoHTMLDataExport.h"
#include "PxoQuery.h"
#include "Scoped.h"
#include "SpreadsheetExport.h"

bool ExportaResultado(TPxoQuery& query, const TExportacao& escolha) {
    const QString& formato = escolha.Formato;
    // The format is checked before the query is touched, so an unknown one leaves the row position
    // and the controls as they were.
    if (formato != "CSV" && formato != "HTML" && formato != "Excel") return false;
    query.First();
    query.DisableControls();
    try {
        if (formato == "CSV") {
            TPxoCSVDataExport exporter;
            exporter.SetDataSet(&query);
            exporter.FileName = escolha.Arquivo;
            exporter.Separator = escolha.Separador;
            exporter.DefaultExt = "csv";
            exporter.ExportData();
        } else if (formato == "HTML") {
            TPxoHTMLDataExport exporter;
            exporter.SetDataSet(&query);
            exporter.FileName = escolha.Arquivo;
            exporter.Title = QFileInfo(escolha.Arquivo).fileName();
            exporter.ExportData();
        } else {
            SpreadsheetExport::write(query, escolha.Arquivo);
        }
    } catch (...) {
        QuietCleanUp([&] { query.EnableControls(); });  // the export's own error is the one to report
        throw;
    }
    // The controls are enabled before the second First, so the grids show the first row again.
    query.EnableControls();
    query.First();
    if (escolha.AbrirArquivo) OpenHelpFile(escolha.Arquivo);  // what the desktop makes of it is its own
    return true;
}
