/*
 * Saves and loads bsExcel workbooks as .xlsx files. Saving drives the libxlsxwriter functions that
 * XlsxWriterLibrary supplies. WriteSheet sets each sheet's column widths, row heights, merges,
 * cells and selection, while TFormats makes one library format per distinct TCellFormat.
 * Everything goes into a temporary file, which then replaces the target. Loading opens the zip
 * with minizip and follows the package relationships to the workbook, shared strings and styles
 * parts. ReadStyles turns the styles into TCellFormats by index, and TSheetReader reads each
 * worksheet, expanding shared formulas with MoveReferences. Failures surface as EbsExcelError,
 * with a message naming the file.
 */
#include "ExcelFile.h"

#include "CheckedFileWriter.h"
#include "FailureCause.h"
#include "SpreadsheetColumns.h"
#include "XlsxWriterLibrary.h"

#include <unzip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace bsExcel {

namespace {

// ---- writing ---------------------------------------------------------------------------------

[[noreturn]] void RaiseWriteError(const QString& path, const QString& reason) {
    throw EbsExcelError(QString::fromUtf8("Não foi possível gravar a planilha \"%1\". %2").arg(path, reason));
}

lxw_color_t LxwRgb(quint32 rgb) {
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;  // 0 means "no colour" to the library
}

lxw_color_t LxwColor(TColor color) {
    // Bytes 0 and 2 of ColorToRGB's value are swapped to give the library's 0xRRGGBB: 0x0000FF
    // becomes 0xFF0000. A result of 0 then goes through LxwRgb as black.
    const quint32 bgr = static_cast<quint32>(ColorToRGB(color));
    return LxwRgb(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
}

uint8_t LxwPattern(TCellStyle style) {
    static const uint8_t kPatterns[] = {LXW_PATTERN_SOLID,
                                        LXW_PATTERN_DARK_GRID,
                                        LXW_PATTERN_LIGHT_TRELLIS,
                                        LXW_PATTERN_DARK_DOWN,
                                        LXW_PATTERN_GRAY_125,
                                        LXW_PATTERN_LIGHT_GRAY,
                                        LXW_PATTERN_MEDIUM_GRAY,
                                        LXW_PATTERN_DARK_GRAY,
                                        LXW_PATTERN_GRAY_0625,
                                        LXW_PATTERN_LIGHT_GRID,
                                        LXW_PATTERN_DARK_HORIZONTAL,
                                        LXW_PATTERN_LIGHT_DOWN,
                                        LXW_PATTERN_LIGHT_HORIZONTAL,
                                        LXW_PATTERN_LIGHT_UP,
                                        LXW_PATTERN_LIGHT_VERTICAL,
                                        LXW_PATTERN_NONE,
                                        LXW_PATTERN_DARK_TRELLIS,
                                        LXW_PATTERN_SOLID,
                                        LXW_PATTERN_DARK_UP,
                                        LXW_PATTERN_DARK_VERTICAL};
    // The table is indexed by the TCellStyle value, so its 20 entries follow the enum's order and
    // style must be below 20.
    return kPatterns[style];
}

// The file format has one style per line, weight and dash pattern together.
uint8_t LxwBorder(const TLine& line) {
    if (!line.present) return LXW_BORDER_NONE;
    // Dashed kinds have only two widths in the file, so medium and thick both pick the medium
    // dashed style.
    const bool heavy = line.weight >= cbMedium;
    switch (line.lineStyle) {
        case clsContinuous: {
            static const uint8_t kWeights[] = {LXW_BORDER_HAIR, LXW_BORDER_THIN, LXW_BORDER_MEDIUM, LXW_BORDER_THICK};
            // The table is indexed by the TCellBorder value; its four entries run from hairline to
            // thick.
            return kWeights[line.weight];
        }
        case clsDash:
            return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
        case clsDashDot:
            return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
        case clsDashDotDot:
            return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
        // Dotted, double and slanted dash-dot lines have one width only, so the weight is dropped.
        case clsDot:
            return LXW_BORDER_DOTTED;
        case clsDouble:
            return LXW_BORDER_DOUBLE;
        case clsSlantDashDot:
            return LXW_BORDER_SLANT_DASH_DOT;
        case clsLineStyleNone:
            return LXW_BORDER_NONE;
    }
    return LXW_BORDER_NONE;
}

// Sets on a library format only the parts of the cell format that are set, so every unset part
// keeps the library's default.
void ApplyFormat(const TXlsxWriterApi& api, lxw_format* f, const TCellFormat& c) {
    if (!c.numberFormat.isEmpty()) api.format_set_num_format(f, c.numberFormat.toUtf8().constData());
    if (c.aligned) {
        static const uint8_t kAlign[] = {LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
        api.format_set_align(f, kAlign[c.alignment]);
    }
    if (!c.fontName.isEmpty()) api.format_set_font_name(f, c.fontName.toUtf8().constData());
    if (c.fontSize > 0) api.format_set_font_size(f, c.fontSize);
    if (c.fontColored) api.format_set_font_color(f, LxwColor(c.fontColor));
    if (c.bold) api.format_set_bold(f);
    if (c.italic) api.format_set_italic(f);
    // A solid pattern is only its colour: without one there is no fill.
    const uint8_t pattern = c.patterned ? LxwPattern(c.pattern) : uint8_t(LXW_PATTERN_SOLID);
    // Unpatterned with a fill gives solid plus its colour. A pattern without a fill gives the
    // pattern with no background colour set. Unpatterned without a fill, or the None pattern, sets
    // nothing.
    if (pattern != LXW_PATTERN_NONE && (c.filled || pattern != LXW_PATTERN_SOLID)) {
        api.format_set_pattern(f, pattern);
        if (c.filled) api.format_set_bg_color(f, LxwRgb(c.fillRgb));
    }
    using SetStyle = void (*)(lxw_format*, uint8_t);
    using SetColor = void (*)(lxw_format*, lxw_color_t);
    // These tables are indexed by side, so sideLeft, sideTop, sideRight and sideBottom must be 0
    // to 3 in that order to match the calls.
    const SetStyle kStyles[] = {api.format_set_left, api.format_set_top, api.format_set_right, api.format_set_bottom};
    const SetColor kColors[] = {api.format_set_left_color, api.format_set_top_color, api.format_set_right_color,
                                api.format_set_bottom_color};
    for (int side = sideLeft; side <= sideBottom; ++side) {
        // A present side whose style is None writes nothing, the same as an absent side.
        if (!c.sides[side].present || c.sides[side].lineStyle == clsLineStyleNone) continue;
        kStyles[side](f, LxwBorder(c.sides[side]));
        kColors[side](f, LxwColor(c.sides[side].color));
    }
    // The format holds one diagonal line style for both directions: the downward one wins.
    const bool down = c.diagonalDown.present, up = c.diagonalUp.present;
    if (down || up) {
        const TLine& line = down ? c.diagonalDown : c.diagonalUp;
        api.format_set_diag_type(f, down && up ? LXW_DIAGONAL_BORDER_UP_DOWN
                                    : down     ? LXW_DIAGONAL_BORDER_DOWN
                                               : LXW_DIAGONAL_BORDER_UP);
        api.format_set_diag_border(f, LxwBorder(line));
        api.format_set_diag_color(f, LxwColor(line.color));
    }
}

// One library format per distinct cell format.
class TFormats {
public:
    TFormats(const TXlsxWriterApi& api, lxw_workbook* book) : FApi(api), FBook(book) {}
    // A default format gives nullptr, so the cell takes the workbook's default. Otherwise the
    // format handed out last is checked first, then the list is searched, and only an unseen
    // format gets a new library format, made in the workbook.
    lxw_format* Get(const TCellFormat& format) {
        if (format.IsDefault()) return nullptr;
        if (FLast && FMade[*FLast].first == format) return FMade[*FLast].second;  // neighbours mostly share one
        for (size_t i = 0; i < FMade.size(); ++i)
            if (FMade[i].first == format) {
                FLast = i;
                return FMade[i].second;
            }
        lxw_format* made = FApi.workbook_add_format(FBook);
        // A null result from the library is treated as running out of memory.
        if (!made) throw std::bad_alloc();
        ApplyFormat(FApi, made, format);
        FMade.emplace_back(format, made);
        FLast = FMade.size() - 1;
        return made;
    }

private:
    // Held by reference, so the API must outlive this object.
    const TXlsxWriterApi& FApi;
    lxw_workbook* FBook;
    std::vector<std::pair<TCellFormat, lxw_format*>> FMade;
    // Index in FMade of the format returned most recently; empty until the first one.
    std::optional<size_t> FLast;
};

// Turns any library error into a write error that names the file, the place (a sheet, a range or a
// cell) and the library's own text.
void Check(const TXlsxWriterApi& api, lxw_error error, const QString& path, const QString& where) {
    if (error != LXW_NO_ERROR) RaiseWriteError(path, where + ": " + QString::fromUtf8(api.lxw_strerror(error)));
}

void WriteSheet(const TXlsxWriterApi& api, lxw_worksheet* ws, const TSheet& sheet, TFormats& formats,
                const QString& path) {
    // The sheet's rows and columns are 1-based and the library's are 0-based, hence every - 1
    // below.
    for (const auto& [col, width] : sheet.columnWidths)
        Check(api, api.worksheet_set_column(ws, col - 1, col - 1, width, nullptr), path, sheet.name);
    for (const auto& [row, height] : sheet.rowHeights)
        Check(api, api.worksheet_set_row(ws, row - 1, height, nullptr), path, sheet.name);
    for (const TRange& r : sheet.merged) {
        const auto first = sheet.cells.find({r.row1, r.col1});
        // A merged range takes the format of its top-left cell, and no format when that cell is
        // not in the sheet.
        lxw_format* format = first == sheet.cells.end() ? nullptr : formats.Get(first->second.format);
        Check(api, api.worksheet_merge_range(ws, r.row1 - 1, r.col1 - 1, r.row2 - 1, r.col2 - 1, "", format), path,
              sheet.name + "!" + r.Name());
    }
    // Cells after the merges: the first cell of a merged range gets its value back.
    for (const auto& [at, cell] : sheet.cells) {
        const lxw_row_t row = at.first - 1;
        const lxw_col_t col = at.second - 1;
        lxw_format* format = formats.Get(cell.format);
        const QString where = sheet.name + "!" + CellName(at.first, at.second);
        // A formula wins over a value. mid(1) drops the leading '=' that TCell formulas carry,
        // which LoadWorkbook adds when reading.
        if (!cell.formula.isEmpty()) {
            Check(api, api.worksheet_write_formula(ws, row, col, cell.formula.mid(1).toUtf8().constData(), format),
                  path, where);
        } else if (cell.value.typeId() == QMetaType::QString) {
            Check(api, api.worksheet_write_string(ws, row, col, cell.value.toString().toUtf8().constData(), format),
                  path, where);
        } else if (cell.value.typeId() == QMetaType::Bool) {
            Check(api, api.worksheet_write_boolean(ws, row, col, cell.value.toBool(), format), path, where);
        } else if (cell.value.typeId() == QMetaType::Double) {
            Check(api, api.worksheet_write_number(ws, row, col, cell.value.toDouble(), format), path, where);
        } else if (format) {
            Check(api, api.worksheet_write_blank(ws, row, col, format), path, where);
        }
    }
    if (!sheet.selection.IsEmpty()) {
        const TRange& s = sheet.selection;
        api.worksheet_set_selection(ws, s.row1 - 1, s.col1 - 1, s.row2 - 1, s.col2 - 1);
    }
}

// ---- reading ---------------------------------------------------------------------------------

[[noreturn]] void RaiseReadError(const QString& path, const QString& reason) {
    throw EbsExcelError(QString::fromUtf8("Não foi possível abrir a planilha \"%1\". %2").arg(path, reason));
}

// Closes the unzip handle however TArchive's lifetime ends, including when a raised error unwinds
// it.
struct TZipClose {
    void operator()(void* zip) const { unzClose(zip); }
};

class TArchive {
public:
    // A path that unzOpen64 cannot open makes the constructor raise, so a constructed TArchive
    // holds an open archive.
    explicit TArchive(const QString& path) : FPath(path), FZip(unzOpen64(QFile::encodeName(path).constData())) {
        if (!FZip) RaiseReadError(path, QString::fromUtf8("O arquivo não é uma pasta de trabalho .xlsx."));
    }
    // Case-sensitive lookup (the 1). On success it also makes the entry current, and Entry relies
    // on that for the reads that follow.
    bool Has(const QString& name) const { return unzLocateFile(FZip.get(), name.toUtf8().constData(), 1) == UNZ_OK; }
    // The entry's bytes; a missing entry is an error unless `optional`.
    QByteArray Entry(const QString& name, bool optional = false) const {
        if (!Has(name)) {
            if (optional) return {};
            RaiseReadError(FPath, QString::fromUtf8("Falta a parte \"%1\" da pasta de trabalho.").arg(name));
        }
        if (unzOpenCurrentFile(FZip.get()) != UNZ_OK) Corrupt(name);
        QByteArray out;
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(FZip.get(), buffer, sizeof buffer)) > 0) out.append(buffer, n);
        // minizip reports a bad checksum when the entry is closed, so both a failed close and a
        // read error count as corruption.
        if (unzCloseCurrentFile(FZip.get()) != UNZ_OK || n < 0) Corrupt(name);
        return out;
    }

private:
    [[noreturn]] void Corrupt(const QString& name) const {
        RaiseReadError(FPath, QString::fromUtf8("A parte \"%1\" está corrompida.").arg(name));
    }
    QString FPath;
    std::unique_ptr<void, TZipClose> FZip;
};

// Relationship id → target part, resolved against the folder of the part that owns them.
QHash<QString, std::pair<QString, QString>> ReadRelations(const TArchive& zip, const QString& part) {
    // For the part "xl/workbook.xml" the relations are "xl/_rels/workbook.xml.rels". For the empty
    // part, slash is -1 and the name is "_rels/.rels", the package's own relations.
    const int slash = part.lastIndexOf('/');
    const QString folder = part.left(slash + 1);
    const QString relsName = folder + "_rels/" + part.mid(slash + 1) + ".rels";
    QHash<QString, std::pair<QString, QString>> out;  // id → (type, target)
    // The entry is optional, so a part without relations gives an empty table.
    QXmlStreamReader xml(zip.Entry(relsName, true));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Relationship") continue;
        const auto a = xml.attributes();
        QString target = a.value("Target").toString();
        // An absolute target loses its leading slash. A relative one is joined to the folder and
        // cleaned: "worksheets/sheet1.xml" under "xl/" becomes "xl/worksheets/sheet1.xml", and a
        // "../" climbs out of the folder.
        target = target.startsWith('/') ? target.mid(1) : QDir::cleanPath(folder + target);
        out.insert(a.value("Id").toString(), {a.value("Type").toString(), target});
    }
    return out;
}

