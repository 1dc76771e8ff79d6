// The base form and the colour themes for quarvel-shots: one form holding a control of every kind
// the themes colour, in each role, shown under each of the seven themes.
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ControlKind.h"
#include "FormBuilder.h"
#include "ShotRegistry.h"
#include "ShotStage.h"
#include "ThemeRules.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bzDBGrid.h"
#include "uFormPadrao.h"
#include "udmPxo.h"
#include "uzTheme.h"

namespace {

using K = TControlKind;

// What the form stands on while it is shown: a root folder, a data module on an embedded database
// holding a few rows, and the theme key; all given back when the form goes.
class TThemeStage final : public TShotStage {
public:
    // The theme key is assigned first, through the reference ActiveThemeName() returns; then an
    // embedded database is created in the stage's root folder and attached to the data module's
    // database, before any statement runs on it.
    TThemeStage(const QString& theme, QObject* owner) : TShotStage(owner) {
        ActiveThemeName() = theme;
        const QString path = Root() + "/temas.fdb";
        CreateEmbeddedDatabase(path);
        TfdmPxo& dm = Dm();
        AttachEmbedded(dm.PxoDatabase, path);
        // The script ends with commit, so the table and its five rows are committed before the
        // query below is opened on them.
        dm.ExecutaPxoScript(
            "create table CLIENTES (ID integer, NOME varchar(30), CIDADE varchar(30));\n"
            "insert into CLIENTES values (1, 'Ana Souza', 'Recife');\n"
            "insert into CLIENTES values (2, 'Bruno Lima', 'Natal');\n"
            "insert into CLIENTES values (3, 'Carla Dias', 'Belém');\n"
            "insert into CLIENTES values (4, 'Davi Rocha', 'Manaus');\n"
            "insert into CLIENTES values (5, 'Elisa Melo', 'Macapá');\n"
            "commit;\n");
        // Ordering by ID gives the grid the rows 1 to 5 in the order they were inserted.
        dm.PxoQuery.SetSQL({"select ID, NOME, CIDADE from CLIENTES order by ID"});
        dm.PxoQuery.Open();
    }
    // Only the query is closed here; the form's destructor has already unhooked the grid from
    // Rows() by the time the stage goes.
    ~TThemeStage() override { Dm().PxoQuery.Close(); }
    // The data source the grid binds to; it belongs to the stage's data module, so it lives as
    // long as the stage does.
    TDataSource& Rows() { return Dm().dtsQuery; }
};

// Names the control, gives it a kind only when the kind is not K::None, always sets the tag (0
// included), and adds it to the layout. It returns the same pointer with its own type, so a caller
// can keep setting it up, as Put(page, new QLabel(...), ...) yields a QLabel*.
template <typename W>
W* Put(QLayout* layout, W* control, const QString& name, TControlKind kind, int tag) {
    control->setObjectName(name);
    if (kind != K::None) SetControlKind(control, kind);
    SetTag(control, tag);
    layout->addWidget(control);
    return control;
}

// A panel of the given kind and tag with the controls its companion styles.
QFrame* Panel(const QString& title, TControlKind kind, int tag) {
    auto* panel = new QFrame;
    panel->setObjectName(title);
    SetControl(panel, kind, tag);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(title), 0, 0, 1, 2);
    grid->addWidget(new QLabel("Alias:"), 1, 0);
    auto* alias = new TbsEdit;
    alias->setText("VENDAS");
    grid->addWidget(alias, 1, 1);
    auto* kept = new QLabel("Rótulo fixo");
    // This label alone gets tag -8 and a palette with red window text of its own.
    SetTag(kept, -8);
    QPalette red = kept->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    kept->setPalette(red);
    grid->addWidget(kept, 2, 0);
    auto* combo = new TbsComboBox;
    combo->addItems({"UTF8", "WIN1252"});
    grid->addWidget(combo, 2, 1);
    auto* check = new QCheckBox("Ativo");
    SetControlKind(check, K::RzCheckBox);
    check->setChecked(true);
    grid->addWidget(check, 3, 0);
    auto* radio = new QRadioButton("Local");
    SetControlKind(radio, K::RzRadioButton);
    radio->setChecked(true);
    grid->addWidget(radio, 3, 1);
    auto* raize = new QComboBox;
    raize->setEditable(true);
    raize->addItems({"Dialeto 3", "Dialeto 1"});
    SetControlKind(raize, K::RzComboBox);
    grid->addWidget(raize, 4, 0);
    auto* button = new QPushButton("Conectar");
    SetControlKind(button, K::RzButton);
    grid->addWidget(button, 4, 1);
    return panel;
}

