// The main window's tool dialogs for quarvel-shots, under the default and black themes: the About
// box, the version history, the read-me and licence viewers with the texts the program ships, and
// the update check, the preferences, the DDL extraction and its report, and the document centre.
#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include "IniFile.h"
#include "ShotRegistry.h"
#include "ShotStage.h"
#include "uAtualizarVersao.h"
#include "uCentralDocumentos2.h"
#include "uExtrairDDL.h"
#include "uHistoricoVersao.h"
#include "uLeiame.h"
#include "uMainCommands.h"
#include "uPreferencias.h"
#include "uReportDDL.h"
#include "uSobre.h"
#include "uzTheme.h"

namespace {

// A root folder holding the shipped read-me and licence, and the theme key; given back with the window.
class TToolStage final : public TShotStage {
public:
    explicit TToolStage(const QString& theme) {
        ActiveThemeName() = theme;
        for (const char* name : {"Pxoleiame.txt", "Pxolicenca.txt"})
            QFile::copy(QDir(QUARVEL_DOCS_DIR).filePath(name), QDir(Root()).filePath(name));
    }
};

template <class Dialog>
std::unique_ptr<QWidget> OnStage(const QString& theme) {
    auto* stage = new TToolStage(theme);
    std::unique_ptr<QWidget> dialog = MakeDialog<Dialog>({stage->Dm(), stage->Dm().folderRootDirectory, nullptr});
    stage->setParent(dialog.get());
    return dialog;
}

template <class Dialog>
void AddThemed(std::vector<TShot>& shots, const QString& name) {
    for (const QString theme : {"default", "negro"})
        shots.push_back({name + "-" + theme, [theme] { return OnStage<Dialog>(theme); }, {}});
}

// The preferences on each of its pages; "Abas" with the "Tabelas" page chosen in its tree.
void AddPreferenceShots(std::vector<TShot>& shots) {
    const char* pages[] = {"Gerais", "Abas", "Editores"};
    for (const QString theme : {"default", "negro"})
        for (int page = 0; page < 3; ++page)
            shots.push_back({QString("fPreferencias-%1-%2").arg(pages[page], theme),
                             [theme] { return OnStage<TfPreferencias>(theme); },
                             [page](QWidget& window) {
                                 auto& preferences = static_cast<TfPreferencias&>(window);
                                 preferences.PageControl->setCurrentIndex(page);
                                 if (page == 1) preferences.tvAbas->setCurrentItem(preferences.tvAbas->topLevelItem(1));
                             }});
}

// A database with an object of a few kinds, open in the stage's data module, for the DDL extraction.
class TDdlStage final : public TShotStage {
public:
    explicit TDdlStage(const QString& theme) {
        ActiveThemeName() = theme;
        const QString path = Root() + "/vendas.fdb";
        CreateEmbeddedDatabase(path);
        TPxoDatabase db;
        AttachEmbedded(db, path);
        RunScripts(
            db, {QStringList{
                    "create sequence G_PEDIDO", "create exception E_SALDO 'Saldo insuficiente'",
                    "create domain D_VALOR as numeric(15,2) default 0 check (value >= 0)",
                    "create table CLIENTES (ID integer not null primary key, NOME varchar(60), CIDADE varchar(40))",
                    "create table PEDIDOS (NUMERO integer not null primary key, CLIENTE integer references CLIENTES, "
                    "TOTAL D_VALOR)",
                    "create index IX_CLIENTES_NOME on CLIENTES (NOME)",
                    "create view V_PEDIDOS as select P.NUMERO, C.NOME, P.TOTAL from PEDIDOS P join CLIENTES C on "
                    "C.ID = P.CLIENTE"}});
        db.Close();
        ConnectEmbedded(Dm(), path);
    }
};

// The DDL extraction with every object ticked and extracted; or its report's preview.
std::unique_ptr<QWidget> DdlDialog(const QString& theme, bool report) {
    auto* stage = new TDdlStage(theme);
    auto dialog = std::make_unique<TfExtrairDDL>(stage->Dm());
    stage->setParent(dialog.get());
    dialog->show();  // fills the tree
    dialog->btnExpandirClick();
    dialog->btnSelectAllClick();
    dialog->btnExtrair->click();  // as the user starts it: the dialog's run
    if (!report) return dialog;
    auto preview = std::make_unique<TfReportDDL>();
    preview->PreparaRelatorio("DDL - vendas.fdb", dialog->RichDDL());
    preview->Preview->setLandscapeOrientation();
    preview->Preview->updatePreview();
    stage->setParent(preview.get());
    dialog.reset();
    return preview;
}

// The document centre on each page, over a work folder of a few files and one saved account, two
// files chosen for the next e-mail.
void AddDocumentCentreShots(std::vector<TShot>& shots) {
    const char* pages[] = {"Documentos", "Mensagem", "Emails"};
    for (const QString theme : {"default", "negro"})
        for (int page = 0; page < 3; ++page)
            shots.push_back({QString("fCentralDocumentos2-%1-%2").arg(pages[page], theme),
                             [theme] {
                                 auto* stage = new TToolStage(theme);
                                 QDir().mkpath(stage->Dm().folderWork);
                                 for (const char* name : {"vendas.pdf", "estoque.xls", "notas.txt", "ddl.html"}) {
                                     QFile file(stage->Dm().folderWork + name);
                                     if (file.open(QIODevice::WriteOnly)) file.write("x");
                                 }
                                 TIniFile ini(stage->Dm().folderRootDirectory + "emails.ini");
                                 ini.WriteString("Emails", "0", "suporte");
                                 ini.WriteStrings("suporte", {{"SMTP", "smtp.exemplo.com.br"},
                                                              {"Conta", "suporte@exemplo.com.br"},
                                                              {"Porta", "587"},
                                                              {"Autenticacao", "S"},
                                                              {"TLS", "ExplicitTLS"}});
                                 auto dialog = std::make_unique<TfCentralDocumentos2>(stage->Dm());
                                 stage->setParent(dialog.get());
                                 return std::unique_ptr<QWidget>(std::move(dialog));
                             },
                             [page](QWidget& window) {
                                 auto& centre = static_cast<TfCentralDocumentos2&>(window);
                                 centre.PageControl->setCurrentIndex(page);
                                 centre.ListDocsSelecionados->clear();
                                 centre.ListDocsSelecionados->addItems({"vendas.pdf", "notas.txt"});
                                 centre.edEmailDestino->setText("cliente@exemplo.com.br");
                                 centre.pnlLogMensagem->setText("Mensagem enviada!");
                             }});
}

}  // namespace

void AddToolShots(std::vector<TShot>& shots) {
    AddThemed<TfSobre>(shots, "fSobre");
    AddThemed<TfHistoricoVersao>(shots, "fHistoricoVersao");
    AddThemed<TfLeiame>(shots, "fLeiame");
    AddThemed<TfLicenca>(shots, "fLicenca");
    AddThemed<TfAtualizarVersao>(shots, "fAtualizarVersao");
    AddPreferenceShots(shots);
    for (const QString theme : {"default", "negro"}) {
        shots.push_back({"fExtrairDDL-" + theme, [theme] { return DdlDialog(theme, false); }, {}});
        shots.push_back({"fReportDDL-" + theme, [theme] { return DdlDialog(theme, true); }, {}});
    }
    AddDocumentCentreShots(shots);
}
