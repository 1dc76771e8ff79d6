/*
 * Keeps one workbook in memory: a list of sheets, each with a cell map keyed by (row, column), a
 * selection, merged ranges, and column widths and row heights. It also tracks the active sheet
 * index, the open flag and the file name. OpenExcel must succeed first, because every other entry
 * point goes through Sheet(), which raises while nothing is open. Cell writes pass through
 * CellValue and ChangeCell, and range formatting passes through SelectForFormat and FormatRange or
 * FormatLines; every path erases cells left with no content and the default format, so the map
 * only holds cells that matter. Reads turn stored doubles back into dates or times when the cell's
 * number format asks for them.
 */
#include "bsExcel.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "ExcelFile.h"
#include "FormatSettings.h"
#include "PxoValues.h"

using namespace bsExcel;

namespace {

// Marked noreturn so that callers such as the default branch of CellValue's switch need no return
// after it; every validation failure in this file ends here as an EbsExcelError.
[[noreturn]] void Raise(const QString& message) {
    throw EbsExcelError(message);
}

// What a number format shows of a date-time number: its date (days, months' days, years), its time
// (hours, seconds), both or neither ("m" alone is months or minutes and tells neither). Quoted,
// bracketed and escaped text is no code.
struct TDateParts {
    // Set when a 'y' or 'd' code is seen.
    bool date = false;
    // Set when an 'h' or 's' code is seen.
    bool time = false;
};
// Scans the format case-insensitively, skipping literal text. For example, "dd/mm/yyyy hh:mm"
// gives date and time, "mm:ss" gives time only, and "[h]:mm" gives neither, because the 'h' sits
// inside brackets.
TDateParts DatePartsOf(const QString& format) {
    TDateParts parts;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i).toLower();
        if (c == '"' || c == '[') {
            // An unclosed quote or bracket makes the rest of the format literal, so the loop ends.
            const qsizetype end = format.indexOf(c == '"' ? '"' : ']', i + 1);
            i = end < 0 ? format.size() : end;
        } else if (c == '\\') {
            // Skips the escaped character, so "\d" does not count as a day code.
            ++i;
        } else if (c == 'y' || c == 'd') {
            parts.date = true;
        } else if (c == 'h' || c == 's') {
            parts.time = true;
        }
    }
    return parts;
}

// A number cell as text: under a date or time format the date or time it stands for, in the
// program's formats, as the spreadsheet application's value of such a cell reads; else the number.
QString NumberText(double value, const QString& format) {
    // A format such as "0.00" gives neither part, so the number is shown as it is.
    const TDateParts parts = DatePartsOf(format);
    // Spreadsheet days count from 1 for 1900-01-01 and hold a 29 February 1900 that never was; the
    // program's count from 30 December 1899.
    const double days = value >= 1 && value < 61 ? value + 1 : value;
    // NaN, infinities, negative counts and counts at or above 2958466 fall back to the plain
    // number instead of reaching DateTimeOfNumber.
    if ((!parts.date && !parts.time) || !std::isfinite(days) || days < 0 || days >= 2958466) return FloatToStr(value);
    const TDateTime moment = DateTimeOfNumber(days);
    // The time-free format shows only the date part.
    if (!parts.time) return DateToStr(moment.Date());
    if (!parts.date) return TimeToStr(moment.Time());
    return DateTimeToStr(moment.ToDateTime());
}

// The negated test makes NaN fail too, since every comparison with NaN is false. The bounds are
// inclusive, so 0 and 255 both pass for a column width.
void CheckBetween(double value, double low, double high, const char* what) {
    if (!(value >= low && value <= high))
        Raise(QString::fromUtf8("%1 %2 está fora do intervalo de %3 a %4.")
                  .arg(QString::fromUtf8(what), FloatToStr(value), FloatToStr(low), FloatToStr(high)));
}

// Both flags are always overwritten, so fsNormal clears bold and italic left by an earlier style.
void ApplyFontStyle(TCellFormat& f, TFontStyle style) {
    f.bold = style == fsBold || style == fsBoldItalic;
    f.italic = style == fsItalic || style == fsBoldItalic;
}

// Marks the line as present even when it had no style before.
void ApplyWeight(TLine& line, TCellBorder weight) {
    line.present = true;
    line.weight = weight;
}

void ApplyLineStyle(TLine& line, TCellLineStyle style) {
    // "None" resets the whole line, weight and colour included, which is why SetCellBorders
    // applies the style last.
    if (style == clsLineStyleNone) {
        line = TLine{};
        return;
    }
    line.present = true;
    line.lineStyle = style;
}

