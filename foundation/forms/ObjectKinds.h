// foundation/forms/ObjectKinds.h — what the main window and the object editors both know of an object
// kind: its names and the names of its widgets, how its DDL is extracted, the data module's flag by
// which its list goes stale and its help pages. One row per kind, read by the window, its object tabs
// and the kind's editor; an editor keeps only what no one else shows.
#pragma once
#include <QString>
#include <array>
#include <cstddef>

#include "PxoExtractTypes.h"

class TfdmPxo;

// The object kinds the main window lists, one tab and one tree each, in the order they load; the
// system tables last.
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

// How many kinds there are: the tabs, trees and editors the main window holds, one per kind.
inline constexpr std::size_t kObjectKindCount = static_cast<std::size_t>(TMetadataKind::TabelasSistema) + 1;
template <class T>
using TPerKind = std::array<T, kObjectKindCount>;

// Set by whoever creates or drops an object of the kind, so its list is read again when next shown.
using TChangeFlag = bool TfdmPxo::*;

// What a kind's list select needs to know of the open database's catalog, asked before each reading.
enum class TListCatalog {
    Nothing,
    Packages,  // where the catalog keeps packages, a routine list holds the standalone routines only
    Roles,     // RDB$ROLES may lack its system flag, or be missing: then there is nothing to list
};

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
    // The user creates and drops the kind's objects in its editor: an item "Administrar" of the
    // "Metadados" menu and of the tree's pop-up, and the tab's button "Administrar", each docking the
    // editor. The system tables are only examined (the button "Examinar"): nothing the user does there
    // changes the database, so coming back to their tab or leaving their panel refreshes nothing.
    bool administered;
    // Its objects are tables: its tree takes a drag over it, its editor moves only to a node clicked,
    // and keeps its rows when the tab shows again (the table editors re-query nothing then).
    bool tables;
    TListCatalog listCatalog;

    QString EditorName() const { return QStringLiteral("f") + suffix; }  // the editor form's objectName
    // The "Metadados" menu's item that administers the kind: mnuAdministrarTabelas.
    QString MenuItemName() const { return QStringLiteral("mnuAdministrar") + suffix; }
};

// The kinds in their load order, which is TMetadataKind's.
extern const TPerKind<TObjectKind> kObjectKinds;

const TObjectKind& ObjectKind(TMetadataKind kind);
