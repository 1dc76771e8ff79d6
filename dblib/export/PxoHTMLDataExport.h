// dblib/export/PxoHTMLDataExport.h — a dataset's rows as one HTML page with one table, CR LF after each
// line, UTF-8 (as the page declares) without a byte-order mark.
#pragma once
#include "PxoCustomExport.h"

enum class THTMLHeaderOptions { hoPhisicalName, hoDisplayName, hoNone };

class TPxoHTMLDataExport : public TPxoCustomDataExport {
    Q_OBJECT
public:
    using TPxoCustomDataExport::TPxoCustomDataExport;

    THTMLHeaderOptions HeaderOption = THTMLHeaderOptions::hoPhisicalName;
    QString StyleSheet;
    QString Title;

protected:
    // A null value is "Null"; values, names and the title have &, <, > and " escaped, so stored
    // text never becomes markup.
    void InternalExport() override;
};
