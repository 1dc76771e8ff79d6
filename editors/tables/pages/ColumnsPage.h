// editors/tables/pages/ColumnsPage.h — the page "Colunas": the table's columns in position order, each
// with its type text, character set, collation, nullability, default and domain, in an in-memory
// table the grid reads as any dataset.
#pragma once
#include "DataSource.h"
#include "MemTable.h"
#include "TablePage.h"

class TColumnsPage final : public TTablePage {
    Q_OBJECT
public:
    explicit TColumnsPage(TfdmPxo& dm, TfFormPadrao& form, QWidget* parent = nullptr);

    void Load(const QString& table) override;  // LoadColumns
    void Close() override;                     // empties the rows

    TbzDBGrid* grdColumns;
    TMemTable cdsColumns;
    TDataSource dtsColumns;
};
