#include "uMainObjectLists.h"

#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "EditorRegistry.h"
#include "Hourglass.h"
#include "MainFrame.h"
#include "ObjectListStatements.h"
#include "PxoUtils.h"
#include "Scoped.h"
#include "uMainObjectTab.h"
#include "uMainTrees.h"
#include "udmPxo.h"

TMainObjectLists::TMainObjectLists(TMainFrame& frame, TfdmPxo& dm, QTabWidget& pageControl,
                                   const TPerKind<TMainObjectTab*>& tabs, TMainTrees& trees)
    : QObject(&frame.Window()), FDm(dm), FPageControl(pageControl), FTabs(tabs), FTrees(trees) {
    FTransaction.SetDefaultDatabase(&FDm.PxoDatabase);
    FTransaction.SetDefaultAction(TACommit);
    FTransaction.SetParams({"read", "read_committed", "rec_version", "nowait"});
    DataSet.SetDatabase(&FDm.PxoDatabase);
    DataSet.SetTransaction(&FTransaction);
}

void TMainObjectLists::ConnectionChanged(bool open) {
    if (open) return;
    for (const TObjectKind& traits : kObjectKinds)
        if (const TChangeFlag changed = traits.changed) FDm.*changed = false;
}

QString TMainObjectLists::SelectRoles(TMetadataKind kind) {
    using R = TfdmPxo::TRolesCatalog;
    const R catalog = FDm.RolesCatalog(&FTransaction);
    if (catalog == R::NoTable) return {};
    return ObjectListStatements::Select(kind, catalog == R::WithFlag, false);
}

QStringList TMainObjectLists::Names(const QString& sql) {
    QStringList names;
    DataSet.Close();
    try {
        DataSet.SetSQL(sql);
        DataSet.ExecQuery();
        // Found by its name once: each row is read into the same column.
        const TPxoXSQLVAR& name = DataSet.FieldByName("OBJNAME");
        for (; !DataSet.Eof(); DataSet.Next()) names << CatalogName(name.AsString());
    } catch (...) {
        QuietCleanUp([this] { DataSet.Close(); });
        throw;
    }
    DataSet.Close();
    return names;
}

void TMainObjectLists::ReloadKind(TMetadataKind kind) {
    const THourglass busy;
    TMainObjectTab& tab = *FTabs[static_cast<std::size_t>(kind)];
    // The list read now is the fresh one: the tab has no reason to read it again when shown.
    if (const TChangeFlag changed = tab.Traits().changed) FDm.*changed = false;
    tab.SetNames({});
    tab.ClearRichEdit();
    QStringList names;
    if (FDm.PxoDatabase.Connected()) {
        // The catalog is asked only what the kind's list depends on.
        const TListCatalog asks = tab.Traits().listCatalog;
        const QString sql =
            asks == TListCatalog::Roles
                ? SelectRoles(kind)
                : ObjectListStatements::Select(kind, true, asks == TListCatalog::Packages && FDm.HasPackages());
        if (!sql.isEmpty()) names = Names(sql);  // a catalog without roles has none to list
    }
    tab.SetNames(std::move(names));
    UpdateCaption(tab);
    if (TObjectEditor* editor = FTrees.Editor(kind)) editor->KindReloaded();
}

void TMainObjectLists::RecuperaMetadados() {
    for (const TObjectKind& traits : kObjectKinds) ReloadKind(traits.kind);
}

void TMainObjectLists::LimpaArvores() {
    for (TMainObjectTab* tab : FTabs) tab->SetNames({});
}

void TMainObjectLists::UpdateCaption(TMainObjectTab& tab) {
    // A new caption lays the whole tab bar out again: only when it changed.
    const int index = FPageControl.indexOf(&tab);
    const QString caption = tab.CaptionWithCount();
    if (FPageControl.tabText(index) != caption) FPageControl.setTabText(index, caption);
}

void TMainObjectLists::AtualizaTitulosGuias() {
    for (TMainObjectTab* tab : FTabs) UpdateCaption(*tab);
}

void TMainObjectLists::TabShown(TMainObjectTab& tab) {
    const TObjectKind& traits = tab.Traits();
    if (!traits.administered) {
        tab.Tree()->setFocus();
        return;
    }
    // A tab shown with no database open has nothing to load nor to refresh.
    if (!FDm.PxoDatabase.Connected()) return;
    if (const TChangeFlag changed = traits.changed; FDm.*changed) ReloadKind(traits.kind);
    if (TObjectEditor* editor = FTrees.Editor(traits.kind)) {
        if (!traits.tables) editor->RecuperaDados();
    } else {
        FTrees.tvClick(traits.kind);
    }
}
