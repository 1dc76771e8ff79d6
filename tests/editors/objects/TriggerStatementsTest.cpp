// The trigger editor's texts: the generated CREATE TRIGGER script for table, database and DDL
// triggers, and the action a stored type code reads back as.
#include <gtest/gtest.h>

#include "PxoTriggerType.h"
#include "QtPrinters.h"
#include "TriggerStatements.h"

namespace S = TriggerStatements;

TEST(TriggerStatements, CreateTemplate) {
    const QString body = "\r\nAS\r\nBEGIN\r\n/* Insira o seu código abaixo */\r\n\r\nEND\r\n^\r\nSET TERM ;^";
    const struct {
        TTriggerFields fields;
        QString head;
    } cases[] = {
        {{"TR", "CLIENTES", "BEFORE INSERT", "0"}, "CREATE TRIGGER TR FOR CLIENTES BEFORE INSERT POSITION 0"},
        {{"TR   ", "CLIENTES   ", " AFTER INSERT OR DELETE ", "5"},
         "CREATE TRIGGER TR FOR CLIENTES AFTER INSERT OR DELETE POSITION 5"},
        {{"Meu Gatilho", "order items", "AFTER UPDATE", "32767"},
         "CREATE TRIGGER \"Meu Gatilho\" FOR \"order items\" AFTER UPDATE POSITION 32767"},
        {{"TR", "", "BEFORE INSERT", "0"}, "CREATE TRIGGER TR FOR  BEFORE INSERT POSITION 0"},  // the server refuses it
        {{"TR_CONECTA", "", "ON CONNECT", "0"}, "CREATE TRIGGER TR_CONECTA ON CONNECT POSITION 0"},
        {{"TR_CONECTA", "CLIENTES", "ON TRANSACTION COMMIT", "1"},
         "CREATE TRIGGER TR_CONECTA ON TRANSACTION COMMIT POSITION 1"},  // a database event belongs to no table
        {{"TR_DDL", "CLIENTES", "AFTER CREATE TABLE OR DROP VIEW", "2"},
         "CREATE TRIGGER TR_DDL AFTER CREATE TABLE OR DROP VIEW POSITION 2"},  // nor does a DDL event
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::CreateTemplate(3, c.fields), "SET TERM ^;\r\n" + c.head + body) << c.head.toStdString();
}

TEST(TriggerStatements, ActionsAndStoredTypes) {
    const QStringList actions = S::Actions();
    ASSERT_EQ(actions.size(), 14);
    EXPECT_EQ(actions.first(), "BEFORE INSERT");
    EXPECT_EQ(actions[9], "AFTER INSERT OR DELETE");
    EXPECT_EQ(actions.last(), "AFTER INSERT OR UPDATE");

    // Every code by the type's rule; one the server does not store as its number, never as what the
    // box showed before.
    const struct {
        qint64 type;
        QString action;
    } cases[] = {
        {1, "BEFORE INSERT"},
        {26, "AFTER INSERT OR DELETE"},
        {13, "BEFORE DELETE OR INSERT"},
        {114, "AFTER INSERT OR UPDATE OR DELETE"},
        {8192, "ON CONNECT"},
        {8196, "ON TRANSACTION ROLLBACK"},
        {68719493122, "BEFORE CREATE TABLE OR DROP USER"},
        {0, "0"},
        {127, "127"},
    };
    for (const auto& c : cases) EXPECT_EQ(TriggerTypeText(c.type), c.action) << c.type;
    for (const QString& action : actions) EXPECT_FALSE(S::IsDatabaseEvent(action)) << action.toStdString();
    for (const char* action : {" on disconnect", "AFTER ANY DDL STATEMENT", "before create table or drop user"})
        EXPECT_TRUE(S::IsDatabaseEvent(action)) << action;
}
