/*
 * Provides the framework's error-raising helper and the named constructors of TFieldValue. Each
 * constructor starts from a default value, sets the Kind tag and fills only the member that kind
 * is read from, leaving the others at their defaults.
 */
#include "DataSetTypes.h"

// Throwing inside a function lets callers declared [[noreturn]] end a switch branch without a
// return value.
void DatabaseError(const QString& message) {
    throw EDatabaseError(message);
}

TFieldValue TFieldValue::FromNumber(qint64 mantissa, int decimals) {
    TFieldValue v;
    v.Kind = vkNumber;
    v.Number = Decimal{mantissa, decimals};
    return v;
}

TFieldValue TFieldValue::FromFloat(double value) {
    TFieldValue v;
    v.Kind = vkFloat;
    v.Float = value;
    return v;
}

TFieldValue TFieldValue::FromText(const QString& text) {
    TFieldValue v;
    v.Kind = vkText;
    v.Text = text;
    return v;
}

TFieldValue TFieldValue::FromBytes(const QByteArray& bytes) {
    TFieldValue v;
    v.Kind = vkBytes;
    v.Bytes = bytes;
    return v;
}

TFieldValue TFieldValue::FromBoolean(bool value) {
    TFieldValue v;
    v.Kind = vkBoolean;
    v.Boolean = value;
    return v;
}

// Date, time and date-time values share the DateTime member, so the caller picks the kind; it
// should be vkDate, vkTime or vkDateTime, as the kind is not checked here.
TFieldValue TFieldValue::FromDateTime(TKind kind, const TDateTime& value) {
    TFieldValue v;
    v.Kind = kind;
    v.DateTime = value;
    return v;
}
