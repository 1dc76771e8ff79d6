// The template's drop texts and the name a kind's CREATE script creates.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ObjectEditorStatements.h"
#include "QtPrinters.h"

namespace S = ObjectEditorStatements;

TEST(ObjectEditorStatements, DropTextsOfEveryKindTheEditorsDrop) {
    const struct {
        TMetadataKind kind;
        QString name;
        QString expected;
    } cases[] = {
        {TMetadataKind::Dominios, "D_QTD", "drop domain D_QTD;"},
        {TMetadataKind::Geradores, "G1", "drop generator G1;"},
        {TMetadataKind::Excecoes, "E_SALDO", "drop exception E_SALDO;"},
        {TMetadataKind::Papeis, "R    ", "drop role R;"},            // the catalog's padding
        {TMetadataKind::Papeis, " r_low", "drop role \" r_low\";"},  // a leading blank is the name's
        {TMetadataKind::Gatilhos, "TR_X", "drop trigger TR_X;"},
        {TMetadataKind::Visoes, "v_Grandes", "drop view \"v_Grandes\";"},
        {TMetadataKind::Procedimentos, "P", "drop procedure P;"},
        {TMetadataKind::Funcoes, "ADDONE", "drop external function ADDONE;"},
        // A name from the list reaches the text as an identifier, never as SQL.
        {TMetadataKind::Dominios, "X; drop table T", "drop domain \"X; drop table T\";"},
        {TMetadataKind::Geradores, "SEQ'A", "drop generator \"SEQ'A\";"},
    };
    for (const auto& c : cases) EXPECT_EQ(S::Drop(c.kind, 3, c.name), c.expected);
    EXPECT_THROW(S::Drop(TMetadataKind::Tabelas, 3, "T"), std::invalid_argument);
    EXPECT_THROW(S::Drop(TMetadataKind::TabelasSistema, 3, "T"), std::invalid_argument);
}

// What a script waiting in a two-pass editor creates: the name after CREATE [OR ALTER], RECREATE or
// ALTER and PROCEDURE or TRIGGER, past SET TERM lines and comments, read as a statement reads it.
TEST(ObjectEditorStatements, TheNameAScriptCreates) {
    const struct {
        QString script;
        QString created;
    } cases[] = {
        {"SET TERM ^;\r\nCREATE PROCEDURE P_REAL\r\nAS\r\nBEGIN\r\nEND\r\n^\r\nSET TERM ;^", "P_REAL"},
        {"set term ^ ;\ncreate or alter procedure p_real as begin end^", "P_REAL"},
        {"SET TERM ^;\nCREATE TRIGGER \"tr_ação\" FOR \"t_ação\" BEFORE INSERT AS BEGIN END^",
         QString::fromUtf8("tr_ação")},
        {"/* CREATE PROCEDURE P_COMENTARIO */ RECREATE PROCEDURE \" p\"\"q\" AS BEGIN END", " p\"q"},
        {"-- create procedure x\nALTER TRIGGER TR_X ACTIVE", "TR_X"},
        {"CREATE PROCEDURE \"sem fim", ""},  // no name it reads
        {"CREATE TABLE T (ID INTEGER)", ""},
        {"SELECT 1 FROM RDB$DATABASE", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(S::CreatedName(3, c.script), c.created) << c.script.toStdString();
}
