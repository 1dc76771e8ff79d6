// main/window/uMainObjectTab.h — one object tab of the main window: the kind's tree beside the host
// panel that its editor docks into, which also holds the raw and the shown DDL panes, and the bar
// of the tab's check box and buttons. The tree's nodes are made the first time the tab shows the
// names listed, and the shown DDL pane the first time it shows or is written: most tabs of a session
// are never shown, and a tree of a thousand nodes costs its making and sorting.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

#include "WindowServices.h"

class QCheckBox;
class QPushButton;
class QSplitter;
class QTextEdit;
class QTreeWidget;
class QsciScintilla;
class TfFormPadrao;
class TfdmPxo;

class TMainObjectTab final : public QWidget {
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

    // The tree's width beside the host panel; until the tab is first shown, the width it was given.
    int PaneWidth() const;
    void SetPaneWidth(int width);
    // The kind's editor docked in the host panel; none while it has not been opened or closed itself.
    TfFormPadrao* DockedEditor() const;
    // Every form docked there and not closed: the editor, and a form the editor docked over itself.
    QList<TfFormPadrao*> DockedForms() const;
    // Empties the list, the tree and both DDL panes.
    void Clear();
    // The shown DDL pane, built now when it was not: themed and set from the preferences as the
    // window's own panes are once the window has applied them.
    QsciScintilla& SynEdit();
    // Shows or hides the pane; hiding one not built builds nothing.
    void ShowSynEdit(bool visible);
    // Empties the pane, when there is one.
    void ClearSynEdit();
    // The tree's and the pane's look from the preferences, the pane's also when it is built later.
    void AjustaPreferencias();

signals:
    // The shown DDL pane was just built.
    void SynEditBuilt(QsciScintilla* pane);

public:
    QTreeWidget* Tree{};
    QSplitter* Splitter{};
    QWidget* Host{};
    QTextEdit* RichEdit{};  // the extractor's lines: printed and copied, never shown
    QCheckBox* chkDescrever{};
    QPushButton* btnImprimir{};
    QPushButton* btnAdministrar{};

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
    QsciScintilla* FSynEdit{};
    bool FDressed = false;  // the window applied its preferences: a pane built later takes them
    // A tab never shown is laid out at the default size, which squeezes its tree.
    int FPaneWidth = 0;
    bool FLaidOut = false;
};
