/*
 * Runs a dataset export and streams its rows into a file. ExportData wraps a subclass's
 * InternalExport between the OnStart and OnEnd callbacks. The subclass builds a head and a tail
 * and passes a row writer to WriteFile. WriteFile walks the dataset from its first row to Eof and
 * appends each row to one buffer, which goes to a TCheckedFileWriter whenever it passes
 * kFlushBytes; the file is committed only after the tail. CellText gives the row writers one
 * field's text, preferring the exact value GetData returns over the field's own conversions.
 */
#include "PxoCustomExport.h"

#include <QScopeGuard>

#include "CheckedFileWriter.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoCustomDataSet.h"

namespace {

// Rows are handed to the file in pieces of about this size, so memory stays flat.
constexpr qsizetype kFlushBytes = 256 * 1024;

// Keeps the buffer's memory for the next piece.
void WriteOut(TCheckedFileWriter& file, QByteArray& out) {
    file.Write(out);
    out.resize(0);
}

// The value's own date-time is used only when GetData returned one of the three date kinds; any
// other kind falls back to the field's conversion.
QDateTime DateTimeOf(const TField& field, const TFieldValue& value) {
    const bool dated =
        value.Kind == TFieldValue::vkDate || value.Kind == TFieldValue::vkTime || value.Kind == TFieldValue::vkDateTime;
    return dated ? value.DateTime.ToDateTime() : field.AsDateTime();
}

}  // namespace

void TPxoCustomDataExport::ExportData() {
    if (OnStart) OnStart(this);
    InternalExport();
    if (OnEnd) OnEnd(this);
}

QString TPxoCustomDataExport::CellText(const TField& field, bool& isNull) const {
    TFieldValue value;
    // isNull is set from GetData's result on every path, so a null field returns an empty string
    // before its type is looked at.
    isNull = !field.GetData(value);
    if (isNull) return {};
    switch (field.DataType()) {
        case ftString:
            return value.Kind == TFieldValue::vkText ? value.Text : field.AsString();
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftBytes:
        case ftLargeint:
            // Scale 0 means the mantissa is already the whole integer, so it is printed as it
            // stands: mantissa 42, scale 0 gives "42".
            if (value.Kind == TFieldValue::vkNumber && value.Number.Scale == 0)
                return QString::number(value.Number.Mantissa);
            return QString::number(field.AsLargeInt());
        case ftBoolean: {
            const bool b = field.AsBoolean();
            // With BoolAsInt, true is written as -1, not 1.
            if (BoolAsInt) return b ? QStringLiteral("-1") : QStringLiteral("0");
            return b ? QStringLiteral("True") : QStringLiteral("False");
        }
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            // An exact value (NUMERIC and DECIMAL, also those of more than four decimals) with
            // every digit: the general float text wherever a double holds the value, and no
            // digit lost where it does not.
            if (value.Kind == TFieldValue::vkNumber) return value.Number.ToString();
            // Reached only when GetData returned no exact number.
            return FloatToStr(field.AsFloat());
        case ftDate:
        case ftTime:
        case ftDateTime: {
            const QDateTime dateTime = DateTimeOf(field, value);
            // The date and the time types keep only their own part of the combined value.
            if (field.DataType() == ftDate) return DateToStr(dateTime.date());
            if (field.DataType() == ftTime) return TimeToStr(dateTime.time());
            return DateTimeToStr(dateTime);
        }
        default:
            return {};  // blobs, memos and the rest
    }
}

void TPxoCustomDataExport::WriteFile(const QByteArray& head, const std::function<void(QByteArray& out)>& writeRow,
                                     const QByteArray& tail) {
    // Both checks throw before any file is created.
    if (!FDataSet) throw EDataExportError("It is not possible to export the data without a dataset.");
    if (FileName.trimmed().isEmpty())
        throw EDataExportError("It is not possible to export the data without a filename.");
    TPxoCustomDataSet& dataSet = *FDataSet;
    try {
        TCheckedFileWriter file(FileName);
        dataSet.DisableControls();
        // The guard re-enables the controls on every way out, including a throw from writeRow,
        // Next or the file writer.
        const auto enable = qScopeGuard([&dataSet] { dataSet.EnableControls(); });
        QByteArray out;
        // Twice the flush size leaves room for the rows that push the buffer past kFlushBytes, so
        // it rarely has to grow.
        out.reserve(kFlushBytes * 2);
        out += head;
        // Rows always start from the first, wherever the dataset stood.
        dataSet.First();
        while (!dataSet.Eof()) {
            writeRow(out);
            // The size is checked only between rows, so each write holds whole rows.
            if (out.size() >= kFlushBytes) WriteOut(file, out);
            dataSet.Next();
        }
        out += tail;
        // This last write carries the remaining rows and the tail; an empty dataset still gets its
        // head and tail.
        WriteOut(file, out);
        // Reached only when every row and write succeeded; a throw before this skips the commit.
        file.Commit();
    } catch (const EFileWriteError& e) {
        // Only file write errors become export errors, with their message kept; anything else
        // passes on unchanged.
        throw EDataExportError(e.Message());
    }
}
