#include "Startup.h"

#include "uDominios.h"
#include "uExcecoes.h"
#include "uFuncoes.h"
#include "uGatilhos.h"
#include "uGeradores.h"
#include "uGerenciaUsuarios.h"
#include "uGrants.h"
#include "uPapeis.h"
#include "uProcedimentos.h"
#include "uTabelas.h"
#include "uTabelasSistema.h"
#include "uVisoes.h"

TStartup::TStartup(const QString& rootFolder)
    : FDataModule(std::make_unique<TfdmPxo>(rootFolder)), FInstalled(std::make_unique<ScopedDataModule>(*FDataModule)) {
    FEditors.Register(TMetadataKind::Tabelas, [] { return new TfTabelas; });
    FEditors.Register(TMetadataKind::TabelasSistema, [] { return new TfTabelasSistema; });
    FEditors.Register(TMetadataKind::Geradores, [] { return new TfGeradores; });
    FEditors.Register(TMetadataKind::Excecoes, [] { return new TfExcecoes; });
    FEditors.Register(TMetadataKind::Papeis, [] { return new TfPapeis; });
    FEditors.Register(TMetadataKind::Dominios, [] { return new TfDominios; });
    FEditors.Register(TMetadataKind::Procedimentos, [] { return new TfProcedimentos; });
    FEditors.Register(TMetadataKind::Gatilhos, [] { return new TfGatilhos; });
    FEditors.Register(TMetadataKind::Visoes, [] { return new TfVisoes; });
    FEditors.Register(TMetadataKind::Funcoes, [] { return new TfFuncoes; });
    FUserForms = [](int serverVersion, TfdmPxo& dm, QWidget* parent) -> std::unique_ptr<QDialog> {
        return MakeGerenciaUsuarios(serverVersion, dm, parent);
    };
    FGrants = ShowGrants;
    FMainWindow = std::make_unique<TfMain>(*FDataModule);
}
