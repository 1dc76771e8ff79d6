#include "Startup.h"

#include "uTabelas.h"

TStartup::TStartup(const QString& rootFolder)
    : FDataModule(std::make_unique<TfdmPxo>(rootFolder)), FInstalled(std::make_unique<ScopedDataModule>(*FDataModule)) {
    FEditors.Register(TMetadataKind::Tabelas, [] { return new TfTabelas; });
    FMainWindow = std::make_unique<TfMain>(*FDataModule);
}