// What a cell may hold: text, a boolean or a double; null for nothing.
QVariant CellValue(const QVariant& value, int row, int col) {
    // Built lazily so the cell name is only formatted when an error is raised.
    const auto where = [&] { return CellName(row, col); };
    switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return {};
        case QMetaType::QString: {
            const QString text = value.toString();
            // Checked before the empty test, so only non-empty text can exceed the limit.
            if (text.size() > MaxCellText)
                Raise(QString::fromUtf8("O texto da célula %1 passa de %2 caracteres, o limite de uma célula.")
                          .arg(where())
                          .arg(MaxCellText));
            // Empty text is stored as null, so the cell counts as having no content and may be
            // erased.
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            // 2^53 is 9007199254740992. For example, 9007199254740993 raises, while
            // -9007199254740992 passes.
            constexpr qint64 kExact = qint64(1) << 53;  // beyond it a double loses units
            // UInt and UShort are read through toLongLong, where they always fit; only the 64-bit
            // unsigned types need the unsigned path.
            const bool isUnsigned = value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong;
            const bool fits = isUnsigned ? value.toULongLong() <= quint64(kExact)
                                         : value.toLongLong() >= -kExact && value.toLongLong() <= kExact;
            if (!fits)
                Raise(QString::fromUtf8("O número %1 da célula %2 não cabe exato numa célula de planilha.")
                          .arg(value.toString(), where()));
            return isUnsigned ? double(value.toULongLong()) : double(value.toLongLong());
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = value.toDouble();
            // Infinite and NaN doubles are refused, so every stored double is finite.
            if (!std::isfinite(d))
                Raise(QString::fromUtf8("A célula %1 não aceita um número infinito ou indefinido.").arg(where()));
            return d;
        }
        // Any other type, dates included, raises, so callers must turn dates into numbers or text
        // first.
        default:
            Raise(QString::fromUtf8("A célula %1 não aceita um valor do tipo %2.")
                      .arg(where(), QString::fromLatin1(value.metaType().name())));
    }
}

void ApplyFill(TCellFormat& f, TCellColor color) {
    // ccNone clears the fill flag and stores 0 as the RGB value, so the format can compare as
    // default again.
    f.filled = color != ccNone;
    f.fillRgb = f.filled ? PaletteRgb(color) : 0;
}

TSheet NewSheet(const QString& name) {
    TSheet sheet;
    sheet.name = name;
    return sheet;
}

}  // namespace

// The only state comes from member initialisers: one initial sheet, a white colour, and nothing
// open.
TbsExcel::TbsExcel(QObject* AOwner) : QObject(AOwner) {}

TbsExcel::~TbsExcel() = default;

void TbsExcel::SetInitialSheets(int value) {
    // An int is widened to double for the check, so 0 and 256 raise.
    CheckBetween(value, 1, 255, "O número de planilhas iniciais");
    FInitialSheets = value;
}

// ---- workbook ----------------------------------------------------------------------------------

bool TbsExcel::OpenExcel(const QString& AFileName, bool ACreate) {
    // Only the trimmed name is used for the folder test, the existence test, the load and the
    // save.
    const QString name = AFileName.trimmed();
    if (!name.isEmpty()) {
        // A bare name such as "book.xlsx" gives ".", which is a folder, so the create branch is
        // skipped.
        const QString folder = QFileInfo(name).path();
        if (!QFileInfo(folder).isDir()) {
            if (!ACreate) return false;
            // mkdir makes only the last folder level; a missing parent makes it fail and raise.
            if (!QDir().mkdir(folder)) Raise(QString::fromUtf8("Não foi possível criar o diretório ") + folder);
        }
    }
    const bool existing = !name.isEmpty() && QFileInfo(name).isFile();
    TWorkbook book;
    if (existing) {
        // If loading throws, the assignments below are not reached, so the workbook already open
        // and its name stay as they were.
        book = LoadWorkbook(name);
    } else {
        // Sheets are named Planilha1 to PlanilhaN for N = InitialSheets.
        for (int i = 1; i <= FInitialSheets; ++i) book.sheets.push_back(NewSheet(QString("Planilha%1").arg(i)));
    }
    FBook = std::move(book);
    FOpen = true;
    // A new workbook has no file until the SaveExcel below succeeds and records it.
    FFileName = existing ? name : QString();
    // FOpen is already true here, so SaveExcel's open check passes.
    if (!existing && !name.isEmpty()) SaveExcel(name);
    return true;
}

