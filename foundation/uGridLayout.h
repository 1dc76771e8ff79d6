// foundation/uGridLayout.h — the column layouts of grids kept in a form's layout file
// ("<profile folder>/<form name>.ini"): a data grid's visibility and width per field, a string
// grid's column widths. The base form's grid layouts and the SQL console's grid profile use it.
#pragma once
#include <QString>

class TIniFile;
class TbsGrid;
class TbzDBGrid;

// The layout file of a form.
QString GridLayoutFile(const QString& profileFolder, const QString& formName);
// A section name made of object names: "]" and line breaks, which would break the file's shape,
// become "_" and blanks.
QString GridLayoutSection(const QString& name);

// Under the key of each column's field name (columns without one are skipped): "1;" when visible,
// "0;" when hidden, then its width in pixels. Other keys of the section stay.
void WriteDBGridColumns(TIniFile& ini, const QString& section, const TbzDBGrid& grid);
// For each column with a field name: a stored value makes the column visible when its first field
// is "1" (hidden otherwise) and gives its width; no value gives the column the grid's default width
// for its field and leaves the visibility. A width that is no whole number raises EConvertError, the columns before it
// restored.
void ReadDBGridColumns(const TIniFile& ini, const QString& section, TbzDBGrid& grid);

// "Col-" + column index from 0 = the column's width.
void WriteGridColumns(TIniFile& ini, const QString& section, const TbsGrid& grid);
// A missing key leaves that column's width; a width that is no whole number raises EConvertError.
void ReadGridColumns(const TIniFile& ini, const QString& section, TbsGrid& grid);
