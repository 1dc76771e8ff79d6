// editors/objects/uFuncoes.h — the external function editor: the functions declared in the open
// database with entry point and module, one function's arguments and return value in a string grid,
// a new declaration built from the arguments entered one by one, and drop.
#pragma once
#include "uObjectEditorForm.h"

class QCheckBox;
class TTypeBoxes;
class TbsComboBox;
class TbsGrid;

class TfFuncoes final : public TObjectEditorForm {
    Q_OBJECT
public:
    explicit TfFuncoes(TfdmPxo& dm, QWidget* parent = nullptr);

    // Leaving the type box while a function is declared: its text trimmed, a keyword in capitals.
    void edTipoDadoExit();
    void edTipoParametroExit();
    void btnAdicionarClick();
    void btnEliminarClick();
    void GridSelectCell(int ACol, int ARow);
    // The DECLARE EXTERNAL FUNCTION text of the panel and the grid, as Confirmar runs it.
    QString MontaDeclaracao() const;

    QLabel* lblEntryPoint{};
    TbsEdit* edEntryPoint{};
    QLabel* lblModuleName{};
    TbsEdit* edModuleName{};
    // The type and the boxes that depend on it.
    TTypeBoxes* TypeBoxes{};
    TbsComboBox* edTipoDado{};
    TbsEdit* edTamanho{};
    TbsEdit* edEscala{};
    TbsComboBox* edTipoParametro{};
    TbsComboBox* edCharSet{};
    QCheckBox* chkFreeIt{};
    QPushButton* btnAdicionar{};
    TbsGrid* Grid{};
    QPushButton* btnEliminar{};

    QString CharSet;  // the database's default character set
    int Lin = 1;      // the grid row where the next argument goes, or the row last selected
    QString Free_It;  // "FREE_IT" once a character-type return value marked so is in the grid

protected:
    void buildPanel(QGridLayout& panel) override;
    QString ListStatement(TListOrder order) const override;
    QString DetailStatement(const QString& name) const override;
    void ShowDetail(TPxoQuery& row) override;
    bool ValidateKindFields() override;
    QString CreateStatement() override;
    QList<QWidget*> Campos() const override;
    void ClearKindFields() override;
    void EnableKindControls() override;
    void DisableKindControls() override;
    void FillLists() override;
    void CloseKind() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindFunctionEvents();
    void EmptyGrid();
    void InsertRow(const QString& type, const QString& scope);  // at Lin; Lin becomes the last row
};
