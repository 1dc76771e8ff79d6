// dblib/statement/PxoXSQLDA.h — parameter and column descriptors: the variables of a statement's parameter
// and result areas, their buffers and names, every typed reading and writing, and the abstract
// batch classes that feed a statement parameters or take its rows.
#pragma once
#include <ibase.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "PxoWire.h"

class QIODevice;
class TPxoXSQLDA;
class TextCodec;

// What the conversions of a descriptor area need from outside it: the SQL dialect that decides
// how dates and exact numbers are written and names compared, the codec of text, and the blobs.
// A statement gives its connection's; a test gives its own, with no database.
class TPxoValueContext {
public:
    virtual int SQLDialect() const = 0;
    virtual const TextCodec& Codec() = 0;
    // A new blob holding the whole stream; its identifier.
    virtual ISC_QUAD CreateBlob(QIODevice& Stream) = 0;
    // The whole blob into the stream.
    virtual void ReadBlob(const ISC_QUAD& BlobID, QIODevice& Stream) = 0;

protected:
    ~TPxoValueContext() = default;
};

// One parameter or result column of a statement. A null value reads as its type's zero value; a
// conversion that cannot be made raises client error 38 and changes nothing. Every writing goes to
// all variables of the area that carry this one's name (a parameter used twice gets one value).
// Text passes the connection's codec; OCTETS text and DB_KEY columns are bytes (one character per
// byte through AsString, QByteArray through AsBytes and AsVariant) and never pass it.
class TPxoXSQLVAR {
public:
    explicit TPxoXSQLVAR(TPxoXSQLDA* Parent) : FParent(Parent) {}
    TPxoXSQLVAR(const TPxoXSQLVAR&) = delete;
    TPxoXSQLVAR& operator=(const TPxoXSQLVAR&) = delete;

    int Index() const { return FIndex; }
    const QString& Name() const { return FName; }
    bool IsNullable() const { return (FXSQLVAR->sqltype & 1) != 0; }
    // A variable that is not nullable is never null.
    bool IsNull() const { return (FXSQLVAR->sqltype & 1) && FXSQLVAR->sqlind && *FXSQLVAR->sqlind == -1; }
    int Size() const { return FXSQLVAR->sqllen; }
    int SQLType() const { return FXSQLVAR->sqltype & ~1; }
    XSQLVAR* Data() const { return FXSQLVAR; }
    const XSQLVAR& AsXSQLVAR() const { return *FXSQLVAR; }
    bool Modified = false;  // set by every writing

    // TEXT loses its trailing blanks; scaled integers are exact decimal text; dates and numbers
    // follow the process-wide format settings; a blob is its whole text; BOOLEAN is "True"/"False".
    QString AsString() const;
    // Scaled values truncated toward zero; client error 38 when the value does not fit.
    int AsInteger() const;
    int AsLong() const { return AsInteger(); }
    short AsShort() const;
    qint64 AsInt64() const;
    // Scaled integers give the double nearest to their exact value.
    double AsDouble() const;
    float AsFloat() const;
    // Scaled integers exactly, rounded to four decimals (halves away from zero).
    Currency AsCurrency() const;
    Decimal AsBcd() const;
    // The three share one reading: DATE is a date at midnight, TIME a time on day zero.
    TDateTime AsDateTime() const;
    TDateTime AsDate() const { return AsDateTime(); }
    TDateTime AsTime() const { return AsDateTime(); }
    bool AsBoolean() const;
    ISC_QUAD AsQuad() const;
    void* AsPointer() const { return FXSQLVAR->sqldata; }
    // Null: an invalid variant. Text: QString (bytes: QByteArray); floating: double; integers: int
    // or qlonglong; scaled integers: Currency to four decimals, Decimal beyond; date and time
    // types: TDateTime; BOOLEAN: bool; BLOB: "(Blob)"; ARRAY: "(Array)".
    QVariant AsVariant() const;
    QVariant Value() const { return AsVariant(); }
    // A blob's bytes, a text column's bytes as they stand, other values as encoded text.
    QByteArray AsBytes() const;