void TbsExcel::SaveExcel(const QString& AFileName) {
    // Called only for its open check.
    Sheet();
    // A non-blank name is used untrimmed, unlike in OpenExcel.
    const QString target = AFileName.trimmed().isEmpty() ? FFileName : AFileName;
    if (target.isEmpty()) Raise(QString::fromUtf8("A pasta de trabalho ainda não tem arquivo: informe o nome."));
    SaveWorkbook(FBook, target);
    // Set only after SaveWorkbook returns, so a failed save keeps the previous file name.
    FFileName = target;
}

void TbsExcel::CloseExcel() {
    // Resets the workbook to an empty one, with no sheets.
    FBook = TWorkbook{};
    FOpen = false;
    FFileName.clear();
}

const TWorkbook& TbsExcel::Workbook() const {
    // Raises when nothing is open, even though the workbook value is not needed.
    Sheet();
    return FBook;
}

int TbsExcel::RowCount() const {
    const TSheet& sheet = Sheet();
    // Walks the cell map from its last key, relying on the keys being ordered by row and then
    // column. The first cell with content therefore holds the highest such row; cells that only
    // carry a format are passed over.
    for (auto it = sheet.cells.rbegin(); it != sheet.cells.rend(); ++it)
        if (it->second.HasContent()) return it->first.first;
    return 0;
}

TSheet& TbsExcel::Sheet() {
    // Reuses the const overload for the open check and the lookup.
    return const_cast<TSheet&>(std::as_const(*this).Sheet());
}

const TSheet& TbsExcel::Sheet() const {
    if (!FOpen) Raise(QString::fromUtf8("Nenhuma pasta de trabalho aberta: use OpenExcel antes."));
    // Returns the active sheet, so every method that takes no sheet number works on the active
    // one.
    return FBook.sheets[FBook.active];
}

// ---- sheets -------------------------------------------------------------------------------------

int TbsExcel::SheetIndex(int ASheetNumber) {
    // A non-zero number makes that sheet active, so ClearSheet, DeleteSheet, HideSheet and
    // RenameSheet all move the active sheet as a side effect.
    if (ASheetNumber != 0) ChangeSheet(ASheetNumber);
    // With 0, only the open check runs.
    Sheet();
    return FBook.active;
}

