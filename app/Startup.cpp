#include "Startup.h"

#include "uEditorRegistry.h"
#include "uTabelas.h"

TStartup::TStartup(const QString& rootFolder)
    : FDataModule(std::make_unique<TfdmPxo>(rootFolder)), FInstalled(std::make_unique<ScopedDataModule>(*FDataModule)) {
    RegisterEditors();
    FMainWindow = std::make_unique<TfMain>(*FDataModule);
}

void TStartup::RegisterEditors() {
    RegisterEditor(TMetadataKind::Tabelas, [] { return new TfTabelas; });
}
