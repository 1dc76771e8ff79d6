// components/ExcelFile.h — a workbook model written to and read from an .xlsx file.
#pragma once
#include <QString>

#include "ExcelWorkbook.h"

namespace bsExcel {

// Writes every sheet (name, hidden state, values, formulas, formats, column widths, row heights,
// merged ranges, the selection) to a new file in the target's folder and puts it in the
// target's place only when the whole file was written: on failure the old file stays as it was
// and EbsExcelError names the file.
void SaveWorkbook(const TWorkbook& book, const QString& path);

// Sheet names, hidden states and the active sheet; text, number and boolean values; formulas as
// their text (their last results are not kept; a formula shared down or across is moved to each
// cell); the cell formats the model holds (number format, left/centre/right alignment, font, fill,
// borders; theme colours are not known here), column widths (to the pixel), row heights, merged
// ranges and the selection. Charts, pictures, comments and the rest of a file are not read.
// EbsExcelError names the file when it is not an .xlsx workbook, or holds what the model cannot
// hold (a cell or a reference past column ZZ, a whole-row or whole-column reference in a shared
// formula, a chart sheet).
TWorkbook LoadWorkbook(const QString& path);

}  // namespace bsExcel
