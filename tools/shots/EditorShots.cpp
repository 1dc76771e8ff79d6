// The object editors for quarvel-shots, docked as the main window docks them, on a database of a few
// tables and objects of each kind opened embedded: the table editor's data page with its rows, a
// table without primary key, and each property page; each kind's editor on the template with its list
// and a detail, in create mode and on its DDL tab; the code editor dialog.
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FirebirdInstall.h"
#include "ProcedureStatements.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "ShotRegistry.h"
#include "ShotStage.h"
#include "ThemeRules.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "uDominios.h"
#include "uEditaSynEdit.h"
#include "uExcecoes.h"
#include "uFuncoes.h"
#include "uGatilhos.h"
#include "uGeradores.h"
#include "uGrants.h"
#include "uPapeis.h"
#include "uProcedimentos.h"
#include "uTabelas.h"
#include "uVisoes.h"
#include "udmPxo.h"
#include "uzTheme.h"

namespace {

const QStringList kSchema = {
    "create domain D_NOME varchar(40) character set UTF8",
    "create domain D_VALOR numeric(15,2) default 0 not null check (value >= 0)",
    "create domain D_UF char(2) character set WIN1252 collate WIN_PTBR",
    "create table CLIENTES (ID integer not null primary key, NOME D_NOME not null, CIDADE varchar(30),"
    " LIMITE numeric(9,2) default 0, ATIVO boolean, DESDE date, HORA time, NOTAS blob sub_type text,"
    " TELEFONES varchar(15)[1:2], constraint CK_LIMITE check (limite >= 0))",
    "create unique index UQ_CLIENTES_NOME on CLIENTES (NOME)",
    "create descending index IX_CLIENTES_DESDE on CLIENTES (DESDE)",
    "create table PEDIDOS (NUMERO integer not null primary key, CLIENTE integer not null references CLIENTES"
    " on delete cascade, TOTAL numeric(12,2), EMITIDO timestamp)",
    "create table LOG_ACESSO (QUANDO timestamp, USUARIO varchar(31), ACAO varchar(60))",
    "create trigger TG_CLIENTES_BI for CLIENTES active before insert position 0 as begin"
    " if (new.CIDADE is null) then new.CIDADE = 'São Paulo'; end",
    "create trigger TG_CLIENTES_AUD for CLIENTES inactive after insert or delete position 5 as begin end",
    "grant select, update on CLIENTES to VENDAS",
    "grant select on CLIENTES to AUDITORIA",
    "create sequence GEN_CLIENTES",
    "create sequence GEN_PEDIDOS",
    "create sequence \"Gen Auditoria\"",
    "create exception E_LIMITE_EXCEDIDO 'LIMITE DE CRÉDITO EXCEDIDO PARA O CLIENTE'",
    "create exception E_CLIENTE_INATIVO 'CLIENTE INATIVO'",
    "create role VENDEDOR",
    "create role GERENTE",
    "create role \"Auditoria Externa\"",
    "create procedure P_TOTAL_PEDIDO (CLIENTE integer, DESDE date) returns (TOTAL numeric(15,2), OBS varchar(40))"
    " as begin select sum(TOTAL) from PEDIDOS where CLIENTE = :CLIENTE and EMITIDO >= :DESDE into :TOTAL; suspend; end",
    "create view V_CLIENTES_ATIVOS as select ID, NOME, CIDADE, LIMITE from CLIENTES where ATIVO",
    "create view V_PEDIDOS_CLIENTE as select c.NOME, p.NUMERO, p.TOTAL from PEDIDOS p join CLIENTES c on c.ID = "
    "p.CLIENTE",
    "declare external function F_ARREDONDA double precision, integer returns double precision by value"
    " entry_point 'fn_arredonda' module_name 'quarvel_udf'",
    "declare external function F_MAIUSCULAS cstring(80) character set WIN1252 returns cstring(80) character set"
    " WIN1252 free_it entry_point 'fn_maiusculas' module_name 'quarvel_udf'",
};

const QStringList kRows = {
    "insert into CLIENTES values (1, 'Ana Souza', 'Campinas', 1500.00, true, '2019-03-04', '08:30:00',"
    " 'Prefere contato por e-mail.', null)",
    "insert into CLIENTES values (2, 'Bruno Lima', 'Recife', 0, false, '1899-12-30', '00:00:00', null, null)",
    "insert into CLIENTES values (3, 'Carla Dias', 'Porto Alegre', 250.50, null, null, null, null, null)",
    "insert into CLIENTES values (4, 'Davi Rocha', 'Belém', 9800.00, true, '2023-11-20', '17:45:10', null, null)",
    "insert into PEDIDOS values (100, 1, 359.90, '2024-05-02 10:15:00')",
    "insert into LOG_ACESSO values ('2024-05-02 10:15:00', 'SYSDBA', 'Abriu a tabela CLIENTES')",
};

// What the editor stands on: a root folder with a database filled with the fixture, opened
// embedded by a data module installed as the program's, under a theme; the theme key given back
// at the end.
class TEditorStage final : public TShotStage {
public:
    explicit TEditorStage(const QString& theme) {
        ActiveThemeName() = theme;
        const QString path = Root() + "/vendas.fdb";
        CreateEmbeddedDatabase(path);
        TPxoDatabase db;
        AttachEmbedded(db, path);
        TPxoTransaction tr;
        tr.SetDefaultDatabase(&db);
        TPxoSQL sql;
        sql.SetDatabase(&db);
        sql.SetTransaction(&tr);
        sql.ParamCheck = false;  // "[1:2]" is no parameter
        for (const QStringList* script : {&kSchema, &kRows}) {
            for (const QString& statement : *script) {
                sql.SetSQL(statement);
                sql.ExecQuery();
            }
            tr.Commit();
        }
        db.Close();
        TfdmPxo& dm = Dm();
        dm.CurrentAlias = "Vendas";
        dm.CurrentUserName = "SYSDBA";
        dm.CurrentCharSet = "UTF8";
        dm.CurrentDialect = "3";
        dm.CurrentLibraryLocation = FindClientLibrary(GetInstanceFolder());
        dm.CurrentServerVersionInt = 3000000;
        dm.ConectaDatabase(path);
    }
};

// The host panel of the tables tab, with the editor docked on the table.
std::unique_ptr<QWidget> DockedEditor(const QString& table, const QString& theme = "default") {
    auto host = std::make_unique<QWidget>();
    auto* stage = new TEditorStage(theme);
    stage->setParent(host.get());  // goes after the editor: its connection closes last
    host->setWindowTitle("Tabelas");
    host->resize(1000, 560);
    auto* editor = new TfTabelas;
    editor->pubMetadado = table;
    editor->DockInto(*host);
    return host;
}

// The host panel of an object kind's tab, with its editor docked on the object.
std::unique_ptr<QWidget> DockedObjectEditor(const std::function<TObjectEditorForm*()>& make, const QString& object,
                                            const QString& theme) {
    auto host = std::make_unique<QWidget>();
    auto* stage = new TEditorStage(theme);
    stage->setParent(host.get());
    host->resize(1000, 560);
    TObjectEditorForm* editor = make();
    host->setWindowTitle(editor->windowTitle());
    editor->pubMetadado = object;
    editor->DockInto(*host);
    return host;
}

TObjectEditorForm& ObjectEditor(QWidget& window) {
    return *window.findChild<TObjectEditorForm*>();
}

// fill types what the kind needs beside a name in create mode.
void AddObjectEditorShots(std::vector<TShot>& shots, const QString& form, const QString& object,
                          const std::function<TObjectEditorForm*()>& make,
                          const std::function<void(TObjectEditorForm&)>& fill = {}) {
    for (const QString theme : {"default", "negro"}) {
        const QString suffix = theme == QString("default") ? QString() : "-" + theme;
        const auto build = [make, object, theme] { return DockedObjectEditor(make, object, theme); };
        shots.push_back({form + "-lista" + suffix, build, {}});
        shots.push_back({form + "-criar" + suffix, build, [fill](QWidget& window) {
                             TObjectEditorForm& editor = ObjectEditor(window);
                             editor.btnCriarClick();
                             editor.edNome->setText("NOVO");
                             if (fill) fill(editor);
                         }});
        shots.push_back({form + "-ddl" + suffix, build, [](QWidget& window) {
                             ObjectEditor(window).PageControl->setCurrentWidget(ObjectEditor(window).tabDDL);
                         }});
    }
}

TfTabelas& Editor(QWidget& window) {
    return *window.findChild<TfTabelas*>("fTabelas");
}

// The code editor holding a procedure script as the procedure editor generates it, under a theme.
std::unique_ptr<QWidget> CodeEditor(const QString& theme) {
    auto* stage = new TShotStage;
    ActiveThemeName() = theme;
    stage->Dm().SalvaArquivoCfg("Comandos", "Sintaxe SQL", "1");  // as a user who turned the colours on
    auto dialog = std::make_unique<TfEditaSynEdit>();
    stage->setParent(dialog.get());  // the form's own end still reads the data module
    dialog->lblArquivo->setText("Procedimento P_TOTAL_PEDIDO");
    const QList<TProcedureParameter> parameters = {
        {"CLIENTE", "INTEGER", "Entrada"}, {"DESDE", "DATE", "Entrada"}, {"TOTAL", "NUMERIC(15, 2)", "Saída"}};
    dialog->SynEdit->setText(ProcedureStatements::CreateTemplate(3, "P_TOTAL_PEDIDO", parameters)
                                 .replace("abaixo */\r\n",
                                          "abaixo */\r\n  SELECT SUM(TOTAL) FROM PEDIDOS\r\n"
                                          "  WHERE CLIENTE = :CLIENTE AND EMITIDO >= :DESDE\r\n"
                                          "  INTO :TOTAL;\r\n  SUSPEND;\r\n"));
    return dialog;
}

// The privilege editor for a grantee, under a theme, its rights read from the database.
std::unique_ptr<QWidget> GrantsDialog(const QString& theme, const QString& kind, const QString& grantee,
                                      const QStringList& users) {
    auto* stage = new TEditorStage(theme);
    auto dialog = std::make_unique<TfGrants>();
    stage->setParent(dialog.get());  // the form's own end still reads the data module
    dialog->SetGranteeKind(kind);
    dialog->SetNomeObjeto(grantee);
    dialog->pubListBox = users;
    return dialog;
}

}  // namespace

