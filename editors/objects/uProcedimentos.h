// editors/objects/uProcedimentos.h — the stored procedure editor: the procedures of the open database
// with their owners, a procedure's parameters in a grid, and a create in two passes: the parameters
// typed into the grid make a CREATE PROCEDURE script that the user finishes in the code editor, and
// the next Confirmar runs it.
#pragma once
#include "uEditaSynEdit.h"
#include "uObjectEditorForm.h"

class QComboBox;
class TTypeBoxes;
class TbsComboBox;
class TbsGrid;

class TfProcedimentos final : public TObjectEditorForm {
    Q_OBJECT
public:
    explicit TfProcedimentos(TfdmPxo& dm, QWidget* parent = nullptr);

    // ---- the kind's handlers ----
    // Leaving the type box while a procedure is created: its text trimmed, a keyword in capitals.
    void edTipoDadoExit();
    void btnAdicionarClick();
    void GridSelectCell(int row);
    void btnEliminarClick();
    void btnEditorClick();
    void btnGrantsClick();

    QString CharSet;  // the database's default character set, read at show
    int Lin = 1;      // the grid row the next parameter goes to, or the row last selected

    // The type and the boxes that depend on it.
    TTypeBoxes* TypeBoxes{};
    QLabel* lblParametro{};
    TbsEdit* edParametro{};
    QLabel* lblTipoDado{};
    TbsComboBox* edTipoDado{};
    QLabel* lblTamanho{};
    TbsEdit* edTamanho{};
    QLabel* lblEscala{};
    TbsEdit* edEscala{};
    QLabel* lblTipoParametro{};
    TbsComboBox* edTipoParametro{};
    QLabel* lblCharSet{};
    TbsComboBox* edCharSet{};
    QPushButton* btnAdicionar{};
    TbsGrid* Grid{};
    QPushButton* btnEliminar{};
    QPushButton* btnEditor{};
    QAction* btnGrants{};

protected:
    void buildPanel(QGridLayout& panel) override;
    QString ListStatement(TListOrder order) const override;
    QString DetailStatement(const QString& name) const override;
    void BeginDetail(const QString& name) override;
    void ShowDetail(TPxoQuery& rows) override;
    QString CreateStatement() override;  // the script waiting in RichEdit
    QList<QWidget*> Campos() const override;
    void ClearKindFields() override;
    void EnableKindControls() override;
    void DisableKindControls() override;
    void FillLists() override;
    void CloseKind() override;
    bool ReadyToCreate() override;  // a connection needed; the first pass generates the script
    // The script waiting to run creates the procedure the name box names.
    bool ValidateKindFields() override;

private:
    void bindKindEvents();
    // One row, one empty row after the titles; the next parameter goes to it.
    void EmptyGrid();
    // A row inserted at Lin with the three texts; Lin goes to the last row.
    void AddRow(const QString& name, const QString& type, const QString& scope);
    void FitColumns();      // each column as wide as its longest cell
    TEditedScript FScript;  // the script generated for the code editor and the code typed over it
    // Whether RDB$FIELDS has RDB$FIELD_PRECISION and RDB$FIELD_SCALE; read once as the editor is
    // first shown, not for each procedure read: the catalog's columns stay while it is connected.
    bool FPrecisionAndScale = false;
};
