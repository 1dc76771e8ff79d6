// components/SpreadsheetExport.h — a dataset written as an .xlsx workbook of one sheet: the field
// names in row 1, then each row's values as a spreadsheet application keeps them: numbers as number
// cells, dates and times as date cells in the program's date and time formats, anything else (and a
// number or date no spreadsheet cell holds exactly) as its display text.
#pragma once
#include <QString>

class TDataSet;

namespace SpreadsheetExport {

// What one sheet holds: the header row and this many rows under it, and this many columns.
constexpr int MaxDataRows = 1048575;
constexpr int MaxColumns = 16384;

// Writes every row from the first; the controls of the dataset stay disabled meanwhile. The file
// is named as given (no extension is added) and replaced only when the whole workbook was
// written: a result with more than `maxDataRows` rows or more columns than a sheet holds, a text
// longer than a cell holds, or a file that cannot be written raises EDataExportError and
// nothing is written.
void write(TDataSet& dataSet, const QString& path, int maxDataRows = MaxDataRows);

}  // namespace SpreadsheetExport
