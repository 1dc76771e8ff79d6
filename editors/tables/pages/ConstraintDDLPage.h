// editors/tables/pages/ConstraintDDLPage.h — a property page of a grid over the editor's shared DDL
// query (check constraints, triggers) and, under a splitter, the extracted DDL of its current row.
#pragma once
#include "TablePage.h"

class QPlainTextEdit;
class TDataSource;
class TPxoQuery;

class TConstraintDDLPage : public TTablePage {
    Q_OBJECT
public:
    // The grid and the pane take these names; the query and its source are the editor's, shared by
    // both pages of this kind: the one loaded last owns the query's AfterScroll.
    TConstraintDDLPage(TfFormPadrao& form, const QString& name, const QString& gridName, const QString& paneName,
                       TPxoQuery& qryDDL, TDataSource& dtsDDL, QWidget* parent = nullptr);

    void Load(const QString& table) override;
    // The DDL of the query's current row in the pane, scrolled to its top; nothing without a row.
    void ShowConstraintDDL();

    TbzDBGrid* Grid() const { return FGrid; }
    QPlainTextEdit* Pane() const { return FPane; }

protected:
    virtual QString Statement() const = 0;
    virtual QList<QPair<QString, QString>> Titles() const = 0;
    // The extractor's lines for the current row.
    virtual QStringList RowDDL(TDataSet& row) const = 0;

    TPxoQuery& FQuery;

private:
    TDataSource& FSource;
    TbzDBGrid* FGrid;
    QPlainTextEdit* FPane;
};