// Relationship types are compared by their ending only. The first match in the hash's iteration
// order wins, and the result is empty when there is none.
QString TargetOfType(const QHash<QString, std::pair<QString, QString>>& rels, QStringView typeEnd) {
    for (const auto& [type, target] : rels)
        if (type.endsWith(typeEnd)) return target;
    return {};
}

// The text of a string item (<si> or <is>): its runs joined, phonetic hints left out.
QString ReadText(QXmlStreamReader& xml) {
    QString text;
    // Called on the item's start element. depth counts the open elements, so the loop stops at the
    // item's own end tag. readElementText and skipCurrentElement consume their end tags, which is
    // why they skip the depth change.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh") {
                xml.skipCurrentElement();
                continue;
            }
            if (xml.name() == u"t") {
                text += xml.readElementText();
                continue;
            }
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

QStringList ReadSharedStrings(const QByteArray& data) {
    QStringList out;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        // Each <si> becomes one entry, so a cell's "s" value is a position in this list.
        if (xml.isStartElement() && xml.name() == u"si") out << ReadText(xml);
    }
    return out;
}

// The file keeps a column's width in pixels of the default font (7 a digit) plus 5 of margin,
// over 7; the width given to the library was in digits.
double ColumnWidth(double stored) {
    const double pixels = std::round(stored * 7);
    // A stored 8.43 gives 59 pixels and (59 − 5) / 7 ≈ 7.71 digits. Below 12 pixels the width is
    // scaled by 12 instead: 1 stored gives 7 / 12 ≈ 0.58.
    return pixels >= 12 ? (pixels - 5) / 7 : pixels / 12;
}

