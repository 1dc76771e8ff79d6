#include "uMain.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ControlKind.h"
#include "FirebirdInstall.h"
#include "FormatSettings.h"
#include "Guarded.h"
#include "Help.h"
#include "HelpHotKey.h"
#include "LazyPage.h"
#include "VersionInfo.h"
#include "bsMenu.h"
#include "bsStatusBar.h"
#include "bsToolBar.h"
#include "uConfigXML.h"
#include "uConsole.h"
#include "uFormPadrao.h"
#include "uFormStatus.h"
#include "uGlobal.h"
#include "uMainCommands.h"
#include "uMainDatabases.h"
#include "uMainMenus.h"
#include "uMainObjectLists.h"
#include "uMainObjectTab.h"
#include "uMainPanes.h"
#include "uMainTrees.h"
#include "udmPxo.h"
#include "uzTheme.h"
#include "ztFuncs.h"

using K = TControlKind;

namespace {

const QString kDefaultPaneWidth = QStringLiteral("250");

// A stored width that is no whole number is the default one: it must not stop the start.
int PaneWidth(const QString& stored) {
    int width = 0;
    return TryStrToInt(stored, width) ? width : kDefaultPaneWidth.toInt();
}

// The tool bar's edge words; anything else is the edge's default.
TToolBarEdge Edge(const QString& word, TToolBarEdge otherwise) {
    if (word == "Sem relevo") return TToolBarEdge::Lowered;
    if (word == "Com relevo") return TToolBarEdge::Raised;
    if (word == "Nenhuma") return TToolBarEdge::None;
    return otherwise;
}

}  // namespace

TfMain::TfMain(TfdmPxo& dm, QWidget* parent) : QMainWindow(parent), FDm(dm) {
    buildLayout();
    bindEvents();
    FormCreate();
    FServices = std::make_unique<ScopedWindowServices>(*this);
}

void TfMain::buildLayout() {
    setObjectName("fMain");
    SetTag(this, -1);
    setProperty("helpContext", 10);
    resize(1024, 700);

    menuBar()->setObjectName("MainMenu");
    ToolBar = new TbsToolBar(this);
    ToolBar->setObjectName("ToolBar");
    SetControlKind(ToolBar, K::RzToolbar);
    addToolBar(ToolBar);
    BuildMainMenu(*this, *menuBar(), *ToolBar);
    bsMenu = new TbsMenu(this, false);  // the preferences switch it on
    bsMenu->setObjectName("bsMenu");

    auto* frame = new QWidget(this);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnCentral = new QWidget(frame);
    pnCentral->setObjectName("pnCentral");
    SetControlKind(pnCentral, K::Panel);
    auto* central = new QVBoxLayout(pnCentral);
    central->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(pnCentral);
    PageControl->setObjectName("PageControl");
    SetControlKind(PageControl, K::RzPageControl);
    central->addWidget(PageControl);
    layout->addWidget(pnCentral, 1);

    tabBancos = new QWidget(PageControl);
    tabBancos->setObjectName("tabBancos");
    tabBancos->setProperty("helpContext", 200);
    PageControl->addTab(tabBancos, "Bancos");
    FDatabases = new TMainDatabases(*this, FDm, *tabBancos);
    for (std::size_t i = 0; i < kObjectKinds.size(); ++i) {
        FObjectTabs[i] = new TMainObjectTab(kObjectKinds[i], FDm, PageControl);
        // Captioned as with no database open, so the start does not lay the tab bar out again.
        PageControl->addTab(FObjectTabs[i], FObjectTabs[i]->CaptionWithCount());
    }
    // The console is built when its tab first shows or a script is handed to it.
    tabSQLInterativa = new TLazyPage(PageControl, [this] { BuildConsole(); });
    tabSQLInterativa->setObjectName("tabSQLInterativa");
    tabSQLInterativa->setProperty("helpContext", 211);
    PageControl->addTab(tabSQLInterativa, "SQL / DDL Interativa");

    StatusBar = new TbsStatusBar(frame);
    StatusBar->setObjectName("StatusBar");
    layout->addWidget(StatusBar);
    for (int width : {100, 350, 200, 50}) StatusBar->Panels().Add()->SetWidth(width);
    StatusBar->Panels()[1].SetAutoSize(true);   // the room the others leave: 350 pixels cut the notice
    StatusBar->Panels()[3].SetAutoWidth(true);  // 50 pixels cut the database's name
    setCentralWidget(frame);

    FTrees = new TMainTrees(*this, FDm, FObjectTabs);
    FLists = new TMainObjectLists(*this, FDm, *PageControl, FObjectTabs, *FTrees);
    FPanes = new TMainPanes(*this, FDm, *PageControl, *FDatabases, FObjectTabs, *FTrees);
    FCommands = new TMainCommands(*this, FDm, *FDatabases, *FPanes);
    // Each controller enables its own controls when the connection changes.
    connect(this, &TfMain::ConnectionChanged, FLists, &TMainObjectLists::ConnectionChanged);
    connect(this, &TfMain::ConnectionChanged, FDatabases, &TMainDatabases::ConnectionChanged);
    connect(this, &TfMain::ConnectionChanged, FTrees, &TMainTrees::ConnectionChanged);
    connect(this, &TfMain::ConnectionChanged, FPanes, &TMainPanes::HabilitaImpressao);
    connect(this, &TfMain::ConnectionChanged, FCommands, &TMainCommands::ConnectionChanged);
}