void TbsExcel::AddSheet() {
    Sheet();
    // Starts at the sheet count plus one. For example, with Planilha1 and Planilha3 present, 3 is
    // taken and the new sheet is Planilha4.
    int n = static_cast<int>(FBook.sheets.size()) + 1;
    const auto taken = [this](const QString& name) {
        for (const TSheet& s : FBook.sheets)
            if (s.name.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    while (taken(QString("Planilha%1").arg(n))) ++n;
    FBook.sheets.push_back(NewSheet(QString("Planilha%1").arg(n)));
    // The new sheet becomes active.
    FBook.active = static_cast<int>(FBook.sheets.size()) - 1;
}

void TbsExcel::ChangeSheet(int ASheetNumber) {
    Sheet();
    const int count = static_cast<int>(FBook.sheets.size());
    if (ASheetNumber < 1 || ASheetNumber > count)
        Raise(QString::fromUtf8("A planilha %1 não existe: a pasta de trabalho tem %2.").arg(ASheetNumber).arg(count));
    // Converts the 1-based number to the 0-based index.
    FBook.active = ASheetNumber - 1;
}

int TbsExcel::ActiveSheet() const {
    Sheet();
    return FBook.active + 1;
}

void TbsExcel::ClearSheet(int ASheetNumber) {
    // Goes through SheetIndex, so a numbered sheet becomes active before it is cleared.
    TSheet& sheet = FBook.sheets[SheetIndex(ASheetNumber)];
    for (auto it = sheet.cells.begin(); it != sheet.cells.end();) {
        it->second.value = QVariant();
        it->second.formula.clear();
        // Cells with a non-default format are kept with their values emptied; the rest are erased.
        it = it->second.format.IsDefault() ? sheet.cells.erase(it) : std::next(it);
    }
}

void TbsExcel::DeleteSheet(int ASheetNumber) {
    const int index = SheetIndex(ASheetNumber);
    if (FBook.sheets.size() == 1)
        Raise(QString::fromUtf8("A planilha \"%1\" é a única da pasta de trabalho e não pode ser excluída.")
                  .arg(FBook.sheets[index].name));
    int visible = 0;
    // Counts the visible sheets.
    for (const TSheet& s : FBook.sheets) visible += s.hidden ? 0 : 1;
    // A hidden sheet can still be deleted even when only one sheet is visible.
    if (!FBook.sheets[index].hidden && visible == 1)
        Raise(QString::fromUtf8("A planilha \"%1\" é a única visível e não pode ser excluída.")
                  .arg(FBook.sheets[index].name));
    FBook.sheets.erase(FBook.sheets.begin() + index);
    // The sheet that slides into the deleted position becomes active. When the last sheet is
    // deleted, the index is clamped to the new last sheet: deleting index 2 of 3 makes index 1
    // active.
    FBook.active = qMin(index, static_cast<int>(FBook.sheets.size()) - 1);
}

void TbsExcel::HideSheet(int ASheetNumber, bool AVisible) {
    const int index = SheetIndex(ASheetNumber);
    // The visible-count check runs only when hiding a sheet that is currently visible; showing a
    // sheet is always allowed.
    if (!AVisible && !FBook.sheets[index].hidden) {
        int visible = 0;
        for (const TSheet& s : FBook.sheets) visible += s.hidden ? 0 : 1;
        if (visible == 1)
            Raise(QString::fromUtf8("A planilha \"%1\" é a única visível e não pode ser ocultada.")
                      .arg(FBook.sheets[index].name));
    }
    FBook.sheets[index].hidden = !AVisible;
}

void TbsExcel::RenameSheet(const QString& ASheetName, int ASheetNumber) {
    const int index = SheetIndex(ASheetNumber);
    // CheckSheetName gets the sheet's own index along with the new name.
    CheckSheetName(FBook, ASheetName, index);
    FBook.sheets[index].name = ASheetName;
}

// ---- selection and range formatting ------------------------------------------------------------

TRange TbsExcel::RangeOf(const QString& ACellFrom, const QString& ACellTo) {
    const auto [row1, col1] = ParseCellName(ACellFrom);
    const auto [row2, col2] = ParseCellName(ACellTo);
    // Takes the minimum and maximum of the corners, so ("C10", "A1") gives A1:C10.
    return TRange{qMin(row1, row2), qMin(col1, col2), qMax(row1, row2), qMax(col1, col2)};
}

void TbsExcel::SelectAll() {
    // Covers the whole sheet, far more cells than SelectForFormat accepts.
    Sheet().selection = TRange{1, 1, MaxRows, MaxColumns};
}

void TbsExcel::SelectRange(const QString& ACellFrom, const QString& ACellTo) {
    TSheet& sheet = Sheet();
    // Replaces any earlier selection, including one from SelectAll.
    sheet.selection = RangeOf(ACellFrom, ACellTo);
}

QString TbsExcel::Selection() const {
    const TRange& s = Sheet().selection;
    // An empty selection gives an empty string instead of a name.
    return s.IsEmpty() ? QString() : s.Name();
}

TRange TbsExcel::SelectForFormat(const QString& ACellFrom, const QString& ACellTo) {
    // The selection changes even when the size check below raises.
    SelectRange(ACellFrom, ACellTo);
    const TRange r = Sheet().selection;
    // For example, A1:J100001 has 1000010 cells and raises.
    if (r.CellCount() > MaxFormattedCells)
        Raise(QString::fromUtf8("O intervalo %1 tem mais de %2 células para formatar.")
                  .arg(r.Name(), FormatFloat("#,##0", MaxFormattedCells)));
    return r;
}

void TbsExcel::FormatRange(const QString& ACellFrom, const QString& ACellTo,
                           const std::function<void(TCellFormat&)>& change) {
    const TRange r = SelectForFormat(ACellFrom, ACellTo);
    TSheet& sheet = Sheet();
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) change(sheet.cells[{row, col}].format);
    // Erases the cells created above that are still empty and still carry the default format.
    DropEmptyCells(sheet, r);
}

void TbsExcel::FormatLines(const QString& ACellFrom, const QString& ACellTo, bool allSides, TCellBorderItem item,
                           const std::function<void(TLine&)>& change) {
    const TRange r = SelectForFormat(ACellFrom, ACellTo);
    TSheet& sheet = Sheet();
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) {
            TCellFormat& f = sheet.cells[{row, col}].format;
            // Changes all four sides of every cell; item is not read on this path.
            if (allSides) {
                for (TLine& side : f.sides) change(side);
                continue;
            }
            switch (item) {
                case cbiEdgeTop:
                    // Edge items change only the cells on that edge of the range.
                    if (row == r.row1) change(f.sides[sideTop]);
                    break;
                case cbiEdgeBottom:
                    if (row == r.row2) change(f.sides[sideBottom]);
                    break;
                case cbiEdgeLeft:
                    if (col == r.col1) change(f.sides[sideLeft]);
                    break;
                case cbiEdgeRight:
                    if (col == r.col2) change(f.sides[sideRight]);
                    break;
                case cbiInsideHorizontal:
                    // Inside lines are set on both neighbouring cells. For rows 1 to 3, row 1 gets
                    // its bottom, row 2 its top and bottom, and row 3 its top, so both cells agree
                    // on each shared line.
                    if (row > r.row1) change(f.sides[sideTop]);
                    if (row < r.row2) change(f.sides[sideBottom]);
                    break;
                case cbiInsideVertical:
                    if (col > r.col1) change(f.sides[sideLeft]);
                    if (col < r.col2) change(f.sides[sideRight]);
                    break;
                case cbiDiagonalDown:
                    // Diagonals go on every cell of the range.
                    change(f.diagonalDown);
                    break;
                case cbiDiagonalUp:
                    change(f.diagonalUp);
                    break;
            }
        }
    DropEmptyCells(sheet, r);
}