// ---- reading formats ---------------------------------------------------------------------------

// A colour given as "AARRGGBB" or a palette index; a theme colour is not known here.
bool RgbOf(const QXmlStreamAttributes& a, quint32& rgb) {
    bool ok = false;
    if (a.hasAttribute("rgb")) {
        // The top byte is masked off: "FF336699" gives 0x336699.
        rgb = a.value("rgb").toUInt(&ok, 16) & 0xFFFFFF;
        return ok;
    }
    const int indexed = a.value("indexed").toInt(&ok);
    if (!ok || indexed < 0 || indexed > 63) return false;  // 64 and up: the system's colours
    // Indices 0–7 become TCellColor 1–8, and 8–63 become 1–56.
    rgb = PaletteRgb(static_cast<TCellColor>(indexed < 8 ? indexed + 1 : indexed - 7));
    return true;
}

TColor ColorOfRgb(quint32 rgb) {
    return RGB(int(rgb >> 16), int(rgb >> 8), int(rgb));
}

// Maps a border style name to a weight and a dash kind. A missing or unknown name, "none" among
// them, leaves the line cleared and not present.
void ReadLine(const QStringView style, TLine& line) {
    static const QHash<QString, std::pair<TCellBorder, TCellLineStyle>> kStyles = {
        {"hair", {cbHairline, clsContinuous}},
        {"thin", {cbThin, clsContinuous}},
        {"medium", {cbMedium, clsContinuous}},
        {"thick", {cbThick, clsContinuous}},
        {"dashed", {cbThin, clsDash}},
        {"mediumDashed", {cbMedium, clsDash}},
        {"dashDot", {cbThin, clsDashDot}},
        {"mediumDashDot", {cbMedium, clsDashDot}},
        {"dashDotDot", {cbThin, clsDashDotDot}},
        {"mediumDashDotDot", {cbMedium, clsDashDotDot}},
        {"dotted", {cbThin, clsDot}},
        {"double", {cbThin, clsDouble}},
        {"slantDashDot", {cbMedium, clsSlantDashDot}}};
    const auto found = kStyles.constFind(style.toString());
    line = TLine{};
    if (found == kStyles.constEnd()) return;
    line.present = true;
    std::tie(line.weight, line.lineStyle) = *found;
}

