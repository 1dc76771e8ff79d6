// The backup and restore dialogs for quarvel-shots: as they open, and after a gbak run with its log,
// under the default theme and the black one. The runs work on a database of the stage's own folder
// through this machine's engine.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "Registrations.h"
#include "ShotRegistry.h"
#include "ShotStage.h"
#include "StringList.h"
#include "uBackupDAC.h"
#include "uConfigXML.h"
#include "uRestoreDAC.h"
#include "uzTheme.h"
#include "ztFirebird.h"

namespace {

const QString kPassword = QStringLiteral("plumbtide");
const QString kStageName = QStringLiteral("TMaintenanceStage");

// A root folder whose "Config.xml" holds this machine's engine with a database made in the folder,
// and a remote server with another; the theme key.
class TMaintenanceStage final : public TShotStage {
public:
    explicit TMaintenanceStage(const QString& theme) {
        setObjectName(kStageName);
        ActiveThemeName() = theme;
        uConfigXML::CreateConfigXml(Root());
        testbed::Register(Root(), testbed::InstalledServer("local", "", kPassword));
        testbed::Register(Root(), testbed::InstalledServer("producao", "srv-banco.empresa", kPassword));
        CreateEmbeddedDatabase(Path("estoque.fdb"));
        testbed::Register(Root(), testbed::Database("estoque", "local", Path("estoque.fdb"), kPassword));
        testbed::Register(Root(), testbed::Database("vendas", "producao", "/dados/vendas.fdb", kPassword));
    }
    QString Path(const QString& name) const { return QDir(Root()).filePath(name); }
};

template <class Dialog>
std::unique_ptr<QWidget> OnStage(const QString& theme) {
    auto* stage = new TMaintenanceStage(theme);
    auto dialog = std::make_unique<Dialog>(stage->Dm());
    stage->setParent(dialog.get());
    return dialog;
}

const TMaintenanceStage& Stage(const QWidget& window) {
    return *static_cast<const TMaintenanceStage*>(window.findChild<QObject*>(kStageName));
}

// Runs the dialog with gbak, as a user does after ticking "Usar gbak".
void RunWithGbak(QWidget& window) {
    window.findChild<QCheckBox*>("chkGbak")->setChecked(true);
    window.findChild<QPushButton*>("btnExecutar")->click();
}

template <class Dialog>
void AddThemed(std::vector<TShot>& shots, const QString& name, std::function<void(QWidget&)> afterShow) {
    for (const QString theme : {"default", "negro"})
        shots.push_back({name + "-" + theme, [theme] { return OnStage<Dialog>(theme); }, afterShow});
}

}  // namespace

void AddMaintenanceShots(std::vector<TShot>& shots) {
    AddThemed<TfBackupDAC>(shots, "fBackupDAC-inicio", {});
    AddThemed<TfBackupDAC>(shots, "fBackupDAC-log", RunWithGbak);
    AddThemed<TfRestoreDAC>(shots, "fRestoreDAC-inicio", {});
    AddThemed<TfRestoreDAC>(shots, "fRestoreDAC-log", [](QWidget& w) {
        const TMaintenanceStage& stage = Stage(w);
        TStringList log;
        GbakBackup("", "", "", "", stage.Path("estoque.fdb"), stage.Path("estoque.fbk"), "", false, log);
        w.findChild<QLineEdit*>("edBancoDados")->setText(stage.Path("restaurado.fdb"));
        RunWithGbak(w);
    });
}
