// The object editors for quarvel-shots, docked as the main window docks them, on a database of a few
// tables and objects of each kind opened embedded: the table editor's data page with its rows, a
// table without primary key, and each property page; each kind's editor on the template with its list
// and a detail, in create mode and on its DDL tab; the code editor dialog; a search applied on the data
// page; the cell viewers on the editor's rows; the create and recreate table forms; the system-table
// browser's data page and each of its property pages.
#include <Qsci/qsciscintilla.h>

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "DBMemo.h"
#include "DataSource.h"
#include "FirebirdInstall.h"
#include "ProcedureStatements.h"
#include "PxoArray.h"
#include "PxoDatabase.h"
#include "PxoQuery.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "RecreateTableDefinitions.h"
#include "ShotRegistry.h"
#include "ShotStage.h"
#include "ThemeRules.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bzDBGrid.h"
#include "uCriaTabela.h"
#include "uDisplayImagem.h"
#include "uDisplayMemo.h"
#include "uDominios.h"
#include "uEditaDBMemo.h"
#include "uEditaSynEdit.h"
#include "uExcecoes.h"
#include "uFuncoes.h"
#include "uGatilhos.h"
#include "uGeradores.h"
#include "uGrants.h"
#include "uPapeis.h"
#include "uProcedimentos.h"
#include "uRecriaTabela.h"
#include "uTabelas.h"
#include "uTabelasSistema.h"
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
    "create table MEDICOES (ID integer not null primary key, LOCAL varchar(20), LEITURAS numeric(5,1)[0:3],"
    " GRADE smallint[1:2, 1:3])",
    "create table FOTOS (ID integer not null primary key, LEGENDA varchar(40), FOTO blob)",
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
    "insert into MEDICOES (ID, LOCAL) values (1, 'Estufa A')",
    "insert into MEDICOES (ID, LOCAL) values (2, 'Estufa B')",
    "insert into MEDICOES (ID, LOCAL) values (3, 'Depósito')",
};

// The arrays of MEDICOES for rows 1 and 2; row 3 keeps NULL arrays.
void FillMeasurements(TPxoDatabase& db, TPxoTransaction& tr, TPxoSQL& sql) {
    sql.ParamCheck = true;
    for (int id = 1; id <= 2; ++id) {
        TPxoArray readings(db, tr, "MEDICOES", "LEITURAS");
        for (int i = 0; i <= 3; ++i) readings.SetElement({i}, TFieldValue::FromNumber(180 + 7 * i + 31 * id, 1));
        TPxoArray grid(db, tr, "MEDICOES", "GRADE");
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j) grid.SetElement({i, j}, TFieldValue::FromNumber(10 * i + j + 100 * id));
        sql.SetSQL("update MEDICOES set LEITURAS = :L, GRADE = :G where ID = " + QString::number(id));
        sql.ParamByName("L").SetAsQuad(readings.Write());
        sql.ParamByName("G").SetAsQuad(grid.Write());
        sql.ExecQuery();
    }
    tr.Commit();
}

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
        RunScripts(db, {kSchema, kRows});
        TPxoTransaction tr;
        tr.SetDefaultDatabase(&db);
        TPxoSQL sql;
        sql.SetDatabase(&db);
        sql.SetTransaction(&tr);
        FillMeasurements(db, tr, sql);
        db.Close();
        ConnectEmbedded(Dm(), path);
    }
};

// The host panel of the tables tab, with the editor docked on the table.
std::unique_ptr<QWidget> DockedEditor(const QString& table, const QString& theme = "default") {
    auto host = std::make_unique<QWidget>();
    auto* stage = new TEditorStage(theme);
    stage->setParent(host.get());  // goes after the editor: its connection closes last
    host->setWindowTitle("Tabelas");
    host->resize(1000, 560);
    // As the tab's panel holds them: a form docked later lies over the editor.
    (new QStackedLayout(host.get()))->setStackingMode(QStackedLayout::StackAll);
    auto* editor = new TfTabelas(stage->Dm());
    editor->pubMetadado = table;
    editor->DockInto(*host);
    return host;
}