// The formats of a styles part, by the index cells refer to.
std::vector<TCellFormat> ReadStyles(const QByteArray& data) {
    // Built-in number formats that the file refers to by id without writing them out; numFmt
    // entries in the part add to these or replace them.
    QHash<int, QString> numberFormats = {{1, "0"},         {2, "0.00"},        {3, "#,##0"},
                                         {4, "#,##0.00"},  {9, "0%"},          {10, "0.00%"},
                                         {11, "0.00E+00"}, {12, "# ?/?"},      {13, "# ?\?/??"},
                                         {14, "m/d/yy"},   {15, "d-mmm-yy"},   {16, "d-mmm"},
                                         {17, "mmm-yy"},   {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"},
                                         {20, "h:mm"},     {21, "h:mm:ss"},    {22, "m/d/yy h:mm"},
                                         {45, "mm:ss"},    {46, "[h]:mm:ss"},  {47, "mm:ss.0"},
                                         {48, "##0.0E+0"}, {49, "@"}};
    static const QHash<QString, TCellStyle> kPatterns = {
        {"darkGrid", csChecker},       {"lightTrellis", csCrissCross},
        {"darkDown", csDown},          {"gray125", csGray16},
        {"lightGray", csGray25},       {"mediumGray", csGray50},
        {"darkGray", csGray75},        {"gray0625", csGray8},
        {"lightGrid", csGrid},         {"darkHorizontal", csHorizontal},
        {"lightDown", csLightDown},    {"lightHorizontal", csLightHorizontal},
        {"lightUp", csLightUp},        {"lightVertical", csLightVertical},
        {"darkTrellis", csSemiGray75}, {"darkUp", csUp},
        {"darkVertical", csVertical}};
    struct TFont {
        QString name;
        double size = 0;
        bool colored = false;
        quint32 rgb = 0;
        bool bold = false, italic = false;
    };
    struct TFill {
        QString pattern;
        bool fgKnown = false, bgKnown = false;
        quint32 fg = 0, bg = 0;
    };
    // One cell format record: a number format id and indices into the font, fill and border lists,
    // plus its horizontal alignment.
    struct TXf {
        int numFmt = 0, font = 0, fill = 0, border = 0;
        bool aligned = false;
        TCellAlignment alignment = ceaLeft;
    };
    std::vector<TFont> fonts;
    std::vector<TFill> fills;
    struct TBorder {
        TCellFormat lines;
        bool up = false, down = false;  // which diagonals the diagonal line draws
    };
    std::vector<TBorder> borders;
    std::vector<TXf> xfs;
    QString section;
    // The side or diagonal that a following <color> element belongs to; null when none is open.
    TLine* line = nullptr;

    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        // An end tag that matches the open section closes it, so each section's children are read
        // only while section names that section.
        if (xml.isEndElement() && xml.name() == section) section.clear();
        if (!xml.isStartElement()) continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        // An attribute counts as on unless it is absent, "0" or "false".
        const auto on = [&a](const char* attribute) {
            const auto v = a.value(attribute);
            return !v.isNull() && v != u"0" && v != u"false";
        };
        if (section.isEmpty()) {
            // cellStyleXfs and dxfs are entered but have no branch below, so nothing inside them
            // is read.
            if (name == u"numFmts" || name == u"fonts" || name == u"fills" || name == u"borders" ||
                name == u"cellXfs" || name == u"cellStyleXfs" || name == u"dxfs")
                section = name.toString();
            continue;
        }
        if (section == u"numFmts" && name == u"numFmt") {
            numberFormats[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        } else if (section == u"fonts") {
            if (name == u"font") fonts.emplace_back();
            if (fonts.empty()) continue;
            TFont& f = fonts.back();
            if (name == u"name") f.name = a.value("val").toString();
            if (name == u"sz") f.size = a.value("val").toDouble();
            // A bare <b/> means bold; its val turns bold off only when it is "0" or "false". <i>
            // works the same way.
            if (name == u"b") f.bold = a.value("val").isNull() || on("val");
            if (name == u"i") f.italic = a.value("val").isNull() || on("val");
            if (name == u"color") f.colored = RgbOf(a, f.rgb);
        } else if (section == u"fills") {
            if (name == u"fill") fills.emplace_back();
            if (fills.empty()) continue;
            TFill& f = fills.back();
            if (name == u"patternFill") f.pattern = a.value("patternType").toString();
            if (name == u"fgColor") f.fgKnown = RgbOf(a, f.fg);
            if (name == u"bgColor") f.bgKnown = RgbOf(a, f.bg);
        } else if (section == u"borders") {
            if (name == u"border") {
                // The diagonal directions are flags on <border>; the <diagonal> element that
                // follows holds the one style both directions share.
                borders.push_back(TBorder{TCellFormat{}, on("diagonalUp"), on("diagonalDown")});
                line = nullptr;
                continue;
            }
            if (borders.empty()) continue;
            TCellFormat& b = borders.back().lines;
            const bool up = borders.back().up, down = borders.back().down;
            // start and end are taken as left and right, so they land on the same sides.
            TLine* sides[] = {&b.sides[sideLeft],   &b.sides[sideRight], &b.sides[sideTop],
                              &b.sides[sideBottom], &b.sides[sideLeft],  &b.sides[sideRight]};
            const QStringView sideNames[] = {u"left", u"right", u"top", u"bottom", u"start", u"end"};
            for (int i = 0; i < 6; ++i)
                if (name == sideNames[i]) {
                    line = sides[i];
                    ReadLine(a.value("style"), *line);
                }
            if (name == u"diagonal") {
                TLine diagonal;
                ReadLine(a.value("style"), diagonal);
                b.diagonalUp = up ? diagonal : TLine{};
                b.diagonalDown = down ? diagonal : TLine{};
                line = up ? &b.diagonalUp : down ? &b.diagonalDown : nullptr;
            }
            // A <color> applies only to a line just opened that has a style. A colour that RgbOf
            // cannot give leaves the line's colour as it was.
            if (name == u"color" && line && line->present) {
                quint32 rgb = 0;
                if (RgbOf(a, rgb)) line->color = ColorOfRgb(rgb);
                // Both diagonals come from one element, so the downward diagonal copies the colour
                // read for the upward one.
                if (line == &b.diagonalUp && b.diagonalDown.present) b.diagonalDown.color = line->color;
            }
        } else if (section == u"cellXfs") {
            // Cells refer to these records by their order here, through their "s" attribute.
            if (name == u"xf")
                xfs.push_back(TXf{a.value("numFmtId").toInt(), a.value("fontId").toInt(), a.value("fillId").toInt(),
                                  a.value("borderId").toInt()});
            if (name == u"alignment" && !xfs.empty()) {
                static const QHash<QString, TCellAlignment> kAlign = {
                    {"left", ceaLeft}, {"center", ceaCenter}, {"right", ceaRight}};
                const QString horizontal = a.value("horizontal").toString();
                // Only left, center and right are kept; any other horizontal value leaves the
                // format unaligned.
                xfs.back().aligned = kAlign.contains(horizontal);
                xfs.back().alignment = kAlign.value(horizontal, ceaLeft);
            }
        }
    }

    std::vector<TCellFormat> out;
    for (const TXf& x : xfs) {
        TCellFormat f;
        // Id 0 sets nothing. An id that is neither built in nor defined in the part gives an empty
        // text, which means no number format.
        if (x.numFmt != 0) f.numberFormat = numberFormats.value(x.numFmt);
        if (x.font > 0 && x.font < int(fonts.size())) {  // font 0 is the workbook's default
            const TFont& font = fonts[x.font];
            // Name and size are set only where they differ from font 0, so cells in the default
            // font leave them unset.
            if (font.name != fonts[0].name) f.fontName = font.name;
            if (font.size != fonts[0].size) f.fontSize = font.size;
            f.fontColored = font.colored;
            f.fontColor = ColorOfRgb(font.rgb);
            f.bold = font.bold;
            f.italic = font.italic;
        }
        if (x.fill >= 0 && x.fill < int(fills.size())) {
            const TFill& fill = fills[x.fill];
            // A solid fill is only its foreground colour. A named pattern keeps bgColor as its
            // fill and counts only from fill index 2, so a pattern at index 0 or 1 reads as no
            // fill.
            if (fill.pattern == u"solid") {
                f.filled = fill.fgKnown;
                f.fillRgb = fill.fg;
            } else if (kPatterns.contains(fill.pattern) && x.fill >= 2) {  // 0 and 1 are the defaults
                f.patterned = true;
                f.pattern = kPatterns.value(fill.pattern);
                f.filled = fill.bgKnown;
                f.fillRgb = fill.bg;
            }
        }
        if (x.border >= 0 && x.border < int(borders.size())) {
            const TCellFormat& b = borders[x.border].lines;
            std::copy(std::begin(b.sides), std::end(b.sides), std::begin(f.sides));
            f.diagonalDown = b.diagonalDown;
            f.diagonalUp = b.diagonalUp;
        }
        f.aligned = x.aligned;
        f.alignment = x.alignment;
        out.push_back(f);
    }
    return out;
}

// The formula of a cell that shares another's: its relative references moved by the distance
// between the two cells, as the spreadsheet does when a formula is filled down or across. Texts in
// quotes stay as they are. False when a reference would leave the sheet or is a whole row or column.
bool MoveReferences(const QString& formula, int rows, int cols, QString& moved) {
    // Matches a cell reference: an optional $, one to three column letters, an optional $ and one
    // to seven row digits. It must not be part of a longer name or be followed by a letter, digit,
    // '(', '.' or '!', so a call such as LOG10( is left alone.
    static const QRegularExpression kCell(
        QStringLiteral("(?<![A-Za-z0-9_.$])(\\$?)([A-Z]{1,3})(\\$?)([0-9]{1,7})(?![A-Za-z0-9_(.!])"));
    // Whole-column ranges (A:C) and whole-row ranges (1:5); either one makes the formula
    // unmovable.
    static const QRegularExpression kWhole(
        QStringLiteral("(?<![A-Za-z0-9_.$])(\\$?[A-Z]{1,3}:\\$?[A-Z]{1,3}|\\$?[0-9]+:\\$?[0-9]+)(?![A-Za-z0-9_(.!])"));
    moved.clear();
    int at = 0;
    while (at < formula.size()) {
        const QChar quote = formula.at(at);
        if (quote == '"' || quote == '\'') {  // a text or a quoted sheet name, doubled quotes inside
            int end = at + 1;
            // Scans to the closing quote, stepping over a doubled quote as two characters; an
            // unclosed quote runs to the end and is copied whole.
            while (end < formula.size() &&
                   !(formula.at(end) == quote && (end + 1 >= formula.size() || formula.at(end + 1) != quote)))
                end += formula.at(end) == quote ? 2 : 1;
            moved += formula.mid(at, end + 1 - at);
            at = end + 1;
            continue;
        }
        int next = at;
        while (next < formula.size() && formula.at(next) != '"' && formula.at(next) != '\'') ++next;
        // The stretch up to the next quote is plain formula text, where references are moved.
        const QString part = formula.mid(at, next - at);
        if (part.contains(kWhole)) return false;
        int copied = 0;
        for (auto it = kCell.globalMatch(part); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // For a group begun at B2 and a cell one row down and two columns right (rows 1, cols
            // 2), B2 becomes D3, $B2 becomes $B3 and B$2 becomes D$2.
            int col = Get_NumberCol(m.captured(2)), row = m.captured(4).toInt();
            if (m.captured(2).size() > 2) return false;  // past column ZZ
            if (m.captured(1).isEmpty()) col += cols;
            if (m.captured(3).isEmpty()) row += rows;
            if (row < 1 || row > MaxRows || col < 1 || col > MaxColumns) return false;
            // The text between matches is copied unchanged, and the $ signs are kept.
            moved += part.mid(copied, m.capturedStart() - copied) + m.captured(1) +
                     Get_LetterCol(static_cast<quint16>(col)) + m.captured(3) + QString::number(row);
            copied = m.capturedEnd();
        }
        moved += part.mid(copied);
        at = next;
    }
    return true;
}

class TSheetReader {
public:
    // Keeps references to the path, the shared strings, the formats and the target sheet, so all
    // of them must outlive Read.
    TSheetReader(const QString& path, const QStringList& shared, const std::vector<TCellFormat>& formats, TSheet& sheet)
        : FPath(path), FShared(shared), FFormats(formats), FSheet(sheet) {}

    // Reads a worksheet part in one pass. The current row and column carry over, so rows and cells
    // without an r attribute follow the previous ones.
    void Read(const QByteArray& data) {
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            const auto name = xml.name();
            const auto a = xml.attributes();
            // A <col> entry sets every column from min to max, cut off at MaxColumns; a min below
            // 1 sets none.
            if (name == u"col" && a.hasAttribute("width")) {
                const int last = qMin(a.value("max").toInt(), MaxColumns);
                for (int c = a.value("min").toInt(); c >= 1 && c <= last; ++c)
                    FSheet.columnWidths[c] = ColumnWidth(a.value("width").toDouble());
            } else if (name == u"row") {
                // A row without r is the one after the previous row, and its cells count from
                // column 1 again.
                FRow = a.hasAttribute("r") ? a.value("r").toInt() : FRow + 1;
                FCol = 0;
                // Only heights marked custom are kept; Locate raises when the row lies outside the
                // sheet.
                if (a.hasAttribute("ht") && (a.value("customHeight") == u"1" || a.value("customHeight") == u"true")) {
                    Locate(FRow, 1);
                    FSheet.rowHeights[FRow] = a.value("ht").toDouble();
                }
            } else if (name == u"c") {
                ReadCell(xml);
            } else if (name == u"selection" && a.hasAttribute("sqref") && FSheet.selection.IsEmpty()) {
                // Only the first selection met is kept, and only the first range of its list, with
                // its corners ordered: "B5:A1 C3" gives A1:B5.
                const QStringList ends = a.value("sqref").toString().split(' ').value(0).split(':');
                const auto [row1, col1] = Locate(ends.value(0));
                const auto [row2, col2] = Locate(ends.value(ends.size() - 1));
                FSheet.selection = TRange{qMin(row1, row2), qMin(col1, col2), qMax(row1, row2), qMax(col1, col2)};
            } else if (name == u"mergeCell") {
                const QStringList ends = a.value("ref").toString().split(':');
                const auto [row1, col1] = Locate(ends.value(0));
                const auto [row2, col2] = Locate(ends.value(ends.size() - 1));
                FSheet.merged << TRange{row1, col1, row2, col2};
            }
        }
        // XML errors are checked once, after the loop; errors in a cell's contents are raised
        // earlier by ReadCell.
        if (xml.hasError())
            RaiseReadError(
                FPath, QString::fromUtf8("A planilha \"%1\" está corrompida: %2").arg(FSheet.name, xml.errorString()));
    }

private:
    // Rewraps a reference error with the sheet's name. RaiseReadError does not return, so nothing
    // follows the catch.
    std::pair<int, int> Locate(const QString& ref) {
        try {
            return ParseCellName(ref);
        } catch (const EbsExcelError& e) {
            RaiseReadError(FPath, QString::fromUtf8("Na planilha \"%1\": %2").arg(FSheet.name, e.Message()));
        }
    }
    void Locate(int row, int col) {
        try {
            CheckCell(row, col);
        } catch (const EbsExcelError& e) {
            RaiseReadError(FPath, QString::fromUtf8("Na planilha \"%1\": %2").arg(FSheet.name, e.Message()));
        }
    }

    // Reads one <c> up to its end tag. Its place comes from r or follows the previous cell, and
    // the formula, value or inline string inside decides what is stored.
    void ReadCell(QXmlStreamReader& xml) {
        const auto a = xml.attributes();
        if (a.hasAttribute("r")) {
            std::tie(FRow, FCol) = Locate(a.value("r").toString());
        } else {
            ++FCol;
            Locate(FRow, FCol);
        }
        const QString type = a.value("t").toString();
        const int style = a.value("s").toInt();
        QString formula, value;
        bool hasFormula = false, hasValue = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"c") break;
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"f") {
                const bool shared = xml.attributes().value("t") == u"shared";
                const QString group = xml.attributes().value("si").toString();
                formula = xml.readElementText();
                hasFormula = true;
                // The group's first cell carries the formula text. Later cells of the group have
                // an empty <f> and get that text moved to their place. A group that is met again
                // with text replaces the stored one.
                if (shared && !formula.isEmpty()) FSharedFormulas[group] = {FRow, FCol, formula};
                if (shared && formula.isEmpty()) formula = SharedFormula(group);
            } else if (xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                value = ReadText(xml);
                hasValue = true;
            }
        }
        TCell cell;
        // Style 0 and style indices beyond the list keep the default format.
        if (style > 0 && style < int(FFormats.size())) cell.format = FFormats[style];
        if (hasFormula) {
            // The formula is stored with a leading '='; any cached value read with it is dropped.
            cell.formula = "=" + formula;
        } else if (!hasValue) {
            // A cell with neither a formula nor a value is kept only when it has a format.
            if (cell.format.IsDefault()) return;
        } else if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= FShared.size()) Corrupt();
            cell.value = FShared.at(index);
        } else if (type == u"b") {
            cell.value = value.trimmed() == u"1" || value.trimmed() == u"true";
        } else if (type.isEmpty() || type == u"n") {
            bool ok = false;
            // A value that is not numeric raises as corruption.
            cell.value = value.toDouble(&ok);
            if (!ok) Corrupt();
        } else {  // inline and formula strings, errors, ISO dates: kept as text
            cell.value = value;
        }
        // A later cell at the same place replaces the earlier one.
        FSheet.cells[{FRow, FCol}] = cell;
    }

    // The formula of the group's first cell, moved to the current cell.
    QString SharedFormula(const QString& group) const {
        const auto first = FSharedFormulas.constFind(group);
        QString moved;
        // An unknown group, or a reference that would move off the sheet, raises; so does a
        // whole-row or whole-column range.
        if (first == FSharedFormulas.constEnd() ||
            !MoveReferences(first->text, FRow - first->row, FCol - first->col, moved))
            RaiseReadError(FPath, QString::fromUtf8("A fórmula compartilhada da célula %1!%2 não pode ser lida.")
                                      .arg(FSheet.name, CellName(FRow, FCol)));
        return moved;
    }

    [[noreturn]] void Corrupt() const {
        RaiseReadError(
            FPath,
            QString::fromUtf8("O valor da célula %1!%2 está corrompido.").arg(FSheet.name, CellName(FRow, FCol)));
    }

    const QString& FPath;
    const QStringList& FShared;
    const std::vector<TCellFormat>& FFormats;
    TSheet& FSheet;
    // Current row and column, 1-based; both are 0 before the first row.
    int FRow = 0, FCol = 0;
    struct TSharedFormula {
        int row, col;
        QString text;
    };
    QHash<QString, TSharedFormula> FSharedFormulas;  // by group
};

}  // namespace

