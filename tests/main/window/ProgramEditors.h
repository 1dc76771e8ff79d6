// tests/main/window/ProgramEditors.h — the object editors of every kind, registered as the program
// registers them at its start, for the window tests that dock any kind's editor.
#pragma once
#include "EditorRegistry.h"
#include "uDominios.h"
#include "uExcecoes.h"
#include "uFuncoes.h"
#include "uGatilhos.h"
#include "uGeradores.h"
#include "uPapeis.h"
#include "uProcedimentos.h"
#include "uTabelas.h"
#include "uTabelasSistema.h"
#include "uVisoes.h"

// Gives the registry one factory for each of ten kinds; each lambda is stored, not run, and when
// called it builds that kind's editor on the data module it is handed. Tests that dock any kind's
// editor call this once in their set-up, before the window starts, so that an "Administrar" of any
// of these tabs finds a factory.
inline void RegisterProgramEditors(TEditorRegistry& editors) {
    editors.Register(TMetadataKind::Tabelas, [](TfdmPxo& dm) { return new TfTabelas(dm); });
    // System tables get an editor class of their own, not the user tables' TfTabelas.
    editors.Register(TMetadataKind::TabelasSistema, [](TfdmPxo& dm) { return new TfTabelasSistema(dm); });
    editors.Register(TMetadataKind::Geradores, [](TfdmPxo& dm) { return new TfGeradores(dm); });
    editors.Register(TMetadataKind::Excecoes, [](TfdmPxo& dm) { return new TfExcecoes(dm); });
    editors.Register(TMetadataKind::Papeis, [](TfdmPxo& dm) { return new TfPapeis(dm); });
    editors.Register(TMetadataKind::Dominios, [](TfdmPxo& dm) { return new TfDominios(dm); });
    editors.Register(TMetadataKind::Procedimentos, [](TfdmPxo& dm) { return new TfProcedimentos(dm); });
    editors.Register(TMetadataKind::Gatilhos, [](TfdmPxo& dm) { return new TfGatilhos(dm); });
    editors.Register(TMetadataKind::Visoes, [](TfdmPxo& dm) { return new TfVisoes(dm); });
    editors.Register(TMetadataKind::Funcoes, [](TfdmPxo& dm) { return new TfFuncoes(dm); });
}
