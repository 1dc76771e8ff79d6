// main/maintenance/uRestoreDAC.h — restoring backup files into a database of a registered server,
// through the services manager or with gbak, never over the database the main window has open.
#pragma once
#include "BackupRestoreForm.h"

class TbsComboBox;

class TfRestoreDAC final : public TfBackupRestore {
    Q_OBJECT
public:
    explicit TfRestoreDAC(TfdmPxo& dm, QWidget* parent = nullptr);

    TRestoreChoices Choices() const;

protected:
    void FormShow() override;

private:
    void btnRestaurarPadroesClick() override;
    void btnExecutarClick() override;
    TOutputs Outputs(bool serverWrites) const override;
    TOutputs Inputs(bool serverWrites) const override;
    QString FailureHint(const TRunFailure& failure, bool serviceRoad) const override;
    // A restore that came to its end succeeded only when the database is online: an index it could
    // not activate leaves it in maintenance, and the run is told as failed, naming the indexes.
    TRunFailure EndState(const TRunFailure& run, bool serviceRoad) override;
    // The path the run restores to: the target, or the temporary name beside it that takes its place.
    QString Target() const;
    // The boxes as the run takes them: a database replaced here is restored as a new one.
    TRestoreChoices RunChoices() const;
    void edDirFBChange();
    void ExecutaRestoreServico();
    void ExecutaRestoreGbak();

    QCheckBox* chkCriarArquivosSombra{};
    QCheckBox* chkCommitAposCadaTabela{};
    QCheckBox* chkDesativarIndices{};
    QCheckBox* chkUsarTodoEspaco{};
    QCheckBox* chkSobreporBanco{};
    QCheckBox* chkValidarRestricoes{};
    QCheckBox* chkCorrigirDados{};
    QCheckBox* chkCorrigirMetadados{};
    TbsComboBox* edCharSet{};
    QComboBox* cbPagina{};
};
