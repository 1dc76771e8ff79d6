/*
 * Restores backup files into a database through the shared backup/restore form. Eight option
 * boxes, a character-set box and a page-size box feed TRestoreChoices and both the
 * services-manager and gbak runs. Execute refuses a target that is open here with users connected,
 * listing those users in the log; otherwise it plans the output and runs. Target and RunChoices
 * cover a database that is restored under a name beside it and then takes its place. EndState
 * reopens the restored database and reports an offline result as a failure.
 */
#include "uRestoreDAC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FirebirdInstall.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "Prompter.h"
#include "Pxo.h"
#include "PxoBackupRestoreService.h"
#include "PxoDatabaseInfo.h"
#include "RestoredDatabase.h"
#include "StringList.h"
#include "bsComboBox.h"
#include "bsEditButton.h"
#include "bsGrid.h"
#include "udmPxo.h"
#include "ztFirebird.h"

using K = TControlKind;

namespace {

const QString kDefaultCharSet = QStringLiteral("WIN1252");
const QString kDefaultPageSize = QStringLiteral("8192");
const QString kFailureHint = QStringLiteral("Problema no restore. Verifique a opção \"[ ] Sobrepor o banco\".");

}  // namespace

TfRestoreDAC::TfRestoreDAC(TfdmPxo& dm, QWidget* parent)
    : TfBackupRestore(dm,
                      {"fRestoreDAC", "Restore", 51, "[ Dados do Restore ]", "Origem (Arquivos de Backup)",
                       "Destino (Banco de Dados)", "restore"},
                      parent) {
    chkCriarArquivosSombra = OptionBox("chkCriarArquivosSombra", "Criar arquivos sombra", false);
    chkCommitAposCadaTabela = OptionBox("chkCommitAposCadaTabela", "Commit após cada tabela", false);
    chkDesativarIndices = OptionBox("chkDesativarIndices", "Desativar índices", false);
    chkUsarTodoEspaco = OptionBox("chkUsarTodoEspaco", "Usar todo o espaço", false);
    chkSobreporBanco = OptionBox("chkSobreporBanco", "Sobrepor o banco", false);
    chkValidarRestricoes = OptionBox("chkValidarRestricoes", "Validar restrições", true);
    chkCorrigirDados = OptionBox("chkCorrigirDados", "Corrigir dados (fix_fss_data)", false);
    chkCorrigirMetadados = OptionBox("chkCorrigirMetadados", "Corrigir metadados (fix_fss_metadata)", false);
    // A form layout in the base form's option area holds the two value boxes under the check
    // boxes.
    auto* values = new QFormLayout;
    OptionsLayout().addLayout(values);
    // The combo boxes are parented to the same widget as the option boxes, found through one box's
    // parent.
    QWidget* box = chkCriarArquivosSombra->parentWidget();
    edCharSet = Named<TbsComboBox>(box, {"edCharSet", K::bsComboBox});
    edCharSet->setEditable(true);
    // Character-set names are entered in upper case. The box stays editable, so a set missing from
    // the list can still be typed.
    edCharSet->SetCharCase(ecUpperCase);
    values->addRow("Fix Char Set", edCharSet);
    cbPagina = Named<QComboBox>(box, {"cbPagina", K::ComboBox});
    cbPagina->setEditable(true);
    // The listed page sizes are only suggestions, because the box is editable and any text can be
    // typed.
    cbPagina->addItems({"1024", "2048", "4096", "8192", "16384"});
    values->addRow("Tamanho da página", cbPagina);

    // A change to either the Firebird folder or the library re-evaluates which repair options the
    // server version allows.
    ConnectGuarded(edDirFB, &QLineEdit::textChanged, this, [this] { edDirFBChange(); });
    ConnectGuarded(edDefLibrary, &QLineEdit::textChanged, this, [this] { edDirFBChange(); });
    btnRestaurarPadroesClick();
    // Called once directly, so the repair boxes match the starting folder without waiting for a
    // text change.
    edDirFBChange();
    ListAliases->setFocus();
}

TRestoreChoices TfRestoreDAC::Choices() const {
    TRestoreChoices c;
    c.CreateShadows = chkCriarArquivosSombra->isChecked();
    c.CommitEachTable = chkCommitAposCadaTabela->isChecked();
    c.DeactivateIndexes = chkDesativarIndices->isChecked();
    c.UseAllSpace = chkUsarTodoEspaco->isChecked();
    c.Replace = chkSobreporBanco->isChecked();
    c.ValidityChecks = chkValidarRestricoes->isChecked();
    c.FixData = chkCorrigirDados->isChecked();
    c.FixMetadata = chkCorrigirMetadados->isChecked();
    c.FixCharSet = edCharSet->currentText();
    return c;
}

