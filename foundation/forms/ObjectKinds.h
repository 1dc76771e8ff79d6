// foundation/forms/ObjectKinds.h — what the main window and the object editors both know of an object
// kind: its names and the names of its widgets, how its DDL is extracted, the data module's flag by
// which its list goes stale and its help pages. One row per kind, read by the window, its object tabs
// and the kind's editor; an editor keeps only what no one else shows.
#pragma once
#include <QString>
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
    // Of the kind's widgets in the main window and of its editor's form: tabTabelas, tvTabelas,
    // pnlTabelas, RichEditTabelas, SynEditTabelas, btnAdministrarTabelas, mnuAdministrarTabelas; fTabelas.
    const char* suffix;
    const char* section;         // the preferences section "Guia " + section
    const char* singularSuffix;  // of the tab's check box and print button: chkDescreverTabela, btnImprimirTabela
    const char* plural;          // the tab's caption, and its editor's heading: "  Administrar Sequências"
    const char* editorCaption;   // the editor's title, and of the "Metadados" item "Administrar Geradores"
    const char* singular;  // the noun of a create or drop message: " Sequência G1 criada!"; none for system tables
    bool feminine;         // "criada!", "eliminada!" rather than "criado!", "eliminado!"
    TExtractObjectTypes extract;
    TExtractTypes extras;   // extracted with the object in the tab's DDL pane and on the editor's DDL tab
    TChangeFlag changed;    // none for the system tables, which no one creates or drops
    int helpContext;        // the tab's help topic
    int editorHelpContext;  // the editor's, also published by the "Metadados" menu item that opens it

    QString EditorName() const { return QStringLiteral("f") + suffix; }  // the editor form's objectName
};

// The ten kinds in their load order, which is TMetadataKind's.
extern const std::array<TObjectKind, 10> kObjectKinds;

const TObjectKind& ObjectKind(TMetadataKind kind);