void TbsExcel::SetColor(const QString& ACellFrom, const QString& ACellTo) {
    // Uses the colour stored by the one-argument SetCellColor, which is never ccNone.
    SetCellColor(FCellColor, ACellFrom, ACellTo);
}

void TbsExcel::SetCellColor(TCellColor ACellColor, const QString& ACellFrom, const QString& ACellTo) {
    // ccNone becomes white here, so this call never removes a fill; SetCellFull and WriteCellFull
    // pass ccNone straight to ApplyFill.
    FormatRange(ACellFrom, ACellTo, [&](TCellFormat& f) { ApplyFill(f, ACellColor == ccNone ? ccWhite : ACellColor); });
}

void TbsExcel::SetStyle(const QString& ACellFrom, const QString& ACellTo) {
    SetCellStyle(CellStyle, ACellFrom, ACellTo);
}

void TbsExcel::SetCellStyle(TCellStyle ACellStyle, const QString& ACellFrom, const QString& ACellTo) {
    FormatRange(ACellFrom, ACellTo, [&](TCellFormat& f) {
        f.patterned = true;
        f.pattern = ACellStyle;
    });
}

void TbsExcel::SetAlignment(const QString& ACellFrom, const QString& ACellTo) {
    SetCellAlignment(CellAlignment, ACellFrom, ACellTo);
}

void TbsExcel::SetCellAlignment(TCellAlignment ACellAlignment, const QString& ACellFrom, const QString& ACellTo) {
    FormatRange(ACellFrom, ACellTo, [&](TCellFormat& f) {
        f.aligned = true;
        f.alignment = ACellAlignment;
    });
}

void TbsExcel::SetBorder(const QString& ACellFrom, const QString& ACellTo) {
    SetCellBorder(CellBorder, ACellFrom, ACellTo);
}

void TbsExcel::SetCellBorder(TCellBorder ACellBorder, const QString& ACellFrom, const QString& ACellTo) {
    // With allSides true, cbiEdgeTop is ignored; only the weight changes, and existing style and
    // colour stay.
    FormatLines(ACellFrom, ACellTo, true, cbiEdgeTop, [&](TLine& line) { ApplyWeight(line, ACellBorder); });
}

void TbsExcel::SetLineStyle(const QString& ACellFrom, const QString& ACellTo) {
    SetCellLineStyle(CellLineStyle, ACellFrom, ACellTo);
}

void TbsExcel::SetCellLineStyle(TCellLineStyle ACellLineStyle, const QString& ACellFrom, const QString& ACellTo) {
    FormatLines(ACellFrom, ACellTo, true, cbiEdgeTop, [&](TLine& line) { ApplyLineStyle(line, ACellLineStyle); });
}

void TbsExcel::SetBorders(const QString& ACellFrom, const QString& ACellTo) {
    // The border colour is always black on this path.
    SetCellBorders(CellBorderItem, CellBorder, clBlack, CellLineStyle, ACellFrom, ACellTo);
}

void TbsExcel::SetCellBorders(TCellBorderItem ACellBorderItem, TCellBorder ACellBorder, TColor ACellColor,
                              TCellLineStyle ACellLineStyle, const QString& ACellFrom, const QString& ACellTo) {
    FormatLines(ACellFrom, ACellTo, false, ACellBorderItem, [&](TLine& line) {
        // Style goes last, so clsLineStyleNone clears the weight and colour set just before it.
        ApplyWeight(line, ACellBorder);
        line.color = ACellColor;
        ApplyLineStyle(line, ACellLineStyle);
    });
}

