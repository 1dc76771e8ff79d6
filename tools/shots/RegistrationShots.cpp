// The server registration, database registration and create-database dialogs for quarvel-shots:
// new, browsing and with an outcome shown, under the default theme and the black one.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "FirebirdInstall.h"
#include "Prompter.h"
#include "Registrations.h"
#include "ShotRegistry.h"
#include "ShotStage.h"
#include "ThemeRules.h"
#include "uConfigXML.h"
#include "uCriaBanco.h"
#include "uMainCommands.h"
#include "uRegistraBanco.h"
#include "uRegistraServidor.h"
#include "uzTheme.h"

namespace {

const QString kStageName = QStringLiteral("TRegistrationStage");

// What a dialog stands on while it is shown: a root folder whose "Config.xml" holds a server of
// this machine's engine with a database made in the folder, and a remote server with two more; a
// data module on it, and the theme key; all given back when the dialog goes.
class TRegistrationStage final : public TShotStage {
public:
    explicit TRegistrationStage(const QString& theme) {
        setObjectName(kStageName);
        ActiveThemeName() = theme;
        uConfigXML::CreateConfigXml(Root());
        WriteList("CharSet.txt", "NONE\nUTF8\nWIN1252\n");
        WriteList("Collation.txt", "PT_BR\nUNICODE_CI\nWIN_PTBR\n");
        testbed::Register(Root(), testbed::InstalledServer("local", "", kDefaultPassword));
        testbed::Register(Root(), testbed::InstalledServer("producao", "srv-banco.empresa", kDefaultPassword));
        CreateEmbeddedDatabase(EstoquePath());
        Database("estoque", "local", EstoquePath(), "UTF8");
        Database("vendas", "producao", "/dados/vendas.fdb", "WIN1252");
        Database("financeiro", "producao", "/dados/financeiro.fdb", "WIN1252");
    }
    QString EstoquePath() const { return QDir(Root()).filePath("estoque.fdb"); }

private:
    void WriteList(const QString& name, const QByteArray& lines) {
        QFile file(QDir(Root()).filePath(name));
        if (file.open(QIODevice::WriteOnly)) file.write(lines);
    }
    void Database(const QString& alias, const QString& server, const QString& path, const QString& charSet) {
        TxmlRegBanco b = testbed::Database(alias, server, path, kDefaultPassword);
        b.CharSet = charSet;
        testbed::Register(Root(), b);
    }
};

// The dialog on its stage, made as the main window makes it; the stage goes with it, as its Qt child.
template <class Dialog>
std::unique_ptr<QWidget> OnStage(const QString& theme) {
    auto* stage = new TRegistrationStage(theme);
    std::unique_ptr<QWidget> dialog = MakeDialog<Dialog>({stage->Dm(), stage->Dm().folderRootDirectory, nullptr});
    stage->setParent(dialog.get());
    return dialog;
}

QString StageRoot(const QWidget& window) {
    return static_cast<const TRegistrationStage*>(window.findChild<QObject*>(kStageName))->Root();
}

void SetText(QWidget& window, const QString& name, const QString& text) {
    if (auto* edit = window.findChild<QLineEdit*>(name)) edit->setText(text);
}

void Press(QWidget& window, const QString& name) {
    if (auto* button = window.findChild<QPushButton*>(name)) button->click();
}

void ChooseItem(QWidget& window, const QString& combo, const QString& item) {
    if (auto* box = window.findChild<QComboBox*>(combo)) box->setCurrentIndex(box->findText(item));
}

// Presses the button and shows, over the dialog, the box the user then sees.
void PressAndShowOutcome(QWidget& window, const QString& name) {
    ScriptedPrompter recorded;
    {
        const ScopedPrompter installed(recorded);
        Press(window, name);
    }
    if (recorded.messages.empty()) return;
    QMessageBox* box = QtPrompter::BuildMessageBox(recorded.messages.back(), &window).release();  // the dialog owns it
    box->show();
}

// The default and black themes; a dialog's first state also in the other five.
void AddThemed(std::vector<TShot>& shots, const QString& name, std::function<std::unique_ptr<QWidget>(QString)> build,
               std::function<void(QWidget&)> afterShow, const QStringList& themes = {"default", "negro"}) {
    for (const QString& theme : themes)
        shots.push_back({name + "-" + theme, [build, theme] { return build(theme); }, afterShow});
}

}  // namespace

void AddRegistrationShots(std::vector<TShot>& shots) {
    const auto servidor = [](const QString& theme) { return OnStage<TfRegistraServidor>(theme); };
    AddThemed(shots, "fRegistraServidor-consulta", servidor, {}, ThemeKeys());
    AddThemed(shots, "fRegistraServidor-novo", servidor, [](QWidget& w) {
        Press(w, "btnNovo");
        SetText(w, "edAliasServidor", "homologacao");
        SetText(w, "edServidor", "srv-homolog.empresa");
        SetText(w, "edSenha", kDefaultPassword);
        SetText(w, "edDefLibrary", GetClientLibPath(GetInstanceFolder()));
    });
    AddThemed(shots, "fRegistraServidor-teste", servidor, [](QWidget& w) {
        SetText(w, "edOpcDatabase", QDir(StageRoot(w)).filePath("estoque.fdb"));
        PressAndShowOutcome(w, "btnTestar");
    });

    const auto banco = [](const QString& theme) { return OnStage<TfRegistraBanco>(theme); };
    AddThemed(
        shots, "fRegistraBanco-consulta", banco, [](QWidget& w) { ChooseItem(w, "cbAliasServidor", "producao"); },
        ThemeKeys());
    AddThemed(shots, "fRegistraBanco-novo", banco, [](QWidget& w) {
        ChooseItem(w, "cbAliasServidor", "producao");
        Press(w, "btnNovo");
        SetText(w, "edBanco", "/dados/contabil.fdb");
        SetText(w, "edAlias", "contabil");
    });
    AddThemed(shots, "fRegistraBanco-teste", banco, [](QWidget& w) { PressAndShowOutcome(w, "btnTestar"); });

    const auto cria = [](const QString& theme) { return OnStage<TfCriaBanco>(theme); };
    AddThemed(
        shots, "fCriaBanco-novo", cria,
        [](QWidget& w) {
            ChooseItem(w, "cbAliasServidor", "producao");
            SetText(w, "edBanco", "/dados/NovoBanco.fdb");
            SetText(w, "edAlias", "novobanco");
        },
        ThemeKeys());
    AddThemed(shots, "fCriaBanco-criado", cria, [](QWidget& w) {
        ChooseItem(w, "cbAliasServidor", "local");
        SetText(w, "edBanco", QDir(StageRoot(w)).filePath("compras.fdb"));
        SetText(w, "edAlias", "compras");
        PressAndShowOutcome(w, "btnCriar");
    });
}