void TfMain::bindEvents() {
    // The commands are TMainCommands'; the themes are the window's own.
    for (const TThemeItem& theme : kThemeItems) {
        QAction* item = Action(theme.name);
        connect(item, &QAction::triggered, this, [this, item] { Guarded([&] { mnuDefaultClick(item); }); });
    }

    connect(PageControl, &QTabWidget::currentChanged, this, [this] { Guarded([this] { PageControlChange(); }); });
    connect(&FDm, &TfdmPxo::ConnectionLostMet, this,
            [this] { Guarded([this] { FDatabases->CheckLostConnection(); }); });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { Guarded([&] { pnlHostExit(old, now); }); });
    qApp->installEventFilter(this);
}

void TfMain::BuildConsole() {
    FConsole = new TConsole(*this, FDm, *tabSQLInterativa);
    connect(this, &TfMain::ScriptReceived, FConsole, &TConsole::ShowScript);
    connect(this, &TfMain::ConnectionChanged, FConsole, [this](bool open) {
        if (!open) FConsole->ClearConsole();
    });
    // Built after the window took its look: it takes the same, as if it had been there.
    if (!FShown) return;
    ApplyThemeToPart(*tabSQLInterativa);
    FConsole->AjustaPreferencias();
}

TConsole& TfMain::Console() {
    tabSQLInterativa->Build();
    return *FConsole;
}

QAction* TfMain::Action(const QString& name) const {
    return findChild<QAction*>(name);
}

TfMain::~TfMain() {
    // The controls go one after the other from here on: nothing of the window may handle what they
    // send meanwhile. The filters and connections to the application end first, then the
    // controllers, whose filters on the trees and lists go with them.
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(PageControl, nullptr, this, nullptr);
    delete FCommands;
    delete FPanes;
    delete FLists;
    delete FTrees;
    QuietCleanUp([this] { FDm.PxoDatabase.ForceClose(); });
    DeleteTempDatabases(FDm.folderDb);
    FDm.tsHistorico.Clear();
    FDm.tsOperacoes.Clear();
}

void TfMain::FormCreate() {
    // The product's name: the form's "(ConfigXML)" told its developers which store of registrations
    // the build kept, and every build here keeps "Config.xml".
    setWindowTitle(VersionInfo::ProductName());
    setWindowState(windowState() | Qt::WindowMaximized);
    FCfgFile = FDm.CfgFileName();
    FCurrentTab.clear();
    bsFileVersion.GetFileResources();
    StatusBar->Panels()[0].SetText(" Versão " + bsFileVersion.FileVersion());
    StatusBar->Panels()[1].SetText(" " + bsFileVersion.LegalCopyright() + " - " + bsFileVersion.Comments());
    FDm.FileDescription = bsFileVersion.FileDescription();
    FDm.FileVersion = bsFileVersion.FileVersion();
    FDm.ProductVersion = bsFileVersion.ProductVersion();
    StatusBar->Panels()[2].SetText(QString());
    RegistraVersao();
    FDm.tsHistorico.Clear();
    FDm.tsOperacoes.Clear();
    FDm.CurrentUserName.clear();
    FDm.CurrentPassword.clear();
    FHelpKey = std::make_unique<THelpHotKey>([this] { OpenHelpFile(); });
    FDm.g_HelpContext = 10;
}

