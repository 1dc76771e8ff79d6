/*
 * Blob and memo fields keep no value of their own. Each read opens a read stream from the owning
 * dataset and takes all of it, and each write opens a write stream and puts the whole value, so
 * the dataset decides where the bytes live. Memo fields turn bytes into text through the dataset's
 * DecodeText and EncodeText. Blob fields map bytes to characters one to one as Latin-1.
 * DefaultFieldOfType picks the field class for a data type, or gives null.
 */
#include "FieldClasses.h"

#include <QIODevice>

#include "DataSet.h"

QByteArray TBlobField::AsBytes() const {
    // A null field not yet modified skips the stream and gives an empty array; once Modified is
    // set, the stream is read even if IsNull reports null.
    if (IsNull() && !Modified) return {};
    // CreateBlobStream takes a non-const field, hence the const_cast; the stream is destroyed when
    // the function returns.
    std::unique_ptr<QIODevice> stream = DataSet()->CreateBlobStream(const_cast<TBlobField*>(this), bmRead);
    return stream->readAll();
}

QString TBlobField::AsString() const {
    const QByteArray bytes = AsBytes();
    // Latin-1 keeps each byte as one character, so a blob's SetAsString with toLatin1 writes back
    // the same bytes it read.
    return DataType() == ftMemo ? DataSet()->DecodeText(bytes) : QString::fromLatin1(bytes);
}

QVariant TBlobField::AsVariant() const {
    if (IsNull() && !Modified) return {};
    // A memo's variant holds a QString, a blob's a QByteArray.
    return DataType() == ftMemo ? QVariant(AsString()) : QVariant(AsBytes());
}

void TBlobField::SetAsString(const QString& value) {
    SetAsBytes(DataType() == ftMemo ? DataSet()->EncodeText(value) : value.toLatin1());
}

void TBlobField::SetAsBytes(const QByteArray& value) {
    if (!DataSet()) DatabaseError(QString("Field '%1' has no dataset").arg(FieldName()));
    std::unique_ptr<QIODevice> stream = DataSet()->CreateBlobStream(this, bmWrite);
    // The whole value goes out in one write; the stream is released on return.
    stream->write(value);
}

QString TBlobField::GetText(bool displayText) const {
    if (!displayText) return AsString();
    const QString text = DataType() == ftMemo ? QStringLiteral("(MEMO)") : QStringLiteral("(BLOB)");
    // With displayText a placeholder replaces the content: a null memo shows "(memo)", a filled
    // one "(MEMO)"; otherwise the real text.
    return IsNull() ? text.toLower() : text;
}

std::unique_ptr<TField> DefaultFieldOfType(TFieldType dataType) {
    switch (dataType) {
        case ftString:
            return std::make_unique<TStringField>();
        case ftSmallint:
        case ftInteger:
        case ftWord:
            // The three integer types share one class, which keeps the exact type it was given.
            return std::make_unique<TIntegerField>(dataType);
        case ftLargeint:
            return std::make_unique<TLargeintField>();
        case ftFloat:
            return std::make_unique<TFloatField>();
        case ftBCD:
            return std::make_unique<TBCDField>();
        case ftBoolean:
            return std::make_unique<TBooleanField>();
        case ftDate:
            return std::make_unique<TDateField>();
        case ftTime:
            return std::make_unique<TTimeField>();
        case ftDateTime:
            return std::make_unique<TDateTimeField>();
        case ftBlob:
            return std::make_unique<TBlobField>();
        case ftMemo:
            return std::make_unique<TMemoField>();
        default:
            // Types without a case, such as ftCurrency or ftBytes, give null, which the caller has
            // to check.
            return nullptr;
    }
}
