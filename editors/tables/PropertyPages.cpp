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
#include "udmPxo.h"

void TPropertyPages::AddPropertyPages(TfFormPadrao& form, QTabWidget& tabs) {
    qryDDL.SetDatabase(&fdmPxo().PxoDatabase);
    qryDDL.SetTransaction(&fdmPxo().PxoTransaction);
    dtsDDL.SetDataSet(&qryDDL);
    tabColumns = new TColumnsPage(form);
    tabIndices = new TIndicesPage(form);
    tabUniqueConstraints = new TUniqueConstraintsPage(form);
    tabCheckConstraints = new TCheckConstraintsPage(form, qryDDL, dtsDDL);
    tabReferentialIntegrity = new TReferentialIntegrityPage(form);
    tabTriggers = new TTriggersPage(form, qryDDL, dtsDDL);
    tabGrants = new TGrantsPage(form);
    tabDDL = new TDDLPage(fdmPxo(), {.rawLines = "RichEditDDL"});
    tabs.addTab(tabColumns, "Colunas");
    tabs.addTab(tabIndices, QString::fromUtf8("Índices"));
    tabs.addTab(tabUniqueConstraints, QString::fromUtf8("Restrições Unique"));
    tabs.addTab(tabCheckConstraints, QString::fromUtf8("Restrições Check"));
    tabs.addTab(tabReferentialIntegrity, "Integridade Referencial");
    tabs.addTab(tabTriggers, "Gatilhos");
    tabs.addTab(tabGrants, QString::fromUtf8("Privilégios"));
    tabs.addTab(tabDDL, "DDL");
}

QList<TTablePage*> TPropertyPages::Pages() const {
    return {tabColumns,  tabIndices, tabUniqueConstraints, tabCheckConstraints, tabReferentialIntegrity,
            tabTriggers, tabGrants};
}

void TPropertyPages::LoadDDL(const QString& table) {
    const TObjectKind& tables = ObjectKind(TMetadataKind::Tabelas);
    tabDDL->Load(ExtractedLines(fdmPxo(), tables.extract, table, tables.extras));
}
