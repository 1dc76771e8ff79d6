#include "SpreadsheetExport.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <memory>

#include "CheckedFileWriter.h"
#include "DataSet.h"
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

struct TSheetWriter {
    const TXlsxWriterApi& api;
    lxw_worksheet* sheet;
    QString path;

    void Put(lxw_row_t row, lxw_col_t column, const QString& text, const QString& fieldName) const {
        const QByteArray utf8 = text.toUtf8();
        const lxw_error error = api.worksheet_write_string(sheet, row, column, utf8.constData(), nullptr);
        if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            throw EDataExportError(QString::fromUtf8("O texto do campo %1 no registro %2 passa de %3 caracteres, o "
                                                     "limite de uma célula de planilha; nada foi gravado.")
                                       .arg(fieldName, Count(row), Count(kMaxCellText)));
        if (error != LXW_NO_ERROR) RaiseWriteError(path, QString::fromUtf8(api.lxw_strerror(error)));
    }
};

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
    if (!work.isValid()) RaiseWriteError(path, work.errorString());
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
    const TSheetWriter writer{api, sheet, path};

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
        for (int c = 0; c < fields.Count(); ++c) writer.Put(row, c, fields[c]->DisplayText(), fields[c]->FieldName());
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
