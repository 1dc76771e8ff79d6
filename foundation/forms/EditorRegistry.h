// foundation/forms/EditorRegistry.h — the object editors the main window docks, one per object kind:
// the program registers each editor's maker in its registry at start, and the window makes a kind's
// editor without knowing its class (editors never include the window, the window never includes an
// editor).
#pragma once
#include <QString>
#include <functional>
#include <map>

#include "WindowServices.h"

class QWidget;
class TfFormPadrao;
class TfdmPxo;

// An object editor as the main window drives it. The editor is its form, or an object the form owns:
// it lives exactly as long as the form.
class TObjectEditor {
public:
    virtual ~TObjectEditor() = default;

    // The editor's form, which the window docks into the kind's host panel and shows, pubMetadado
    // set. Closing it (its own "Sair", Esc) frees it.
    virtual TfFormPadrao& Form() = 0;
    // Shows pubMetadado again in the editor already docked, once the window asked the form's
    // QueryClose (what it holds was settled or given up at the user's word): the table editors
    // close their rows, refill their table picker and make the object the current table; the other
    // editors give up an object being created and run their MyFormShow.
    virtual void Refresh() = 0;
    // Runs the editor's list query again: the kind's tab was shown. The table editors are never
    // asked, and have nothing to do here.
    virtual void RecuperaDados() {}
    // The kind's tree was read again (an object made or dropped anywhere): a list of the kind's
    // objects the editor holds of its own is read again too, its current object kept.
    virtual void KindReloaded() {}

    // The object the editor is to show, written by the window before it shows or refreshes it.
    QString pubMetadado;
};

// Makes a kind's editor on the data module the window works on, the one door by which an editor
// reaches it; the window docks the editor and shows it.
using TEditorMaker = std::function<TObjectEditor*(TfdmPxo& dm)>;

class TEditorRegistry {
public:
    // A kind's maker replaces an earlier one; an empty maker unregisters the kind.
    void Register(TMetadataKind kind, TEditorMaker maker);
    // The kind's maker; empty while no editor of the kind is registered.
    TEditorMaker Maker(TMetadataKind kind) const;

private:
    std::map<TMetadataKind, TEditorMaker> FMakers;
};

// The program's registry while it runs; tests install their own, so no maker outlives its test.
THook<TEditorRegistry*>& EditorRegistryHook();
TEditorRegistry& EditorRegistry();  // std::logic_error while there is none

class ScopedEditorRegistry : public TScopedHook<TEditorRegistry*> {
public:
    explicit ScopedEditorRegistry(TEditorRegistry& installed) : TScopedHook(EditorRegistryHook(), &installed) {}
};
