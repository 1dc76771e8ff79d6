// foundation/forms/ObjectKinds.h — what the main window and the object editors both know of an object
// kind: its names, how its DDL is extracted, the data module's flag by which its list goes stale and
// its help page. One row per kind; the window adds only the names of its own widgets.
#pragma once
#include <array>

#include "PxoExtractTypes.h"

class TfdmPxo;

// The object kinds the main window lists, one tab and one tree each, in the order they load.
enum class TMetadataKind {
    Tabelas,
    Visoes,
    Procedimentos,
    Geradores,
    Gatilhos,
    Excecoes,
    Funcoes,
    Dominios,
    Papeis,
    TabelasSistema,
};

// Set by whoever creates or drops an object of the kind, so its list is read again when next shown.
using TChangeFlag = bool TfdmPxo::*;

struct TObjectKind {
    TMetadataKind kind;
    const char* plural;    // the caption of the kind's tab: "Sequências"
    const char* singular;  // the noun of a create or drop message: " Sequência G1 criada!"; none for system tables
    bool feminine;         // "criada!", "eliminada!" rather than "criado!", "eliminado!"
    TExtractObjectTypes extract;
    TExtractTypes extras;  // extracted with the object in the main window's DDL pane
    TChangeFlag changed;   // none for the system tables, which no one creates or drops
    int helpContext;
};

// The ten kinds in their load order, which is TMetadataKind's.
extern const std::array<TObjectKind, 10> kObjectKinds;

const TObjectKind& ObjectKind(TMetadataKind kind);
