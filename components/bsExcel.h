// components/bsExcel.h — the spreadsheet component: a workbook created or opened as an .xlsx file,
// held in memory while its sheets are added, renamed, hidden, cleared and deleted and its cells are
// written, read and formatted, and saved as an .xlsx file. There is no spreadsheet application
// behind it: the file is the product, so nothing here shows, previews or prints a workbook.
//
// Rows and columns count from 1 (columns up to 702, "ZZ"); cells are also named by column letters
// and a row ("B", 7) and ranges by two cell names ("A1", "C10"). Every call that needs a workbook
// raises EbsExcelError when none is open, and so does every address, sheet number or value out of
// range: nothing is silently skipped or wrapped.
#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "Colors.h"
#include "ExcelWorkbook.h"
#include "SpreadsheetColumns.h"

class TbsExcel;

// Handlers may change the address, the value and Continue; Continue false skips the read or write.
using TXOnBeforeReadCell = std::function<void(TbsExcel& Sender, int& ARow, int& ACol, bool& Continue)>;
using TXOnAfterReadCell = std::function<void(TbsExcel& Sender, int& ARow, int& ACol, const QString& AValue)>;
using TXOnBeforeWriteCell =
    std::function<void(TbsExcel& Sender, int& ARow, int& ACol, QVariant& AValue, bool& Continue)>;
using TXOnAfterWriteCell = std::function<void(TbsExcel& Sender, int& ARow, int& ACol, const QVariant& AValue)>;
using TXOnBeforeWriteFormula =
    std::function<void(TbsExcel& Sender, int& ARow, int& ACol, QString& AFormula, bool& Continue)>;
using TXOnAfterWriteFormula = std::function<void(TbsExcel& Sender, int& ARow, int& ACol, const QString& AValue)>;

class TbsExcel : public QObject {
public:
    using TCellStyle = bsExcel::TCellStyle;
    using TCellColor = bsExcel::TCellColor;
    using TCellAlignment = bsExcel::TCellAlignment;
    using TFontStyle = bsExcel::TFontStyle;
    using TCellBorder = bsExcel::TCellBorder;
    using TCellLineStyle = bsExcel::TCellLineStyle;
    using TCellBorderItem = bsExcel::TCellBorderItem;
    using enum bsExcel::TCellStyle;
    using enum bsExcel::TCellColor;
    using enum bsExcel::TCellAlignment;
    using enum bsExcel::TFontStyle;
    using enum bsExcel::TCellBorder;
    using enum bsExcel::TCellLineStyle;
    using enum bsExcel::TCellBorderItem;

    explicit TbsExcel(QObject* AOwner = nullptr);
    ~TbsExcel() override;  // the workbook is dropped unsaved, as CloseExcel does

    // Sheets of a new workbook, 1 to 255.
    int InitialSheets() const { return FInitialSheets; }
    void SetInitialSheets(int value);
    // Used by SetColor; ccNone is stored as ccWhite.
    TCellColor CellColor() const { return FCellColor; }
    void SetCellColor(TCellColor value) { FCellColor = value == ccNone ? ccWhite : value; }
    TCellStyle CellStyle = csAutomatic;            // used by SetStyle
    TCellAlignment CellAlignment = ceaLeft;        // used by SetAlignment
    TFontStyle FontStyle = fsNormal;               // stored for the caller; no method reads it
    TCellBorder CellBorder = cbHairline;           // used by SetBorder and SetBorders
    TCellLineStyle CellLineStyle = clsContinuous;  // used by SetLineStyle and SetBorders
    TCellBorderItem CellBorderItem = cbiEdgeTop;   // used by SetBorders

    TXOnBeforeReadCell OnBeforeReadCell;
    TXOnAfterReadCell OnAfterReadCell;
    TXOnBeforeWriteCell OnBeforeWriteCell;
    TXOnAfterWriteCell OnAfterWriteCell;
    TXOnBeforeWriteFormula OnBeforeWriteFormula;
    TXOnAfterWriteFormula OnAfterWriteFormula;

