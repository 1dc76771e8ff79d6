#include "SpreadsheetExport.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "CheckedFileWriter.h"
#include "DataSet.h"
#include "FailureCause.h"
#include "FormatSettings.h"
#include "PxoCustomDataSet.h"
#include "PxoCustomExport.h"
#include "XlsxWriterLibrary.h"

namespace {

constexpr int kMaxCellText = 32767;  // characters a cell holds

QString Count(qint64 n) {
    return FormatFloat("#,##0", static_cast<double>(n));
}

[[noreturn]] void RaiseWriteError(const QString& path, const QString& reason) {
    throw EDataExportError(QString::fromUtf8("Não foi possível gravar a planilha \"%1\". %2").arg(path, reason));
}

constexpr int kCellDigits = 15;  // significant digits a number cell keeps

// A spreadsheet's number format for one of the program's date or time formats: minutes are "n"
// to the program, "m" beside hours or seconds to a spreadsheet.
QString CellFormat(const QString& programFormat) {
    return QString(programFormat).replace('n', 'm');
}

// The number a cell holds for an exact decimal, when it holds it exactly: at most 15 significant
// digits. A longer one (a BIGINT key, NUMERIC(18,4) with every digit used) would be rounded.
bool CellNumber(const Decimal& value, double& number) {
    QString digits = QString::number(value.Mantissa);
    if (digits.startsWith('-')) digits.remove(0, 1);
    while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);  // trailing zeros cost nothing
    if (digits.size() > kCellDigits) return false;
    number = value.ToDouble();
    return true;
}

// The date and time a cell holds: days from 1900 on, or a time of day alone.
bool CellDateTime(const TFieldValue& value, lxw_datetime& cell) {
    const QDate date = value.DateTime.Date();
    const quint32 ticks = value.DateTime.Ticks();
    cell = {};
    if (value.Kind != TFieldValue::vkTime) {
        if (date.year() < 1900 || date.year() > 9999) return false;
        cell.year = date.year();
        cell.month = date.month();
        cell.day = date.day();
    }
    cell.hour = static_cast<int>(ticks / (3600 * TDateTime::TicksPerSecond));
    cell.min = static_cast<int>(ticks / (60 * TDateTime::TicksPerSecond) % 60);
    cell.sec = static_cast<double>(ticks % (60 * TDateTime::TicksPerSecond)) / TDateTime::TicksPerSecond;
    return true;
}

struct TSheetWriter {
    const TXlsxWriterApi& api;
    lxw_worksheet* sheet;
    QString path;
    lxw_format* date;
    lxw_format* time;
    lxw_format* dateTime;

    void Check(lxw_error error) const {
        if (error != LXW_NO_ERROR) RaiseWriteError(path, QString::fromUtf8(api.lxw_strerror(error)));
    }

    void Put(lxw_row_t row, lxw_col_t column, const QString& text, const QString& fieldName) const {
        const QByteArray utf8 = text.toUtf8();
        const lxw_error error = api.worksheet_write_string(sheet, row, column, utf8.constData(), nullptr);
        if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            throw EDataExportError(QString::fromUtf8("O texto do campo %1 no registro %2 passa de %3 caracteres, o "
                                                     "limite de uma célula de planilha; nada foi gravado.")
                                       .arg(fieldName, Count(row), Count(kMaxCellText)));
        Check(error);
    }

    // A number as a number, a date or time as a date, in the cell's format; anything else, and a
    // value no cell holds exactly, as the text the program shows. A null leaves the cell empty.
    void Put(lxw_row_t row, lxw_col_t column, const TField& field) const {
        TFieldValue value;
        if (field.IsBlob() || !field.GetData(value)) return Put(row, column, field.DisplayText(), field.FieldName());
        double number = 0;
        lxw_datetime cell{};
        switch (value.Kind) {
            case TFieldValue::vkNumber:
                if (!CellNumber(value.Number, number)) break;
                return Check(api.worksheet_write_number(sheet, row, column, number, nullptr));
            case TFieldValue::vkFloat:
                if (!std::isfinite(value.Float)) break;
                return Check(api.worksheet_write_number(sheet, row, column, value.Float, nullptr));
            case TFieldValue::vkDate:
            case TFieldValue::vkTime:
            case TFieldValue::vkDateTime: {
                if (!CellDateTime(value, cell)) break;
                lxw_format* format = value.Kind == TFieldValue::vkDate   ? date
                                     : value.Kind == TFieldValue::vkTime ? time
                                                                         : dateTime;
                return Check(api.worksheet_write_datetime(sheet, row, column, &cell, format));
            }
            default:
                break;
        }
        Put(row, column, field.DisplayText(), field.FieldName());
    }
};