void TfMain::RegistraVersao() {
    const QString legacyFile = uGlobal::LegacyIniFile(FDm.folderRootDirectory);
    QString recorded;
    IniReadValue(legacyFile, "CurrentVersion", "ProductVersion", recorded, QString());
    if (recorded != FDm.ProductVersion) DeleteProfileFiles(FDm.folderPerfis, "f*.txt", FDm.folderRootDirectory);
    // Bookkeeping only: a file that cannot be written leaves the placements to be forgotten again.
    IniWriteValue(legacyFile, "CurrentVersion", "FileVersion", FDm.FileVersion);
    IniWriteValue(legacyFile, "CurrentVersion", "ProductVersion", FDm.ProductVersion);
}

void TfMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FShown) return;
    FShown = true;
    Guarded([this] { FormShow(); });
}

// Each step that can fail is guarded on its own: whatever the files hold, the start completes.
void TfMain::FormShow() {
    const QString root = FDm.folderRootDirectory;
    Guarded([&] {
        if (!uConfigXML::CreateConfigXml(root)) uGlobal::ImportLegacyIni(root);
    });
    LimpaNavegacao();
    RestoreWidths();
    ActivateTab("tabBancos");
    Guarded([&] {
        FDatabases->RecuperaBancos();
        AnnounceConnectionChanged();  // the state the window starts in
        FDm.CurrentAlias = FDatabases->LastAlias();
        FDm.formOpenLastDatabase = FDm.LeArquivoCfg("Preferences", "LastAlias");
        if (!FDm.CurrentAlias.isEmpty() && FDm.formOpenLastDatabase == "S") FDatabases->AbreUltimoBanco();
    });
    CarregaTema();
    MarcaTema();
    Guarded([this] { AjustaPreferencias(); });
    QString info;
    IniReadValue(FCfgFile, "Guia Bancos", "Visualizar Info", info, "S");
    FDatabases->chkVisualizarInfoBanco->setChecked(info == "S");
    // A tab not built has its box unchecked and no pane to hide.
    for (TMainObjectTab* tab : FObjectTabs)
        if (tab->Built()) tab->ShowSynEdit(tab->chkDescrever()->isChecked());
}

void TfMain::RestoreWidths() {
    QString stored;
    IniReadValue(FCfgFile, "Guia Bancos", "tvBancos", stored, kDefaultPaneWidth);
    FDatabases->SetListWidth(PaneWidth(stored));
    for (TMainObjectTab* tab : FObjectTabs) {
        IniReadValue(FCfgFile, tab->Section(), tab->WidthKey(), stored, kDefaultPaneWidth);
        tab->SetPaneWidth(PaneWidth(stored));
    }
}

void TfMain::SaveWidths() {
    const bool keep = FDm.formSaveTreeViewsLength == "1";
    const auto width = [&](int current) { return keep ? QString::number(current) : kDefaultPaneWidth; };
    FDm.SalvaArquivoCfg("Guia Bancos", "tvBancos", width(FDatabases->ListWidth()));
    for (TMainObjectTab* tab : FObjectTabs)
        FDm.SalvaArquivoCfg(tab->Section(), tab->WidthKey(), width(tab->PaneWidth()));
}

void TfMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// The work area the dialogs place themselves by, in screen pixels.
void TfMain::FormResize() {
    const QPoint origin = PageControl->mapToGlobal(QPoint(0, 0));
    FDm.formLeft = origin.x();
    FDm.formTop = origin.y();
    FDm.formHeight = PageControl->height();
    FDm.formWidth = PageControl->width();
}

