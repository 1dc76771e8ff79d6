/*
 * Turns the text typed in a search box into a SQL condition on one column and reopens a dataset
 * with it. The text may start with a comparison operator. The rest is read as text, a number, a
 * date, a time or a timestamp according to the column's field type, and is written as a literal
 * the condition can compare. Conditions build up in a where clause the caller keeps, and Search
 * writes that clause back only after the new select opens.
 */
#include "DataSearch.h"

#include <QRegularExpression>
#include <QStringList>

#include "FormatSettings.h"
#include "PxoDataSet.h"
#include "PxoUtils.h"
#include "uFieldProperties.h"
#include "udmPxo.h"

namespace DataSearch {

namespace {

// None marks a field type that gets no condition at all.
enum class TSearchForm { None, Text, Number, Date, Time, DateTime };

TSearchForm FormOf(TFieldType type) {
    // Numeric types are tested before the switch, so they all become Number. A boolean is searched
    // as text.
    if (IsNumericType(type)) return TSearchForm::Number;
    switch (type) {
        case ftString:
        case ftMemo:
        case ftBoolean:
            return TSearchForm::Text;
        case ftDate:
            return TSearchForm::Date;
        case ftTime:
            return TSearchForm::Time;
        case ftDateTime:
            return TSearchForm::DateTime;
        default:
            return TSearchForm::None;
    }
}

QString NotANumber(const QString& text) {
    return "'" + text + QString::fromUtf8("' não é um número válido");
}

// The digits without leading zeros, "0" for none.
QString WholeDigits(QString digits) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

}  // namespace

QString GetSearchOperator(const QString& text) {
    QString op;
    // Only the first two characters are examined, so a one-character text never carries an
    // operator.
    if (text.size() < 2) return op;
    for (int i = 0; i < 2; ++i)
        if (kOperatorChars.contains(text.at(i))) op += text.at(i);
    return op;
}

QString StripSearchOperator(const QString& text) {
    const QString op = GetSearchOperator(text);
    if (op.isEmpty()) return text;
    QString value = text;
    // Only the first occurrence of the operator is removed before the blanks are trimmed.
    value.remove(value.indexOf(op), op.size());
    return TrimBlanks(value);
}

QString CanonicalNumber(const QString& text) {
    // Groups of three after the first one, or no grouping at all; the decimals after ",".
    static const QRegularExpression number(
        R"(^([+-]?)([0-9]{1,3}(?:\.[0-9]{3})+|[0-9]*)(?:,([0-9]*))?(?:[eE]([+-]?[0-9]{1,3}))?$)");
    const QString trimmed = TrimBlanks(text);
    const QRegularExpressionMatch m = number.match(trimmed);
    // Text such as "12.34" fails, because a group after a dot must have three digits. Text such as
    // "-" or "," fails, because it has neither whole digits nor decimals.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) throw EConvertError(NotANumber(trimmed));
    const QString whole = WholeDigits(m.captured(2).remove('.'));
    QString fraction = m.captured(3);
    while (fraction.endsWith('0')) fraction.chop(1);
    QString out = whole + (fraction.isEmpty() ? QString() : "." + fraction);
    // A zero such as "-0,00" comes out as plain "0", with no sign and no exponent.
    const bool zero = whole == "0" && fraction.isEmpty();
    if (m.captured(1) == "-" && !zero) out.prepend('-');
    if (!m.captured(4).isEmpty() && !zero) out += "E" + QString::number(m.captured(4).toInt());
    return out;
}

QString SearchCondition(const QString& expression, TFieldType type, const QString& text) {
    const TSearchForm form = FormOf(type);
    if (form == TSearchForm::None) return {};
    QString op = GetSearchOperator(text);
    const QString value = StripSearchOperator(text);
    if (form == TSearchForm::Text) {
        // Without an operator, text columns use a substring match. With one, both sides are
        // upper-cased so the comparison ignores case.
        if (op.isEmpty()) return expression + " containing " + QuotedLiteral(value);
        return "upper(" + expression + ") " + op + " " + QuotedLiteral(AnsiUpperCase(value));
    }
    // Non-text columns compare for equality when no operator is typed.
    if (op.isEmpty()) op = "=";
    const auto compared = [&](const QString& literal) { return expression + " " + op + " " + literal; };
    switch (form) {
        case TSearchForm::Number:
            return compared(CanonicalNumber(value));
        case TSearchForm::Date:
            return compared("'" + FormatDateTime("mm/dd/yyyy", StrToDate(TrimBlanks(value))) + "'");
        case TSearchForm::Time:
            // The time is joined to DayZero only so the date-time formatter can print its hours,
            // minutes and seconds.
            return compared("'" + FormatDateTime("hh:nn:ss", QDateTime(DayZero(), StrToTime(TrimBlanks(value)))) + "'");
        default:
            return compared("'" + FormatDateTime("mm/dd/yyyy hh:nn:ss.zzz", StrToDateTime(TrimBlanks(value))) + "'");
    }
}

QString AddCondition(const QString& where, const QString& condition) {
    if (condition.isEmpty()) return where;
    if (where.isEmpty()) return " where " + condition;
    // Compared whole, between the joints: a condition may hold " and " in its own text.
    const QString joined = " and " + where.mid(QStringLiteral(" where ").size()) + " and ";
    // Example: where " where a = 1" and condition "a = 1" give " and a = 1 and ", which already
    // holds it, so repeating a search adds nothing.
    if (joined.contains(" and " + condition + " and ")) return where;
    return where + " and " + condition;
}

bool Search(TPxoDataSet& dataSet, int dialect, const QString& baseSelect, const QString& shownName, const QString& text,
            const TElementExpression& element, QString& xWhere, QString& xSelect) {
    if (TrimBlanks(text).isEmpty()) return false;
    // A column with no element expression, or whose expression is empty, is compared by its quoted
    // name.
    const QString expression = element ? element(shownName) : QString();
    const TField* field = dataSet.FindField(shownName);
    const QString condition =
        field ? SearchCondition(expression.isEmpty() ? QuoteIdentifierIfNeeded(dialect, shownName) : expression,
                                field->DataType(), text)
              : QString();
    // A field the dataset does not have gives no condition, and the select is still reopened with
    // the current where clause.
    const QString where = AddCondition(xWhere, condition);
    const QString select = baseSelect + where;
    const QStringList previous = dataSet.GetSelectSQL();
    if (dataSet.Active()) dataSet.CheckBrowseMode();  // a row being typed is posted, not lost with the rows closed
    dataSet.Close();
    dataSet.SetSelectSQL({select});
    try {
        dataSet.Open();
    } catch (...) {
        // The rows the search replaced come back; only the server's refusal remains to be seen.
        dataSet.Close();
        dataSet.SetSelectSQL(previous);
        try {
            dataSet.Open();
        } catch (...) {
        }
        throw;
    }
    // The caller's where and select change only after the new select has opened.
    xWhere = where;
    xSelect = select;
    return true;
}

QString TableSearchSelect(TfdmPxo& dm, const QString& table) {
    const int dialect = dm.PxoDatabase.SQLDialect();
    QList<TSelectColumn> columns = GetSelectColumns(dm, table);
    for (TSelectColumn& column : columns) {
        // Cast types are cleared so that each column is selected as it is stored. Array columns
        // get their element list for the table instead.
        column.CastType.clear();
        if (!column.ElementItems.isEmpty()) column.ElementItems = GetArrayFieldList(dm, table, column.FieldName);
    }
    return "select " + SelectFieldList(dialect, columns) + " from " + QuoteIdentifierIfNeeded(dialect, table);
}

}  // namespace DataSearch