    // The extension of the files written.
    static QString ExcelExtension() { return QStringLiteral(".xlsx"); }

    // ---- workbook
    // AFileName trimmed: blank gives a new workbook of InitialSheets sheets and no file; an existing
    // file is read; any other name gives a new workbook saved there at once. A missing folder of
    // the name gives false with ACreate off, and with ACreate on is created (one level;
    // "Não foi possível criar o diretório <folder>" when it cannot be). A workbook already open is
    // dropped unsaved. EbsExcelError when the file cannot be read or written.
    bool OpenExcel(const QString& AFileName, bool ACreate);
    // To AFileName as given (no extension is added), which becomes the workbook's file; blank: to
    // the workbook's own file, an error when it has none. A failed save leaves the old file as it was.
    void SaveExcel(const QString& AFileName);
    void CloseExcel();  // drops the workbook unsaved; nothing when none is open
    bool IsOpen() const { return FOpen; }
    const QString& FileName() const { return FFileName; }
    const bsExcel::TWorkbook& Workbook() const;
    // The last row of the current sheet holding a value or formula; 0 when none does.
    int RowCount() const;

    // ---- sheets, numbered from 1; a number 0 stands for the current sheet, any other number first
    // makes that sheet the current one
    void AddSheet();  // "PlanilhaN", after the last sheet; it becomes the current one
    void ChangeSheet(int ASheetNumber);
    int ActiveSheet() const;
    void ClearSheet(int ASheetNumber);                // values and formulas go; formats stay
    void DeleteSheet(int ASheetNumber);               // never the last sheet, nor the last visible one
    void HideSheet(int ASheetNumber, bool AVisible);  // AVisible false hides; one sheet stays visible
    void RenameSheet(const QString& ASheetName, int ASheetNumber);

    // ---- selection of the current sheet: the range the formatting below works on
    void SelectAll();
    void SelectRange(const QString& ACellFrom, const QString& ACellTo);
    QString Selection() const;  // "A1:C10"; empty when nothing was selected

    // ---- range formatting: each selects the range first; at most MaxFormattedCells cells
    static constexpr qint64 MaxFormattedCells = 1000000;
    void SetColor(const QString& ACellFrom, const QString& ACellTo);
    void SetCellColor(TCellColor ACellColor, const QString& ACellFrom, const QString& ACellTo);  // ccNone: white
    void SetStyle(const QString& ACellFrom, const QString& ACellTo);
    void SetCellStyle(TCellStyle ACellStyle, const QString& ACellFrom, const QString& ACellTo);
    void SetAlignment(const QString& ACellFrom, const QString& ACellTo);
    void SetCellAlignment(TCellAlignment ACellAlignment, const QString& ACellFrom, const QString& ACellTo);
    void SetBorder(const QString& ACellFrom, const QString& ACellTo);  // every cell's four sides
    void SetCellBorder(TCellBorder ACellBorder, const QString& ACellFrom, const QString& ACellTo);
    void SetLineStyle(const QString& ACellFrom, const QString& ACellTo);
    void SetCellLineStyle(TCellLineStyle ACellLineStyle, const QString& ACellFrom, const QString& ACellTo);
    void SetBorders(const QString& ACellFrom, const QString& ACellTo);  // CellBorderItem of the range, black
    void SetCellBorders(TCellBorderItem ACellBorderItem, TCellBorder ACellBorder, TColor ACellColor,
                        TCellLineStyle ACellLineStyle, const QString& ACellFrom, const QString& ACellTo);
    // ccNone takes the fill away.
    void SetCellFull(const QString& ACellFrom, const QString& ACellTo, TCellColor ACellColor, TCellStyle ACellStyle,
                     TCellAlignment AAlignment, TCellBorder ACellBorder, TCellLineStyle ACellLineStyle);
    // 0 to 255 digits of the default font; the file keeps widths to the pixel (a seventh of a digit).
    void SetColWidth(double AColWidth, const QString& ACellFrom, const QString& ACellTo);
    void SetRowHeight(double ARowHeight, const QString& ACellFrom, const QString& ACellTo);  // 0 to 409 points
    void SetCellFontName(const QString& AFontName, const QString& ACellFrom, const QString& ACellTo);
    void SetCellFontColor(TColor AFontColor, const QString& ACellFrom, const QString& ACellTo);
    void SetCellFontSize(double AFontSize, const QString& ACellFrom, const QString& ACellTo);  // 1 to 409
    void SetCellFontStyle(TFontStyle AFontStyle, const QString& ACellFrom, const QString& ACellTo);
    void SetCellFontFull(const QString& ACellFrom, const QString& ACellTo, const QString& AFontName, TColor AFontColor,
                         double AFontSize, TFontStyle AFontStyle);
    // The first cell keeps its value, the others are emptied; a range overlapping a merged one is refused.
    void MergeCell(const QString& ACellFrom, const QString& ACellTo);

