// dblib/export/PxoCustomExport.h — the base of the dataset exports: the run order, the common settings
// and the text of one cell. Rows stream from the dataset to a temporary file that replaces the
// target only when everything was written.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <stdexcept>

#include "CustomConnection.h"

class TField;
class TPxoCustomDataSet;

// An export that cannot run or cannot write its file; what() is the message shown.
class EDataExportError : public std::runtime_error {
public:
    explicit EDataExportError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class TPxoCustomDataExport : public QObject {
    Q_OBJECT
public:
    explicit TPxoCustomDataExport(QObject* AOwner = nullptr) : QObject(AOwner) {}

    bool BoolAsInt = false;  // booleans as -1 and 0 instead of "True" and "False"
    TPxoCustomDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TPxoCustomDataSet* Value) { FDataSet = Value; }
    QString DefaultExt;  // for the caller's save dialog; the export does not use it
    QString FileName;
    TNotifyEvent OnEnd;
    TNotifyEvent OnStart;

    // OnStart, the export, OnEnd.
    void ExportData();

protected:
    virtual void InternalExport() {}

    // The text of a field in the current row: numbers exact (decimal values are not rounded
    // through floating point), dates and times by the process-wide format settings, blobs and
    // types without a text form empty. isNull tells a null value apart from an empty text.
    QString CellText(const TField& field, bool& isNull) const;
    // Every row from the first, each written by writeRow into the file's buffer; the dataset's
    // controls stay disabled meanwhile. The file is replaced only when all of it was written.
    // A uni-directional dataset (memory stays flat) must not have moved yet: client error 57.
    void WriteFile(const QByteArray& head, const std::function<void(QByteArray& out)>& writeRow,
                   const QByteArray& tail);

private:
    QPointer<TPxoCustomDataSet> FDataSet;
};
