// main/window/MainFrame.h — what the main window's controllers ask of its frame, which implements
// it: they reach the window's tabs, items and shared steps only through this, never its widgets.
#pragma once
#include <QString>

#include "ObjectKinds.h"

class QAction;
class QWidget;
class TMainObjectTab;

class TMainFrame {
public:
    virtual ~TMainFrame() = default;

    // The window itself: the owner of the controllers and the parent of the dialogs.
    virtual QWidget& Window() = 0;
    // A menu or tool bar item by its name; null for a name the window does not have.
    virtual QAction* Action(const QString& name) const = 0;
    // The object tabs, one per kind in the kinds' order.
    virtual const TPerKind<TMainObjectTab*>& ObjectTabs() const = 0;

    // Makes a tab (by name) the active one without its change handling, as code switches tabs.
    virtual void ActivateTab(const QString& name) = 0;
    // The active tab's change handling.
    virtual void PageControlChange() = 0;
    // The name of the tab the change handling last recorded.
    virtual QString CurrentTab() const = 0;

    // Asks every docked editor and every other form shown whether it may close; false as soon as one
    // is kept open. Every step that runs FechaOutrasJanelas asks this first.
    virtual bool QueryCloseEditors() = 0;
    // Closes every dialog and every docked editor; the forms are not asked again.
    virtual void FechaOutrasJanelas() = 0;
    // Empties the object trees, the information pane and the DDL panes.
    virtual void LimpaNavegacao() = 0;
    // Applies the preferences file to the window.
    virtual void AjustaPreferencias() = 0;
    // Reloads every object kind's list.
    virtual void RecuperaMetadados() = 0;
    // The show-DDL boxes remembered, unchecked and given back around a disconnect or a refresh.
    virtual void GuardaOpcoesDescrever() = 0;
    virtual void DesmarcaOpcoesDescrever() = 0;
    virtual void RestauraOpcoesDescrever() = 0;
    virtual void SetStatusPanel(int index, const QString& text) = 0;
    // Tells every part of the window that the connection changed (a database opened, the open one
    // closed, or another opened in its place): each enables its own controls from it, and whatever
    // keeps something of a closed database (the console, the change flags) lets it go.
    virtual void AnnounceConnectionChanged() = 0;
    // Closes the window as the user does.
    virtual void CloseWindow() = 0;
};
