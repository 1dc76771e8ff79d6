// The scripts the procedure, trigger, view and external function editors generate, run as the editors
// run them on their fixture database: each object exists afterwards with the shape its panel gave
// it, read back through the editors' own catalog reads and type texts.
#include <gtest/gtest.h>

#include "FixtureParameters.h"
#include "FunctionStatements.h"
#include "ObjectCatalogStatements.h"
#include "ObjectDatabaseFixture.h"
#include "ProcedureStatements.h"
#include "PxoTriggerType.h"
#include "QtPrinters.h"
#include "TriggerStatements.h"
#include "TypeTexts.h"
#include "ViewStatements.h"
#include "uFieldProperties.h"

namespace C = ObjectCatalogStatements;

class CodeObjectsDatabase : public ObjectStatementsDatabase {
protected:
    // A procedure's parameters as the editor's grid shows them: name, type text, scope.
    QList<QStringList> Parameters(const QString& procedure) {
        const std::unique_ptr<TPxoQuery> query = FDm->InstanciaQuery();
        query->SetSQL({C::ProcedureParameters(true, true, procedure)});
        query->Open();
        QList<QStringList> rows;
        if (query->IsEmpty()) return rows;
        for (const TStoredParameter& p : ProcedureStatements::ReadDetail(*query).parameters)
            rows << QStringList{p.name, ProcedureStatements::ParameterTypeText(3, p),
                                ProcedureStatements::ScopeOf(p.parameterType)};
        return rows;
    }
    // A function's arguments as the editor's grid shows them after a detail read: type text, scope.
    QList<QStringList> Arguments(const QString& function) {
        QList<TStoredArgument> stored;
        int returnArgument = -1;
        FDm->ForEachRow(C::FunctionDetail(true, function), [&](TExtractRows& row) {
            stored << TStoredArgument{row.AsInteger("RDB$ARGUMENT_POSITION"),
                                      StoredRoutineType(row, TRoutineTypeStyle::Argument),
                                      row.AsInteger("RDB$MECHANISM")};
            returnArgument = row.AsInteger("RDB$RETURN_ARGUMENT");
        });
        QList<QStringList> rows;
        for (const TFunctionArgument& row : FunctionStatements::DetailRows(stored, returnArgument))
            rows << QStringList{row.type, row.scope};
        return rows;
    }
    // The script as the code editor hands it back, with the user's code after the marker line.
    static QString WithCode(const QString& script, const QString& code) {
        return QString(script).replace("abaixo */\r\n", "abaixo */\r\n" + code + "\r\n");
    }
};

// Every stored type reads back as the grid shows it, in declaration order, inputs first.
TEST_P(CodeObjectsDatabase, EveryParameterTypeReadsBack) {
    EXPECT_EQ(Parameters("P_TIPOS"), kTiposParameters);

    // An external function's arguments in position order, its return value (stored as argument 0)
    // last, with byte lengths and the words of their mechanisms.
    EXPECT_EQ(
        Arguments("F_TEXTO"),
        QList<QStringList>({{"INTEGER", "Entrada"}, {"CSTRING(80)", "Entrada"}, {"CSTRING(80) FREE_IT", "Saída"}}));
}