void TbsExcel::SetCellFull(const QString& ACellFrom, const QString& ACellTo, TCellColor ACellColor,
                           TCellStyle ACellStyle, TCellAlignment AAlignment, TCellBorder ACellBorder,
                           TCellLineStyle ACellLineStyle) {
    FormatRange(ACellFrom, ACellTo, [&](TCellFormat& f) {
        ApplyFill(f, ACellColor);
        f.patterned = true;
        f.pattern = ACellStyle;
        f.aligned = true;
        f.alignment = AAlignment;
        for (TLine& side : f.sides) {
            ApplyWeight(side, ACellBorder);
            // Style comes after weight, as in SetCellBorders.
            ApplyLineStyle(side, ACellLineStyle);
        }
    });
}

void TbsExcel::SetColWidth(double AColWidth, const QString& ACellFrom, const QString& ACellTo) {
    // Checked before selecting, so a bad width leaves the selection unchanged.
    CheckBetween(AColWidth, 0, 255, "A largura de coluna");
    SelectRange(ACellFrom, ACellTo);
    TSheet& sheet = Sheet();
    // The row limits are not read, and the selection stays on the range afterwards.
    for (int col = sheet.selection.col1; col <= sheet.selection.col2; ++col) sheet.columnWidths[col] = AColWidth;
}

void TbsExcel::SetRowHeight(double ARowHeight, const QString& ACellFrom, const QString& ACellTo) {
    CheckBetween(ARowHeight, 0, 409, "A altura de linha");
    SelectRange(ACellFrom, ACellTo);
    TSheet& sheet = Sheet();
    // Compares the row span instead of the cell count. For example, rows 1 to 1000001 give a span
    // of 1000000 and raise.
    if (sheet.selection.row2 - sheet.selection.row1 >= MaxFormattedCells)
        Raise(QString::fromUtf8("O intervalo %1 tem linhas demais para formatar.").arg(sheet.selection.Name()));
    for (int row = sheet.selection.row1; row <= sheet.selection.row2; ++row) sheet.rowHeights[row] = ARowHeight;
}

void TbsExcel::SetCellFontName(const QString& AFontName, const QString& ACellFrom, const QString& ACellTo) {
    // A blank name raises before anything is selected.
    if (AFontName.trimmed().isEmpty()) Raise(QString::fromUtf8("Informe o nome da fonte."));
    // The trimmed name is what gets stored.
    FormatRange(ACellFrom, ACellTo, [&](TCellFormat& f) { f.fontName = AFontName.trimmed(); });
}

void TbsExcel::SetCellFontColor(TColor AFontColor, const QString& ACellFrom, const QString& ACellTo) {
    FormatRange(ACellFrom, ACellTo, [&](TCellFormat& f) {
        f.fontColored = true;
        // fontColored marks the colour as set, so default-coloured text is not treated the same as
        // an explicit colour.
        f.fontColor = AFontColor;
    });
}

void TbsExcel::SetCellFontSize(double AFontSize, const QString& ACellFrom, const QString& ACellTo) {
    CheckBetween(AFontSize, 1, 409, "O tamanho de fonte");
    // Range 1 to 409, checked before the range is selected.
    FormatRange(ACellFrom, ACellTo, [&](TCellFormat& f) { f.fontSize = AFontSize; });
}

void TbsExcel::SetCellFontStyle(TFontStyle AFontStyle, const QString& ACellFrom, const QString& ACellTo) {
    FormatRange(ACellFrom, ACellTo, [&](TCellFormat& f) { ApplyFontStyle(f, AFontStyle); });
}

void TbsExcel::SetCellFontFull(const QString& ACellFrom, const QString& ACellTo, const QString& AFontName,
                               TColor AFontColor, double AFontSize, TFontStyle AFontStyle) {
    if (AFontName.trimmed().isEmpty()) Raise(QString::fromUtf8("Informe o nome da fonte."));
    // Both checks run before any cell changes.
    CheckBetween(AFontSize, 1, 409, "O tamanho de fonte");
    FormatRange(ACellFrom, ACellTo, [&](TCellFormat& f) {
        f.fontName = AFontName.trimmed();
        f.fontColored = true;
        f.fontColor = AFontColor;
        f.fontSize = AFontSize;
        ApplyFontStyle(f, AFontStyle);
    });
}

