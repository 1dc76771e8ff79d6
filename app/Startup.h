// app/Startup.h — what the program builds before its message loop, in order: the data module and the
// editor registry, each installed as the program's own, the object editors registered there, the user
// form's maker and the privilege editor's opener, then the main window; they go in the reverse order.
#pragma once
#include <QString>
#include <memory>

#include "EditorRegistry.h"
#include "GrantForms.h"
#include "UserForms.h"
#include "uMain.h"
#include "udmPxo.h"

class TStartup {
public:
    // rootFolder: the program's root folder (ProgramRootFolder(); tests give a temporary one).
    explicit TStartup(const QString& rootFolder);

    TfdmPxo& DataModule() { return *FDataModule; }
    TfMain& MainWindow() { return *FMainWindow; }

private:
    std::unique_ptr<TfdmPxo> FDataModule;
    std::unique_ptr<ScopedDataModule> FInstalled;
    // The makers of the object editors, which the main window docks by kind.
    TEditorRegistry FEditors;
    ScopedEditorRegistry FEditorsInstalled{FEditors};
    // The user form the main window opens, chosen by the server's version.
    TUserFormMaker FUserForms;
    ScopedUserFormMaker FUserFormsInstalled{FUserForms};
    // The privilege editor the object editors open.
    TGrantsOpener FGrants;
    ScopedGrantsOpener FGrantsInstalled{FGrants};
    std::unique_ptr<TfMain> FMainWindow;
};
