// main/window/uMainTrees.h — the events of the main window's ten object trees: Enter, a change of
// selection and a click show the selected object's DDL; a double click docks the kind's editor into
// its tab, or shows the selected object in the editor docked there, as a click and Enter then do.
#pragma once
#include <QObject>
#include <QPointer>
#include <array>

#include "WindowServices.h"

class QTreeWidget;
class TMainObjectTab;
class TObjectEditor;
class TfFormPadrao;
class TMainFrame;
class TfdmPxo;

class TMainTrees final : public QObject {
    Q_OBJECT
public:
    // The tabs, in the kinds' order, and everything else outlive the controller.
    TMainTrees(TMainFrame& frame, TfdmPxo& dm, const TPerKind<TMainObjectTab*>& tabs);

    // The docking protocol: with no database open it says so and stops. Otherwise every form docked
    // in the tab is asked whether it may give up what it holds (one kept, nothing happens); then it
    // empties the DDL panes, closes the forms docked over the editor (a table being created) and
    // shows the selected object (with none, the object shown before) in the kind's editor, made and
    // docked at the first call. A kind without an editor shows the selected object's DDL pane
    // instead.
    void tvDblClick(TMetadataKind kind);
    // A change of selection: the panes follow the kind's "Visualizar DDL" preference, which the
    // tab's box is set to.
    void tvChange(TMetadataKind kind);
    // A click: with the kind's editor docked, the double click's refresh; else what a change does.
    void tvClick(TMetadataKind kind);
    // The selected object's DDL: the extractor's lines in the raw pane, their trimmed text in the
    // shown one. The extractor's errors reach the caller.
    void ShowDDL(TMainObjectTab& tab);

    // The editor docked in the kind's tab; null while none is.
    TObjectEditor* Editor(TMetadataKind kind) const;

    // The administer buttons, enabled exactly while a database is open.
    void ConnectionChanged(bool open);

signals:
    // A step of the trees filled or emptied a tab's DDL panes: the print buttons follow them.
    void PanesChanged();

protected:
    // Enter, clicks and double clicks in the trees, wherever they land.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The name of the tree's selected node; "" when the tree is empty or nothing is selected.
    static QString SelectedName(const QTreeWidget& tree);
    void bindEvents();
    // The tab's tree and button, once the tab's controls are built.
    void BindTab(TMainObjectTab& tab);
    TMainObjectTab& Tab(TMetadataKind kind) const;
    TMainObjectTab* TabOf(QObject* treeOrViewport) const;
    // Change steps 2 to 4: empty the panes, set the box from the preference and, when it asks for
    // it, show the DDL.
    void ShowDDLByPreference(TMainObjectTab& tab);
    void DockEditor(TMainObjectTab& tab, const QString& name);

    struct TDocked {
        QPointer<TfFormPadrao> form;
        TObjectEditor* editor = nullptr;  // valid while form is
    };

    TMainFrame& FFrame;
    TfdmPxo& FDm;
    const TPerKind<TMainObjectTab*>& FTabs;
    TPerKind<TDocked> FEditors;
    // A double click's second release is no click.
    bool FSkipRelease = false;
};