void TbsExcel::MergeCell(const QString& ACellFrom, const QString& ACellTo) {
    const TRange r = SelectForFormat(ACellFrom, ACellTo);
    TSheet& sheet = Sheet();
    // Returns after the selection and size check, without checking overlaps and without recording
    // a merge.
    if (r.CellCount() == 1) return;  // a cell alone is already what a merge gives
    // Raises before any cell is emptied, so a refused merge changes no values.
    for (const TRange& m : sheet.merged)
        if (m.Overlaps(r))
            Raise(QString::fromUtf8("O intervalo %1 se sobrepõe ao intervalo mesclado %2.").arg(r.Name(), m.Name()));
    for (auto& [at, cell] : sheet.cells)
        if (r.Contains(at.first, at.second) && at != std::pair{r.row1, r.col1}) {
            cell.value = QVariant();
            cell.formula.clear();
        }
    // Emptied cells stay in the map even when their format is default.
    sheet.merged << r;
}

void TbsExcel::DropEmptyCells(TSheet& sheet, const TRange& r) {
    for (int row = r.row1; row <= r.row2; ++row)
        for (auto it = sheet.cells.lower_bound({row, r.col1});
             it != sheet.cells.end() && it->first.first == row && it->first.second <= r.col2;)
            it = !it->second.HasContent() && it->second.format.IsDefault() ? sheet.cells.erase(it) : std::next(it);
}

// ---- cells --------------------------------------------------------------------------------------

void TbsExcel::ChangeCell(int ARow, int ACol, const std::function<void(TCell&)>& change) {
    TSheet& sheet = Sheet();
    // The address is validated before indexing, so a bad address never creates a map entry.
    CheckCell(ARow, ACol);
    TCell& cell = sheet.cells[{ARow, ACol}];
    change(cell);
    // Erases the cell if the change left it empty with the default format, so clearing an
    // unformatted cell removes it entirely.
    if (!cell.HasContent() && cell.format.IsDefault()) sheet.cells.erase({ARow, ACol});
}

void TbsExcel::WriteCell(int ARow, int ACol, const QVariant& AValue) {
    // Raises before the handler runs when nothing is open.
    Sheet();
    QVariant value = AValue;
    bool Continue = true;
    if (OnBeforeWriteCell) OnBeforeWriteCell(*this, ARow, ACol, value, Continue);
    if (!Continue) return;
    // Checked after the handler, because the handler can change the address.
    CheckCell(ARow, ACol);
    // Converted before the cell is touched, so a refused value leaves the cell as it was.
    const QVariant stored = CellValue(value, ARow, ACol);
    ChangeCell(ARow, ACol, [&](TCell& cell) {
        cell.value = stored;
        cell.formula.clear();
    });
    // The after-handler receives the value returned by the before-handler, not the converted one
    // stored in the cell.
    if (OnAfterWriteCell) OnAfterWriteCell(*this, ARow, ACol, value);
}

void TbsExcel::WriteCellEx(const QString& ACol, int ARow, const QVariant& AValue) {
    WriteCell(ARow, ParseColumnLetters(ACol), AValue);
}

QString TbsExcel::ReadCell(int ARow, int ACol) {
    Sheet();
    bool Continue = true;
    if (OnBeforeReadCell) OnBeforeReadCell(*this, ARow, ACol, Continue);
    // A cancelled read returns empty and skips the after-handler.
    if (!Continue) return {};
    CheckCell(ARow, ACol);
    QString result;
    const TSheet& sheet = Sheet();
    const auto found = sheet.cells.find({ARow, ACol});
    if (found != sheet.cells.end()) {
        const TCell& cell = found->second;
        // A formula takes precedence over any stored value.
        if (!cell.formula.isEmpty())
            result = cell.formula;
        else if (cell.value.typeId() == QMetaType::Bool)
            result = cell.value.toBool() ? "True" : "False";
        else if (cell.value.typeId() == QMetaType::Double)
            result = NumberText(cell.value.toDouble(), cell.format.numberFormat);
        else
            result = cell.value.toString();
    }
    // Also runs for empty cells, with an empty result.
    if (OnAfterReadCell) OnAfterReadCell(*this, ARow, ACol, result);
    return result;
}

QString TbsExcel::ReadCellEx(const QString& ACol, int ARow) {
    return ReadCell(ARow, ParseColumnLetters(ACol));
}

void TbsExcel::ClearCell(int ARow, int ACol) {
    ChangeCell(ARow, ACol, [](TCell& cell) {
        cell.value = QVariant();
        cell.formula.clear();
    });
}

void TbsExcel::ClearCellEx(const QString& ACol, int ARow) {
    ClearCell(ARow, ParseColumnLetters(ACol));
}

