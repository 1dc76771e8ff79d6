// The template's drop texts and where the list goes for a name asked for.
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
        {TMetadataKind::Papeis, " R ", "drop role R;"},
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

TEST(ObjectEditorStatements, LocateRowPrefersTheExactName) {
    const QStringList ascending = {"CLIENTE", "CLIENTES", "PEDIDO"};
    const QStringList descending = {"PEDIDO", "CLIENTES", "CLIENTE                        "};  // as CHAR columns read
    const QStringList twins = {"G_LOW", "Minha Visão", "g_low"};  // binary order: capitals first
    const struct {
        QStringList names;
        QString wanted;
        qsizetype row;
        qsizetype listed;  // ListedRow: no prefix
        qsizetype exact;   // ExactRow
    } cases[] = {
        {ascending, "CLIENTE", 0, 0, 0},
        {descending, "CLIENTE", 2, 2, 2},
        {descending, "cliente", 2, 2, -1},
        {descending, " CLIENTE ", 2, 2, 2},
        // No exact name: the first by prefix in the list's order.
        {descending, "CLI", 1, -1, -1},
        {ascending, "cli", 0, -1, -1},
        {ascending, "PEDIDOS", -1, -1, -1},
        {ascending, "", -1, -1, -1},
        {{}, "CLIENTE", -1, -1, -1},
        // The exact twin, though another one matches in any case before it.
        {twins, "g_low", 2, 2, 2},
        {twins, "G_LOW", 0, 0, 0},
        {twins, "g_Low", 0, 0, -1},  // no exact one: the first in any case
        {twins, "MINHA VISÃO", 1, 1, -1},
        {twins, "g_l", 0, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S::LocateRow(c.names, c.wanted), c.row) << c.wanted.toStdString();
        EXPECT_EQ(S::ListedRow(c.names, c.wanted), c.listed) << c.wanted.toStdString();
        EXPECT_EQ(S::ExactRow(c.names, c.wanted), c.exact) << c.wanted.toStdString();
        if (c.exact < 0) continue;
        // Found exactly, the rows read so far decide: whatever the list goes on with, both rows stay.
        const QStringList longer = c.names + QStringList{"OUTRO", c.wanted.trimmed(), c.wanted.trimmed() + "S"};
        EXPECT_EQ(S::LocateRow(longer, c.wanted), c.exact) << c.wanted.toStdString();
        EXPECT_EQ(S::ListedRow(longer, c.wanted), c.exact) << c.wanted.toStdString();
        // Searched from a later row, only the later rows count.
        EXPECT_EQ(S::ExactRow(longer, c.wanted, c.names.size()), c.names.size() + 1) << c.wanted.toStdString();
    }
}
