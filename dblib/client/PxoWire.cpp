/*
 * Converts values between the server's record bytes and the client's 64-bit integers, scaled
 * decimals, floats and dates. Integers are read and written through unaligned memcpy helpers,
 * chosen by the SQL type code. Scaling and rounding work in 128-bit intermediates, so an overflow
 * can be found before narrowing. Every conversion returns false when its result does not fit, and
 * the caller raises its own error.
 */
#include "PxoWire.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "FormatSettings.h"

namespace {

using Int128 = __int128;

// The server's range of dates: 01/01/0001 to 31/12/9999 as Julian days.
constexpr qint64 kFirstJulianDay = 1721426;
constexpr qint64 kLastJulianDay = 5373484;

// 10^n for n in 0..36.
Int128 PowerOfTen(int n) {
    // Above 10^18 the power is built as a product of two table entries, so the table is never read
    // past index 18; for n = 25 it is 10^18 × 10^7.
    return n <= 18 ? Int128(PowersOfTen[n]) : Int128(PowersOfTen[18]) * PowersOfTen[n - 18];
}

bool Fits64(Int128 value) {
    return value >= std::numeric_limits<qint64>::min() && value <= std::numeric_limits<qint64>::max();
}

// value × 10^exponent, exponent in 0..; false beyond 64 bits.
bool TimesPowerOfTen(qint64 value, int exponent, qint64& result) {
    if (value == 0) {
        result = 0;
        return true;
    }
    if (exponent > 18) return false;  // |value| ≥ 1 times 10^19 leaves the range
    // The product always fits 128 bits, since at most about 9.2×10^18 × 10^18 ≈ 9.2×10^36 is below
    // 2^127. Only afterwards is it checked against 64 bits.
    const Int128 product = Int128(value) * PowerOfTen(exponent);
    if (!Fits64(product)) return false;
    result = static_cast<qint64>(product);
    return true;
}

}  // namespace

bool IsServerIntegerType(int sqlType) {
    return sqlType == SQL_SHORT || sqlType == SQL_LONG || sqlType == SQL_INT64 || sqlType == SQL_INT128;
}

bool LoadServerInteger(int sqlType, const char* data, qint64& value) {
    switch (sqlType) {
        case SQL_SHORT:
            value = LoadServerValue<qint16>(data);
            return true;
        case SQL_LONG:
            value = LoadServerValue<qint32>(data);
            return true;
        case SQL_INT64:
            value = LoadServerValue<qint64>(data);
            return true;
        case SQL_INT128: {
            const auto wide = LoadServerValue<Int128>(data);
            // An INT128 value outside the qint64 range is rejected rather than cut down to 64
            // bits.
            if (!Fits64(wide)) return false;
            value = static_cast<qint64>(wide);
            return true;
        }
        default:
            return false;
    }
}

bool StoreServerInteger(int sqlType, qint64 value, char* data) {
    switch (sqlType) {
        case SQL_SHORT:
            if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max()) return false;
            StoreServerValue(data, static_cast<qint16>(value));
            return true;
        case SQL_LONG:
            if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) return false;
            StoreServerValue(data, static_cast<qint32>(value));
            return true;
        case SQL_INT64:
            StoreServerValue(data, value);
            return true;
        case SQL_INT128:
            // Widening keeps the sign, so every qint64 value fits an INT128 slot.
            StoreServerValue(data, Int128(value));
            return true;
        default:
            return false;
    }
}

bool ScaleTruncated(qint64 raw, int scale, qint64& result) {
    if (scale >= 0) return TimesPowerOfTen(raw, scale, result);
    // A negative scale divides, and C++ integer division truncates toward zero: raw -12345 at
    // scale -2 gives -123. Beyond 10^18 the quotient of any qint64 is 0.
    result = -scale > 18 ? 0 : raw / PowersOfTen[-scale];
    return true;
}

bool ScaleRounded(qint64 raw, int scale, int decimals, qint64& result) {
    // For example, raw 123456 at scale -4 with 2 decimals gives shift -2, divisor 100, quotient
    // 1234 and remainder 56. Since 56×2 ≥ 100, the result is 1235. For -123450 the remainder -50
    // also rounds, to -1235.
    const int shift = scale + decimals;
    if (shift >= 0) return TimesPowerOfTen(raw, shift, result);
    if (-shift > 19) {  // |raw| < 10^19: below a tenth of the last decimal
        result = 0;
        return true;
    }
    const Int128 divisor = PowerOfTen(-shift);
    Int128 quotient = raw / divisor;
    const Int128 remainder = raw % divisor;
    if ((remainder < 0 ? -remainder : remainder) * 2 >= divisor) quotient += raw < 0 ? -1 : 1;
    if (!Fits64(quotient)) return false;
    result = static_cast<qint64>(quotient);
    return true;
}

bool DoubleToScaled(double value, int decimals, qint64& result) {
    // std::round sends halves away from zero: 2.5 with 0 decimals becomes 3, and -2.5 becomes -3.
    return WholeDoubleToInt64(std::round(value * std::pow(10.0, decimals)), result);
}

bool DoubleToFloat(double value, float& result) {
    // Only finite values above FLT_MAX fail. Infinities and NaN pass the test and are cast as they
    // are.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return false;
    result = static_cast<float>(value);
    return true;
}

bool ServerToDateTime(ISC_DATE date, ISC_TIME time, TDateTime& value) {
    const qint64 day = date + ServerDayZeroJulianDay;
    // The day is checked after the shift, so ISC_DATE 0 is Julian day 2400001.
    if (time >= TDateTime::TicksPerDay || day < kFirstJulianDay || day > kLastJulianDay) return false;
    value = TDateTime(QDate::fromJulianDay(day), time);
    return true;
}

bool ServerToTime(ISC_TIME time, TDateTime& value) {
    if (time >= TDateTime::TicksPerDay) return false;
    value = TDateTime(DayZero(), time);
    return true;
}

bool DateTimeToServer(const TDateTime& value, ISC_DATE& date, ISC_TIME& time) {
    const qint64 day = value.JulianDay();
    if (value.Ticks() >= TDateTime::TicksPerDay || day < kFirstJulianDay || day > kLastJulianDay) return false;
    // The reverse of the shift in ServerToDateTime: Julian day 2400001 is stored as ISC_DATE 0.
    date = static_cast<ISC_DATE>(day - ServerDayZeroJulianDay);
    time = value.Ticks();
    return true;
}