void TfRestoreDAC::FormShow() {
    TStringList charSets;
    // Only EPxoError falls back to the default list, and any other exception leaves FormShow.
    try {
        FDm.GetCharSet(charSets);
    } catch (const EPxoError&) {
        // No connection and no list file: the default set is still offered, and the restore works.
        charSets.Assign({kDefaultCharSet});
    }
    edCharSet->clear();
    edCharSet->addItems(charSets.Lines());
    // The default set is selected even when the loaded list lacks it, which the editable box
    // allows.
    edCharSet->setCurrentText(kDefaultCharSet);
    // The base form's show handling runs only after the character-set list is filled.
    TfBackupRestore::FormShow();
}

void TfRestoreDAC::btnRestaurarPadroesClick() {
    const TRestoreChoices d;
    chkCriarArquivosSombra->setChecked(d.CreateShadows);
    chkCommitAposCadaTabela->setChecked(d.CommitEachTable);
    chkDesativarIndices->setChecked(d.DeactivateIndexes);
    chkUsarTodoEspaco->setChecked(d.UseAllSpace);
    chkSobreporBanco->setChecked(d.Replace);
    chkValidarRestricoes->setChecked(d.ValidityChecks);
    chkCorrigirDados->setChecked(d.FixData);
    chkCorrigirMetadados->setChecked(d.FixMetadata);
    // The character set and page size come from this file's constants, not from TRestoreChoices.
    // The services manager box is left as it is, unlike in the backup form.
    edCharSet->setCurrentText(kDefaultCharSet);
    cbPagina->setCurrentText(kDefaultPageSize);
    chkGbak->setChecked(false);
    chkSalvarLog->setChecked(false);
}

// The two repairs exist from server 2.5 on.
void TfRestoreDAC::edDirFBChange() {
    // When the version is too low, both repair boxes are unticked as well as disabled, so a run
    // never asks for them. The character set box is disabled but keeps its text.
    const bool repairs = GetServerVersionNumber(edDirFB->text()) > 2004999;
    for (QCheckBox* box : {chkCorrigirDados, chkCorrigirMetadados}) {
        if (!repairs) box->setChecked(false);
        box->setEnabled(repairs);
    }
    edCharSet->setEnabled(repairs);
}

void TfRestoreDAC::btnExecutarClick() {
    ClearActiveControl();
    if (FileRows().isEmpty()) {
        prompter().message("Arquivo(s) de Backup devem ser informados!");
        grdFiles->setFocus();
        return;
    }
    if (!FileRowsStorable() || !CheckDatabasePath()) return;
    // The connected users are checked only when the target is a database open here, and an empty
    // user list lets the restore go on.
    if (TPxoDatabase* open = OpenDatabaseNamed(edBancoDados->text())) {
        TPxoDatabaseInfo info(this);
        info.SetDatabase(open);
        const QStringList users = info.UserNames().Lines();
        if (!users.isEmpty()) {
            ClearLog();
            for (const QString& line :
                 QStringList{"ATENÇÃO! Restauração não permitida!", "", "Usuários conectados ao banco:", ""} + users)
                AddLog(line);
            FlushLog();
            // The log page is brought forward so the list of users is seen, and the run never
            // starts.
            PageControl->setCurrentWidget(tsLog);
            return;
        }
    }
    // Output planning always passes true, because Outputs treats the database as written by the
    // server on either road.
    if (!PlanOutputs(true)) return;
    Run([this] {
        if (chkGbak->isChecked())
            ExecutaRestoreGbak();
        else
            ExecutaRestoreServico();
    });
}

void TfRestoreDAC::ExecutaRestoreServico() {
    TPxoRestoreService service(this);
    RunService(service, [&] {
        service.FixCharset = edCharSet->currentText();
        // Target() is used rather than the typed name, so a replaced database is restored beside
        // the original.
        service.SetDatabaseName({Target()});
        // RunChoices turns Replace off whenever Target() differs from the typed name.
        service.Options = BackupRestoreOptions::ServiceOptions(RunChoices());
        service.PageSize = StrToInt(cbPagina->currentText());
        QStringList files;
        for (const TBackupFileRow& row : FileRows()) files << row.FileName;
        service.SetBackupFile(files);
    });
}