void AddEditorShots(std::vector<TShot>& shots) {
    AddObjectEditorShots(shots, "fGeradores", "GEN_PEDIDOS", [] { return new TfGeradores; });
    AddObjectEditorShots(shots, "fExcecoes", "E_LIMITE_EXCEDIDO", [] { return new TfExcecoes; });
    AddObjectEditorShots(shots, "fPapeis", "VENDEDOR", [] { return new TfPapeis; });
    AddObjectEditorShots(shots, "fDominios", "D_VALOR", [] { return new TfDominios; });
    AddObjectEditorShots(shots, "fProcedimentos", "P_TOTAL_PEDIDO", [] { return new TfProcedimentos; });
    AddObjectEditorShots(shots, "fGatilhos", "TG_CLIENTES_BI", [] { return new TfGatilhos; });
    AddObjectEditorShots(
        shots, "fVisoes", "V_CLIENTES_ATIVOS", [] { return new TfVisoes; },
        [](TObjectEditorForm& e) {
            auto& views = static_cast<TfVisoes&>(e);
            views.edTabela->setCurrentText("CLIENTES");
            views.BuildTableSelect();
        });
    AddObjectEditorShots(
        shots, "fFuncoes", "F_MAIUSCULAS", [] { return new TfFuncoes; },
        [](TObjectEditorForm& e) {
            auto& functions = static_cast<TfFuncoes&>(e);
            functions.edEntryPoint->setText("fn_novo");
            functions.edModuleName->setText("quarvel_udf");
            functions.edTipoDado->setCurrentText("INTEGER");
            functions.btnAdicionarClick();
            functions.edTipoDado->setCurrentText("VARCHAR");
            functions.edTamanho->setText("40");
        });
    shots.push_back({"fEditaSynEdit", [] { return CodeEditor("default"); }, {}});
    shots.push_back({"fEditaSynEdit-negro", [] { return CodeEditor("negro"); }, {}});
    // The data page in each theme.
    for (const QString& theme : ThemeKeys()) {
        shots.push_back({theme == "default" ? QString("fTabelas-dados") : "fTabelas-dados-" + theme,
                         [theme] { return DockedEditor("CLIENTES", theme); },
                         [](QWidget& window) {
                             TfTabelas& editor = Editor(window);
                             editor.chkOrdenarColunaSelecionada->setChecked(true);
                             editor.chkOrdenarColunaSelecionadaClick();
                             editor.btnAbrirClick();
                             editor.PxoDataSet.Next();
                         }});
    }
    shots.push_back({"fTabelas-sem-chave", [] { return DockedEditor("LOG_ACESSO"); },
                     [](QWidget& window) { Editor(window).btnAbrirClick(); }});
    // Each property page, on the table that has something to show there.
    const struct {
        const char* name;
        const char* table;
    } pages[] = {{"colunas", "CLIENTES"},     {"indices", "CLIENTES"},    {"unique", "CLIENTES"},
                 {"check", "CLIENTES"},       {"integridade", "PEDIDOS"}, {"gatilhos", "CLIENTES"},
                 {"privilegios", "CLIENTES"}, {"ddl", "CLIENTES"}};
    for (int page = 0; page < 8; ++page) {
        const QString table = pages[page].table;
        shots.push_back(
            {QString("fTabelas-") + pages[page].name, [table] { return DockedEditor(table); },
             [page](QWidget& window) { Editor(window).PageControlPropriedades->setCurrentIndex(page + 1); }});
    }
    for (const QString theme : {"default", "negro"}) {
        const QString suffix = theme == QString("default") ? QString() : "-" + theme;
        shots.push_back(
            {"fGrants-usuario" + suffix,
             [theme] {
                 return GrantsDialog(theme, QString::fromUtf8("Usuário"), "VENDAS", {"AUDITORIA", "VENDAS"});
             },
             {}});
        shots.push_back({"fGrants-papeis" + suffix,
                         [theme] { return GrantsDialog(theme, "Gatilho", "TG_CLIENTES_BI", {}); },
                         [](QWidget& window) {
                             auto& form = dynamic_cast<TfGrants&>(window);
                             form.PageMetadados->setCurrentIndex(3);
                             form.chkGrantAllVisoes->setChecked(true);
                         }});
    }
}
