#include "DataSetTypes.h"

#include <limits>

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

TFieldValue TFieldValue::FromDateTime(TKind kind, const TDateTime& value) {
    TFieldValue v;
    v.Kind = kind;
    v.DateTime = value;
    return v;
}

bool RescaleDecimal(const Decimal& value, int decimals, qint64& mantissa) {
    using Wide = __int128;
    Wide m = value.Mantissa;
    for (int s = value.Scale; s < decimals; ++s) {
        m *= 10;
        if (m > std::numeric_limits<qint64>::max() || m < std::numeric_limits<qint64>::min()) return false;
    }
    if (value.Scale > decimals) {
        Wide factor = 1;
        for (int s = decimals; s < value.Scale && factor < (Wide(1) << 100); ++s) factor *= 10;
        const Wide remainder = m % factor;
        m /= factor;
        if ((remainder < 0 ? -remainder : remainder) * 2 >= factor) m += value.Mantissa < 0 ? -1 : 1;
    }
    mantissa = static_cast<qint64>(m);
    return true;
}
