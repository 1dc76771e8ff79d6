// app/Startup.h — what the program builds before its message loop, in order: the data module, installed
// as the program's own, the object editors registered, then the main window; they go in the reverse
// order.
#pragma once
#include <QString>
#include <memory>

#include "uMain.h"
#include "udmPxo.h"

class TStartup {
public:
    // rootFolder: the program's root folder (ProgramRootFolder(); tests give a temporary one).
    explicit TStartup(const QString& rootFolder);

    TfdmPxo& DataModule() { return *FDataModule; }
    TfMain& MainWindow() { return *FMainWindow; }

private:
    // The makers of the object editors, which the main window docks by kind.
    static void RegisterEditors();

    std::unique_ptr<TfdmPxo> FDataModule;
    std::unique_ptr<ScopedDataModule> FInstalled;
    std::unique_ptr<TfMain> FMainWindow;
};