    // Text (the type the server described decides): into TEXT or VARYING as its encoded bytes
    // (client error 38 beyond the column's bytes, its characters or 32767 bytes); into
    // a blob as a new blob; an empty text into any other type is null; dates, times and numbers
    // are read with the process-wide format settings; a BOOLEAN takes "True", "False" (in any
    // letter case) or an integer; anything else goes as text for the server to convert.
    void SetAsString(const QString& Value);
    // Numbers into a parameter described as BOOLEAN: false for 0, true otherwise.
    void SetAsInteger(int Value);
    void SetAsLong(int Value) { SetAsInteger(Value); }
    void SetAsShort(short Value);
    void SetAsInt64(qint64 Value);
    void SetAsDouble(double Value);
    void SetAsFloat(float Value);
    // Dialect 3: INT64 with four decimals; dialects 1 and 2: DOUBLE.
    void SetAsCurrency(Currency Value);
    // Dialect 3: INT64 with the value's decimals; dialects 1 and 2: DOUBLE.
    void SetAsBcd(const Decimal& Value);
    // Dialect 3: DATE, TIME and TIMESTAMP; dialects 1 and 2 write a TIMESTAMP for all three.
    void SetAsDate(const TDateTime& Value);
    void SetAsTime(const TDateTime& Value);
    void SetAsDateTime(const TDateTime& Value);
    void SetAsBoolean(bool Value);
    // Every variable of the name must be a BLOB or ARRAY (client error 38 otherwise).
    void SetAsQuad(const ISC_QUAD& Value);
    // Copies Size() bytes as TEXT; a null address makes the value null.
    void SetAsPointer(const void* Value);
    // Client errors 5 and 4 for variants that hold objects or arrays.
    void SetAsVariant(const QVariant& Value);
    void SetValue(const QVariant& Value) { SetAsVariant(Value); }
    // Into a blob as a new blob; into text as its bytes; otherwise decoded as text.
    void SetAsBytes(const QByteArray& Value);
    // The whole record of another variable, its value and null state included.
    void SetAsXSQLVAR(const XSQLVAR& Value);
    // Null makes the variable nullable first.
    void SetIsNull(bool Value);
    void SetIsNullable(bool Value);
    void Clear() { SetIsNull(true); }

    // The source's value; blobs pass through their bytes, arrays not at all.
    void Assign(const TPxoXSQLVAR& Source);
    // Grows or shrinks the data buffer, zeroing the bytes from OldSize on.
    void SetDataSize(int OldSize, int NewSize);
    // A new blob with the whole stream or file, stored in this variable.
    void LoadFromStream(QIODevice& Stream);
    void LoadFromFile(const QString& FileName);
    // The whole blob this variable holds.
    void SaveToStream(QIODevice& Stream) const;
    void SaveToFile(const QString& FileName) const;

private:
    friend class TPxoXSQLDA;

    const TextCodec& Codec() const;
    TPxoValueContext& Context() const;
    // The described type, or the present one for a variable the server never described.
    int WriteType() const { return FDescribedType ? FDescribedType : SQLType(); }
    // The server converts no number into a BOOLEAN: a described one takes the truth value.
    bool WritesBoolean() const { return WriteType() == SQL_BOOLEAN; }
    // The bytes of a TEXT or VARYING value; TEXT without its trailing blanks unless it is binary.
    void TextSpan(const char*& Data, int& Length) const;
    // The raw integer of SHORT, LONG, INT64 or INT128; false for other types.
    bool RawInteger(qint64& Value) const;
    qint64 ScaledInteger() const;  // truncated toward zero
    QByteArray BlobBytes() const;

    const std::vector<TPxoXSQLVAR*>& SameNamed();
    void BeginWrite();  // clears the null state
    void Store(int Type, int Length, int Scale, const void* Value);
    // A number as its own type, unscaled; a described BOOLEAN takes its truth value.
    template <typename T>
    void StoreNumber(int Type, T Value);
    void StoreText(const QByteArray& Bytes);
    void StoreBlob(const QByteArray& Bytes);

