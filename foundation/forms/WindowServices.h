// foundation/forms/WindowServices.h — what dialogs and editors may ask of the main window, which
// implements it: they reach the window only through this, never by including it.
#pragma once
#include <QString>

#include "ObjectKinds.h"
#include "Scoped.h"

class TWindowServices {
public:
    virtual ~TWindowServices() = default;

    // Reloads the kind's list from the open database's catalog (after a create or a drop): the one
    // request an editor makes for its kind's list.
    virtual void ReloadKind(TMetadataKind kind) = 0;
    // Shows the console's script page with the script in place of what it held.
    virtual void ShowScript(const QString& script) = 0;
    // Writes one panel (0 to 3) of the main window's status bar.
    virtual void SetStatusPanel(int index, const QString& text) = 0;
};

// The main window while it lives; tests install their own.
THook<TWindowServices*>& WindowServicesHook();
TWindowServices& WindowServices();  // std::logic_error while there is none

class ScopedWindowServices : public TScopedHook<TWindowServices*> {
public:
    explicit ScopedWindowServices(TWindowServices& installed) : TScopedHook(WindowServicesHook(), &installed) {}
};
