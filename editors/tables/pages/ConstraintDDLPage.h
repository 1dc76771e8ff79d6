// editors/tables/pages/ConstraintDDLPage.h — a property page of a grid over the editor's shared DDL
// query (check constraints, triggers) and, under a splitter, the extracted DDL of its current row.
#pragma once
#include <functional>

#include "TablePage.h"

class QPlainTextEdit;
class TDataSource;
class TPxoQuery;

// What one page of this kind shows: its name, the names of its grid and pane, its statement, the
// grid's titles (field, title), and the extractor's lines for the query's current row.
// Both pages show the rows' trigger type (rdb$trigger_type) by its rule; a server of version 1.0 its
// number.
struct TConstraintDDLLayout {
    QString name;
    QString gridName;
    QString paneName;
    std::function<QString(const QString& table)> statement;
    QList<QPair<QString, QString>> titles;
    std::function<QStringList(TDataSet& row)> rowDDL;
};

class TConstraintDDLPage : public TTablePage {
    Q_OBJECT
public:
    // The query and its source are the editor's, shared by both pages of this kind: the one loaded
    // last owns the query's AfterScroll.
    TConstraintDDLPage(TfdmPxo& dm, TfFormPadrao& form, TConstraintDDLLayout layout, TPxoQuery& qryDDL,
                       TDataSource& dtsDDL, QWidget* parent = nullptr);

    void Load(const QString& table) override;
    // The DDL of the query's current row in the pane, scrolled to its top; nothing without a row.
    void ShowConstraintDDL();

    TbzDBGrid* Grid() const { return FGrid; }
    QPlainTextEdit* Pane() const { return FPane; }

private:
    const TConstraintDDLLayout FLayout;
    TPxoQuery& FQuery;
    TDataSource& FSource;
    TbzDBGrid* FGrid;
    QPlainTextEdit* FPane;
};
