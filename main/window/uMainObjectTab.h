// main/window/uMainObjectTab.h — one object tab of the main window: the kind's tree beside the host
// panel that its editor docks into, which also holds the raw and the shown DDL panes, and the bar
// of the tab's check box and buttons. Most tabs of a session are never shown, and each costs its
// making: the tab's controls are built the first time it shows or a step asks for one of them, its
// tree's nodes the first time it shows the names listed, and the shown DDL pane the first time it
// shows or is written. Until then the tab keeps what is set on it (its names, its tree's width,
// the look the window applied) and gives it to the controls it builds.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "LazyPage.h"
#include "WindowServices.h"

class QCheckBox;
class QPushButton;
class QSplitter;
class QTextEdit;
class QTreeWidget;
class QsciScintilla;
class TfFormPadrao;
class TfdmPxo;

class TMainObjectTab final : public TLazyPage {
    Q_OBJECT
public:
    TMainObjectTab(const TObjectKind& kind, TfdmPxo& dm, QWidget* parent);

    // The kind's row.
    const TObjectKind& Traits() const { return FTraits; }
    QString Section() const;   // "Guia " + guia
    QString WidthKey() const;  // the tree's name: the key of its width in that section
    // "Tabelas (3)": the caption and the number of objects listed.
    QString CaptionWithCount() const;
    // The kind's objects as the catalog listed them: the caption counts them, and the tree shows
    // them sorted by name, now when the tab shows, else when it is first shown. The tree's change of
    // selection does not fire.
    void SetNames(QStringList names);

    // The tab's controls, built now when the tab has not been shown yet: never null.
    QTreeWidget* Tree();
    QWidget* Host();
    QTextEdit* RichEdit();  // the extractor's lines: printed and copied, never shown
    QCheckBox* chkDescrever();
    QPushButton* btnImprimir();
    QPushButton* btnAdministrar();
    // Runs bind on the tab's controls: now when they are built, else as soon as they are, before
    // they first show. A controller connects its events to a tab's controls this way; context ends
    // a bind not run yet.
    void WhenBuilt(QObject* context, const std::function<void()>& bind);

    // The tree's width beside the host panel; until the tab is first shown, the width it was given.
    int PaneWidth() const;
    void SetPaneWidth(int width);
    // The kind's editor docked in the host panel; none while it has not been opened or closed itself.
    TfFormPadrao* DockedEditor() const;
    // Every form docked there and not closed: the editor, and a form the editor docked over itself.
    QList<TfFormPadrao*> DockedForms() const;
    // Empties the list, the tree and both DDL panes.
    void Clear();
    // Empties the raw DDL pane; a tab not built has nothing in it.
    void ClearRichEdit();
    // The shown DDL pane, built now when it was not: themed and set from the preferences as the
    // window's own panes are once the window has applied them.
    QsciScintilla& SynEdit();
    // Shows or hides the pane; hiding one not built builds nothing.
    void ShowSynEdit(bool visible);
    // Empties the pane, when there is one.
    void ClearSynEdit();
    // The tree's and the pane's look from the preferences, also given to them when they are built
    // later, after the window's theme.
    void AjustaPreferencias();

signals:
    // The tab's controls were just built, not shown yet.
    void ControlsBuilt();
    // The shown DDL pane was just built.
    void SynEditBuilt(QsciScintilla* pane);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    // The tree's nodes from the names, when they are not there yet.
    void FillTree();

    const TObjectKind& FTraits;
    TfdmPxo& FDm;
    QStringList FNames;
    bool FTreeFilled = true;  // the tree shows FNames
    QTreeWidget* FTree{};
    QSplitter* FSplitter{};
    QWidget* FHost{};
    QTextEdit* FRichEdit{};
    QCheckBox* FDescrever{};
    QPushButton* FImprimir{};
    QPushButton* FAdministrar{};
    QsciScintilla* FSynEdit{};
    bool FDressed = false;  // the window applied its theme and preferences: what is built later takes them
    // A tab never shown is laid out at the default size, which squeezes its tree.
    int FPaneWidth = 0;
    bool FPaneWidthGiven = false;
    bool FLaidOut = false;
};
