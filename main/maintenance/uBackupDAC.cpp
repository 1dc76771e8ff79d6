/*
 * Backs up a database through the shared backup/restore form. Seven option boxes here map onto
 * TBackupChoices. Execute checks the database path and the file rows, offers gbak when the
 * database is open here, plans the outputs, then runs the backup either through the services
 * manager with "name=bytes" file specs or with gbak and joined file rows. Outputs, Inputs and
 * FailureHint tell the base form where the files are written and which hint follows a failure.
 */
#include "uBackupDAC.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <algorithm>

#include "Prompter.h"
#include "PxoBackupRestoreService.h"
#include "PxoServices.h"
#include "bsEditButton.h"
#include "bsGrid.h"
#include "ztFirebird.h"
#include "ztFuncs.h"

namespace {

const QString kFailureHint = QStringLiteral("Problema no backup. Tente procotolo 'local'.");

}  // namespace

// The base form gets the form name, captions and the log word. The option boxes are then added,
// and the defaults are applied so the boxes start as a default TBackupChoices has them.
TfBackupDAC::TfBackupDAC(TfdmPxo& dm, QWidget* parent)
    : TfBackupRestore(
          dm, {"fBackupDAC", "Backup", 50, "[ Dados do Backup ]", "Arquivo(s) de Backup", "Banco de Dados", "backup"},
          parent) {
    chkFormatoTransportavel = OptionBox("chkFormatoTransportavel", "Formato transportável", true);
    chkApenasMetadados = OptionBox("chkApenasMetadados", "Apenas metadados", false);
    chkEliminarLixo = OptionBox("chkEliminarLixo", "Eliminar lixo", true);
    chkIgnorarTransacoesLimbo = OptionBox("chkIgnorarTransacoesLimbo", "Ignorar transações no limbo", false);
    chkConverterTabelas = OptionBox("chkConverterTabelas", "Converter tabelas externas", false);
    chkVerificarIntegridade = OptionBox("chkVerificarIntegridade", "Verificar integridade", true);
    chkFormatoVelhoDados = OptionBox("chkFormatoVelhoDados", "Formato velho de dados", false);
    // The defaults are applied only after every box exists, because the reset sets each box
    // through its pointer.
    btnRestaurarPadroesClick();
    ListAliases->setFocus();
}

TBackupChoices TfBackupDAC::Choices() const {
    TBackupChoices c;
    c.Transportable = chkFormatoTransportavel->isChecked();
    c.MetadataOnly = chkApenasMetadados->isChecked();
    c.CollectGarbage = chkEliminarLixo->isChecked();
    c.IgnoreLimbo = chkIgnorarTransacoesLimbo->isChecked();
    c.ConvertExtTables = chkConverterTabelas->isChecked();
    c.VerifyChecksums = chkVerificarIntegridade->isChecked();
    c.OldMetadata = chkFormatoVelhoDados->isChecked();
    return c;
}

void TfBackupDAC::btnRestaurarPadroesClick() {
    // A default-constructed TBackupChoices is the single source of the defaults, so changing a
    // default there also changes what this button restores.
    const TBackupChoices d;
    chkFormatoTransportavel->setChecked(d.Transportable);
    chkApenasMetadados->setChecked(d.MetadataOnly);
    chkEliminarLixo->setChecked(d.CollectGarbage);
    chkIgnorarTransacoesLimbo->setChecked(d.IgnoreLimbo);
    chkConverterTabelas->setChecked(d.ConvertExtTables);
    chkVerificarIntegridade->setChecked(d.VerifyChecksums);
    chkFormatoVelhoDados->setChecked(d.OldMetadata);
    // The base form's gbak, services manager and save-log boxes are always turned off by the
    // reset.
    chkGbak->setChecked(false);
    chkServiceManager->setChecked(false);
    chkSalvarLog->setChecked(false);
}

