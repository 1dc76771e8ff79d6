// dblib/client/PxoWire.h — the server's values as the bytes of its records: loading and storing them,
// scaled integers, dates and times, floats. One set for the descriptors, the dataset's rows and the
// literal writer, with one overflow rule: a conversion whose result does not fit its type returns
// false, and its caller raises its own error.
#pragma once
#include <ibase.h>

#include <cstring>

#include "PxoValues.h"

// Type codes of later servers, laid out by the areas; Firebird 3 never sends them.
#ifndef SQL_INT128
#define SQL_INT128 32752
#endif
#ifndef SQL_TIMESTAMP_TZ
#define SQL_TIMESTAMP_TZ 32754
#endif
#ifndef SQL_TIME_TZ
#define SQL_TIME_TZ 32756
#endif
#ifndef SQL_DEC16
#define SQL_DEC16 32760
#endif
#ifndef SQL_DEC34
#define SQL_DEC34 32762
#endif

// The server's day zero: ISC_DATE 0 is 17 November 1858, the Julian day 2400001.
constexpr qint64 ServerDayZeroJulianDay = 2400001;

// A value from the bytes of a record, which need not be aligned for it.
template <typename T>
T LoadServerValue(const char* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

template <typename T>
void StoreServerValue(char* data, const T& value) {
    std::memcpy(data, &value, sizeof value);
}

// SHORT, LONG, INT64 and INT128: the integers a scale applies to.
bool IsServerIntegerType(int sqlType);
// The integer of such a value; false for an INT128 beyond 64 bits.
bool LoadServerInteger(int sqlType, const char* data, qint64& value);
// The integer in the bytes of the type (2, 4, 8 or 16); false when it does not fit it.
bool StoreServerInteger(int sqlType, qint64 value, char* data);

// raw × 10^scale truncated toward zero.
bool ScaleTruncated(qint64 raw, int scale, qint64& result);
// raw × 10^scale as a number of `decimals` decimals (currency: 4), halves away from zero.
bool ScaleRounded(qint64 raw, int scale, int decimals, qint64& result);
// The double as a number of `decimals` decimals, halves away from zero; false for NaN too.
bool DoubleToScaled(double value, int decimals, qint64& result);
// The double as a FLOAT; false beyond the largest one.
bool DoubleToFloat(double value, float& result);

// A server date and time of day; false for a day outside 01/01/0001 to 31/12/9999 or a time of a
// day or more.
bool ServerToDateTime(ISC_DATE date, ISC_TIME time, TDateTime& value);
// A server time of day, on day zero.
bool ServerToTime(ISC_TIME time, TDateTime& value);
bool DateTimeToServer(const TDateTime& value, ISC_DATE& date, ISC_TIME& time);
