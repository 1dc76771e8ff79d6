#include "uMain.h"

#include <QVBoxLayout>

#include "bsStatusBar.h"
#include "uFormStatus.h"
#include "uGlobal.h"
#include "udmPxo.h"
#include "ztFuncs.h"

TfMain::TfMain(TfdmPxo& dm, QWidget* parent) : QMainWindow(parent), FDm(dm) {
    buildLayout();
    FormCreate();
}

void TfMain::buildLayout() {
    setObjectName("fMain");
    resize(1024, 700);
    auto* frame = new QWidget(this);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnCentral = new QWidget(frame);
    pnCentral->setObjectName("pnCentral");
    layout->addWidget(pnCentral, 1);
    StatusBar = new TbsStatusBar(frame);
    StatusBar->setObjectName("StatusBar");
    layout->addWidget(StatusBar);
    for (int width : {100, 350, 200, 50}) StatusBar->Panels().Add()->SetWidth(width);
    StatusBar->Panels()[1].SetAutoSize(true);  // the room the others leave: 350 pixels cut the notice
    setCentralWidget(frame);
}

void TfMain::FormCreate() {
    setWindowTitle("Quarvel (ConfigXML)");
    bsFileVersion.GetFileResources();
    StatusBar->Panels()[0].SetText(" Versão " + bsFileVersion.FileVersion());
    StatusBar->Panels()[1].SetText(" " + bsFileVersion.LegalCopyright() + " - " + bsFileVersion.Comments());
    FDm.FileDescription = bsFileVersion.FileDescription();
    FDm.FileVersion = bsFileVersion.FileVersion();
    FDm.ProductVersion = bsFileVersion.ProductVersion();
    RegistraVersao();
    FDm.tsHistorico.Clear();
    FDm.tsOperacoes.Clear();
    FDm.CurrentUserName.clear();
    FDm.CurrentPassword.clear();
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