void SaveWorkbook(const TWorkbook& book, const QString& path) {
    const QFileInfo target(path);
    // A blank name raises without the path prefix.
    if (path.trimmed().isEmpty()) throw EbsExcelError(QString::fromUtf8("Informe o nome do arquivo da planilha."));
    if (target.isDir()) RaiseWriteError(path, QString::fromUtf8("O nome é de uma pasta."));
    const TXlsxWriterLibrary library = XlsxWriterLibrary();
    // When the library is unavailable, its error text becomes the reason.
    if (!library.api) RaiseWriteError(path, library.error);
    const TXlsxWriterApi& api = *library.api;
    // The library writes to a path of its own; the target is touched only once the workbook is whole.
    QTemporaryDir work;
    if (!work.isValid()) RaiseWriteError(path, FailureCauses::SystemTextDescribed(work.errorString()));
    const QString tempPath = work.filePath("planilha.xlsx");

    // The unique_ptr frees the workbook if a later step raises; on success it is released to
    // workbook_close instead.
    std::unique_ptr<lxw_workbook, decltype(TXlsxWriterApi::lxw_workbook_free)> lxw(
        api.workbook_new(QFile::encodeName(tempPath).constData()), api.lxw_workbook_free);
    if (!lxw) RaiseWriteError(path, QString::fromUtf8("Memória insuficiente."));
    TFormats formats(api, lxw.get());
    int shown = book.active;  // the sheet in front must be a visible one
    // book.active must be a sheet index and at least one sheet must be visible. A hidden active
    // sheet passes the front to the first visible one: with sheet 0 hidden and sheet 1 visible,
    // active 0 shows sheet 1.
    if (book.sheets[shown].hidden)
        for (shown = 0; book.sheets[shown].hidden; ++shown) {
        }
    for (int i = 0; i < static_cast<int>(book.sheets.size()); ++i) {
        const TSheet& sheet = book.sheets[i];
        lxw_worksheet* ws = api.workbook_add_worksheet(lxw.get(), sheet.name.toUtf8().constData());
        if (!ws) RaiseWriteError(path, QString::fromUtf8("Nome de planilha recusado: \"%1\".").arg(sheet.name));
        WriteSheet(api, ws, sheet, formats, path);
        if (i == shown) api.worksheet_activate(ws);
        if (sheet.hidden) api.worksheet_hide(ws);
    }
    // workbook_close writes the file and frees the workbook, so ownership leaves the unique_ptr
    // first.
    const lxw_error closed = api.workbook_close(lxw.release());
    if (closed != LXW_NO_ERROR) RaiseWriteError(path, QString::fromUtf8(api.lxw_strerror(closed)));

    try {
        // Errors from replacing the target are rewrapped with the path prefix.
        ReplaceFileWith(tempPath, path);
    } catch (const EFileWriteError& e) {
        RaiseWriteError(path, e.Reason());
    }
}