void TfRestoreDAC::ExecutaRestoreGbak() {
    // Only the gbak road falls back to kDefaultPageSize for an empty page text. The service road
    // passes the text through StrToInt.
    const QString pageSize = cbPagina->currentText().isEmpty() ? kDefaultPageSize : cbPagina->currentText();
    QStringList files;
    // The backup file names are joined with '#' for GbakRestore, untrimmed, as the service road
    // also passes them.
    for (const TBackupFileRow& row : FileRows()) files << row.FileName;
    RunGbak([&](TStringList& log) {
        return GbakRestore(edUsuario->text(), edSenha->text(), ServerText(), edDirFB->text(), files.join('#'), Target(),
                           BackupRestoreOptions::GbakSwitches(RunChoices()), pageSize, chkServiceManager->isChecked(),
                           log);
    });
}

TfRestoreDAC::TOutputs TfRestoreDAC::Outputs(bool) const {
    // The server makes the database, whichever road.
    const QString path = ResolvedPath(edBancoDados->text());
    // The output is local only when the server is this machine and the resolved path is absolute.
    // Whether it replaces follows the Sobrepor box.
    return {{path}, ServerIsThisMachine() && QDir::isAbsolutePath(path), chkSobreporBanco->isChecked(), true};
}

QString TfRestoreDAC::Target() const {
    // WrittenAs gets both the resolved path and the typed text. When its result differs from the
    // typed text, the restore goes to that other name.
    return WrittenAs(ResolvedPath(edBancoDados->text()), edBancoDados->text());
}

TRestoreChoices TfRestoreDAC::RunChoices() const {
    TRestoreChoices choices = Choices();
    // A database replaced here is restored as a new one beside it, which then takes its place.
    if (Target() != edBancoDados->text()) choices.Replace = false;
    return choices;
}

TRunFailure TfRestoreDAC::EndState(const TRunFailure& run, bool serviceRoad) {
    // A run that failed before reaching its end comes back untouched, so only runs that ended, or
    // did not fail, are checked for the database's state.
    if (run.failed && !run.ended) return run;
    // Attached as the run reached the database: the services manager of this machine's engine for
    // "Local", else through the server of the registration (this machine's engine without one).
    const bool local = serviceRoad && ServiceProtocol() == TProtocol::Local;
    TRestoredState state;
    try {
        // A Local service run opens Target() itself. Any other run opens it through AttachName, in
        // UTF8.
        state = ReadRestoredState(ClientLibrary(), local ? Target() : AttachName(Target()),
                                  {"user_name=" + edUsuario->text(), "password=" + edSenha->text(), "lc_ctype=UTF8"});
    } catch (const std::exception& e) {
        // A failed run says why in its own words; the database it may not have made is no news.
        if (run.failed) return run;
        // The restore ended, but its database could not be opened, so the exception's failure is
        // reported with a reason naming the typed database.
        TRunFailure unread = ExceptionFailure(e, true);
        unread.reason = "O restore terminou, mas o banco " + edBancoDados->text().trimmed() +
                        " não pôde ser aberto para conferir que ficou em linha.";
        return unread;
    }
    if (state.online) return run;
    TRunFailure offline = run;
    // Although the run itself succeeded, it is marked failed, asked and started, so the offline
    // database is reported the way a failed run is.
    offline.failed = offline.asked = offline.started = true;
    offline.reason =
        "O restore terminou, mas o banco " + edBancoDados->text().trimmed() + " ficou fora de linha (em manutenção).";
    // The indexes that could not be activated are named after the offline reason, separated by
    // commas.
    if (!state.inactiveIndexes.isEmpty())
        offline.reason += " Índices que não puderam ser ativados: " + state.inactiveIndexes.join(", ") + ".";
    return offline;
}

TfRestoreDAC::TOutputs TfRestoreDAC::Inputs(bool serverWrites) const {
    TOutputs inputs;
    for (const TBackupFileRow& row : FileRows()) inputs.paths << row.FileName.trimmed();
    // gbak on this machine reads the backup itself.
    inputs.local = !serverWrites || ServerIsThisMachine();
    return inputs;
}

QString TfRestoreDAC::FailureHint(const TRunFailure& failure, bool) const {
    // The hint is offered only when the target file already exists and the Sobrepor box is off.
    return failure.cause == TFailureCause::FileExists && !chkSobreporBanco->isChecked() ? kFailureHint : QString();
}
