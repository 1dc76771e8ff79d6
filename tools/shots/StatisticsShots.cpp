// The statistics and validation dialogs for quarvel-shots: before a run, and after one on a small
// database of this machine's engine with its log and, for the statistics, the tables of tables and
// indices; under the default and black themes.
#include <QCheckBox>
#include <QDir>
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
#include "uStatistical.h"
#include "uValidation.h"
#include "uzTheme.h"

namespace {

const QString kPassword = QStringLiteral("plumbtide");

// A root folder whose "Config.xml" holds this machine's engine with the database "estoque", made
// in the folder with a few tables, rows and indices.
class TMaintenanceStage final : public TShotStage {
public:
    explicit TMaintenanceStage(const QString& theme) {
        ActiveThemeName() = theme;
        const QString path = QDir(Root()).filePath("estoque.fdb");
        CreateEmbeddedDatabase(path);
        Fill(path);
        testbed::Register(Root(), testbed::InstalledServer("local", "", kPassword));
        testbed::Register(Root(), testbed::Database("estoque", "local", path, kPassword));
    }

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

// Runs the dialog's "Executar"; a question (the repair's) is answered Yes.
void Execute(QWidget& window) {
    ScriptedPrompter answered;
    answered.answers = {Prompter::Yes};
    const ScopedPrompter installed(answered);
    window.findChild<QPushButton*>("btnExecutar")->click();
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

void AddStatisticsShots(std::vector<TShot>& shots) {
    AddThemed<TfStatistical>(shots, "fStatistical-inicio", {});
    AddThemed<TfStatistical>(shots, "fStatistical-log", [](QWidget& w) { Execute(w); });
    AddThemed<TfStatistical>(shots, "fStatistical-tabelas", [](QWidget& w) {
        Execute(w);
        ShowPage(w, "tsTabelasIndices");
    });
    AddThemed<TfValidation>(shots, "fValidation-inicio", {});
    AddThemed<TfValidation>(shots, "fValidation-log", [](QWidget& w) { Execute(w); });
    AddThemed<TfValidation>(shots, "fValidation-reparacao", [](QWidget& w) {
        w.findChild<QRadioButton*>("rbReparar")->click();
        w.findChild<QCheckBox*>("chkGfix")->setChecked(true);
    });
}
