#include "Startup.h"

TStartup::TStartup(const QString& rootFolder)
    : FDataModule(std::make_unique<TfdmPxo>(rootFolder)),
      FInstalled(std::make_unique<ScopedDataModule>(*FDataModule)),
      FMainWindow(std::make_unique<TfMain>(*FDataModule)) {}
