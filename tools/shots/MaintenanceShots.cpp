// The backup, restore, statistics and validation dialogs for quarvel-shots: as they open, and after a
// run with its log (for the statistics also the tables of tables and indices), under the default
// theme and the black one. The runs work on a database of the stage's own folder through this
// machine's engine.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "FirebirdInstall.h"
#include "Prompter.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "Registrations.h"
#include "ShotRegistry.h"
#include "ShotStage.h"
#include "StringList.h"
#include "uBackupDAC.h"
#include "uConfigXML.h"
#include "uRestoreDAC.h"
#include "uStatistical.h"
#include "uValidation.h"
#include "uzTheme.h"
#include "ztFirebird.h"

namespace {

const QString kStageName = QStringLiteral("TMaintenanceStage");

// A root folder whose "Config.xml" holds this machine's engine with the database "estoque", made in
// the folder with a few tables, rows and indices, and a remote server with another; the theme key.
class TMaintenanceStage final : public TShotStage {
public:
    explicit TMaintenanceStage(const QString& theme) {
        setObjectName(kStageName);
        ActiveThemeName() = theme;
        uConfigXML::CreateConfigXml(Root());
        testbed::Register(Root(), testbed::InstalledServer("local", "", kDefaultPassword));
        testbed::Register(Root(), testbed::InstalledServer("producao", "srv-banco.empresa", kDefaultPassword));
        CreateEmbeddedDatabase(Path("estoque.fdb"));
        Fill(Path("estoque.fdb"));
        testbed::Register(Root(), testbed::Database("estoque", "local", Path("estoque.fdb"), kDefaultPassword));
        testbed::Register(Root(), testbed::Database("vendas", "producao", "/dados/vendas.fdb", kDefaultPassword));
    }
    QString Path(const QString& name) const { return QDir(Root()).filePath(name); }

private:
    static void Fill(const QString& path) {
        TPxoDatabase db;
        TPxoTransaction tr;
        db.SetDefaultTransaction(&tr);
        tr.SetDefaultDatabase(&db);
        AttachEmbedded(db, path);
        const auto run = [&](const QStringList& statements) {
            for (const QString& sql : statements) {
                TPxoSQL q;
                q.SetDatabase(&db);
                q.SetTransaction(&tr);
                q.SetSQL(sql);
                q.ExecQuery();
            }
            tr.Commit();
        };
        run({"create table PRODUTO (ID integer not null primary key, NOME varchar(60), PRECO numeric(12,2))",
             "create index IX_PRODUTO_NOME on PRODUTO (NOME)",
             "create table \"itens do pedido\" (ID integer not null primary key, PRODUTO integer references PRODUTO)",
             "create table CLIENTE (ID integer not null primary key, NOME varchar(60))"});
        QStringList rows;
        for (int i = 0; i < 400; ++i)
            rows << QString("insert into PRODUTO values (%1, 'Produto %1', %1.5)").arg(i)
                 << QString("insert into \"itens do pedido\" values (%1, %1)").arg(i);
        run(rows);
    }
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

// Runs the dialog's "Executar"; a question (the repair's) is answered Yes.
void Execute(QWidget& window) {
    ScriptedPrompter answered;
    answered.answers = {Prompter::Yes};
    const ScopedPrompter installed(answered);
    window.findChild<QPushButton*>("btnExecutar")->click();
}

// Runs the dialog with gbak, as a user does after ticking "Usar gbak".
void RunWithGbak(QWidget& window) {
    window.findChild<QCheckBox*>("chkGbak")->setChecked(true);
    Execute(window);
}

void ShowPage(QWidget& window, const QString& page) {
    auto* pages = window.findChild<QTabWidget*>("PageControl");
    pages->setCurrentWidget(window.findChild<QWidget*>(page));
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
    AddThemed<TfStatistical>(shots, "fStatistical-inicio", {});
    AddThemed<TfStatistical>(shots, "fStatistical-log", Execute);
    AddThemed<TfStatistical>(shots, "fStatistical-tabelas", [](QWidget& w) {
        Execute(w);
        ShowPage(w, "tsTabelasIndices");
    });
    AddThemed<TfValidation>(shots, "fValidation-inicio", {});
    AddThemed<TfValidation>(shots, "fValidation-log", Execute);
    AddThemed<TfValidation>(shots, "fValidation-reparacao", [](QWidget& w) {
        w.findChild<QRadioButton*>("rbReparar")->click();
        w.findChild<QCheckBox*>("chkGfix")->setChecked(true);
    });
}
