// editors/tables/uRecriaTabela.h — rebuilding one user table from its column list: the columns read
// from the catalog are changed, added, removed and reordered, then a script drops the table and makes
// it again, empty, with its keys and with the indices, checks, triggers, grants and descriptions that
// dropping it removes. Docked over the table editor in the tables' tab.
#pragma once
#include <QHash>

#include "ColumnListForm.h"

class TfRecriaTabela final : public TColumnListForm {
    Q_OBJECT
public:
    explicit TfRecriaTabela(TfdmPxo& dm, QWidget* parent = nullptr);

    // "Recuperar Definições da Tabela": the list read again from the table edTabela names.
    void btnRecuperarDefinicoesClick();
    void btnConfirmarClick() override;

    // The list's rows with what the catalog said of their columns and the list does not show: the
    // key, unique constraints and foreign keys each belongs to with their indices, the name of its
    // NOT NULL constraint, and a default kept as the server wrote it.
    // A fact holds only while the cells it depends on are as they were read.
    QList<CreateTableStatements::TColumnRow> ScriptRows() const;

    QAction* btnRecuperarDefinicoes{};

protected:
    void FormShowSteps() override;
    // The list changed since it was read, or a column typed.
    bool HoldsTypedWork() override;
    QString DiscardQuestion() const override;

private:
    QList<CreateTableStatements::TColumnRow> FCatalogRows;       // the columns as last read, in order
    QHash<QString, CreateTableStatements::TColumnRow> FCatalog;  // the same by column name
    QList<CreateTableStatements::TColumnRow> FRead;              // the list as last read
};
