// dblib/statement/PxoArray.h — one array column's elements held in memory: the column's element type
// and bounds as the client looks them up in the catalog, the whole array read as one slice, and the
// elements written back as a new array whose identifier a statement then stores in the column.
#pragma once
#include <ibase.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "DataSetTypes.h"

class TPxoDatabase;
class TPxoTransaction;

class TPxoArray {
public:
    // The descriptor of the column (the catalog's names, as stored), looked up on the open database
    // in the transaction, which is started when inactive. Every element starts at its type's empty
    // value. Client error 63 for an element type no value here can carry.
    TPxoArray(TPxoDatabase& Database, TPxoTransaction& Transaction, const QString& Table, const QString& Column);

    int Dimensions() const { return FDesc.array_desc_dimensions; }
    // The bounds of a dimension, counted from 0.
    int Lower(int Dimension) const;
    int Upper(int Dimension) const;
    int ElementCount() const { return FCount; }

    // Every element of the stored array: the whole slice in one call. A zero identifier (a null
    // column) empties every element.
    void Read(const ISC_QUAD& ArrayID);
    // A new array holding every element, in one call; its identifier.
    ISC_QUAD Write();
    // Every element back to its type's empty value: 0, an empty text, false, the zero date.
    void Clear();

    // The element at the indices, one a dimension; client error 36 for indices outside the bounds.
    TFieldValue Element(const QList<int>& Indices) const;
    // A value of any kind the element's type converts exactly or by rounding to its decimals (text
    // only into text, dates and times only into their own types); without a value, the type's empty
    // value. Client error 38, the element unchanged, for a value the type cannot carry.
    void SetElement(const QList<int>& Indices, const std::optional<TFieldValue>& Value);

private:
    char* At(const QList<int>& Indices);
    const char* At(const QList<int>& Indices) const;
    qsizetype Offset(const QList<int>& Indices) const;
    int Capacity() const;  // bytes of a text element, in the connection's character set

    TPxoDatabase& FDatabase;
    TPxoTransaction& FTransaction;
    ISC_ARRAY_DESC FDesc{};   // the column's, as looked up
    ISC_ARRAY_DESC FSlice{};  // the slice calls': text as C strings
    int FElementSize = 0;
    int FCount = 0;
    QByteArray FBuffer;  // the slice: the elements in row order, the last index fastest
};
