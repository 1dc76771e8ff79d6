/*
 * Checks the kObjectKinds table against a hand-written expectation for each TMetadataKind. The
 * table's size must match the cases, and each case's kind must match exactly one row; since the
 * cases' kinds are distinct, the table holds those kinds and no others. ObjectKind must then
 * return that row with its plural caption, its create message, its extraction type and extras, its
 * change flag and both help contexts.
 */
#include <gtest/gtest.h>

#include <QString>

#include "ObjectKinds.h"
#include "udmPxo.h"

namespace {

// Builds the expected text from the row's singular name and feminine flag; for "Tabela", feminine,
// and name "X", it gives " Tabela X criada!". The singular is read as UTF-8 because several names
// are accented.
QString CreatedMessage(const TObjectKind& k, const QString& name) {
    return QString(" %1 %2 %3").arg(QString::fromUtf8(k.singular), name, k.feminine ? "criada!" : "criado!");
}

}  // namespace

// Each kind has one row, found by its kind, holding the tab caption, the create message, the DDL
// extraction and the change flag as the main window and the editors show and use them.
TEST(ObjectKinds, OneRowPerKindWithItsFacts) {
    // Tables and system tables share this extras set, so both rows expect the same bits.
    const TExtractTypes tableExtras{etRole, etTrigger, etForeign, etIndex, etGrant, etCheck};
    const struct {
        TMetadataKind kind;
        const char* plural;
        const char* created;  // of an object named X; empty where nothing is created
        TExtractObjectTypes extract;
        TExtractTypes extras;
        TChangeFlag changed;
        int helpContext;        // the tab's
        int editorHelpContext;  // the editor's and the menu item's
    } cases[] = {
        {TMetadataKind::Tabelas, "Tabelas", " Tabela X criada!", eoTable, tableExtras,
         &TfdmPxo::MetadadosTabelasAlterados, 201, 40},
        {TMetadataKind::Visoes,
         "Visões",
         " Visão X criada!",
         eoView,
         {etGrant},
         &TfdmPxo::MetadadosVisoesAlterados,
         202,
         41},
        {TMetadataKind::Procedimentos,
         "Procedimentos",
         " Procedimento X criado!",
         eoProcedure,
         {etGrant},
         &TfdmPxo::MetadadosProcedimentosAlterados,
         203,
         42},
        {TMetadataKind::Geradores,
         "Sequências",
         " Sequência X criada!",
         eoGenerator,
         {etGrant},
         &TfdmPxo::MetadadosGeradoresAlterados,
         204,
         43},
        {TMetadataKind::Gatilhos,
         "Gatilhos",
         " Gatilho X criado!",
         eoTrigger,
         {etTrigger},
         &TfdmPxo::MetadadosGatilhosAlterados,
         205,
         44},
        {TMetadataKind::Excecoes,
         "Exceções",
         " Exceção X criada!",
         eoException,
         {etGrant},
         &TfdmPxo::MetadadosExcecoesAlterados,
         206,
         45},
        {TMetadataKind::Funcoes,
         "Funções",
         " Função X criada!",
         eoFunction,
         {etGrant},
         &TfdmPxo::MetadadosFuncoesAlterados,
         207,
         46},
        {TMetadataKind::Dominios,
         "Domínios",
         " Domínio X criado!",
         eoDomain,
         {etDomain},
         &TfdmPxo::MetadadosDominiosAlterados,
         208,
         47},
        {TMetadataKind::Papeis,
         "Papéis",
         " Papel X criado!",
         eoRole,
         {etGrant},
         &TfdmPxo::MetadadosPapeisAlterados,
         209,
         48},
        {TMetadataKind::TabelasSistema, "Tabelas Sistema", "", eoTable, tableExtras, nullptr, 210, 40},
    };
    ASSERT_EQ(std::size(cases), kObjectKinds.size());
    for (const auto& c : cases) {
        // Every failure in the checks below is tagged with this case's plural caption.
        SCOPED_TRACE(c.plural);
        const auto rows = std::count_if(kObjectKinds.begin(), kObjectKinds.end(),
                                        [&](const TObjectKind& row) { return row.kind == c.kind; });
        EXPECT_EQ(rows, 1);
        const TObjectKind& k = ObjectKind(c.kind);
        EXPECT_EQ(k.kind, c.kind);
        EXPECT_STREQ(k.plural, c.plural);
        // Where no message is expected (system tables), the row's singular must itself be empty.
        EXPECT_EQ(*c.created ? CreatedMessage(k, "X") : QString(k.singular), QString::fromUtf8(c.created));
        EXPECT_EQ(k.extract, c.extract);
        // Bits() compares the extras as one whole set, so a missing or extra type fails alike.
        EXPECT_EQ(k.extras.Bits(), c.extras.Bits());
        // System tables expect nullptr: no change flag is raised for them.
        EXPECT_EQ(k.changed, c.changed);
        EXPECT_EQ(k.helpContext, c.helpContext);
        EXPECT_EQ(k.editorHelpContext, c.editorHelpContext);
    }
}