void TfBackupDAC::btnExecutarClick() {
    ClearActiveControl();
    if (!CheckDatabasePath()) return;
    const QString path = edBancoDados->text().trimmed();
    if (FileRows().isEmpty()) {
        prompter().message("Arquivo(s) de Backup devem ser informados!");
        grdFiles->setFocus();
        return;
    }
    if (!FileRowsStorable()) return;
    bool gbakForThisRun = false;
    // OpenDatabaseNamed finding the path among the databases open here, with gbak not yet ticked,
    // makes the user choose: declining stops the click, and accepting ticks gbak for this run
    // only.
    if (OpenDatabaseNamed(path) && !chkGbak->isChecked()) {
        if (!ConfirmDialog("O banco " + QFileInfo(path).fileName() + " está aberto. Utilizar gbak?", "Yes")) return;
        gbakForThisRun = true;
        chkGbak->setChecked(true);
    }
    // On every return from here on, the guard unticks gbak, but only when this click ticked it. A
    // box the user ticked stays ticked.
    const auto restore = qScopeGuard([&] {
        if (gbakForThisRun) chkGbak->setChecked(false);
    });
    // The server writes unless gbak runs without the services manager. For example, gbak ticked
    // with the services manager off passes false, since gbak on this machine writes the files.
    if (!PlanOutputs(!chkGbak->isChecked() || chkServiceManager->isChecked())) return;
    Run([this] {
        if (chkGbak->isChecked())
            ExecutaBackupGbak();
        else
            ExecutaBackupServico();
    });
}

void TfBackupDAC::ExecutaBackupServico() {
    TPxoBackupService service(this);
    RunService(service, [&] {
        service.DatabaseName = edBancoDados->text();
        service.Options = BackupRestoreOptions::ServiceOptions(Choices());
        QStringList files;
        const QList<TBackupFileRow> rows = FileRows();
        for (int i = 0; i < rows.size(); ++i) {
            // FileLength turns the size text into bytes. When the size was capped, the grid cell
            // is rewritten to kMaxSizeText so the grid shows the size the backup actually uses.
            const BackupFiles::TFileLength length = BackupFiles::FileLength(rows[i].Size);
            if (length.Capped) SetFileSize(i, BackupFiles::kMaxSizeText);
            // Each file goes to the service as "name=bytes", with the name passed through
            // WrittenAs from its trimmed and raw forms.
            files << WrittenAs(rows[i].FileName.trimmed(), rows[i].FileName) + "=" + QString::number(length.Bytes);
        }
        service.SetBackupFile(files);
    });
}

void TfBackupDAC::ExecutaBackupGbak() {
    const QString switches = BackupRestoreOptions::GbakSwitches(Choices());
    QList<TBackupFileRow> written = FileRows();
    // Only the names are rewritten through WrittenAs, and the sizes stay as typed, before Join
    // builds the file list for gbak.
    for (TBackupFileRow& row : written) row.FileName = WrittenAs(row.FileName.trimmed(), row.FileName);
    RunGbak([&](TStringList& log) {
        return GbakBackup(edUsuario->text(), edSenha->text(), ServerText(), edDirFB->text(), edBancoDados->text(),
                          BackupFiles::Join(written), switches, chkServiceManager->isChecked(), log);
    });
}

TfBackupDAC::TOutputs TfBackupDAC::Outputs(bool serverWrites) const {
    TOutputs outputs;
    for (const TBackupFileRow& row : FileRows()) outputs.paths << row.FileName.trimmed();
    // gbak on this machine writes the backup itself; the server reads a relative name from a folder
    // of its own.
    outputs.local = !serverWrites || (ServerIsThisMachine() &&
                                      std::all_of(outputs.paths.cbegin(), outputs.paths.cend(), QDir::isAbsolutePath));
    // A backup always counts as replacing the files it writes.
    outputs.replaces = true;
    return outputs;
}

TfBackupDAC::TOutputs TfBackupDAC::Inputs(bool) const {
    return {};  // the database: the server says itself when it cannot read it
}

// Another protocol can help only where nothing tells what went wrong, and only the service run has
// one to change.
QString TfBackupDAC::FailureHint(const TRunFailure& failure, bool serviceRoad) const {
    // The hint is offered only for a services-manager run whose failure cause is Unknown, and only
    // when its protocol is not Local already.
    if (!serviceRoad || failure.cause != TFailureCause::Unknown || ServiceProtocol() == TProtocol::Local) return {};
    return kFailureHint;
}