void TbsExcel::FormulaExcel(int ARow, int ACol, const QString& AFormula) {
    Sheet();
    QString formula = AFormula;
    bool Continue = true;
    if (OnBeforeWriteFormula) OnBeforeWriteFormula(*this, ARow, ACol, formula, Continue);
    if (!Continue) return;
    CheckCell(ARow, ACol);
    // Trimmed after the handler, so the handler sees the text untrimmed. For example, "
    // SUM(A1:A3) " becomes "=SUM(A1:A3)".
    formula = formula.trimmed();
    if (!formula.startsWith('=')) formula.prepend('=');
    // A blank input or a lone "=" both end up as "=" and raise.
    if (formula.size() == 1) Raise(QString::fromUtf8("A fórmula da célula %1 está vazia.").arg(CellName(ARow, ACol)));
    // The 8192-character limit counts the leading "=".
    if (formula.size() > 8192)
        Raise(QString::fromUtf8("A fórmula da célula %1 passa de 8192 caracteres.").arg(CellName(ARow, ACol)));
    ChangeCell(ARow, ACol, [&](TCell& cell) {
        // Clears the value, so the cell holds only the formula.
        cell.value = QVariant();
        cell.formula = formula;
    });
    if (OnAfterWriteFormula) {
        // ReadCell also fires the read handlers, which can change or cancel the text passed here.
        const QString text = ReadCell(ARow, ACol);
        OnAfterWriteFormula(*this, ARow, ACol, text);
    }
}

void TbsExcel::FormulaExcelEx(const QString& ACol, int ARow, const QString& AFormula) {
    FormulaExcel(ARow, ParseColumnLetters(ACol), AFormula);
}

void TbsExcel::SetCellNumberFormat(const QString& ACol, int ARow, const QString& ACellNumberFormat) {
    const int col = ParseColumnLetters(ACol);
    // An empty format string can leave the cell's format default, and ChangeCell then erases a
    // cell that has no content.
    ChangeCell(ARow, col, [&](TCell& cell) { cell.format.numberFormat = ACellNumberFormat; });
}

void TbsExcel::SetCellNumberCurrency(const QString& ACol, int ARow) {
    // The same pattern for positive and negative amounts, the negative one with a leading minus.
    SetCellNumberFormat(ACol, ARow, QString::fromUtf8("\"R$\" #,##0.00;-\"R$\" #,##0.00"));
}

void TbsExcel::SetCellColWidth(double AWidth, int ARow, int ACol) {
    CheckBetween(AWidth, 0, 255, "A largura de coluna");
    TSheet& sheet = Sheet();
    // The row must be valid, although only the column is used.
    CheckCell(ARow, ACol);
    sheet.columnWidths[ACol] = AWidth;
}

void TbsExcel::SetCellRowHeight(double AHeight, int ARow, int ACol) {
    CheckBetween(AHeight, 0, 409, "A altura de linha");
    TSheet& sheet = Sheet();
    CheckCell(ARow, ACol);
    // The column must be valid, although only the row is used.
    sheet.rowHeights[ARow] = AHeight;
}

void TbsExcel::WriteCellFull(int ARow, int ACol, const QVariant& AValue, const QString& AFormat,
                             TCellAlignment AAlignment, const QString& AFontName, double AFontSize, TColor AFontColor,
                             TFontStyle AFontStyle, TCellColor ACellColor, TCellStyle ACellStyle,
                             TCellBorder ACellBorder, TCellLineStyle ACellLineStyle) {
    if (AFontName.trimmed().isEmpty()) Raise(QString::fromUtf8("Informe o nome da fonte."));
    // Both checks run before the cell changes.
    CheckBetween(AFontSize, 1, 409, "O tamanho de fonte");
    // The format is applied first. If OnBeforeWriteCell then cancels the write, or the value is
    // refused, the new format stays on the cell.
    ChangeCell(ARow, ACol, [&](TCell& cell) {
        TCellFormat& f = cell.format;
        f.numberFormat = AFormat;
        f.aligned = true;
        f.alignment = AAlignment;
        f.fontName = AFontName.trimmed();
        f.fontSize = AFontSize;
        f.fontColored = true;
        f.fontColor = AFontColor;
        ApplyFontStyle(f, AFontStyle);
        ApplyFill(f, ACellColor);
        f.patterned = true;
        f.pattern = ACellStyle;
        for (TLine& side : f.sides) {
            ApplyWeight(side, ACellBorder);
            ApplyLineStyle(side, ACellLineStyle);
        }
    });
    // Runs the write handlers and value checks like any other write.
    WriteCell(ARow, ACol, AValue);
}