// The host panel of an object kind's tab, with its editor docked on the object.
std::unique_ptr<QWidget> DockedObjectEditor(const std::function<TObjectEditorForm*(TfdmPxo&)>& make,
                                            const QString& object, const QString& theme) {
    auto host = std::make_unique<QWidget>();
    auto* stage = new TEditorStage(theme);
    stage->setParent(host.get());
    host->resize(1000, 560);
    TObjectEditorForm* editor = make(stage->Dm());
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
                          const std::function<TObjectEditorForm*(TfdmPxo&)>& make,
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

// The data module of the stage the window stands on.
TfdmPxo& StageDataModule(QWidget& window) {
    for (QObject* child : window.children())
        if (auto* stage = dynamic_cast<TShotStage*>(child)) return stage->Dm();
    throw std::logic_error("the window stands on no stage");
}

// The host panel of the system tables tab, with the browser docked on the table.
std::unique_ptr<QWidget> DockedSystemBrowser(const QString& table, const QString& theme) {
    auto host = std::make_unique<QWidget>();
    auto* stage = new TEditorStage(theme);
    stage->setParent(host.get());  // goes after the browser: its connection closes last
    host->setWindowTitle("Tabelas Sistema");
    host->resize(1000, 560);
    auto* browser = new TfTabelasSistema(stage->Dm());
    browser->pubMetadado = table;
    browser->DockInto(*host);
    return host;
}

TfTabelasSistema& SystemBrowser(QWidget& window) {
    return *window.findChild<TfTabelasSistema*>("fTabelasSistema");
}

// The code editor holding a procedure script as the procedure editor generates it, under a theme.
std::unique_ptr<QWidget> CodeEditor(const QString& theme) {
    auto* stage = new TShotStage;
    ActiveThemeName() = theme;
    stage->Dm().SalvaArquivoCfg("Comandos", "Sintaxe SQL", "1");  // as a user who turned the colours on
    auto dialog = std::make_unique<TfEditaSynEdit>(stage->Dm());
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

// A picture of a few colours and a caption, as a JPEG file holds it; as a binary literal.
QString PictureLiteral() {
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, QColor(40, 110, 200));
    sky.setColorAt(1, QColor(250, 200, 120));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(30, 120, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(120, 190), 180, 80);
    painter.setPen(Qt::white);
    painter.drawText(image.rect().adjusted(0, 10, 0, 0), Qt::AlignHCenter, "Fachada da loja");
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return "x'" + QString::fromLatin1(bytes.toHex()) + "'";
}

// A cell viewer as the table editor opens it, on the rows of the select, at the column; the rows,
// their grid and the stage belong to the viewer.
template <class Viewer>
std::unique_ptr<QWidget> CellViewer(const QString& theme, const QString& select, int column,
                                    const std::function<void(Viewer&, TPxoQuery&, TbzDBGrid&)>& fill) {
    auto* stage = new TEditorStage(theme);
    TfdmPxo& dm = stage->Dm();
    TPxoSQL insert;
    insert.SetDatabase(&dm.PxoDatabase);
    insert.SetTransaction(&dm.PxoTransaction);
    insert.SetSQL("insert into FOTOS values (1, 'Fachada da loja', " + PictureLiteral() + ")");
    insert.ExecQuery();
    dm.PxoTransaction.Commit();
    auto viewer = std::make_unique<Viewer>();
    auto* rows = new TPxoQuery(viewer.get());
    rows->SetDatabase(&dm.PxoDatabase);
    rows->SetTransaction(&dm.PxoTransaction);
    rows->SetSQL({select});
    rows->Open();
    auto* source = new TDataSource(viewer.get());
    source->SetDataSet(rows);
    auto* grid = new TbzDBGrid(viewer.get());
    grid->hide();
    grid->SetDataSource(source);
    viewer->LabelMetadado->setText("Tabela:");
    viewer->lblColuna->setText(TrimBlanks(grid->ColumnField(column)->FieldName()));
    fill(*viewer, *rows, *grid);
    stage->setParent(viewer.get());  // the last child: its connection closes after the rows
    return viewer;
}

std::unique_ptr<QWidget> ImageViewer(const QString& theme) {
    return CellViewer<TfDisplayImagem>(theme, "select ID, LEGENDA, FOTO from FOTOS", 2,
                                       [](TfDisplayImagem& viewer, TPxoQuery& rows, TbzDBGrid& grid) {
                                           viewer.lblMetadado->setText("FOTOS");
                                           viewer.dtsImage.SetDataSet(&rows);
                                           viewer.pubIndex = 2;
                                           viewer.pubDBGrid = &grid;
                                           viewer.chkStretch->show();
                                       });
}

std::unique_ptr<QWidget> TextViewer(const QString& theme) {
    return CellViewer<TfDisplayMemo>(theme, "select ID, NOME, NOTAS from CLIENTES order by ID", 2,
                                     [](TfDisplayMemo& viewer, TPxoQuery& rows, TbzDBGrid& grid) {
                                         viewer.Memo->clear();
                                         viewer.Memo->setReadOnly(true);
                                         viewer.lblMetadado->setText("CLIENTES");
                                         viewer.dtsMemo.SetDataSet(&rows);
                                         viewer.pubIndex = 2;
                                         viewer.pubDBGrid = &grid;
                                     });
}

std::unique_ptr<QWidget> MemoEditor(const QString& theme) {
    return CellViewer<TfEditaDBMemo>(theme, "select ID, NOME, NOTAS from CLIENTES order by ID", 2,
                                     [](TfEditaDBMemo& editor, TPxoQuery& rows, TbzDBGrid& grid) {
                                         editor.DBMemo->clear();
                                         editor.lblMetadado->setText("CLIENTES");
                                         editor.chkStretch->hide();
                                         editor.chkStretchProporcional->hide();
                                         editor.dtsMemo.SetDataSet(&rows);
                                         editor.pubDataType = ftMemo;
                                         editor.pubIndex = 2;
                                         editor.pnlMemo->raise();
                                         editor.DBMemo->SetDataSource(grid.DataSource());
                                         editor.DBMemo->SetDataField("NOTAS");
                                     });
}

// A column added as a user adds it: name and type, the type's fields, then the rest.
void AddColumn(TColumnListForm& f, const QString& name, const QString& type, const std::function<void()>& rest = {}) {
    f.edColuna->setText(name);
    f.edTipoDado->setCurrentText(type);
    f.edTipoDadoExit();
    if (rest) rest();
    f.btnInserirListaClick();
}

// The create-table form over the table editor with a new table's columns listed, and the next one
// being described; on its DDL page with the script it makes when ddl.
void FillCreateTable(QWidget& window, bool ddl) {
    TfTabelas& editor = Editor(window);
    editor.btnCriarClick();
    TfCriaTabela& f = *editor.fCriaTabela;
    f.edTabela->setText("PRODUTOS");
    AddColumn(f, "ID", "INTEGER", [&] {
        f.edChavePrimaria->setCurrentText("SIM");
        f.edChavePrimariaExit();
    });
    AddColumn(f, "NOME", "VARCHAR", [&] {
        f.edTamanho->setText("60");
        f.edNulo->setCurrentText(QString::fromUtf8("NÃO"));
    });
    AddColumn(f, "PRECO", "NUMERIC", [&] {
        f.edTamanho->setText("9");
        f.edEscala->setText("2");
        f.edValorPadrao->setText("0");
    });
    AddColumn(f, "FORNECEDOR", "INTEGER", [&] {
        f.edTabelaFK->setCurrentText("CLIENTES");
        f.edTabelaFKExit();
    });
    AddColumn(f, "FOTO", "BLOB");
    f.edColuna->setText("CODIGOS");
    f.edTipoDado->setCurrentText("VARCHAR");
    f.edTipoDadoExit();
    f.edTamanho->setText("13");
    f.edDimensao1->setText("1:3");
    if (!ddl) return;
    f.RichEdit->setPlainText(CreateTableStatements::CreateScript(3, "PRODUTOS", f.GridRows()).join('\n'));
    f.PageControl->setCurrentWidget(f.tabDDL);
}

// The recreate-table form over the table editor, the table's columns read; on its DDL page with the
// script it makes when ddl.
void FillRecreateTable(QWidget& window, bool ddl) {
    TfTabelas& editor = Editor(window);
    editor.btnRecriarClick();
    TfRecriaTabela& f = *editor.fRecriaTabela;
    if (!ddl) return;
    const QString table = f.edTabela->text();
    f.RichEdit->setPlainText(
        RecreateTableStatements::RecreateScript(3, table, f.ScriptRows(),
                                                RecreateTableDefinitions::LoadExtras(StageDataModule(window), table))
            .join('\n'));
    f.PageControl->setCurrentWidget(f.tabDDL);
}

// The privilege editor for a grantee, under a theme, its rights read from the database.
std::unique_ptr<QWidget> GrantsDialog(const QString& theme, const QString& kind, const QString& grantee,
                                      const QStringList& users) {
    auto* stage = new TEditorStage(theme);
    auto dialog = std::make_unique<TfGrants>(stage->Dm());
    stage->setParent(dialog.get());  // the form's own end still reads the data module
    dialog->SetGranteeKind(kind);
    dialog->SetNomeObjeto(grantee);
    dialog->pubListBox = users;
    return dialog;
}

}  // namespace

