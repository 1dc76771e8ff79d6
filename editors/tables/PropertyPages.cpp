/*
 * Builds the table property pages inside a tab widget and hands them out. AddPropertyPages must
 * run first: it connects qryDDL to the data module's database and transaction, creates every page
 * and adds each one as a tab. Pages and LoadDDL use the pointers it sets, which are null until
 * then. The check-constraint and trigger pages share the one query and data source.
 */
#include "PropertyPages.h"

#include <QTabWidget>

#include "CheckConstraintsPage.h"
#include "ColumnsPage.h"
#include "DDLPage.h"
#include "ExtractedDDL.h"
#include "GrantsPage.h"
#include "IndicesPage.h"
#include "ObjectKinds.h"
#include "ReferentialIntegrityPage.h"
#include "TriggersPage.h"
#include "UniqueConstraintsPage.h"

void TPropertyPages::AddPropertyPages(TfdmPxo& dm, TfFormPadrao& form, QTabWidget& tabs) {
    // The query gets its database and transaction before the two pages that share it are built, so
    // it is ready when they receive it with dtsDDL.
    qryDDL.SetDatabase(&dm.PxoDatabase);
    qryDDL.SetTransaction(&dm.PxoTransaction);
    dtsDDL.SetDataSet(&qryDDL);
    tabColumns = new TColumnsPage(dm, form);
    tabIndices = new TIndicesPage(dm, form);
    tabUniqueConstraints = new TUniqueConstraintsPage(dm, form);
    tabCheckConstraints = new TCheckConstraintsPage(dm, form, qryDDL, dtsDDL);
    tabReferentialIntegrity = new TReferentialIntegrityPage(dm, form);
    tabTriggers = new TTriggersPage(dm, form, qryDDL, dtsDDL);
    tabGrants = new TGrantsPage(dm, form);
    // The DDL page is built from the data module and a raw-lines option only; its text comes from
    // LoadDDL, not from a table read of its own.
    tabDDL = new TDDLPage(dm, {.rawLines = "RichEditDDL"});
    tabs.addTab(tabColumns, "Colunas");
    tabs.addTab(tabIndices, QString::fromUtf8("Índices"));
    tabs.addTab(tabUniqueConstraints, QString::fromUtf8("Restrições Unique"));
    tabs.addTab(tabCheckConstraints, QString::fromUtf8("Restrições Check"));
    tabs.addTab(tabReferentialIntegrity, "Integridade Referencial");
    tabs.addTab(tabTriggers, "Gatilhos");
    tabs.addTab(tabGrants, QString::fromUtf8("Privilégios"));
    tabs.addTab(tabDDL, "DDL");
}

// Same order as the tabs, but without the DDL page, so a caller that loads each listed page from a
// table never touches it.
QList<TTablePage*> TPropertyPages::Pages() const {
    return {tabColumns,  tabIndices, tabUniqueConstraints, tabCheckConstraints, tabReferentialIntegrity,
            tabTriggers, tabGrants};
}

void TPropertyPages::LoadDDL(TfdmPxo& dm, const QString& table) {
    // The extractor option and extras come from the table object kind, so this page shows the same
    // DDL as a table extracted elsewhere.
    const TObjectKind& tables = ObjectKind(TMetadataKind::Tabelas);
    tabDDL->Load(ExtractedLines(dm, tables.extract, table, tables.extras));
}
