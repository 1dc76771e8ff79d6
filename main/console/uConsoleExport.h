// main/console/uConsoleExport.h — the console's result written to a file: CSV and HTML through the
// library's exports, a spreadsheet through the spreadsheet writer, and the file opened afterwards
// when asked.
#pragma once
#include <QString>

class TPxoQuery;

// What the export dialog handed over.
struct TExportacao {
    QString Formato;  // "CSV", "HTML", "Excel"; anything else exports nothing
    QString Separador;
    QString Arquivo;
    bool AbrirArquivo = false;
};

// Writes every row of the result from the first, the grids on it suspended meanwhile, and leaves
// the result on its first row; opens the file with the desktop's program when asked. False, with
// nothing touched, when there is no format to write. A closed result raises the dataset's error; a
// failed write raises its error, the file neither written nor opened. A spreadsheet takes every
// row a sheet holds and refuses a larger result.
bool ExportaResultado(TPxoQuery& query, const TExportacao& escolha);
