// editors/tables/pages/MasterDetailPage.h — a property page of two grids: the table's objects of one
// kind above (indices, unique constraints, foreign keys), under a splitter the columns of the one
// selected below, read again at every move in the upper grid.
#pragma once
#include <functional>

#include "DataSource.h"
#include "PxoQuery.h"
#include "TablePage.h"

class QSplitter;

// What one page of this kind shows: its name and its grids' names, the statements (the detail's for
// the first field of the master's current row, trimmed) and each grid's titles (field, title).
struct TMasterDetailLayout {
    QString name;
    QString masterGrid;
    QString detailGrid;
    std::function<QString(const QString& table)> masterStatement;
    QList<QPair<QString, QString>> masterTitles;
    std::function<QString(const QString& table, const QString& master)> detailStatement;
    QList<QPair<QString, QString>> detailTitles;
};

class TMasterDetailPage : public TTablePage {
    Q_OBJECT
public:
    TMasterDetailPage(TfdmPxo& dm, TfFormPadrao& form, TMasterDetailLayout layout, QWidget* parent = nullptr);

    void Load(const QString& table) override;

    TbzDBGrid* MasterGrid() const { return FMasterGrid; }
    TbzDBGrid* DetailGrid() const { return FDetailGrid; }
    TPxoQuery& MasterQuery() { return FMaster; }
    TPxoQuery& DetailQuery() { return FDetail; }

private:
    // The master's AfterScroll: the columns of the object of the master's current row.
    void MasterAfterScroll();

    const TMasterDetailLayout FLayout;
    TPxoQuery FMaster;
    TDataSource FMasterSource;
    TPxoQuery FDetail;
    TDataSource FDetailSource;
    TbzDBGrid* FMasterGrid;
    TbzDBGrid* FDetailGrid;
};
