// dblib/export/PxoCSVDataExport.h — a dataset's rows as delimited text: an optional header line, then
// one line per row, CR LF after each, UTF-8 without a byte-order mark.
#pragma once
#include "PxoCustomExport.h"

enum class TCSVHeaderOptions { hoPhisicalName, hoDisplayName, hoNone };

class TPxoCSVDataExport : public TPxoCustomDataExport {
    Q_OBJECT
public:
    using TPxoCustomDataExport::TPxoCustomDataExport;

    TCSVHeaderOptions HeaderOption = TCSVHeaderOptions::hoPhisicalName;
    QString Separator;

protected:
    // Raises "It is not possible to export the data without a dataset." and "... without a
    // filename." before anything is written. A field holding the separator, a double quote or a
    // line break is written between double quotes, its double quotes doubled.
    void InternalExport() override;

private:
    void AppendField(QByteArray& out, const QString& text) const;
};