    int FIndex = 0;
    QString FName;
    TPxoXSQLDA* FParent;
    XSQLVAR* FXSQLVAR = nullptr;  // this variable's record in the area's buffer
    std::vector<char> FBuffer;    // the data buffer sqldata points at
    short FIndicator = 0;         // sqlind points here while the variable is nullable
    int FDescribedType = 0;       // as the server described the variable
    int FDescribedLength = 0;
    int FDescribedCharSet = 0;  // of a text the server described
    bool FDBKey = false;
    bool FBinary = false;  // OCTETS text or a DB_KEY
    int FGroup = -1;       // index of its same-name group in the area
};

// A statement's parameter or result area over the client's XSQLDA. It owns its buffer, which only
// grows, the variables and their data buffers.
class TPxoXSQLDA {
public:
    explicit TPxoXSQLDA(TPxoValueContext& Context) : FContext(Context) {}
    TPxoXSQLDA(const TPxoXSQLDA&) = delete;
    TPxoXSQLDA& operator=(const TPxoXSQLDA&) = delete;

    int Count() const { return FCount; }
    // Clears the names; grows the buffer when needed.
    void SetCount(int Value);
    // Client error 26 outside 0..Count-1.
    TPxoXSQLVAR& GetXSQLVAR(int Idx) const;
    TPxoXSQLVAR& operator[](int Idx) const { return GetXSQLVAR(Idx); }
    // The variable of that exact name (SameName): a result column as the server names it, a
    // parameter as the statement reads its name; client error 46 when there is none.
    TPxoXSQLVAR& ByName(const QString& Name) const;
    TPxoXSQLVAR* FindByName(const QString& Name) const;
    // A parameter named as the statement text writes it (":a" is A, ':"a"' is a).
    void AddName(const QString& Name, int Idx);
    bool Modified() const;
    QString Names() const;  // one name per line
    int RecordSize() const;
    XSQLDA* AsXSQLDA() const { return reinterpret_cast<XSQLDA*>(FBuffer.get()); }  // null before any count
    // The table of every column that has one, when they all share it; otherwise empty.
    const QString& UniqueRelationName() const { return FUniqueRelationName; }
    // After the server described the area: names the columns (unless names were given) and lays
    // out the buffers; client error 35 for a type code it does not know.
    void LayoutVars();
    TPxoValueContext& Context() const { return FContext; }

private:
    friend class TPxoXSQLVAR;

    const TextCodec& Codec() const;
    QString DecodeName(const char* Name, int Length) const;
    void NameVariable(TPxoXSQLVAR& Var, int Idx);
    void SetName(const QString& Name, int Idx);
    const std::vector<TPxoXSQLVAR*>& Group(TPxoXSQLVAR& Var);

    int FCount = 0;
    QStringList FNames;  // exact: result columns as laid out, each unique; parameters as read
    int FSize = 0;       // variable records allocated
    TPxoValueContext& FContext;
    QString FUniqueRelationName;
    std::unique_ptr<char[]> FBuffer;
    std::vector<std::unique_ptr<TPxoXSQLVAR>> FXSQLVARs;
    const TextCodec* FCodec = nullptr;  // the context's, taken at layout
    std::vector<std::vector<TPxoXSQLVAR*>> FGroups;
    bool FGroupsValid = false;
};

// Feeds a statement parameter sets or takes its rows; the program has no concrete batch class.
class TPxoBatch {
public:
    virtual ~TPxoBatch() = default;
    virtual void ReadyFile() = 0;

    TPxoXSQLDA* Columns = nullptr;
    QString Filename;
    TPxoXSQLDA* Params = nullptr;
};

class TPxoBatchInput : public TPxoBatch {
public:
    // Fills Params with the next set of values; false when there is none.
    virtual bool ReadParameters() = 0;
};

class TPxoBatchOutput : public TPxoBatch {
public:
    // Writes the current row of Columns; false stops the output.
    virtual bool WriteColumns() = 0;
};