void TfMain::closeEvent(QCloseEvent* event) {
    bool closing = false;
    // The console's typed query and script go with the window: asked about as the editors' work is.
    Guarded([&] { closing = QueryCloseEditors() && Console().MayClose() && FDatabases->ConfirmClose(); });
    if (!closing) {
        event->ignore();
        return;
    }
    Guarded([this] { FormClose(); });
    event->accept();
}

void TfMain::FormClose() {
    uGlobal::ClearIniSection(FDm.folderPerfis + "fMain.ini", "fMainSqlDBGrid");
    FDatabases->CloseDatabase();  // which closes the other forms first
    DeleteFilesByMask(FDm.folderDb, "my_security*.fdb", FDm.folderRootDirectory);
    SaveWidths();
    FHelpKey.reset();
}

QList<QWidget*> TfMain::OtherWindows() const {
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != this && w->isVisible() && (type == Qt::Window || type == Qt::Dialog)) windows << w;
    }
    for (TMainObjectTab* tab : FObjectTabs)
        for (TfFormPadrao* editor : tab->DockedForms()) windows << editor;
    return windows;
}

void TfMain::FechaOutrasJanelas() {
    // Closing one may close or free others: what is gone by its turn is passed over.
    const QList<QWidget*> windows = OtherWindows();
    for (const QPointer<QWidget>& window : QList<QPointer<QWidget>>(windows.begin(), windows.end())) {
        if (auto* form = qobject_cast<TfFormPadrao*>(window.data()))
            form->CloseSettled();  // QueryCloseEditors asked it
        else if (window)
            window->close();
    }
}

bool TfMain::QueryCloseEditors() {
    QList<TfFormPadrao*> forms;
    for (QWidget* window : OtherWindows())
        if (auto* form = qobject_cast<TfFormPadrao*>(window)) forms << form;
    return MayCloseForms(forms);
}

void TfMain::LimpaNavegacao() {
    FLists->LimpaArvores();
    // The DDL shown goes with the database it was read from.
    for (TMainObjectTab* tab : FObjectTabs) tab->Clear();
    FDatabases->RichEditBancos->clear();
    FLists->AtualizaTitulosGuias();
}

void TfMain::PageControlChange() {
    QWidget* tab = PageControl->currentWidget();
    FDm.g_HelpContext = tab->property("helpContext").toInt();
    FCurrentTab = tab->objectName();
    if (auto* objectTab = qobject_cast<TMainObjectTab*>(tab)) FLists->TabShown(*objectTab);
    if (tab == tabSQLInterativa) Console().TabActivated();
}

void TfMain::ActivateTab(const QString& name) {
    const QSignalBlocker blocker(PageControl);
    if (auto* tab = PageControl->findChild<QWidget*>(name)) PageControl->setCurrentWidget(tab);
}

void TfMain::RecuperaMetadados() {
    FLists->RecuperaMetadados();
}

void TfMain::ReloadKind(TMetadataKind kind) {
    FLists->ReloadKind(kind);
}

void TfMain::ShowScript(const QString& script) {
    // The console takes the script, unless the user keeps the one typed there.
    if (!Console().MayReplaceScript()) return;
    ActivateTab("tabSQLInterativa");
    emit ScriptReceived(script);
    PageControlChange();
}

void TfMain::AnnounceConnectionChanged() {
    emit ConnectionChanged(FDm.PxoDatabase.Connected());
}

void TfMain::CloseWindow() {
    close();
}

void TfMain::SetStatusPanel(int index, const QString& text) {
    StatusBar->Panels()[index].SetText(text);
}

void TfMain::GuardaOpcoesDescrever() {
    FPanes->GuardaOpcoesDescrever();
}

void TfMain::DesmarcaOpcoesDescrever() {
    FPanes->DesmarcaOpcoesDescrever();
}