    // ---- cells of the current sheet
    // A text (up to 32767 characters; empty empties the cell), a boolean or a number (integers up to
    // 2^53); a null value empties the cell. The cell's formula, if any, goes.
    void WriteCell(int ARow, int ACol, const QVariant& AValue);
    void WriteCellEx(const QString& ACol, int ARow, const QVariant& AValue);
    // A number as the format settings show it, a boolean as "True" or "False", a formula as its
    // text with the "="; empty for an empty cell.
    QString ReadCell(int ARow, int ACol);
    QString ReadCellEx(const QString& ACol, int ARow);
    void ClearCell(int ARow, int ACol);  // its value or formula; the format stays
    void ClearCellEx(const QString& ACol, int ARow);
    // Trimmed, with "=" put in front when missing.
    void FormulaExcel(int ARow, int ACol, const QString& AFormula);
    void FormulaExcelEx(const QString& ACol, int ARow, const QString& AFormula);
    void SetCellNumberFormat(const QString& ACol, int ARow, const QString& ACellNumberFormat);
    void SetCellNumberCurrency(const QString& ACol, int ARow);
    void SetCellColWidth(double AWidth, int ARow, int ACol);    // the cell's column
    void SetCellRowHeight(double AHeight, int ARow, int ACol);  // the cell's row
    // Formats the cell (ccNone takes the fill away), then writes it with WriteCell.
    void WriteCellFull(int ARow, int ACol, const QVariant& AValue, const QString& AFormat, TCellAlignment AAlignment,
                       const QString& AFontName, double AFontSize, TColor AFontColor, TFontStyle AFontStyle,
                       TCellColor ACellColor, TCellStyle ACellStyle, TCellBorder ACellBorder,
                       TCellLineStyle ACellLineStyle);

    static QString Get_LetterCol(quint16 ACol) { return ::Get_LetterCol(ACol); }
    static quint16 Get_NumberCol(const QString& ACol) { return ::Get_NumberCol(ACol); }

private:
    bsExcel::TSheet& Sheet();
    const bsExcel::TSheet& Sheet() const;
    int SheetIndex(int ASheetNumber);  // 0-based; makes a numbered sheet the current one
    bsExcel::TRange RangeOf(const QString& ACellFrom, const QString& ACellTo);
    bsExcel::TRange SelectForFormat(const QString& ACellFrom, const QString& ACellTo);  // at most MaxFormattedCells
    // Cells of the range left with no content and the default format.
    static void DropEmptyCells(bsExcel::TSheet& sheet, const bsExcel::TRange& r);
    void FormatRange(const QString& ACellFrom, const QString& ACellTo,
                     const std::function<void(bsExcel::TCellFormat&)>& change);
    void FormatLines(const QString& ACellFrom, const QString& ACellTo, bool allSides, TCellBorderItem item,
                     const std::function<void(bsExcel::TLine&)>& change);
    void ChangeCell(int ARow, int ACol, const std::function<void(bsExcel::TCell&)>& change);

    int FInitialSheets = 1;
    TCellColor FCellColor = ccWhite;
    bool FOpen = false;
    bsExcel::TWorkbook FBook;
    QString FFileName;
};