// The first item repeats the list's name, so each list shows its name among its rows.
QListWidget* List(const QString& name, TControlKind kind, int tag) {
    auto* list = new QListWidget;
    list->setObjectName(name);
    SetControl(list, kind, tag);
    list->addItems({name, "CLIENTES", "PEDIDOS", "PRODUTOS"});
    return list;
}

// The header carries the tree's name. One "Tabelas" node holds two children, and expandAll opens
// it so both children are drawn.
QTreeWidget* Tree(const QString& name, TControlKind kind, int tag) {
    auto* tree = new QTreeWidget;
    tree->setObjectName(name);
    SetControl(tree, kind, tag);
    tree->setHeaderLabels({name});
    auto* tables = new QTreeWidgetItem(tree, {"Tabelas"});
    new QTreeWidgetItem(tables, {"CLIENTES"});
    new QTreeWidgetItem(tables, {"PEDIDOS"});
    tree->expandAll();
    return tree;
}

class TfTemas final : public TfFormPadrao {
public:
    // The stage is built in the member initializer with the form as its owner, so its rows are
    // open before buildLayout binds the grid to them. As a child object, it is deleted with the
    // form's other children only after the destructor bodies have run.
    explicit TfTemas(const QString& theme) : FStage(new TThemeStage(theme, this)) {
        setObjectName("fTemas");
        setWindowTitle("Temas: " + theme);
        SetBoxesHold(TBoxesHold::Settings);  // a sample of the controls the themes colour: nothing to keep
        buildLayout();
        resize(980, 860);
    }
    // The grid lets go of the rows before the stage that holds them goes.
    ~TfTemas() override { FGrid->SetDataSource(nullptr); }

private:
    // Stacks, from top to bottom: the heading, two tool bars, a row of four panels, a row of group
    // boxes and a button, a row of lists and trees, a splitter of text editors, and the grid last.
    void buildLayout() {
        auto* page = new QVBoxLayout(this);

        // The editors' heading: a static text on its own grey band.
        auto* heading = Put(page, new QLabel("  Administrar Tabelas"), "StaticText", K::StaticText, 0);
        // A label paints its Window colour only when autoFillBackground is set, so both steps are
        // needed for the band to show.
        QPalette band = heading->palette();
        band.setColor(QPalette::Window, ColorToQColor(clActiveBorder));
        heading->setPalette(band);
        heading->setAutoFillBackground(true);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setMinimumHeight(22);

        auto* raizeBar = Put(page, new QFrame, "tbRaize", K::RzToolbar, 0);
        auto* barRow = new QHBoxLayout(raizeBar);
        // Each text serves as both object name and button text, so "Abrir" gets tag 0 and "Salvar"
        // gets tag -1.
        for (const auto& [text, tag] : {std::pair{"Abrir", 0}, std::pair{"Salvar", -1}}) {
            auto* tool = Put(barRow, new QToolButton, text, K::RzToolButton, tag);
            tool->setText(text);
        }
        // With K::None, Put skips SetControlKind but still sets tag 0.
        Put(barRow, new QLabel("Barra Raize"), "lblBarra", K::None, 0);
        barRow->addStretch();
        auto* bar = Put(page, new QToolBar, "tbPadrao", K::None, 0);
        bar->addAction("Executar");
        bar->addWidget(new QLabel("  Barra padrão"));

        auto* panels = new QHBoxLayout;
        page->addLayout(panels);
        panels->addWidget(Panel("RzPanel 0", K::RzPanel, 0));
        panels->addWidget(Panel("RzPanel -1", K::RzPanel, -1));
        panels->addWidget(Panel("RzSizePanel -9", K::RzSizePanel, -9));
        panels->addWidget(Panel("Panel -1", K::Panel, -1));

        auto* groups = new QHBoxLayout;
        page->addLayout(groups);
        auto* raizeGroup = Put(groups, new QGroupBox("RzGroupBox"), "gbRaize", K::RzGroupBox, 0);
        auto* raizeGroupRows = new QVBoxLayout(raizeGroup);
        Put(raizeGroupRows, new QLabel("Rótulo Raize"), "lblRaize", K::RzLabel, 0);
        Put(raizeGroupRows, new QLineEdit("/dados/vendas.fdb"), "edRaize", K::RzEdit, 0);
        auto* plainGroup = Put(groups, new QGroupBox("GroupBox"), "gbPadrao", K::None, 0);
        auto* plainGroupRows = new QVBoxLayout(plainGroup);
        Put(plainGroupRows, new QLabel("Rótulo"), "lblPadrao", K::None, 0);
        Put(plainGroupRows, new QLineEdit("SYSDBA"), "edPadrao", K::None, 0);
        auto* radios = Put(groups, new QGroupBox("RzRadioGroup"), "rgRaize", K::RzRadioGroup, 0);
        auto* radioRows = new QVBoxLayout(radios);
        radioRows->addWidget(new QRadioButton("Servidor"));
        radioRows->addWidget(new QRadioButton("Embutido"));
        Put(groups, new QPushButton("Botão"), "btnBitmap", K::BitBtn, 0);

        auto* lists = new QHBoxLayout;
        page->addLayout(lists);
        // The tree and the list are pages of this tab widget, not members of the row's layout.
        auto* pages = Put(lists, new QTabWidget, "pgcRaize", K::RzPageControl, 0);
        pages->addTab(Tree("TreeView 0", K::None, 0), "Árvore");
        pages->addTab(List("Lista", K::None, 0), "Lista");
        lists->addWidget(List("RzListBox 0", K::RzListBox, 0));
        lists->addWidget(List("RzListBox -2", K::RzListBox, -2));
        lists->addWidget(List("ListBox -2", K::None, -2));
        lists->addWidget(Tree("ListView 0", K::ListView, 0));
        lists->addWidget(Tree("TreeView -1", K::None, -1));

        auto* texts = Put(page, new QSplitter, "splTextos", K::None, 0);
        auto* memo = new QPlainTextEdit("Memo: notas da base de dados.");
        memo->setObjectName("mmNotas");
        texts->addWidget(memo);
        auto* rich = new QTextEdit;
        rich->setObjectName("reTexto");
        rich->setHtml("<b>RichEdit</b>: texto <i>formatado</i>.");
        texts->addWidget(rich);
        // The SQL editor is handed the splitter as parent and the stage's data module.
        QsciScintilla* sql = SqlEditor(texts, "synSQL", FStage->Dm());
        sql->setText("select ID, NOME\n  from CLIENTES\n where CIDADE = 'Recife' -- SQL\n");
        texts->addWidget(sql);

        // The grid is kept in FGrid so the destructor can detach it. Its tag is -9, and it is
        // bound to rows that the stage's constructor has already opened.
        FGrid = Put(page, new TbzDBGrid, "grdClientes", K::None, -9);
        FGrid->SetZebrine(true);
        FGrid->SetDataSource(&FStage->Rows());
        FGrid->setMinimumHeight(150);
    }

    TThemeStage* FStage;
    // Stays null until buildLayout runs.
    TbzDBGrid* FGrid{};
};

}  // namespace

// Adds one shot per key from ThemeKeys, named "fTemas-" plus the key. Each lambda captures its key
// by value, so every call builds a fresh form with its own stage. The empty third member means no
// step runs after the form is shown.
void AddFormShots(std::vector<TShot>& shots) {
    for (const QString& theme : ThemeKeys())
        shots.push_back({"fTemas-" + theme, [theme] { return std::make_unique<TfTemas>(theme); }, {}});
}