// Follows the package's relationships. The root relations name the workbook part, taken as
// xl/workbook.xml when they do not. The workbook's own relations name the shared strings part, the
// styles part and each sheet's part.
TWorkbook LoadWorkbook(const QString& path) {
    if (!QFileInfo(path).isFile()) RaiseReadError(path, QString::fromUtf8("O arquivo não existe."));
    const TArchive zip(path);
    QString workbookPart = TargetOfType(ReadRelations(zip, QString()), u"/officeDocument");
    if (workbookPart.isEmpty()) workbookPart = "xl/workbook.xml";
    const auto rels = ReadRelations(zip, workbookPart);
    const QString stringsPart = TargetOfType(rels, u"/sharedStrings");
    // A missing strings or styles part gives an empty list. Cells then keep default formats, and
    // any cell of type "s" raises as corrupt.
    const QStringList shared = stringsPart.isEmpty() ? QStringList() : ReadSharedStrings(zip.Entry(stringsPart, true));
    const QString stylesPart = TargetOfType(rels, u"/styles");
    const std::vector<TCellFormat> formats =
        stylesPart.isEmpty() ? std::vector<TCellFormat>() : ReadStyles(zip.Entry(stylesPart, true));

    TWorkbook book;
    // Unlike the strings and styles, the workbook part itself must exist.
    QXmlStreamReader xml(zip.Entry(workbookPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto a = xml.attributes();
        if (xml.name() == u"workbookView") {
            book.active = a.value("activeTab").toInt();
        } else if (xml.name() == u"sheet") {
            QString id;
            // The relationship id is the attribute whose local name is id, whatever namespace
            // prefix it carries.
            for (const QXmlStreamAttribute& attribute : a)
                if (attribute.name() == u"id") id = attribute.value().toString();
            const auto rel = rels.value(id);
            // An id with no relationship gives an empty type, so it raises just as a sheet of
            // another kind does.
            if (!rel.first.endsWith(u"/worksheet"))
                RaiseReadError(path, QString::fromUtf8("A planilha \"%1\" não é de células (um gráfico?), o que não é "
                                                       "suportado.")
                                         .arg(a.value("name").toString()));
            TSheet sheet;
            sheet.name = a.value("name").toString();
            // Any state other than absent or "visible" hides the sheet.
            sheet.hidden = !a.value("state").isEmpty() && a.value("state") != u"visible";
            TSheetReader(path, shared, formats, sheet).Read(zip.Entry(rel.second));
            book.sheets.push_back(std::move(sheet));
        }
    }
    if (xml.hasError()) RaiseReadError(path, xml.errorString());
    if (std::none_of(book.sheets.begin(), book.sheets.end(), [](const TSheet& s) { return !s.hidden; }))
        RaiseReadError(path, QString::fromUtf8("A pasta de trabalho não tem planilhas visíveis."));
    // An activeTab out of range falls back to the first sheet, even when that sheet is hidden.
    if (book.active < 0 || book.active >= static_cast<int>(book.sheets.size())) book.active = 0;
    return book;
}

}  // namespace bsExcel
