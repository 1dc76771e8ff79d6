// editors/tables/DataPage.h — the face and the small steps the data pages of the table editor and
// the system-table browser share: the action buttons, the search bar, the grid as both show it, the
// dataset's statements, the return to a remembered row and the colouring of a zero date.
#pragma once
#include <QString>

#include "Colors.h"
#include "DataSetTypes.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TField;
class TPxoDataSet;
class TbsEdit;
class TbzDBGrid;

namespace DataPage {

// The panel of "Abrir", "Fechar", "Commit" and "Rollback", added to the page's layout.
void AddActions(QWidget& page, QVBoxLayout& layout, QPushButton*& abrir, QPushButton*& fechar, QPushButton*& commit,
                QPushButton*& rollback);
// The search bar: the column searched, the text box (disabled until rows are shown) and the box that
// sorts a column by its title; added to the page's layout.
void AddSearchBar(QWidget& page, QVBoxLayout& layout, QLabel*& lbField, TbsEdit*& edField, QCheckBox*& sortByTitle);
// The zebra-striped grid both pages show, sorting off until the box asks for it; not yet laid out.
TbzDBGrid* NewGrid(QWidget& page);

// The dataset's modifying statements and its select; an empty statement leaves that action unset.
void SetStatements(TPxoDataSet& dataSet, const QString& select, const QString& insert, const QString& modify,
                   const QString& remove, const QString& refresh);
// Back on the row remembered before a post, when the dataset still has it; the grid redrawn once.
void ReturnToRow(TPxoDataSet& dataSet, const TBookmark& bookmark);
// A date, time or timestamp cell holding day zero at midnight shows white on red.
void ColourZeroDate(TField& field, TColor& brush, TColor& font);

}  // namespace DataPage
