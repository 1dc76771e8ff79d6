// main/window/uMainObjectLists.h — the main window's object lists: each kind's tree loaded from the
// open database's catalog, the tabs' captions with their counts, and what showing an object tab does
// with the change flags that mark a kind's list stale.
#pragma once
#include <QObject>
#include <array>

#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "WindowServices.h"

class QTabWidget;
class TMainObjectTab;
class TMainTrees;
class TMainFrame;
class TfdmPxo;

class TMainObjectLists final : public QObject {
    Q_OBJECT
public:
    // The tabs, in the kinds' order, and everything else outlive the controller.
    TMainObjectLists(TMainFrame& frame, TfdmPxo& dm, QTabWidget& pageControl, const TPerKind<TMainObjectTab*>& tabs,
                     TMainTrees& trees);

    // Reloads the kind's list (and empties its raw DDL pane) from the open database, which its tab's
    // tree shows sorted by name once the tab shows, and sets the tab's caption with its count; with
    // no database open the list stays empty. A failing catalog query raises, the list left empty and
    // the caption as it was. The kind's change flag is cleared first: the list is read once, whoever
    // asked for it.
    void ReloadKind(TMetadataKind kind);
    // Every kind, in the tabs' order; a failure stops there.
    void RecuperaMetadados();
    void LimpaArvores();
    // "Tabelas (3)": each tab's caption word and the number of objects its list holds.
    void AtualizaTitulosGuias();
    // An object tab was shown: a kind whose change flag is set is reloaded and the flag cleared;
    // then the docked editor re-queries its list (the table editor excepted), or, without one, the
    // tree's click runs. The system tables' tab focuses its tree. With no database open nothing is
    // loaded.
    void TabShown(TMainObjectTab& tab);
    // The change flags belong to the database open when they were set: a closed connection drops them.
    void ConnectionChanged(bool open);

private:
    // The select of a kind listed from RDB$ROLES for the open database's catalog; "" when it has none.
    QString SelectRoles(TMetadataKind kind);
    QStringList Names(const QString& sql);
    void UpdateCaption(TMainObjectTab& tab);

    TfdmPxo& FDm;
    QTabWidget& FPageControl;
    const TPerKind<TMainObjectTab*>& FTabs;
    TMainTrees& FTrees;
    // Reads only what is committed: a list never holds nor waits for the user's transaction.
    TPxoTransaction FTransaction;
    TPxoSQL DataSet;
};
