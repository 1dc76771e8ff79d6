// dblib/dataset/DataSetTypes.h — the dataset framework's enumerations, its errors and the exact value
// form in which fields and datasets pass values to each other.
#pragma once
#include <QByteArray>
#include <QString>

#include "Pxo.h"
#include "PxoBlob.h"
#include "PxoValues.h"

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsInternalCalc,
    dsOpening
};

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftBlob,
    ftMemo,
    ftLargeint,
    ftFMTBcd
};

enum TFieldKind { fkData, fkCalculated, fkInternalCalc };
enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };
enum TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TDataAction { daFail, daAbort, daRetry };

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

// What a dataset tells its data sources (and they their links).
enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    deFocusControl  // a control showing the field (or, without one, the row) is to take the focus there
};

// A row's position, as the dataset that made it understands it; empty = no bookmark.
using TBookmark = QByteArray;

// The class library's silent abort: ends an operation without a message.
class EAbort : public EDatabaseError {
public:
    EAbort() : EDatabaseError(QStringLiteral("Operation aborted")) {}
};

// Raises the framework's own error (not a numbered client error).
[[noreturn]] void DatabaseError(const QString& message);

// One field value in its exact form: numbers keep their scale, times their 1/10000 s.
struct TFieldValue {
    enum TKind : quint8 { vkNumber, vkFloat, vkText, vkBytes, vkDate, vkTime, vkDateTime, vkBoolean };
    TKind Kind = vkNumber;
    Decimal Number;  // vkNumber
    double Float = 0;
    QString Text;
    QByteArray Bytes;    // vkBytes: OCTETS text, DB_KEY, blob identifiers
    TDateTime DateTime;  // vkDate (at midnight), vkTime (on day zero), vkDateTime
    bool Boolean = false;

    static TFieldValue FromNumber(qint64 mantissa, int decimals = 0);
    static TFieldValue FromFloat(double value);
    static TFieldValue FromText(const QString& text);
    static TFieldValue FromBytes(const QByteArray& bytes);
    static TFieldValue FromBoolean(bool value);
    static TFieldValue FromDateTime(TKind kind, const TDateTime& value);
};
