/*
 * Builds the validation and repair form on the shared database-check frame and runs the chosen
 * action. The constructor lays out the action and scope groups, binds the buttons, restores the
 * defaults and then shows the scope group of the checked action. Which scope group is hidden then
 * decides the action's word, its log name and the options ChosenScope reads. Executing first
 * refuses a database the program has open and asks before a repair. It then runs either the
 * services manager or gfix, each writing a start line, the tool's output and a closing or failure
 * line to the log.
 */
#include "uValidation.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Clock.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "Prompter.h"
#include "StringList.h"
#include "udmPxo.h"

using K = TControlKind;
using O = TValidateOption;

TfValidation::TfValidation(TfdmPxo& dm, QWidget* parent) : TfDatabaseCheck(dm, parent) {
    buildLayout();
    bindEvents();
    btnRestaurarPadroesClick();
    AjustaAcao();
}

TfValidation::~TfValidation() = default;

// ---- 1. layout ----

void TfValidation::buildLayout() {
    buildFrame("fValidation", "Validação/Reparação", 53, "Validação");

    // Each group gets its own vertical layout, which the radio helper relies on through
    // box->layout(). The groups stack in FOpcoes in the order they are created.
    const auto group = [this](const QString& name, const QString& caption) {
        auto* box = Named<QGroupBox>(gbOpcoes, {name, K::RzGroupBox}, caption);
        new QVBoxLayout(box);
        FOpcoes->addWidget(box);
        return box;
    };
    const auto radio = [](QGroupBox* box, const QString& name, const QString& caption) {
        auto* button = Named<QRadioButton>(box, {name, K::RzRadioButton}, caption);
        box->layout()->addWidget(button);
        return button;
    };
    gbAcao = group("gbAcao", "Ação a ser executada");
    rbValidar = radio(gbAcao, "rbValidar", "Validar");
    rbReparar = radio(gbAcao, "rbReparar", "Reparar");
    gbValidacao = group("gbValidacao", "Escopo da validação");
    rbValidacaoSimples = radio(gbValidacao, "rbValidacaoSimples", "Validação simples");
    rbValidacaoPadrao = radio(gbValidacao, "rbValidacaoPadrao", "Validação padrão");
    rbValidacaoCompleta = radio(gbValidacao, "rbValidacaoCompleta", "Validação completa");
    gbReparacao = group("gbReparacao", "Escopo da reparação");
    rbReparacaoPadrao = radio(gbReparacao, "rbReparacaoPadrao", "Reparação padrão");
    rbReparacaoCompleta = radio(gbReparacao, "rbReparacaoCompleta", "Reparação completa");
    // Below the scope group shown: only one of the two is ever visible.
    chkGfix = Named<QCheckBox>(gbOpcoes, {"chkGfix", K::RzCheckBox}, "Usar gfix");
    // The save-log box and the restore button are not created here. The stretch sits below the
    // check boxes, which keeps the restore button at the bottom of the options.
    FOpcoes->addWidget(chkGfix);
    FOpcoes->addWidget(chkSalvarLog);
    FOpcoes->addStretch();
    FOpcoes->addWidget(btnRestaurarPadroes);
}

// ---- 2. events ----

void TfValidation::bindEvents() {
    ConnectBusy(btnExecutar, &QPushButton::clicked, this, [this] { btnExecutarClick(); });
    ConnectGuarded(btnRestaurarPadroes, &QPushButton::clicked, this, [this] { btnRestaurarPadroesClick(); });
    // Only the two action buttons need a handler. The scope buttons are read only when a run
    // starts, by ChosenScope.
    ConnectGuarded(rbValidar, &QRadioButton::clicked, this, [this] { AjustaAcao(); });
    ConnectGuarded(rbReparar, &QRadioButton::clicked, this, [this] { AjustaAcao(); });
}

// ---- 3. handlers ----

QString TfValidation::LogWord() const {
    // The hidden group decides, not the radio button. AjustaAcao keeps the two in step, so a
    // caller must go through it after changing the action buttons.
    return gbValidacao->isHidden() ? QStringLiteral("reparacao") : QStringLiteral("validacao");
}

QString TfValidation::Action() const {
    return gbValidacao->isHidden() ? QStringLiteral("Reparação") : QStringLiteral("Validação");
}

void TfValidation::AjustaAcao() {
    const bool repair = rbReparar->isChecked();
    gbValidacao->setHidden(repair);
    gbReparacao->setHidden(!repair);
    // The action page's tab title follows the action.
    PageControl->setTabText(PageControl->indexOf(tsAcao), repair ? "Reparação" : "Validação");
}

// Both scope groups are preset, so switching to repair later starts from its standard scope.
void TfValidation::btnRestaurarPadroesClick() {
    rbValidar->setChecked(true);
    rbValidacaoSimples->setChecked(true);
    rbReparacaoPadrao->setChecked(true);
    chkGfix->setChecked(false);
    chkSalvarLog->setChecked(false);
    AjustaAcao();
}