TEST_P(CodeObjectsDatabase, GeneratedProceduresAreCreated) {
    using S = TProcedureParameterEntry;
    const auto row = [](const S& entry) { return ProcedureStatements::ParameterRow(entry, "WIN1252"); };
    const struct {
        QString name;
        QList<TProcedureParameter> rows;
        QString code;
        QList<QStringList> parameters;
    } cases[] = {
        {"P",
         {row({"A", "INTEGER", "15", "0", "Entrada", ""}), row({"B", "VARCHAR", "10", "0", "Entrada", "WIN1252"}),
          row({"N", "NUMERIC", "15", "2", "Entrada", ""}), row({"R", "DOUBLE", "15", "0", "Saída", ""})},
         "  R = A + N;\r\n  SUSPEND;",
         {{"A", "INTEGER", "Entrada"},
          {"B", "VARCHAR(10) CHARACTER SET WIN1252", "Entrada"},  // as the row added it
          {"N", "NUMERIC(15,2)", "Entrada"},
          {"R", "DOUBLE", "Saída"}}},
        {"P_VAZIO", {}, "", {}},
        {"Meu Proc",
         {row({"Z", "DATE", "15", "0", "Saída", ""}), row({"order", "SMALLINT", "15", "0", "Entrada", ""})},
         "",
         {{"order", "SMALLINT", "Entrada"}, {"Z", "DATE", "Saída"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString script = WithCode(ProcedureStatements::CreateTemplate(3, c.name, c.rows), c.code);
        ASSERT_NO_THROW(Create(script));
        EXPECT_TRUE(Column(C::ProcedureList(true), "RDB$PROCEDURE_NAME").contains(c.name));
        EXPECT_EQ(Parameters(c.name), c.parameters);
    }
    // The code the user wrote runs.
    EXPECT_EQ(Column("select cast(R * 100 as integer) as R from P(2, 'x', 1.25)", "R"), QStringList({"325"}));
}

TEST_P(CodeObjectsDatabase, GeneratedTriggersAreCreated) {
    const struct {
        TTriggerFields fields;
        QString code;
        QStringList stored;  // table, position, type, inactive
    } cases[] = {
        {{"TR", "T_CLIENTES", "BEFORE INSERT", "0"}, "  NEW.ID = COALESCE(NEW.ID, 1);", {"T_CLIENTES", "0", "1", "0"}},
        {{"TR_AUD", "PEDIDOS", "AFTER INSERT OR DELETE", "3"}, "", {"PEDIDOS", "3", "26", "0"}},
        {{"Meu Gatilho", "PEDIDOS", "BEFORE UPDATE", "32767"}, "", {"PEDIDOS", "32767", "3", "0"}},
        {{"TR_ENTRA", "", "ON CONNECT", "0"}, "", {"", "0", "8192", "0"}},
        {{"TR_FIM", "PEDIDOS", "ON TRANSACTION COMMIT", "2"}, "", {"", "2", "8195", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.name.toStdString());
        ASSERT_NO_THROW(Create(WithCode(TriggerStatements::CreateTemplate(3, c.fields), c.code)));
        QStringList stored;
        FDm->ForEachRow(C::TriggerDetail(c.fields.name), [&](TExtractRows& row) {
            stored << row.Trimmed("RDB$RELATION_NAME") << row.Trimmed("RDB$TRIGGER_SEQUENCE")
                   << row.Trimmed("RDB$TRIGGER_TYPE") << row.Trimmed("RDB$TRIGGER_INACTIVE");
            EXPECT_EQ(TriggerTypeText(row.AsInteger("RDB$TRIGGER_TYPE")), c.fields.action);
        });
        EXPECT_EQ(stored, c.stored);
    }
    // A table trigger without its table is refused, and nothing is left of it.
    EXPECT_THROW(Create(TriggerStatements::CreateTemplate(3, {"TR_SEM", "", "BEFORE INSERT", "0"})), EPxoFirebirdError);
    EXPECT_TRUE(Column(C::TriggerDetail("TR_SEM"), "RDB$TRIGGER_NAME").isEmpty());
}

TEST_P(CodeObjectsDatabase, DeclaredFunctionReadsBack) {
    using E = TFunctionArgumentEntry;
    const auto row = [](const E& entry) { return FunctionStatements::ArgumentRow(entry, "WIN1252"); };
    const TFunctionArgumentRow result = row({"CSTRING", "80", "0", "SAÍDA", "", true});
    const QList<TFunctionArgument> rows = {row({"INTEGER", "15", "0", "ENTRADA", "", false}).row,
                                           row({"NUMERIC", "15", "2", "ENTRADA", "", false}).row, result.row};
    ASSERT_NO_THROW(Create(FunctionStatements::Declare(3, "F_NOVA", rows, result.freeIt, "a'b", "sem_modulo")));
    EXPECT_EQ(Column(C::FunctionDetail(true, "F_NOVA"), "RDB$ENTRYPOINT").value(0), "a'b");
    EXPECT_EQ(Column(C::FunctionDetail(true, "F_NOVA"), "RDB$MODULE_NAME").value(0), "sem_modulo");
    EXPECT_EQ(
        Arguments("F_NOVA"),
        QList<QStringList>({{"INTEGER", "Entrada"}, {"NUMERIC(15,2)", "Entrada"}, {"CSTRING(80) FREE_IT", "Saída"}}));
}

// A view made of a dropped table's select, tested and sorted by a title as the editor does: a column
// named ORDER_ID never cuts the select.
TEST_P(CodeObjectsDatabase, ViewOfATableIsCreatedAndSorted) {
    fbtest::ExecSQL(FDm->PxoTransaction, "insert into PEDIDOS (ORDER_ID, TOTAL) values (1, 10)");
    fbtest::ExecSQL(FDm->PxoTransaction, "insert into PEDIDOS (ORDER_ID, TOTAL) values (2, 30)");
    fbtest::ExecSQL(FDm->PxoTransaction, "insert into PEDIDOS (ORDER_ID, TOTAL) values (3, 20)");
    FDm->PxoTransaction.Commit();

    const QString select = ViewStatements::TableSelect(3, "PEDIDOS", GetSelectFieldList(*FDm, "PEDIDOS"));
    ASSERT_TRUE(select.startsWith("select ") && select.endsWith("\r\nfrom \r\n PEDIDOS")) << select.toStdString();
    // Tested while it is being created: the select typed, sorted by its first title.
    EXPECT_EQ(Column(ViewStatements::SortedTestSelect(3, true, select, "", 1, true), "ORDER_ID"),
              QStringList({"3", "2", "1"}));
    ASSERT_NO_THROW(Create(ViewStatements::CreateView(3, "V_NOVA", select.split("\r\n"))));
    EXPECT_EQ(Column(C::ViewDetail("V_NOVA"), "RDB$OWNER_NAME"), QStringList({"SYSDBA"}));
    EXPECT_EQ(TrimBlanks(FDm->GetDDLView("V_NOVA")), TrimBlanks(select));
    EXPECT_EQ(Column(ViewStatements::TestSelect(3, false, "", "V_NOVA"), "ORDER_ID"), QStringList({"1", "2", "3"}));
    // Sorted by the TOTAL title (the third column), descending: the ORDER_ID column stays whole.
    EXPECT_EQ(Column(ViewStatements::SortedTestSelect(3, false, "", "V_NOVA", 3, true), "ORDER_ID"),
              QStringList({"2", "3", "1"}));
    const QString typed = "select ORDER_ID, TOTAL, 'order' as X from PEDIDOS order by ORDER_ID";
    EXPECT_EQ(Column(ViewStatements::SortedTestSelect(3, true, typed, "", 2, false), "ORDER_ID"),
              QStringList({"1", "3", "2"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, CodeObjectsDatabase, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);
