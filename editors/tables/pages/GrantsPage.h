// editors/tables/pages/GrantsPage.h — the page "Privilégios": who may select, update, delete, insert
// into and reference the table, one row a grantee, in an in-memory table.
#pragma once
#include "DataSource.h"
#include "MemTable.h"
#include "TablePage.h"

class TGrantsPage final : public TTablePage {
    Q_OBJECT
public:
    explicit TGrantsPage(TfdmPxo& dm, TfFormPadrao& form, QWidget* parent = nullptr);

    void Load(const QString& table) override;  // LoadGrants
    void Close() override;                     // empties the rows

    TbzDBGrid* grdGrants;
    TMemTable cdsGrants;
    TDataSource dtsGrants;
};