// For example, Scope(false, 2) gives IgnoreChecksum, ValidateDB and ValidateFull with " -validate
// -full -ignore ". A validation scope other than 1 or 2 falls to the simple one, and a repair
// scope other than 1 to the standard one. Every switch string carries a leading and trailing
// blank.
TValidationScope TfValidation::Scope(bool ARepair, int AScope) {
    if (ARepair) {
        if (AScope == 1) return {{O::IgnoreChecksum, O::MendDB, O::ValidateFull}, " -mend -full -ignore "};
        return {{O::MendDB, O::ValidateFull}, " -mend -full "};
    }
    if (AScope == 1) return {{O::ValidateDB, O::ValidateFull}, " -validate -full "};
    if (AScope == 2) return {{O::IgnoreChecksum, O::ValidateDB, O::ValidateFull}, " -validate -full -ignore "};
    return {{O::CheckDB, O::ValidateDB}, " -validate -no_update "};
}

TValidationScope TfValidation::ChosenScope() const {
    if (!gbValidacao->isHidden())
        return Scope(false, rbValidacaoCompleta->isChecked() ? 2 : rbValidacaoPadrao->isChecked() ? 1 : 0);
    return Scope(true, rbReparacaoCompleta->isChecked() ? 1 : 0);
}

QString TfValidation::OpenDatabaseRefusal() const {
    const TPxoDatabase& db = FDm.PxoDatabase;
    if (!db.Connected()) return {};
    // The connection may name the database by an alias of the server's alias file.
    QString open = db.DatabaseName();
    // Only the first colon counts. For example, "srv/3050:/db/x.fdb" becomes "/db/x.fdb", and with
    // no colon indexOf gives -1, so mid(0) keeps the whole name.
    if (!open.startsWith('/')) open = open.mid(open.indexOf(':') + 1);  // the host part dropped
    // An alias found in the Firebird folder's alias file replaces the name; an empty result keeps
    // it.
    if (const QString path = FindAliasPath(edDirFB->text(), open); !path.isEmpty()) open = path;
    const QString name = QFileInfo(edBancoDados->text().trimmed()).fileName();
    // Only file names are compared, so /a/x.fdb open in the program also refuses a run on
    // /b/x.fdb.
    if (QFileInfo(open).fileName() != name) return {};
    return "O banco " + name + " está aberto!\nFeche-o para executar a operação.";
}

void TfValidation::btnExecutarClick() {
    // A second click during a run does nothing.
    if (Running() || !CheckDatabasePath()) return;
    if (const QString refusal = OpenDatabaseRefusal(); !refusal.isEmpty()) {
        prompter().message(refusal);
        return;
    }
    // A repair rewrites the database's pages: it runs only when the user says so.
    if (!gbReparacao->isHidden() && !prompter().confirm("Confirma a reparação do banco " +
                                                            QFileInfo(edBancoDados->text().trimmed()).fileName() + "?",
                                                        Prompter::No))
        return;
    // The gfix box is read when the run's body executes, not when the click happens.
    Run([this] {
        if (chkGfix->isChecked())
            ValidaGfix();
        else
            ValidaServico();
    });
}

void TfValidation::ValidaServico() {
    ClearLog();
    AddLog(Action() + " iniciada em " + DateToStr(Today()) + "!");
    AddLog("");
    ShowLogPage();

    TPxoValidationService& service = FDm.PxoValidationService;
    // The login prompt is off so the registration's user and password are used as given. Only the
    // scope's options matter here; its switches are used by the gfix route.
    service.LoginPrompt = false;
    service.SetParams({"user_name=" + FUserName, "password=" + FPassword});
    service.DatabaseName = edBancoDados->text();
    service.SetLibraryName(edDefLibrary->text());
    service.SetProtocol(ServiceProtocol());
    service.Options = ChosenScope().Options;
    service.SetServerName(ServerText());
    // Every line the service reports is gathered, so an empty result after a successful run means
    // the service reported nothing.
    QString reported;
    const TRunFailure failure = ReadService(service, [this, &reported](const QString& line) {
        reported += line;
        AddLog(line);
    });
    if (failure.failed) {
        EndFailedCheck(failure, Action() + " interrompida (" + DateTimeToStr(Now()) + ").");
        return;
    }
    if (reported.isEmpty()) {
        AddLog("Nenhum problema relatado.");
        AddLog("");
    }
    AddLog(Action() + " concluída em " + DateToStr(Today()) + "!");
    FinishLog();
}

void TfValidation::ValidaGfix() {
    const QString folder = edDirFB->text();
    ClearLog();
    AddLog("Versão do gfix: " + GetGfixVersion(folder));
    AddLog(Action() + " iniciada em " + DateToStr(Today()) + "!");
    AddLog("");
    ShowLogPage();

    TStringList lines;
    const TToolResult result =
        RunGfix(FUserName, FPassword, ServerText(), edBancoDados->text(), ChosenScope().Switches, lines, folder);
    const TRunFailure failure = ToolFailure("gfix", folder, result, lines.Lines());
    // The no-problem note goes before the tool's lines and only for a successful run whose whole
    // output trims to nothing.
    if (!failure.failed && lines.Text().trimmed().isEmpty()) {
        AddLog("Nenhum problema relatado.");
        AddLog("");
    }
    // The tool's lines are logged even when the run failed, ahead of the interruption line.
    for (const QString& line : lines.Lines()) AddLog(line);
    if (failure.failed) {
        EndFailedCheck(failure, Action() + " interrompida (" + DateTimeToStr(Now()) + ").");
        return;
    }
    AddLog(Action() + " concluída em " + DateToStr(Today()) + "!");
    FinishLog();
}
