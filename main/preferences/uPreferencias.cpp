/*
 * Builds the preferences dialog's three pages (general settings, one sheet per main-window tab,
 * and the two SQL editor families) and wires their buttons. LePreferencias fills the controls from
 * the configuration through FDm, then runs SalvaControles in its reading mode. SalvaControles
 * walks every key through SalvaChave, which acts on FPasso: reading notes the file's text and what
 * is shown, comparing only detects a change, and saving writes. Pickers and "Valores padrões" call
 * Escolhe so that look keys are written. Saving relies on FChaves having been filled by the
 * reading pass.
 */
#include "uPreferencias.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "CodeEditorLook.h"
#include "Colors.h"
#include "FormBuilder.h"
#include "IniFile.h"
#include "PreferenceTexts.h"
#include "Prompter.h"
#include "uFormStatus.h"
#include "udmPxo.h"

using K = TControlKind;

namespace {

// The eleven tabs: the word of their section, the tree's node and the page's label.
struct TTabText {
    // word names the file section through GuiaSection and every object on the tab's sheet; node is
    // the tree's entry and the sheet's title; label is the bold caption above the preview.
    const char* word;
    const char* node;
    const char* label;
};
// Entry i is tree row i, stacked page i and Tabs[i], and tvAbasChange maps a row to a page by that
// index, so the order must stay the same everywhere; entry 0 alone gets the "Informacao"
// attribute.
const TTabText kTabTexts[11] = {
    {"Bancos", "Bancos", "Informações do Banco"},
    {"Tabelas", "Tabelas", "DDL da Tabela"},
    {"Visoes", "Visões", "DDL da Visão"},
    {"Procedimentos", "Procedimentos", "DDL do Procedimento"},
    {"Geradores", "Geradores", "DDL do Gerador"},
    {"Gatilhos", "Gatilhos", "DDL do Gatilho"},
    {"Excecoes", "Exceções", "DDL da Exceção"},
    {"Funcoes", "Funções", "DDL da Função"},
    {"Dominios", "Domínios", "DDL do Domínio"},
    {"Papeis", "Papéis", "DDL do Papel"},
    {"Sistema", "Sistema", "DDL da Tabela do Sistema"},
};

// Both border combos share this list; their defaults "Sem relevo" and "Nenhuma" are among its
// items.
const QStringList kEdges = {"Sem relevo", "Com relevo", "Nenhuma"};
// Fixed sample statement shown read-only in each editor family, joined with '\n' into three lines.
const QStringList kEditorLines = {"SELECT RDB$DESCRIPTION", "  FROM RDB$DATABASE", " WHERE RDB$RELATION_ID = 140"};

// What is typed or pasted into a preference must read back from the file: a line break or another
// control character is refused as it comes in.
class TPreferenceTextValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // The cursor position is ignored and there is no Intermediate state, so any keystroke or paste
    // that would break reading back is rejected outright.
    State validate(QString& text, int&) const override { return IniTextReadsBack(text) ? Acceptable : Invalid; }
};

QComboBox* EditableCombo(QWidget* parent, const QString& name, const QStringList& items) {
    auto* combo = Named<QComboBox>(parent, {name, K::RzComboBox});
    combo->setEditable(true);  // typed words are kept: readers treat unknown ones as their default
    // The validator is parented to the combo, so it is destroyed with it.
    combo->setValidator(new TPreferenceTextValidator(combo));
    combo->addItems(items);
    return combo;
}

// The Base role is what SetColors writes as the background, so this reads back the sample's chosen
// background colour.
QColor Background(const QTextEdit& rich) {
    return rich.palette().color(QPalette::Base);
}

// The Text role stands for the sample's font colour, which is saved as the "Cor" key.
QColor FontColor(const QTextEdit& rich) {
    return rich.palette().color(QPalette::Text);
}

// An invalid QColor, such as {}, leaves that role unchanged: SetColors(preview, white, {}) changes
// only the background.
void SetColors(QTextEdit& rich, const QColor& background, const QColor& text) {
    QPalette palette = rich.palette();
    if (background.isValid()) palette.setColor(QPalette::Base, background);
    if (text.isValid()) palette.setColor(QPalette::Text, text);
    rich.setPalette(palette);
}

