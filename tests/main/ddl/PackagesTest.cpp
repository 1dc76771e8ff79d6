// Packages are neither shown nor extracted: the routine lists of the object tabs, the editors and
// the DDL dialog hold the standalone routines only, whatever their names, and an extraction of a
// database with packages says in its script and on screen which ones it left out.
#include <gtest/gtest.h>

#include <QLabel>

#include <Qsci/qsciscintilla.h>

#include "CatalogStatements.h"
#include "FormFixture.h"
#include "ObjectCatalogStatements.h"
#include "ObjectListStatements.h"
#include "uExtrairDDL.h"

namespace {

// Fixture on pacotes.fdb with two packages added: PK_VENDAS holds routines named like the
// standalone P_SOLTA and F_SOLTA plus its own P_DO_PACOTE, and PK_VAZIO declares a function with
// no package body.
class Packages : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        FixtureDatabase("pacotes.fdb");
        Connect();
        // Packaged routines beside standalone ones of the same names, and one of their own.
        ExecElsewhere({"CREATE PROCEDURE P_SOLTA AS BEGIN END",
                       "CREATE FUNCTION F_SOLTA RETURNS INTEGER AS BEGIN RETURN 1; END",
                       "CREATE PACKAGE PK_VENDAS AS BEGIN PROCEDURE P_SOLTA; PROCEDURE P_DO_PACOTE; "
                       "FUNCTION F_SOLTA RETURNS INTEGER; END",
                       "CREATE PACKAGE BODY PK_VENDAS AS BEGIN PROCEDURE P_SOLTA AS BEGIN END "
                       "PROCEDURE P_DO_PACOTE AS BEGIN END FUNCTION F_SOLTA RETURNS INTEGER AS BEGIN RETURN 2; END END",
                       "CREATE PACKAGE PK_VAZIO AS BEGIN FUNCTION F_VAZIA RETURNS INTEGER; END"});
    }
    // Runs sql through FDm.ForEachRow and gathers each row's trimmed value of column in row order;
    // no rows gives an empty list.
    QStringList Column(const QString& sql, const QString& column) {
        QStringList names;
        FDm.ForEachRow(sql, [&](TExtractRows& row) { names << row.Trimmed(column); });
        return names;
    }
};

// Each list must hold exactly one name, so a packaged P_SOLTA or F_SOLTA of the same name, or
// P_DO_PACOTE, would make it fail.
TEST_F(Packages, RoutineListsHoldTheStandaloneOnes) {
    // Stops here if the database reports no packages, since the lists below would then check
    // nothing about them.
    ASSERT_TRUE(FDm.HasPackages());
    TStringList procedures, functions;
    FDm.GetProcedureNames(procedures);
    FDm.GetFunctionNames(functions);
    // Passed to each statement builder, so every statement is built as it is for a database with
    // packages.
    const bool packages = FDm.HasPackages();
    const struct {
        const char* list;
        QStringList names;
        QStringList expected;
    } cases[] = {
        {"the data module's procedures", procedures.Lines(), {"P_SOLTA"}},
        {"the data module's functions", functions.Lines(), {"F_SOLTA"}},
        {"the procedures tab",
         Column(ObjectListStatements::Select(TMetadataKind::Procedimentos, true, packages), "OBJNAME"),
         {"P_SOLTA"}},
        {"the functions tab",
         Column(ObjectListStatements::Select(TMetadataKind::Funcoes, true, packages), "OBJNAME"),
         {"F_SOLTA"}},
        {"the procedure editor",
         Column(ObjectCatalogStatements::ProcedureList(packages), "RDB$PROCEDURE_NAME"),
         {"P_SOLTA"}},
        {"the function editor",
         Column(ObjectCatalogStatements::FunctionList(packages), "RDB$FUNCTION_NAME"),
         {"F_SOLTA"}},
    };
    // The list's name goes with a failure, so it says which of the six lists went wrong.
    for (const auto& c : cases) EXPECT_EQ(c.names, c.expected) << c.list;
}

TEST_F(Packages, ExtractionsSayWhichPackagesTheyLeaveOut) {
    FDm.PxoExtract.ExtractObject(eoDatabase);
    const QString whole = FDm.PxoExtract.Items().Text();
    // Both packages are named, in name order, including PK_VAZIO, which has no body.
    EXPECT_TRUE(whole.contains("/* Packages are not extracted: PK_VAZIO, PK_VENDAS left out of this script. */"))
        << whole.toStdString();
    EXPECT_FALSE(whole.contains("P_DO_PACOTE"));
    // Only the standalone P_SOLTA; the packaged P_SOLTA would make this two.
    EXPECT_EQ(whole.count("CREATE PROCEDURE"), 1);

    TfExtrairDDL dialog(FDm);
    Show(dialog);
    QStringList listed;
    // Every kind's objects in tree order: only two names are expected, with Funções listed before
    // Procedimentos.
    for (int k = 0; k < dialog.TreeView->topLevelItemCount(); ++k)
        for (int i = 0; i < dialog.TreeView->topLevelItem(k)->childCount(); ++i)
            listed << dialog.TreeView->topLevelItem(k)->child(i)->text(0);
    EXPECT_EQ(listed, QStringList({"F_SOLTA", "P_SOLTA"}));
    Click(dialog, "btnSelectAll");
    Click(dialog, "btnExtrair");
    // The same note is expected on the marquee and, as a comment, in the extracted script.
    const QString note = "Pacotes não são extraídos; ficaram fora do roteiro: PK_VAZIO, PK_VENDAS";
    EXPECT_TRUE(dialog.pnlMarqueeDDL->isVisible());
    EXPECT_TRUE(dialog.pnlMarqueeDDL->text().contains(note)) << dialog.pnlMarqueeDDL->text().toStdString();
    EXPECT_TRUE(dialog.Editor->text().contains("/* " + note + " */")) << dialog.Editor->text().toStdString();
    EXPECT_FALSE(dialog.Editor->text().contains("P_DO_PACOTE"));
}

}  // namespace
