// editors/objects/uGatilhos.h — the trigger editor: the user triggers of the open database (without
// those behind CHECK constraints) with their table, position, action, source and state; a trigger's
// name, table, action and position; a create in two passes, the CREATE TRIGGER script generated from
// the four fields, finished in the code editor, then run; drop; and the privileges of a trigger.
#pragma once
#include "uEditaSynEdit.h"
#include "uObjectEditorForm.h"

class QToolButton;
class TbsComboBox;

class TfGatilhos final : public TObjectEditorForm {
    Q_OBJECT
public:
    explicit TfGatilhos(TfdmPxo& dm, QWidget* parent = nullptr);

    // Generates the script from the four fields (replacing any edits), lets the user finish it in
    // the code editor and keeps what comes back, to run at the next Confirmar (ScriptWaiting).
    void btnEditorClick();
    // Hands the trigger to the privilege editor; does nothing for a trigger whose source mentions
    // "check" in any letter case.
    void btnGrantsClick();
    // The four fields checked; then the first pass generates the script, the second runs it.

    QString TriggerSource;  // the trimmed source of the trigger last read into the panel

    QAction* btnGrants{};
    QLabel* lblTabela{};
    TbsComboBox* edTabela{};
    QLabel* lblAcao{};
    TbsComboBox* edAcao{};
    QLabel* lblPosicao{};
    TbsEdit* edPosicao{};
    QWidget* UpDown1{};  // steps edPosicao from 0 to 32767
    QPushButton* btnEditor{};

protected:
    void buildPanel(QGridLayout& panel) override;
    QString ListStatement(TListOrder order) const override;
    void ListOpened(TDataSet& list) override;
    QString DetailStatement(const QString& name) const override;
    void ShowDetail(TPxoQuery& row) override;
    QString CreateStatement() override;
    QStringList DDLLines(const QString& name) const override;
    QList<QWidget*> Campos() const override;
    void ClearKindFields() override;
    void EnableKindControls() override;
    void DisableKindControls() override;
    bool ReadyToCreate() override;
    // The script waiting to run creates the trigger the name box names.
    bool ValidateKindFields() override;

private:
    void bindKindEvents();
    // The table box's choices, read as create mode clears the fields: in browse mode the box is
    // read-only and shows only the shown trigger's table, so a schema's thousands of names wait.
    void FillTables();
    void StepPosition(int step);
    TEditedScript FScript;  // the script generated for the code editor and the code typed over it
};
