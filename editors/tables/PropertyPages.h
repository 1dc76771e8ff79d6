// editors/tables/PropertyPages.h — the eight read-only property pages of a table (columns, indices,
// unique and check constraints, referential integrity, triggers, grants, DDL) as the table editor and
// the system-table browser both show them: a base of each form, so the pages are its members.
#pragma once
#include <QList>
#include <QString>

#include "DataSource.h"
#include "PxoQuery.h"

class QTabWidget;
class TfFormPadrao;
class TTablePage;
class TColumnsPage;
class TIndicesPage;
class TUniqueConstraintsPage;
class TCheckConstraintsPage;
class TReferentialIntegrityPage;
class TTriggersPage;
class TGrantsPage;
class TDDLPage;
class TfdmPxo;

struct TPropertyPages {
    TColumnsPage* tabColumns{};
    TIndicesPage* tabIndices{};
    TUniqueConstraintsPage* tabUniqueConstraints{};
    TCheckConstraintsPage* tabCheckConstraints{};
    TReferentialIntegrityPage* tabReferentialIntegrity{};
    TTriggersPage* tabTriggers{};
    TGrantsPage* tabGrants{};
    TDDLPage* tabDDL{};

    TPxoQuery qryDDL;  // shared by the check-constraint and trigger pages
    TDataSource dtsDDL;

    // The pages of form, added to tabs after the tabs it already has; they and qryDDL read the data
    // module's open database.
    void AddPropertyPages(TfdmPxo& dm, TfFormPadrao& form, QTabWidget& tabs);
    // The pages that read a table of their own; the DDL page is loaded by LoadDDL.
    QList<TTablePage*> Pages() const;
    // The table's whole DDL with its domains, roles, triggers, foreign keys, indices, privileges and
    // checks, on the DDL page.
    void LoadDDL(TfdmPxo& dm, const QString& table);
};
