/*
 * Cell-address and sheet-name helpers for the workbook model. They turn "B7" or column letters
 * into row and column numbers and back, hold them to the sheet's limits, and check a sheet name
 * against the file format and the other sheets. They also give the palette colour of a TCellColor.
 * Every failure is an EbsExcelError whose message is shown to the user.
 */
#include "ExcelWorkbook.h"

#include <QRegularExpression>

#include "FormatSettings.h"
#include "SpreadsheetColumns.h"

namespace bsExcel {

quint32 PaletteRgb(TCellColor color) {
    // The spreadsheet's default palette, index 1 to 56.
    static const quint32 kPalette[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    // ccBlack is 1, so the colour's ordinal less one indexes the table. ccNone, and any value
    // outside ccBlack..ccGray90, gives 0xFFFFFF rather than reading past the table.
    return color >= ccBlack && color <= ccGray90 ? kPalette[color - 1] : 0xFFFFFF;
}

QString TRange::Name() const {
    return CellName(row1, col1) + ":" + CellName(row2, col2);
}

std::pair<int, int> ParseCellName(const QString& name) {
    // One or two letters, then a row of one to seven digits with no leading zero, each optionally
    // after "$". The input is trimmed and upper-cased first, so "$b$7" gives (7, 2). Seven digits
    // can still exceed MaxRows, which CheckCell then rejects.
    static const QRegularExpression kCell(QStringLiteral("^\\$?([A-Z]{1,2})\\$?([1-9][0-9]{0,6})$"));
    const QRegularExpressionMatch m = kCell.match(name.trimmed().toUpper());
    if (!m.hasMatch()) throw EbsExcelError(QString::fromUtf8("Endereço de célula inválido: \"%1\".").arg(name));
    const int row = m.captured(2).toInt();
    const int col = ParseColumnLetters(m.captured(1));
    CheckCell(row, col);
    return {row, col};
}

int ParseColumnLetters(const QString& letters) {
    static const QRegularExpression kLetters(QStringLiteral("^[A-Z]{1,2}$"));
    if (!kLetters.match(letters.trimmed().toUpper()).hasMatch())
        throw EbsExcelError(QString::fromUtf8("Coluna inválida: \"%1\". Use as letras de A a ZZ.").arg(letters));
    return Get_NumberCol(letters);
}

void CheckCell(int row, int col) {
    if (row < 1 || row > MaxRows)
        throw EbsExcelError(QString::fromUtf8("A linha %1 está fora da planilha (1 a %2).")
                                .arg(row)
                                .arg(FormatFloat("#,##0", MaxRows)));
    if (col < 1 || col > MaxColumns)
        throw EbsExcelError(
            QString::fromUtf8("A coluna %1 está fora da planilha (1 a %2, \"ZZ\").").arg(col).arg(MaxColumns));
}

QString CellName(int row, int col) {
    return Get_LetterCol(static_cast<quint16>(col)) + QString::number(row);
}

// An except that indexes no sheet compares the name with every sheet. The 31-character limit
// counts the UTF-16 code units of the untrimmed name.
void CheckSheetName(const TWorkbook& book, const QString& name, int except) {
    static const QRegularExpression kForbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    if (name.trimmed().isEmpty() || name.size() > 31 || name.contains(kForbidden) || name.startsWith('\'') ||
        name.endsWith('\''))
        throw EbsExcelError(
            QString::fromUtf8("Nome de planilha inválido: \"%1\". Use até 31 caracteres, sem [ ] : * ? / \\ e sem "
                              "apóstrofo no início ou no fim.")
                .arg(name));
    for (int i = 0; i < static_cast<int>(book.sheets.size()); ++i)
        if (i != except && book.sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            throw EbsExcelError(QString::fromUtf8("Já existe uma planilha chamada \"%1\".").arg(name));
}

}  // namespace bsExcel
