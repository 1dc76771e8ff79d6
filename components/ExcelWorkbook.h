// components/ExcelWorkbook.h — a spreadsheet workbook held in memory: its sheets, their cells (a value
// or a formula, and a format), column widths, row heights and merged ranges; the formatting
// enumerations of the spreadsheet component; cell addresses ("B7", row and column numbers).
#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Colors.h"

class EbsExcelError : public std::runtime_error {
public:
    explicit EbsExcelError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

namespace bsExcel {

// Fill patterns.
enum TCellStyle {
    csAutomatic,
    csChecker,
    csCrissCross,
    csDown,
    csGray16,
    csGray25,
    csGray50,
    csGray75,
    csGray8,
    csGrid,
    csHorizontal,
    csLightDown,
    csLightHorizontal,
    csLightUp,
    csLightVertical,
    csNone,
    csSemiGray75,
    csSolid,
    csUp,
    csVertical
};
// The ordinal is the index in the spreadsheet's 56-colour palette; ccNone is no colour.
enum TCellColor {
    ccNone,
    ccBlack,
    ccWhite,
    ccRed,
    ccLime,
    ccBlue,
    ccYellow,
    ccFuchsia,
    ccCyan,
    ccMaroon,
    ccGreen,
    ccNavy,
    ccOlive,
    ccPurple,
    ccTeal,
    ccSilver,
    ccGray,
    ccAutumn,
    ccBullet,
    ccIvory,
    ccLavender,
    ccViolet,
    ccSalmon,
    ccWinter,
    ccPallidBlue,
    ccDarkPetroleum,
    ccPink,
    ccYellowColor,
    ccLightGreen,
    ccVioletColor,
    ccMaroonColor,
    ccPetroleum,
    ccBlueColor,
    ccTurquoise,
    ccPallidGreen,
    ccMoney,
    ccLightYellow,
    ccIce,
    ccLightPink,
    ccLightViolet,
    ccCream,
    ccSkyColor,
    ccWaterGreen,
    ccLemon,
    ccGold,
    ccOrange,
    ccSummer,
    ccMediumBlue,
    ccGray40,
    ccDarkBlue,
    ccSpring,
    ccBlackGreen,
    ccGray80,
    ccDarkRed,
    ccBulletColor,
    ccIndianBlue,
    ccGray90
};
enum TCellAlignment { ceaLeft, ceaCenter, ceaRight };
enum TFontStyle { fsNormal, fsItalic, fsBold, fsBoldItalic };
enum TCellBorder { cbHairline, cbThin, cbMedium, cbThick };  // line weight
enum TCellLineStyle {
    clsContinuous,
    clsDash,
    clsDashDot,
    clsDashDotDot,
    clsDot,
    clsDouble,
    clsSlantDashDot,
    clsLineStyleNone
};
enum TCellBorderItem {
    cbiInsideHorizontal,
    cbiInsideVertical,
    cbiDiagonalDown,
    cbiDiagonalUp,
    cbiEdgeBottom,
    cbiEdgeLeft,
    cbiEdgeRight,
    cbiEdgeTop
};

// The palette colour of a TCellColor other than ccNone, as 0xRRGGBB.
quint32 PaletteRgb(TCellColor color);

constexpr int MaxRows = 1048576;  // what a sheet of the file format holds
constexpr int MaxColumns = 702;   // as far as column letters reach here: "ZZ"
constexpr int MaxCellText = 32767;

struct TLine {
    bool present = false;
    TCellBorder weight = cbThin;
    TCellLineStyle lineStyle = clsContinuous;
    TColor color = 0;
    bool operator==(const TLine&) const = default;
};

enum TSide { sideLeft, sideTop, sideRight, sideBottom };

struct TCellFormat {
    QString numberFormat;  // empty: general
    bool aligned = false;
    TCellAlignment alignment = ceaLeft;
    QString fontName;     // empty: the workbook's default font
    double fontSize = 0;  // 0: the default size
    bool fontColored = false;
    TColor fontColor = 0;
    bool bold = false;
    bool italic = false;
    bool filled = false;
    quint32 fillRgb = 0;  // 0xRRGGBB
    bool patterned = false;
    TCellStyle pattern = csAutomatic;
    TLine sides[4];  // by TSide
    TLine diagonalDown, diagonalUp;
    bool operator==(const TCellFormat&) const = default;
    bool IsDefault() const { return *this == TCellFormat{}; }
};

struct TCell {
    QVariant value;   // QString, bool or double; null when the cell holds no value
    QString formula;  // with its leading "="; a cell holds either a formula or a value
    TCellFormat format;
    bool HasContent() const { return !formula.isEmpty() || !value.isNull(); }
};

// Rows and columns from 1; from ≤ to.
struct TRange {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool IsEmpty() const { return row1 == 0; }
    bool Contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool Overlaps(const TRange& o) const {
        return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
    }
    qint64 CellCount() const { return qint64(row2 - row1 + 1) * (col2 - col1 + 1); }
    QString Name() const;  // "A1:C10"
    bool operator==(const TRange&) const = default;
};

struct TSheet {
    QString name;
    bool hidden = false;
    std::map<std::pair<int, int>, TCell> cells;  // by (row, column): row order
    std::map<int, double> columnWidths;          // in characters, by column
    std::map<int, double> rowHeights;            // in points, by row
    QList<TRange> merged;
    TRange selection;  // the range selected last; empty when none was
};

struct TWorkbook {
    std::vector<TSheet> sheets;
    int active = 0;  // index in sheets
};

// "B7" (letters A to ZZ, any case, "$" allowed) → (7, 2); EbsExcelError for anything else.
std::pair<int, int> ParseCellName(const QString& name);
// "A" to "ZZ", any case, blanks around → 1 to 702; EbsExcelError for anything else.
int ParseColumnLetters(const QString& letters);
// EbsExcelError unless 1 ≤ row ≤ MaxRows and 1 ≤ col ≤ MaxColumns.
void CheckCell(int row, int col);
QString CellName(int row, int col);
// A sheet name the file format accepts and no other sheet of the workbook holds (compared without
// case); EbsExcelError otherwise. `except` is the index of the sheet being renamed.
void CheckSheetName(const TWorkbook& book, const QString& name, int except);

}  // namespace bsExcel