void AddEditorShots(std::vector<TShot>& shots) {
    AddObjectEditorShots(shots, "fGeradores", "GEN_PEDIDOS", [](TfdmPxo& dm) { return new TfGeradores(dm); });
    AddObjectEditorShots(shots, "fExcecoes", "E_LIMITE_EXCEDIDO", [](TfdmPxo& dm) { return new TfExcecoes(dm); });
    AddObjectEditorShots(shots, "fPapeis", "VENDEDOR", [](TfdmPxo& dm) { return new TfPapeis(dm); });
    AddObjectEditorShots(shots, "fDominios", "D_VALOR", [](TfdmPxo& dm) { return new TfDominios(dm); });
    AddObjectEditorShots(shots, "fProcedimentos", "P_TOTAL_PEDIDO",
                         [](TfdmPxo& dm) { return new TfProcedimentos(dm); });
    AddObjectEditorShots(shots, "fGatilhos", "TG_CLIENTES_BI", [](TfdmPxo& dm) { return new TfGatilhos(dm); });
    AddObjectEditorShots(
        shots, "fVisoes", "V_CLIENTES_ATIVOS", [](TfdmPxo& dm) { return new TfVisoes(dm); },
        [](TObjectEditorForm& e) {
            auto& views = static_cast<TfVisoes&>(e);
            views.edTabela->setCurrentText("CLIENTES");
            views.BuildTableSelect();
        });
    AddObjectEditorShots(
        shots, "fFuncoes", "F_MAIUSCULAS", [](TfdmPxo& dm) { return new TfFuncoes(dm); },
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
    // Array columns as their element columns, a row with NULL arrays last.
    for (const QString theme : {"default", "negro"}) {
        shots.push_back({theme == QString("default") ? QString("fTabelas-vetores") : "fTabelas-vetores-" + theme,
                         [theme] { return DockedEditor("MEDICOES", theme); },
                         [](QWidget& window) { Editor(window).btnAbrirClick(); }});
    }
    // A search applied on the data page: the rows of one city's clients.
    for (const QString theme : {"default", "negro"}) {
        shots.push_back({"fTabelas-pesquisa-" + theme, [theme] { return DockedEditor("CLIENTES", theme); },
                         [](QWidget& window) {
                             TfTabelas& editor = Editor(window);
                             editor.btnAbrirClick();
                             editor.lbField->setText("NOME");
                             editor.edField->setText("a");
                             editor.edFieldKeyPress();
                             editor.lbField->setText("LIMITE");
                             editor.edField->setText(">=1.000,00");
                             editor.edFieldKeyPress();
                         }});
        shots.push_back({"fDisplayImagem-" + theme, [theme] { return ImageViewer(theme); }, {}});
        shots.push_back({"fDisplayImagem-esticada-" + theme, [theme] { return ImageViewer(theme); },
                         [](QWidget& window) {
                             auto& viewer = static_cast<TfDisplayImagem&>(window);
                             viewer.chkStretch->click();
                             viewer.chkStretchProporcional->click();
                         }});
        shots.push_back({"fDisplayMemo-" + theme, [theme] { return TextViewer(theme); }, {}});
        shots.push_back({"fEditaDBMemo-" + theme, [theme] { return MemoEditor(theme); }, {}});
    }
    // The create-table and recreate-table forms over the table editor, their list and their DDL page.
    for (const QString theme : {"default", "negro"}) {
        const QString suffix = theme == QString("default") ? QString() : "-" + theme;
        for (const bool ddl : {false, true}) {
            const QString page = ddl ? "-ddl" : "-lista";
            shots.push_back({"fCriaTabela" + page + suffix, [theme] { return DockedEditor("CLIENTES", theme); },
                             [ddl](QWidget& window) { FillCreateTable(window, ddl); }});
            shots.push_back({"fRecriaTabela" + page + suffix, [theme] { return DockedEditor("CLIENTES", theme); },
                             [ddl](QWidget& window) { FillRecreateTable(window, ddl); }});
        }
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
    // The system-table browser: its data page with the rows read, and each property page, in the
    // default and the black theme.
    const char* systemPages[] = {"dados",       "colunas",  "indices",     "unique", "check",
                                 "integridade", "gatilhos", "privilegios", "ddl"};
    for (const QString theme : {"default", "negro"}) {
        const QString suffix = theme == QString("default") ? QString() : "-" + theme;
        for (int page = 0; page < 9; ++page) {
            shots.push_back({QString("fTabelasSistema-") + systemPages[page] + suffix,
                             [theme] { return DockedSystemBrowser("RDB$RELATIONS", theme); },
                             [page](QWidget& window) {
                                 TfTabelasSistema& browser = SystemBrowser(window);
                                 if (page == 0) {
                                     browser.btnAbrirClick();
                                     browser.PxoDataSet.Next();
                                 }
                                 browser.PageControlPropriedades->setCurrentIndex(page);
                             }});
        }
    }
    // The privilege editor for a user, and for a trigger on its roles page.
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