lxw_format* NumberFormat(const TXlsxWriterApi& api, lxw_workbook* book, const QString& code, const QString& path) {
    lxw_format* format = api.workbook_add_format(book);
    if (!format) RaiseWriteError(path, QString::fromUtf8("Memória insuficiente."));
    api.format_set_num_format(format, code.toUtf8().constData());
    return format;
}

}  // namespace

void SpreadsheetExport::write(TDataSet& dataSet, const QString& path, int maxDataRows) {
    if (path.trimmed().isEmpty()) throw EDataExportError(QString::fromUtf8("Informe o nome do arquivo da planilha."));
    TFields& fields = dataSet.Fields();
    if (fields.Count() > MaxColumns)
        throw EDataExportError(
            QString::fromUtf8("O resultado passa de %1 colunas, o limite de uma planilha; nada foi gravado.")
                .arg(Count(MaxColumns)));

    const TXlsxWriterLibrary library = XlsxWriterLibrary();
    if (!library.api) RaiseWriteError(path, library.error);
    const TXlsxWriterApi& api = *library.api;
    // The library builds the workbook in files of its own; the target is touched only at the end.
    QTemporaryDir work;
    if (!work.isValid()) RaiseWriteError(path, FailureCauses::SystemTextDescribed(work.errorString()));
    const QByteArray workbookName = QFile::encodeName(work.filePath("planilha.xlsx"));
    QByteArray workFolder = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are written: memory stays flat
    options.tmpdir = workFolder.data();
    std::unique_ptr<lxw_workbook, decltype(TXlsxWriterApi::lxw_workbook_free)> book(
        api.workbook_new_opt(workbookName.constData(), &options), api.lxw_workbook_free);
    if (!book) RaiseWriteError(path, QString::fromUtf8("Memória ou espaço temporário insuficiente."));
    lxw_worksheet* sheet = api.workbook_add_worksheet(book.get(), nullptr);
    if (!sheet) RaiseWriteError(path, QString::fromUtf8("Memória insuficiente."));
    const TFormatSettings& fs = FormatSettings();
    const TSheetWriter writer{
        api,
        sheet,
        path,
        NumberFormat(api, book.get(), CellFormat(fs.ShortDateFormat), path),
        NumberFormat(api, book.get(), CellFormat(fs.LongTimeFormat), path),
        NumberFormat(api, book.get(), CellFormat(fs.ShortDateFormat + ' ' + fs.LongTimeFormat), path)};

    for (int c = 0; c < fields.Count(); ++c) writer.Put(0, c, fields[c]->FieldName(), fields[c]->FieldName());

    dataSet.DisableControls();
    const auto enable = qScopeGuard([&dataSet] { dataSet.EnableControls(); });
    lxw_row_t row = 1;
    dataSet.First();
    while (!dataSet.Eof()) {
        if (row > static_cast<lxw_row_t>(maxDataRows))
            throw EDataExportError(
                QString::fromUtf8("O resultado passa de %1 registros, o limite de uma planilha; nada foi gravado.")
                    .arg(Count(maxDataRows)));
        for (int c = 0; c < fields.Count(); ++c) writer.Put(row, c, *fields[c]);
        ++row;
        dataSet.Next();
    }

    const lxw_error closed = api.workbook_close(book.release());
    if (closed != LXW_NO_ERROR) RaiseWriteError(path, QString::fromUtf8(api.lxw_strerror(closed)));
    try {
        ReplaceFileWith(work.filePath("planilha.xlsx"), path);
    } catch (const EFileWriteError& e) {
        throw EDataExportError(e.Message());
    }
}
