// editors/tables/pages/MasterDetailPage.h — a property page of two grids: the table's objects of one
// kind above (indices, unique constraints, foreign keys), under a splitter the columns of the one
// selected below, read again at every move in the upper grid.
#pragma once
#include "DataSource.h"
#include "PxoQuery.h"
#include "TablePage.h"

class QSplitter;

class TMasterDetailPage : public TTablePage {
    Q_OBJECT
public:
    // The grids' names; the queries are named after them by the pages.
    TMasterDetailPage(TfFormPadrao& form, const QString& name, const QString& masterGrid, const QString& detailGrid,
                      QWidget* parent = nullptr);

    void Load(const QString& table) override;

    TbzDBGrid* MasterGrid() const { return FMasterGrid; }
    TbzDBGrid* DetailGrid() const { return FDetailGrid; }
    TPxoQuery& MasterQuery() { return FMaster; }
    TPxoQuery& DetailQuery() { return FDetail; }

protected:
    // The statements and the grids' titles (field, title) of each page.
    virtual QString MasterStatement() const = 0;
    virtual QList<QPair<QString, QString>> MasterTitles() const = 0;
    virtual QString DetailStatement(const QString& master) const = 0;
    virtual QList<QPair<QString, QString>> DetailTitles() const = 0;

private:
    // The master's AfterScroll: the columns of the object of the master's current row.
    void MasterAfterScroll();

    TPxoQuery FMaster;
    TDataSource FMasterSource;
    TPxoQuery FDetail;
    TDataSource FDetailSource;
    TbzDBGrid* FMasterGrid;
    TbzDBGrid* FDetailGrid;
};
