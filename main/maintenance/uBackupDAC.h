// main/maintenance/uBackupDAC.h — backing up a registered database into one or more backup files,
// through the services manager or with gbak, the log shown as it comes.
#pragma once
#include "BackupRestoreForm.h"

class TfBackupDAC final : public TfBackupRestore {
    Q_OBJECT
public:
    explicit TfBackupDAC(TfdmPxo& dm, QWidget* parent = nullptr);

    TBackupChoices Choices() const;

private:
    void btnRestaurarPadroesClick() override;
    void btnExecutarClick() override;
    TOutputs Outputs(bool serverWrites) const override;
    TOutputs Inputs(bool serverWrites) const override;
    QString FailureHint(const TRunFailure& failure, bool serviceRoad) const override;
    void ExecutaBackupServico();
    void ExecutaBackupGbak();

    QCheckBox* chkFormatoTransportavel{};
    QCheckBox* chkApenasMetadados{};
    QCheckBox* chkEliminarLixo{};
    QCheckBox* chkIgnorarTransacoesLimbo{};
    QCheckBox* chkConverterTabelas{};
    QCheckBox* chkVerificarIntegridade{};
    QCheckBox* chkFormatoVelhoDados{};
};
