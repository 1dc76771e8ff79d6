#include "Startup.h"

#include "uExcecoes.h"
#include "uGatilhos.h"
#include "uGeradores.h"
#include "uTabelas.h"

TStartup::TStartup(const QString& rootFolder)
    : FDataModule(std::make_unique<TfdmPxo>(rootFolder)), FInstalled(std::make_unique<ScopedDataModule>(*FDataModule)) {
    FEditors.Register(TMetadataKind::Tabelas, [] { return new TfTabelas; });
    FEditors.Register(TMetadataKind::Geradores, [] { return new TfGeradores; });
    FEditors.Register(TMetadataKind::Excecoes, [] { return new TfExcecoes; });
    FEditors.Register(TMetadataKind::Gatilhos, [] { return new TfGatilhos; });
    FMainWindow = std::make_unique<TfMain>(*FDataModule);
}
