// editors/tables/DataSearch.h — the search of a data page: a column, a typed text with an optional
// leading comparison operator, and the column's field type give one condition; conditions pile up in
// a where clause, and the page's dataset is reopened on its search select with them. The table
// editor and the system-table browser share it.
#pragma once
#include <QString>
#include <functional>

#include "DataSetTypes.h"

class TPxoDataSet;
class TfdmPxo;

namespace DataSearch {

// The operator characters a search text may start with.
inline constexpr QStringView kOperatorChars = u"<=>";

// A text of at least two characters: each of its first two that is an operator character, in
// order (">=10" gives ">=", "<>A" gives "<>", "=5" gives "="); "" otherwise (">" alone gives "").
QString GetSearchOperator(const QString& text);
// The text without the first occurrence of its operator, trimmed; the text unchanged without one.
QString StripSearchOperator(const QString& text);

// A number as typed in the Brazilian format (an optional sign, "." between groups of three digits,
// "," before the decimals, an optional exponent), written back canonically: "." before the
// decimals, no grouping, no leading or trailing zeros ("1.234,50" gives "1234.5").
// EConvertError for any other text, so nothing but a number ever reaches the statement.
QString CanonicalNumber(const QString& text);

// The condition that compares the expression (a quoted column name or an array element such as
// ARR[2]) with the search text, by the field type: texts "containing" the value or, with an
// operator, upper(expression) compared with the upper-case value; numbers, dates, times and
// date-times compared ("=" when no operator was typed) with a literal. Values are literals with
// their quotes doubled or canonical numbers. "" for a type no search compares (blobs, bytes).
// EConvertError, its message meant for the user, for a value the type cannot read.
QString SearchCondition(const QString& expression, TFieldType type, const QString& text);

// The where clause with the condition added: " where " + it on an empty clause, else " and " + it;
// unchanged for an empty condition or one already among its conditions.
QString AddCondition(const QString& where, const QString& condition);

// The SQL expression searched for a column the grid shows by this name, when it is not the column
// itself (an element column F_2 of an array is searched as F[2]); "" for the column itself.
using TElementExpression = std::function<QString(const QString& shownName)>;

// One search on the dataset of a page: baseSelect ("select <columns> from <table>") is reopened with
// the conditions so far and the new one, on the column shown by that name. A blank text does
// nothing (false). A value that does not read raises before anything changes; a statement the
// server refuses reopens the dataset on the statement it had and raises the server's error. The
// page's where clause and search select (xWhere, xSelect) take the new condition only once the
// dataset opened with it.
bool Search(TPxoDataSet& dataSet, int dialect, const QString& baseSelect, const QString& shownName, const QString& text,
            const TElementExpression& element, QString& xWhere, QString& xSelect);

// The select a search of a user table starts from: the table's user columns in position order, array
// columns as their element items, nothing cast; read from the data module's open database's catalog.
QString TableSearchSelect(TfdmPxo& dm, const QString& table);

}  // namespace DataSearch
