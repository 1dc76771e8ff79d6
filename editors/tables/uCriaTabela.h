// editors/tables/uCriaTabela.h — creating a table: its columns described one by one in the column
// editor and collected in a list, then made into one script (the table, its primary key, its foreign
// keys) that runs in the shared transaction. Docked over the table editor in the tables' tab.
#pragma once
#include "ColumnListForm.h"

class TfCriaTabela final : public TColumnListForm {
    Q_OBJECT
public:
    explicit TfCriaTabela(TfdmPxo& dm, QWidget* parent = nullptr);

    // "Criar Tabela": a new table, the editor emptied and enabled.
    void mnuCriarTabelaClick();
    void btnConfirmarClick() override;

    QAction* btnCriarTabela{};

protected:
    void FormShowSteps() override;
    // A name or a column typed.
    bool HoldsTypedWork() override;
    QString DiscardQuestion() const override;
};