void TfMain::RestauraOpcoesDescrever() {
    FPanes->RestauraOpcoesDescrever();
}

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* target = qobject_cast<QWidget*>(watched);
        if (target && (target == this || isAncestorOf(target)) && FormKeyPress(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfMain::FormKeyPress(int key) {
    if (key != Qt::Key_Escape) return false;
    const auto* tab = qobject_cast<TMainObjectTab*>(PageControl->currentWidget());
    if (!tab || !tab->DockedEditor()) return false;
    // Closing the editor is a closing step like the others: its work, and that of the forms docked
    // over it (a table being created), goes only at the user's word.
    const QList<TfFormPadrao*> docked = tab->DockedForms();
    bool mayClose = false;
    Guarded([&] { mayClose = MayCloseForms(docked); });
    if (!mayClose) return true;
    // Closing one may free another: what is gone by its turn is passed over.
    const QList<QPointer<TfFormPadrao>> forms(docked.begin(), docked.end());
    for (const QPointer<TfFormPadrao>& form : forms)
        if (form) form->CloseSettled();
    return true;
}

void TfMain::pnlHostExit(QWidget* old, QWidget* now) {
    if (!old) return;
    for (TMainObjectTab* tab : FObjectTabs) {
        // Its panel has no such handling; a tab not built holds no focus.
        if (!tab->Traits().administered || !tab->Built()) continue;
        if (tab->Host()->isAncestorOf(old) && !(now && tab->Host()->isAncestorOf(now))) {
            // A control hidden under the focus (the editor showed another of its pages) hands it on to
            // whatever Qt finds, often outside: the user did not leave the editor, which still shows.
            const TfFormPadrao* editor = tab->DockedEditor();
            if (!old->isVisible() && editor && editor->isVisible()) return;
            // The tab itself is going away (another one was chosen): the tab shown next runs its own
            // handling, and reading this one's objects again would be for nothing.
            if (!tab->isVisible()) return;
            PageControlChange();
            return;
        }
    }
}

// F1: the help file beside the program, the HTML manual before the PDF one.
void TfMain::OpenHelpFile() {
    ShowHelp(
        {HelpFilePath(FDm.folderRootDirectory, "Quarvel.html"), HelpFilePath(FDm.folderRootDirectory, "Quarvel.pdf")});
}

void TfMain::CarregaTema() {
    IniReadValue(FCfgFile, "Theme", "ThemeName", ActiveThemeName(), "default");
    FechaOutrasJanelas();
    ApplyTheme(*this);
}

void TfMain::MarcaTema() {
    QString theme;
    IniReadValue(FCfgFile, "Theme", "ThemeName", theme, "default");
    for (const TThemeItem& item : kThemeItems) Action(item.name)->setChecked(theme == QLatin1String(item.key));
}

void TfMain::mnuDefaultClick(QAction* item) {
    if (!QueryCloseEditors()) {
        MarcaTema();  // the item clicked checked itself
        return;
    }
    item->setChecked(true);
    ActiveThemeName() = item->data().toString();
    for (const TThemeItem& other : kThemeItems)
        Action(other.name)->setChecked(ActiveThemeName() == QLatin1String(other.key));
    FDm.SalvaArquivoCfg("Theme", "ThemeName", ActiveThemeName());
    ActivateTab("tabBancos");
    CarregaTema();
    AjustaPreferencias();
}

void TfMain::AjustaPreferencias() {
    bsMenu->SetActive(FDm.LeArquivoCfg("Barra Menus", "Aspecto") != "Windows 2K");
    ToolBar->SetBorderInner(Edge(FDm.LeArquivoCfg("Barra Ferramentas", "Borda Interna"), TToolBarEdge::Lowered));
    ToolBar->SetBorderOuter(Edge(FDm.LeArquivoCfg("Barra Ferramentas", "Borda Externa"), TToolBarEdge::None));
    ToolBar->SetFlat(FDm.LeArquivoCfg("Barra Ferramentas", "Aspecto") != "Opaco");
    FDm.formSaveWindowsLength = FDm.LeArquivoCfg("Janelas", "SaveWindowsLength");
    FDm.formSaveTreeViewsLength = FDm.LeArquivoCfg("Janelas", "SaveTreeViewsLength");
    FDm.AjustaListBox("Bancos", "Navegacao", *FDatabases->ListDatabases);
    FDm.AjustaRichEdit("Bancos", "Informacao", *FDatabases->RichEditBancos);
    for (TMainObjectTab* tab : FObjectTabs) tab->AjustaPreferencias();
    if (FConsole) FConsole->AjustaPreferencias();
}
