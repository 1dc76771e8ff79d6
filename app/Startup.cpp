/*
 * Builds the program's parts in the order their members are declared. The data module and each
 * registry, maker and opener are installed as the program's own before the constructor body fills
 * the editor registry. The main window is made last, so it finds all of them in place.
 */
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
    // FEditorsInstalled was already built by its member initializer, so these registrations fill
    // the installed registry; each maker builds its editor on the data module it is handed.
    FEditors.Register(TMetadataKind::Tabelas, [](TfdmPxo& dm) { return new TfTabelas(dm); });
    FEditors.Register(TMetadataKind::TabelasSistema, [](TfdmPxo& dm) { return new TfTabelasSistema(dm); });
    FEditors.Register(TMetadataKind::Geradores, [](TfdmPxo& dm) { return new TfGeradores(dm); });
    FEditors.Register(TMetadataKind::Excecoes, [](TfdmPxo& dm) { return new TfExcecoes(dm); });
    FEditors.Register(TMetadataKind::Papeis, [](TfdmPxo& dm) { return new TfPapeis(dm); });
    FEditors.Register(TMetadataKind::Dominios, [](TfdmPxo& dm) { return new TfDominios(dm); });
    FEditors.Register(TMetadataKind::Procedimentos, [](TfdmPxo& dm) { return new TfProcedimentos(dm); });
    FEditors.Register(TMetadataKind::Gatilhos, [](TfdmPxo& dm) { return new TfGatilhos(dm); });
    FEditors.Register(TMetadataKind::Visoes, [](TfdmPxo& dm) { return new TfVisoes(dm); });
    FEditors.Register(TMetadataKind::Funcoes, [](TfdmPxo& dm) { return new TfFuncoes(dm); });
    FUserForms = [](int serverVersion, TfdmPxo& dm, QWidget* parent) -> std::unique_ptr<QDialog> {
        return MakeGerenciaUsuarios(serverVersion, dm, parent);
    };
    FGrants = ShowGrants;
    // As the last member, the window is destroyed first, before anything it uses.
    FMainWindow = std::make_unique<TfMain>(*FDataModule);
}