// Consolas 9, plain: the look "Valores padrões" gives every sample.
QFont DefaultFont() {
    QFont font("Consolas");
    font.setPointSize(9);
    PreferenceTexts::ApplyStyleText(font, "None");
    return font;
}

// A colour is stored as the decimal text of QColorToColor's value.
QString ColorText(const QColor& color) {
    return QString::number(QColorToColor(color));
}

// A tab's section in the file.
QString GuiaSection(const QString& word) {
    return "Guia " + word;
}

// The keys of a styling group, by what sets them.
const QStringList kGrupo = {"Fundo", "Fonte", "Cor", "Tamanho", "Estilo"};
// The default buttons mark all five keys, the font pickers only these three, and the background
// picker only "Fundo"; "Cor" is absent here, so choosing a font never marks the text colour for
// writing.
const QStringList kFonte = {"Fonte", "Tamanho", "Estilo"};

}  // namespace

// bindEvents connects to the widgets that buildLayout creates, so it must run second or it would
// connect null pointers.
TfPreferencias::TfPreferencias(TfdmPxo& dm, QWidget* parent) : TfFormPadrao(parent), FDm(dm) {
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfPreferencias::buildLayout() {
    setObjectName("fPreferencias");
    setWindowTitle("Preferências");
    SetTag(this, -2);
    HelpContext = 55;
    resize(640, 480);
    auto* form = new QVBoxLayout(this);
    // The tab order gives "Abas" index 1, which PageControlChange tests.
    PageControl = Named<QTabWidget>(this, {"PageControl", K::RzPageControl, -2});
    PageControl->addTab(buildGerais(), "Gerais");
    PageControl->addTab(buildAbas(), "Abas");
    PageControl->addTab(buildEditores(), "Editores");
    PageControl->setCurrentIndex(0);
    form->addWidget(PageControl, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnSalvar = Named<QPushButton>(this, {"btnSalvar", K::BitBtn}, "Salvar");
    btnSair = Named<QPushButton>(this, {"btnSair", K::BitBtn}, "Sair");
    buttons->addWidget(btnSalvar);
    buttons->addWidget(btnSair);
    form->addLayout(buttons);
}

QWidget* TfPreferencias::buildGerais() {
    auto* page = Named<QWidget>(this, {"tsGerais"});
    auto* layout = new QVBoxLayout(page);
    // Each group holds a form of fields on the left and its "Valores padrões" button at the bottom
    // right. The button's name drops the "grp" prefix, so "grpJanelas" gives "btnDefaultJanelas".
    // The box is returned as the parent for the fields.
    const auto group = [&](const QString& name, const QString& title, QPushButton*& defaults) {
        auto* box = Named<QGroupBox>(page, {name, K::RzGroupBox}, title);
        auto* row = new QHBoxLayout(box);
        auto* fields = new QFormLayout;
        row->addLayout(fields, 1);
        defaults = Named<QPushButton>(box, {"btnDefault" + name.mid(3), K::BitBtn}, "Valores padrões");
        row->addWidget(defaults, 0, Qt::AlignBottom);
        layout->addWidget(box);
        return std::pair{box, fields};
    };

    auto [menus, menuFields] = group("grpBarraMenus", "[ Barra de Menus ]", btnDefaultBarraMenus);
    edAspectoMenu = EditableCombo(menus, "edAspectoMenu", {"Windows XP", "Windows 2K"});
    menuFields->addRow("Aspecto", edAspectoMenu);

    auto [bar, barFields] = group("grpBarraFerramentas", "[ Barra de Ferramentas ]", btnDefaultBarraFerramentas);
    edBordaInterna = EditableCombo(bar, "edBordaInterna", kEdges);
    edBordaExterna = EditableCombo(bar, "edBordaExterna", kEdges);
    edAspecto = EditableCombo(bar, "edAspecto", {"Transparente", "Opaco"});
    barFields->addRow("Borda Interna", edBordaInterna);
    barFields->addRow("Borda Externa", edBordaExterna);
    barFields->addRow("Aspecto", edAspecto);

    auto [windows, windowFields] = group("grpJanelas", "[ Janelas e Outros Controles ]", btnDefaultJanelas);
    chkSaveWindowsLength =
        Named<QCheckBox>(windows, {"chkSaveWindowsLength", K::RzCheckBox}, "Salvar dimensões das janelas");
    chkSaveTreeViewsLength = Named<QCheckBox>(windows, {"chkSaveTreeViewsLength", K::RzCheckBox},
                                              "Salvar dimensões das árvores de metadados");
    chkOpenLastDatabase =
        Named<QCheckBox>(windows, {"chkOpenLastDatabase", K::RzCheckBox}, "Abrir o último banco utilizado ao executar");
    // Each check box takes a whole form row with no label.
    for (QCheckBox* box : {chkSaveWindowsLength, chkSaveTreeViewsLength, chkOpenLastDatabase})
        windowFields->addRow(box);

    auto [internet, internetFields] = group("grpInternet", "[ Internet ]", btnDefaultInternet);
    edSiteDesenvolvedor = Named<QLineEdit>(internet, {"edSiteDesenvolvedor", K::RzEdit});
    // The free-text edit gets the same read-back check as the combos.
    edSiteDesenvolvedor->setValidator(new TPreferenceTextValidator(edSiteDesenvolvedor));
    // Only "N" and "S" are offered; bindEvents upper-cases anything typed.
    edDesabilitarAcesso = EditableCombo(internet, "edDesabilitarAcesso", {"N", "S"});
    internetFields->addRow("Site do Desenvolvedor", edSiteDesenvolvedor);
    internetFields->addRow("Desabilitar Acesso", edDesabilitarAcesso);
    layout->addStretch(1);
    return page;
}

QWidget* TfPreferencias::buildAbas() {
    auto* page = Named<QWidget>(this, {"tsAbas"});
    auto* layout = new QHBoxLayout(page);
    tvAbas = Named<QTreeWidget>(page, {"tvAbas", K::RzListView});
    tvAbas->setHeaderHidden(true);
    tvAbas->setRootIsDecorated(false);
    tvAbas->setMaximumWidth(180);
    layout->addWidget(tvAbas);
    PageOperacoes = Named<QStackedWidget>(page, {"PageOperacoes"});
    layout->addWidget(PageOperacoes, 1);
    // 11 matches both kTabTexts and the Tabs array.
    for (int i = 0; i < 11; ++i) {
        const TTabText& text = kTabTexts[i];
        TTabPage& tab = Tabs[i];
        tab.word = text.word;
        // For "Tabelas" the stem becomes "TabelasVisualizacao", giving names such as
        // "richTabelasVisualizacao" and "btnTabelasVisualizacaoFonte".
        tab.attribute = i == 0 ? "Informacao" : "Visualizacao";
        // Items and sheets are appended in the same loop, so top-level row i matches stacked page
        // i.
        new QTreeWidgetItem(tvAbas, {QString::fromUtf8(text.node)});

        const QString stem = tab.word + tab.attribute;
        auto* sheet = Named<QWidget>(PageOperacoes, {"ts" + tab.word});
        auto* column = new QVBoxLayout(sheet);
        auto* title = Named<QLabel>(sheet, {"pnl" + tab.word, K::RzPanel}, " Aba " + QString::fromUtf8(text.node));
        title->setFrameShape(QFrame::StyledPanel);
        column->addWidget(title);
        auto* label = Named<QLabel>(sheet, {"lbl" + stem}, QString::fromUtf8(text.label));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        column->addWidget(label);
        tab.sample = Named<QTextEdit>(sheet, {"rich" + stem, K::RzRichEdit});
        tab.sample->hide();  // holds the look; the preview below only names its font
        tab.preview = Named<QTextEdit>(sheet, {"rich" + stem + "2", K::RzRichEdit});
        tab.preview->setReadOnly(true);
        tab.preview->setMaximumHeight(60);
        column->addWidget(tab.sample);
        column->addWidget(tab.preview);
        auto* buttons = new QHBoxLayout;
        tab.btnFonte = Named<QPushButton>(sheet, {"btn" + stem + "Fonte", K::BitBtn}, "Fonte");
        tab.btnFundo = Named<QPushButton>(sheet, {"btn" + stem + "Fundo", K::BitBtn}, "Cor Fundo");
        tab.btnFundo->hide();  // a tab's background is never chosen here
        tab.btnDefault = Named<QPushButton>(sheet, {"btnDefaultGuia" + tab.word, K::BitBtn}, "Valores padrões");
        for (QPushButton* button : {tab.btnFonte, tab.btnFundo, tab.btnDefault}) buttons->addWidget(button);
        buttons->addStretch(1);
        column->addLayout(buttons);
        column->addStretch(1);
        PageOperacoes->addWidget(sheet);
    }
    return page;
}

QWidget* TfPreferencias::buildEditores() {
    auto* page = Named<QWidget>(this, {"tsEditores"});
    auto* layout = new QVBoxLayout(page);
    auto* title = Named<QLabel>(page, {"pnlEditores", K::RzPanel}, " Editores");
    title->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(title);
    // section is the file's section, with spaces; stem builds object names. The order matches
    // Editors: index 0 is "SQL Interativa", which LePreferencias and btnSalvarClick rely on.
    const struct {
        const char* section;
        const char* stem;
        const char* caption;
    } families[2] = {{"SQL Interativa", "SQLInterativa", "SQL Interativa"},
                     {"Comandos", "Comandos", "Comandos SQL, DDL, DML"}};
    for (int i = 0; i < 2; ++i) {
        TEditorFamily& family = Editors[i];
        const QString stem = families[i].stem;
        family.section = families[i].section;
        auto* box = Named<QGroupBox>(page, {"grp" + stem, K::RzGroupBox}, families[i].caption);
        auto* row = new QHBoxLayout(box);
        auto* samples = new QVBoxLayout;
        family.sample = Named<QTextEdit>(box, {"rich" + stem, K::RzRichEdit});
        family.sample->setPlainText("Cor de fundo");
        family.preview = Named<QTextEdit>(box, {"rich" + stem + "2", K::RzRichEdit});
        family.preview->setPlainText("Fonte utilizada");
        for (QTextEdit* rich : {family.sample, family.preview}) {
            rich->setReadOnly(true);
            rich->setMaximumSize(240, 40);
            samples->addWidget(rich);
        }
        family.chkSintaxe = Named<QCheckBox>(box, {"chkSintaxe" + stem, K::RzCheckBox}, "Formatar sintaxe SQL");
        samples->addWidget(family.chkSintaxe);
        row->addLayout(samples);
        family.code = SqlEditor(box, "SynEdit" + stem, FDm);
        family.code->setText(kEditorLines.join('\n'));
        // The editor only previews the chosen look and highlighting.
        family.code->setReadOnly(true);
        family.code->setMinimumHeight(70);
        row->addWidget(family.code, 1);
        auto* buttons = new QVBoxLayout;
        family.btnFundo = Named<QPushButton>(box, {"btn" + stem + "Fundo", K::BitBtn}, "Cor Fundo");
        family.btnFonte = Named<QPushButton>(box, {"btn" + stem + "Fonte", K::BitBtn}, "Fonte");
        buttons->addWidget(family.btnFundo);
        buttons->addWidget(family.btnFonte);
        buttons->addStretch(1);
        row->addLayout(buttons);
        layout->addWidget(box);
    }
    auto* defaults = new QHBoxLayout;
    defaults->addStretch(1);
    btnDefaultEdicao = Named<QPushButton>(page, {"btnDefaultEdicao", K::BitBtn}, "Valores padrões");
    defaults->addWidget(btnDefaultEdicao);
    layout->addLayout(defaults);
    layout->addStretch(1);
    return page;
}

// ---- 2. events ----

void TfPreferencias::bindEvents() {
    ConnectGuarded(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    // Sair only closes the window and writes nothing.
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    ConnectGuarded(btnDefaultBarraMenus, &QPushButton::clicked, this, [this] { btnDefaultBarraMenusClick(); });
    ConnectGuarded(btnDefaultBarraFerramentas, &QPushButton::clicked, this,
                   [this] { btnDefaultBarraFerramentasClick(); });
    ConnectGuarded(btnDefaultJanelas, &QPushButton::clicked, this, [this] { btnDefaultJanelasClick(); });
    ConnectGuarded(btnDefaultInternet, &QPushButton::clicked, this, [this] { btnDefaultInternetClick(); });
    // The lambdas capture elements of the member array Tabs by reference; the array lives as long
    // as the dialog, so those references stay valid.
    for (TTabPage& tab : Tabs) {
        ConnectGuarded(tab.btnFonte, &QPushButton::clicked, this, [this, &tab] { btnGuiaFonteClick(tab); });
        ConnectGuarded(tab.btnDefault, &QPushButton::clicked, this, [this, &tab] { btnDefaultGuiaClick(tab); });
    }
    for (TEditorFamily& family : Editors) {
        ConnectGuarded(family.btnFundo, &QPushButton::clicked, this, [this, &family] { btnEditorFundoClick(family); });
        ConnectGuarded(family.btnFonte, &QPushButton::clicked, this, [this, &family] { btnEditorFonteClick(family); });
        // QCheckBox::clicked fires only on user interaction, not on setChecked, so
        // btnDefaultEdicaoClick sets the highlighter itself.
        ConnectGuarded(family.chkSintaxe, &QCheckBox::clicked, this, [this, &family] { chkSintaxeClick(family); });
    }
    ConnectGuarded(btnDefaultEdicao, &QPushButton::clicked, this, [this] { btnDefaultEdicaoClick(); });
    ConnectGuarded(tvAbas, &QTreeWidget::itemClicked, this, [this] { tvAbasChange(); });
    // itemClicked covers mouse clicks and currentItemChanged covers keyboard moves; both show the
    // matching sheet.
    ConnectGuarded(tvAbas, &QTreeWidget::currentItemChanged, this, [this] { tvAbasChange(); });
    ConnectGuarded(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    // The upper-case combo: what is typed is kept in capitals.
    ConnectGuarded(edDesabilitarAcesso->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // Text is rewritten only when it holds lower case, so "n" becomes "N" and text that is
        // already upper case is left untouched.
        if (text != text.toUpper()) edDesabilitarAcesso->lineEdit()->setText(text.toUpper());
    });
}

// ---- 3. handlers ----

void TfPreferencias::FormShow() {
    // The base class's show step runs before the controls are filled from the file.
    TfFormPadrao::FormShow();
    LePreferencias();
}

void TfPreferencias::FormActivate() {
    TfFormPadrao::FormActivate();
    // When not docked, the window keeps its x position and is placed 40 below FDm.formTop.
    if (!Docked()) move(x(), FDm.formTop + 40);
}

void TfPreferencias::LePreferencias() {
    edAspectoMenu->setCurrentText(FDm.LeArquivoCfg("Barra Menus", "Aspecto"));
    // When the file gives empty text, the combo shows its default. The reading pass then notes the
    // file's text as differing from what is shown, so the next save writes the default.
    if (edAspectoMenu->currentText().isEmpty()) edAspectoMenu->setCurrentText("Windows 2K");

    edBordaInterna->setCurrentText(FDm.LeArquivoCfg("Barra Ferramentas", "Borda Interna"));
    edBordaExterna->setCurrentText(FDm.LeArquivoCfg("Barra Ferramentas", "Borda Externa"));
    edAspecto->setCurrentText(FDm.LeArquivoCfg("Barra Ferramentas", "Aspecto"));
    if (edBordaInterna->currentText().isEmpty()) edBordaInterna->setCurrentText("Sem relevo");
    if (edBordaExterna->currentText().isEmpty()) edBordaExterna->setCurrentText("Nenhuma");
    if (edAspecto->currentText().isEmpty()) edAspecto->setCurrentText("Transparente");

    FDm.formSaveWindowsLength = FDm.LeArquivoCfg("Janelas", "SaveWindowsLength");
    chkSaveWindowsLength->setChecked(FDm.formSaveWindowsLength == "1");
    FDm.formSaveTreeViewsLength = FDm.LeArquivoCfg("Janelas", "SaveTreeViewsLength");
    chkSaveTreeViewsLength->setChecked(FDm.formSaveTreeViewsLength == "1");
    FDm.formOpenLastDatabase = FDm.LeArquivoCfg("Preferences", "LastAlias");
    chkOpenLastDatabase->setChecked(FDm.formOpenLastDatabase == "S");

    edSiteDesenvolvedor->setText(FDm.LeArquivoCfg("Internet", "Site Desenvolvedor"));
    // There is no fallback here: empty text stays empty.
    edDesabilitarAcesso->setCurrentText(FDm.LeArquivoCfg("Internet", "Desabilitar Acesso"));

    // The hidden sample receives the tab's look, and the text returned is shown in the preview.
    for (TTabPage& tab : Tabs) tab.preview->setPlainText(FDm.AjustaRichEdit(tab.word, tab.attribute, *tab.sample));

    for (TEditorFamily& family : Editors) {
        family.preview->setPlainText(FDm.AjustaObjeto(family.section, "Visualizacao", *family.sample));
        // The same section's look is also applied to the preview and to the code editor; only the
        // sample's returned text is displayed.
        FDm.AjustaObjeto(family.section, "Visualizacao", *family.preview);
        FDm.AjustaObjeto(family.section, "Visualizacao", *family.code);
        const QString sintaxe = FDm.LeArquivoCfg(family.section, "Sintaxe SQL");
        (&family == &Editors[0] ? FDm.sintaxeSQLInterativa : FDm.sintaxeSQLComandos) = sintaxe;
        family.chkSintaxe->setChecked(sintaxe == "1");
    }

    FChaves.clear();
    // The reading pass runs after all controls are filled, so each key's "mostrado" is what the
    // user sees. The guard restores saving mode even if SalvaControles throws.
    FPasso = TPasso::Lendo;
    const auto noted = qScopeGuard([this] { FPasso = TPasso::Salvando; });
    SalvaControles();
}

void TfPreferencias::btnSalvarClick() {
    // FDm's copies are updated from the boxes before the keys are written.
    FDm.formSaveWindowsLength = chkSaveWindowsLength->isChecked() ? "1" : "0";
    FDm.formSaveTreeViewsLength = chkSaveTreeViewsLength->isChecked() ? "1" : "0";
    FDm.formOpenLastDatabase = chkOpenLastDatabase->isChecked() ? "S" : "N";
    FDm.sintaxeSQLInterativa = Editors[0].chkSintaxe->isChecked() ? "1" : "0";
    FDm.sintaxeSQLComandos = Editors[1].chkSintaxe->isChecked() ? "1" : "0";
    SalvaControles();
    // This runs only when window sizes are not to be kept; FDm's profile folder, the "*.txt"
    // pattern and its root directory are passed to DeleteProfileFiles.
    if (FDm.formSaveWindowsLength == "0") DeleteProfileFiles(FDm.folderPerfis, "*.txt", FDm.folderRootDirectory);
    // The callback may be unset, so it is checked before the call.
    if (AjustaPreferencias) AjustaPreferencias();
}

void TfPreferencias::SalvaControles() {
    // Every control key here is a text key; look keys go through SalvaGuia and SalvaEditor.
    const auto texto = [this](const QString& section, const QString& key, const QString& value) {
        SalvaChave(section, key, value, TMostra::Texto);
    };
    texto("Barra Menus", "Aspecto", edAspectoMenu->currentText());
    texto("Barra Ferramentas", "Borda Externa", edBordaExterna->currentText());
    texto("Barra Ferramentas", "Borda Interna", edBordaInterna->currentText());
    texto("Barra Ferramentas", "Aspecto", edAspecto->currentText());

    texto("Janelas", "SaveWindowsLength", chkSaveWindowsLength->isChecked() ? "1" : "0");
    texto("Janelas", "SaveTreeViewsLength", chkSaveTreeViewsLength->isChecked() ? "1" : "0");
    texto("Preferences", "LastAlias", chkOpenLastDatabase->isChecked() ? "S" : "N");

    texto("Internet", "Site Desenvolvedor", edSiteDesenvolvedor->text());
    texto("Internet", "Desabilitar Acesso", edDesabilitarAcesso->currentText());

    for (const TTabPage& tab : Tabs) SalvaGuia(tab.word, tab.attribute, *tab.sample);

    for (const TEditorFamily& family : Editors) {
        SalvaEditor(family.section, "Visualizacao", *family.sample);
        texto(family.section, "Sintaxe SQL", family.chkSintaxe->isChecked() ? "1" : "0");
    }
}

void TfPreferencias::SalvaChave(const QString& section, const QString& key, const QString& value, TMostra mostra) {
    // Lower case with '\n' between: "Barra Menus" and "Aspecto" give "barra menus\naspecto".
    // Escolhe builds the same form, so its marks find these entries.
    const QString id = (section + '\n' + key).toLower();
    if (FPasso == TPasso::Lendo) {
        // insert replaces any earlier entry; escolhido starts false.
        FChaves.insert(id, {FDm.LeArquivoCfg(section, key), value});
        return;
    }
    // A key that was never read is created empty here, so a text key with a value is written.
    TChave& chave = FChaves[id];
    if (FPasso == TPasso::Comparando) {
        // The comparison is against what was shown, not the file, so a default shown for an empty
        // key does not count as a change.
        FAlterado = FAlterado || value != chave.mostrado;
        return;
    }
    // A font key the user left alone keeps escolhido false and is not rewritten, even when the
    // converted family differs from the file's text.
    if ((mostra == TMostra::Texto || chave.escolhido) && value != chave.arquivo) {
        FDm.SalvaArquivoCfg(section, key, value);
        chave.arquivo = value;  // only once written: a refused write is tried again at the next "Salvar"
    }
    chave.mostrado = value;
    // Marks last for one save: after it, a key is written again only if set anew.
    chave.escolhido = false;
}

void TfPreferencias::Escolhe(const QString& section, const QString& atributo, const QStringList& propriedades) {
    // "Guia Tabelas", "Visualizacao" and "Fonte" give "guia tabelas\nvisualizacao fonte", the same
    // id SalvaEditor builds from atributo + ' ' + propriedade.
    for (const QString& propriedade : propriedades)
        FChaves[(section + '\n' + atributo + ' ' + propriedade).toLower()].escolhido = true;
}

bool TfPreferencias::HoldsTypedWork() {
    FPasso = TPasso::Comparando;
    FAlterado = false;
    // The guard returns FPasso to saving when the comparing pass ends, so a later save writes.
    const auto compared = qScopeGuard([this] { FPasso = TPasso::Salvando; });
    SalvaControles();
    return FAlterado;
}

QString TfPreferencias::DiscardQuestion() const {
    return QString::fromUtf8("Descartar as preferências alteradas e não salvas?");
}

void TfPreferencias::SalvaGuia(const QString& guia, const QString& atributo, const QTextEdit& sample) {
    SalvaEditor(GuiaSection(guia), atributo, sample);
}

void TfPreferencias::SalvaEditor(const QString& section, const QString& atributo, const QTextEdit& sample) {
    // Each look is five keys named by attribute and property, such as "Visualizacao Tamanho".
    const auto aspecto = [&](const char* propriedade, const QString& value) {
        SalvaChave(section, atributo + ' ' + propriedade, value, TMostra::Aspecto);
    };
    aspecto("Fundo", ColorText(Background(sample)));
    aspecto("Fonte", sample.font().family());
    aspecto("Cor", ColorText(FontColor(sample)));
    aspecto("Tamanho", QString::number(sample.font().pointSize()));
    aspecto("Estilo", TfdmPxo::GetEstilo(sample));
}

void TfPreferencias::btnDefaultBarraMenusClick() {
    // The default buttons only set controls; they are written on "Salvar" like any typed change.
    edAspectoMenu->setCurrentText("Windows 2K");
}

void TfPreferencias::btnDefaultBarraFerramentasClick() {
    edBordaInterna->setCurrentText("Sem relevo");
    edBordaExterna->setCurrentText("Nenhuma");
    edAspecto->setCurrentText("Transparente");
}

void TfPreferencias::btnDefaultJanelasClick() {
    for (QCheckBox* box : {chkSaveWindowsLength, chkSaveTreeViewsLength, chkOpenLastDatabase}) box->setChecked(false);
}

void TfPreferencias::btnDefaultInternetClick() {
    edSiteDesenvolvedor->setText(PreferenceTexts::DefaultSiteDesenvolvedor());
    edDesabilitarAcesso->setCurrentText("N");
}

void TfPreferencias::btnDefaultGuiaClick(TTabPage& page) {
    // All five look keys are marked, so on saving each one is written wherever the file differs
    // from the default.
    Escolhe(GuiaSection(page.word), page.attribute, kGrupo);
    // Default tab look: white background with navy text.
    SetColors(*page.sample, ColorToQColor(clWhite), ColorToQColor(clNavy));
    page.sample->setFont(DefaultFont());
    page.preview->setPlainText(TfdmPxo::AtualizaFonte(*page.sample));
}

void TfPreferencias::btnDefaultEdicaoClick() {
    for (TEditorFamily& family : Editors) {
        Escolhe(family.section, "Visualizacao", kGrupo);
        // setChecked does not emit clicked, so the highlighter is applied at the end of the loop.
        family.chkSintaxe->setChecked(true);
        SetColors(*family.sample, ColorToQColor(clWhite), ColorToQColor(clBlack));
        family.sample->setFont(DefaultFont());
        // The preview gets a white background but keeps its text colour.
        SetColors(*family.preview, ColorToQColor(clWhite), {});
        family.preview->setFont(DefaultFont());
        family.preview->setPlainText(TfdmPxo::AtualizaFonte(*family.sample));
        // Only paper and font are replaced; the rest of the editor's current look is kept.
        TCodeEditorLook look = EditorLook(*family.code);
        look.paper = ColorToQColor(clWhite);
        look.font = DefaultFont();
        SetEditorLook(*family.code, look);
        SetEditorHighlighter(*family.code, &FDm.SynSQLSyn);
    }
}

void TfPreferencias::btnGuiaFonteClick(TTabPage& page) {
    const std::optional<QFont> font = prompter().chooseFont(page.sample->font());
    // Cancelling the picker leaves both the controls and the marks unchanged.
    if (!font) return;
    Escolhe(GuiaSection(page.word), page.attribute, kFonte);
    page.sample->setFont(*font);
    page.preview->setPlainText(TfdmPxo::AtualizaFonte(*page.sample));
}

void TfPreferencias::btnEditorFundoClick(TEditorFamily& family) {
    const std::optional<QColor> color = prompter().chooseColor(Background(*family.sample));
    if (!color) return;
    // Only the background key is marked, since only the background changed.
    Escolhe(family.section, "Visualizacao", {"Fundo"});
    SetColors(*family.sample, *color, {});
    TCodeEditorLook look = EditorLook(*family.code);
    look.paper = *color;
    SetEditorLook(*family.code, look);
}

void TfPreferencias::btnEditorFonteClick(TEditorFamily& family) {
    const std::optional<QFont> font = prompter().chooseFont(family.sample->font());
    if (!font) return;
    Escolhe(family.section, "Visualizacao", kFonte);
    family.sample->setFont(*font);
    // The highlighter is reapplied according to the box before the new font reaches the preview
    // and editor.
    chkSintaxeClick(family);
    SetColors(*family.preview, Background(*family.sample), {});
    family.preview->setFont(family.sample->font());
    family.preview->setPlainText(TfdmPxo::AtualizaFonte(*family.sample));
    TCodeEditorLook look = EditorLook(*family.code);
    look.paper = Background(*family.sample);
    look.font = family.sample->font();
    SetEditorLook(*family.code, look);
}

void TfPreferencias::chkSintaxeClick(TEditorFamily& family) {
    if (!family.chkSintaxe->isChecked()) {
        // Unchecked: the editor shows plain text with no highlighter.
        SetEditorHighlighter(*family.code, nullptr);
        return;
    }
    SetEditorHighlighter(*family.code, &FDm.SynSQLSyn);
    // The highlighter marks words in bold: only bold of the chosen style stays with it.
    QFont font = family.preview->font();
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    family.preview->setFont(font);
}

void TfPreferencias::tvAbasChange() {
    // currentItem is null when nothing is selected, and then the shown sheet stays as it is.
    if (QTreeWidgetItem* node = tvAbas->currentItem())
        PageOperacoes->setCurrentIndex(tvAbas->indexOfTopLevelItem(node));
}

void TfPreferencias::PageControlChange() {
    // This acts only on the "Abas" page, with a non-empty tree and nothing selected. Selecting row
    // 0 fires currentItemChanged, which shows sheet 0.
    if (PageControl->currentIndex() != 1 || tvAbas->topLevelItemCount() == 0 || tvAbas->currentItem()) return;
    tvAbas->setFocus();
    tvAbas->setCurrentItem(tvAbas->topLevelItem(0));
}
