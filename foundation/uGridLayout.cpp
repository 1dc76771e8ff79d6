// foundation/uGridLayout.cpp
#include "uGridLayout.h"

#include "Field.h"
#include "FormatSettings.h"
#include "IniFile.h"
#include "bsGrid.h"
#include "bzDBGrid.h"
#include "ztFuncs.h"

namespace {

// A column without a field gives an empty key, and both the write and the read skip it. Keying by
// field name lets a saved layout follow its field even when the columns change order.
QString FieldKey(const TbzDBGrid& grid, int column) {
    const TField* field = grid.ColumnField(column);
    return field ? field->FieldName() : QString();
}

QString ColKey(int column) {
    return QStringLiteral("Col-%1").arg(column);
}

}  // namespace

QString GridLayoutFile(const QString& profileFolder, const QString& formName) {
    return IncludeBackslash(profileFolder) + formName + ".ini";
}

// For example, "frm]A\r\nB" becomes "frm_A B". The CRLF is replaced before the single breaks so it
// yields one blank, not two.
QString GridLayoutSection(const QString& name) {
    QString section = name;
    section.replace(']', '_');
    section.replace("\r\n", " ");
    section.replace('\r', ' ');
    section.replace('\n', ' ');
    return section;
}

void WriteDBGridColumns(TIniFile& ini, const QString& section, const TbzDBGrid& grid) {
    QList<std::pair<QString, QString>> values;
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        const QString key = FieldKey(grid, column);
        if (key.isEmpty()) continue;
        values.append(
            {key, QStringLiteral("%1;%2").arg(grid.ColumnVisible(column) ? "1" : "0").arg(grid.ColumnWidth(column))});
    }
    ini.WriteStrings(section, values);
}

void ReadDBGridColumns(const TIniFile& ini, const QString& section, TbzDBGrid& grid) {
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        const QString key = FieldKey(grid, column);
        if (key.isEmpty()) continue;
        const QString value = ini.ReadString(section, key, QString());
        // With no stored value the column gets the grid's default width, and its visibility is
        // left as it is.
        if (value.isEmpty()) {
            grid.SetColumnWidth(column, grid.DefaultColumnWidth(column));
            continue;
        }
        // Any first field other than "1" hides the column, so "x;80" gives a hidden column 80
        // wide.
        grid.SetColumnVisible(column, ExtractField(value, 1, ";") == "1");
        grid.SetColumnWidth(column, StrToInt(ExtractField(value, 2, ";")));
    }
}

void WriteGridColumns(TIniFile& ini, const QString& section, const TbsGrid& grid) {
    QList<std::pair<QString, QString>> values;
    // Keys go by position, so column 2 is "Col-2" whatever its content. A layout applies to the
    // same indices on the next read.
    for (int column = 0; column < grid.ColCount(); ++column)
        values.append({ColKey(column), QString::number(grid.ColWidths(column))});
    ini.WriteStrings(section, values);
}

void ReadGridColumns(const TIniFile& ini, const QString& section, TbsGrid& grid) {
    for (int column = 0; column < grid.ColCount(); ++column) {
        const QString value = ini.ReadString(section, ColKey(column), QString());
        // An empty or missing value leaves that column's current width.
        if (!value.isEmpty()) grid.SetColWidths(column, StrToInt(value));
    }
}
