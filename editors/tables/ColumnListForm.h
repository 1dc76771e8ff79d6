// editors/tables/ColumnListForm.h — what the create-table and recreate-table forms share: the column
// editor on the group of type boxes, the column list with its moves, the DDL page and the run of a
// script in the shared transaction. Each form adds its toolbar, its show and its confirmation.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "CreateTableStatements.h"
#include "PxoDataType.h"
#include "uFormPadrao.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QWidget;
class TbsComboBox;
class TbsEdit;
class TbsGrid;
class TbsStatusBar;
class TTypeBoxes;
class TfdmPxo;

class TColumnListForm : public TfFormPadrao {
    Q_OBJECT
public:
    // The grid's cells of one column, 1 to 12.
    static constexpr int kCells = 12;

    // ---- the described handlers both forms share ----
    // Leaving the type: its text trimmed, a keyword in capitals. The fields follow the type at each
    // change of it already, and nothing here moves the focus or puts values back.
    void edTipoDadoExit();
    // The key choice's fields: a key column is not null and unique, and has no dimensions. Run at
    // each change of the choice, so a box it disables cannot take a click or the keys meant for
    // another.
    void edChavePrimariaExit();
    void edTabelaFKExit();
    void btnInserirListaClick();
    void btnCancelarClick();
    void GridClick();
    void GridSelectCell(int row);
    void GridDblClick();
    void btnUpClick();
    void btnDownClick();
    void btnDeleteClick();
    void btnImprimirClick();
    void btnSairClick();

    // The rows of the list whose name cell is not empty, in list order, each cell on its own.
    QList<CreateTableStatements::TColumnRow> GridRows() const;
    // The row's twelve cells.
    CreateTableStatements::TColumnRow CellsOf(int row) const;
    // The DDL page's lines.
    QStringList DDLLines() const;

    // The type and the boxes that depend on it.
    TTypeBoxes* TypeBoxes{};

    // ---- controls, named as described ----
    QLabel* StaticText{};
    QToolBar* ToolBar{};
    QAction* btnSair{};
    QWidget* pnlParametros{};
    TbsEdit* edTabela{};
    TbsEdit* edColuna{};
    TbsComboBox* edTipoDado{};
    TbsEdit* edTamanho{};
    TbsEdit* edEscala{};
    TbsComboBox* edSubtipo{};
    TbsEdit* edSegmento{};
    TbsComboBox* edCharSet{};
    TbsComboBox* edOrdenacao{};
    TbsComboBox* edChavePrimaria{};
    TbsComboBox* edNulo{};
    TbsEdit* edValorPadrao{};
    TbsComboBox* edUnico{};
    TbsEdit* edDimensao1{};
    TbsEdit* edDimensao2{};
    TbsEdit* edComputedBy{};
    TbsComboBox* edTabelaFK{};
    TbsComboBox* edColunaFK{};
    QPushButton* btnInserirLista{};
    QPushButton* btnConfirmar{};
    QPushButton* btnCancelar{};
    TbsStatusBar* StatusBar{};
    QTabWidget* PageControl{};
    QWidget* tabLista{};
    QWidget* tabDDL{};
    TbsGrid* Grid{};
    QPushButton* btnUp{};
    QPushButton* btnDown{};
    QPushButton* btnDelete{};
    QPlainTextEdit* RichEdit{};
    QPushButton* btnImprimir{};

    // The current row of the list: where the next column goes, what the buttons act on.
    int Lin = 1;

protected:
    // heading: the form's heading and caption; tableNameEditable: the create form's name is typed,
    // the recreate form's is given. The table is the data module's open database's.
    TColumnListForm(TfdmPxo& dm, const QString& name, const QString& heading, bool tableNameEditable, QWidget* parent);

    TfdmPxo& FDm;

    // The show steps, run once: shown again as its tab comes back in front, the form keeps what the
    // user typed. The shared steps come first, then the form's own.
    void FormShow() final;
    virtual void FormShowSteps() = 0;
    void FormClose() override;

    // Each form's confirmation.
    virtual void btnConfirmarClick() = 0;
    // Whether the editor is open for typing (not idle after a run or "Cancelar").
    bool Editing() const;

    // The status panel of the outcome.
    void SetOutcome(const QString& text);
    // The editor emptied: column name, type "CHAR" and the starting values, collation empty, the DDL
    // page emptied.
    void LimpaCampos();
    void HabilitaCampos();
    void DesabilitaCampos();
    // The column's starting values, but name and type; the collation by the server's version.
    void ValoresPadraoColuna();
    // The starting character set, "WIN1252", and the collation by the server's version.
    void StartingCharSet();
    // The list back to the title row and one empty row.
    void ResetGrid();
    // The list refilled with rows, and the empty last row current.
    void FillGrid(const QList<CreateTableStatements::TColumnRow>& rows);
    // The referenced-table list read again from the connection's user tables.
    void FillReferencedTables();
    // Shows the DDL page and runs its lines as one script in the shared transaction: success gives
    // the outcome text and an idle editor; a refusal " Instrução rejeitada!" and the error raised
    // again, everything rolled back. The tables are reloaded either way. False when the user kept
    // the shared transaction's other work and nothing ran.
    bool ExecutaDDL(const QString& success);
    int Dialect() const;
    // The confirmation's first check after the table name: a list without columns is refused with a
    // message, before anything is asked or sent.
    bool CheckColumnList();

private:
    void buildLayout(const QString& heading);
    void bindEvents();
    // The form's own fields that depend on the type: a computed column has its expression and no key,
    // null, default, unique or reference; a blob has none of those either.
    void TypeFollowed(TPxoTypeKind kind);
    // The editor's numbers and default checked before the column goes to the list: a field that
    // fails is named in a message and takes the focus.
    bool CheckEditorFields();
    QList<QWidget*> Campos() const;
    CreateTableStatements::TColumnEditor ReadEditor() const;
    void WriteEditor(const CreateTableStatements::TColumnEditor& e);
    void SetRowCells(int row, const CreateTableStatements::TColumnRow& cells);
    void SwapRows(int a, int b);

    bool FTableNameEditable;
    bool FShown = false;
};
