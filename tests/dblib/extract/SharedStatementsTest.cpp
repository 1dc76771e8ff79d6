// The statements the extractor and the editors' scripts both write, each by one writer: GRANT and
// REVOKE of every shape, and COMMENT ON, in both letter cases, with names that need quotes and names
// that do not.
#include <gtest/gtest.h>

#include "PxoExtractComments.h"
#include "PxoGrant.h"

namespace {

TPxoGrant Make(QStringList privileges, QString kind, QString object, QString granteeKind, QString grantee,
               TGrantOption option = TGrantOption::None, QString column = {}, QString grantedBy = {}) {
    TPxoGrant g;
    g.Privileges = std::move(privileges);
    g.ObjectKind = std::move(kind);
    g.Object = std::move(object);
    g.GranteeKind = std::move(granteeKind);
    g.Grantee = std::move(grantee);
    g.Option = option;
    g.Column = std::move(column);
    g.GrantedBy = std::move(grantedBy);
    return g;
}

// A statement as the writer gives it in upper and in lower case.
struct TWritten {
    TPxoGrant grant;
    QString upper;
    QString lower;
};

void ExpectWritten(QString (*writer)(int, const TPxoGrant&, TSqlCase), const QList<TWritten>& cases) {
    for (const TWritten& c : cases) {
        SCOPED_TRACE(c.upper.toStdString());
        EXPECT_EQ(writer(3, c.grant, TSqlCase::Upper), c.upper);
        EXPECT_EQ(writer(3, c.grant, TSqlCase::Lower), c.lower);
    }
}

}  // namespace

TEST(Grant, EveryShapeInBothCases) {
    const QList<TWritten> cases = {
        {Make({"SELECT"}, {}, "T", "USER", "ANA"), "GRANT SELECT ON T TO USER ANA", "grant select on T to user ANA"},
        {Make({"INSERT", "SELECT"}, {}, "CLIENTE", {}, "R_VENDAS", TGrantOption::Grant),
         "GRANT INSERT, SELECT ON CLIENTE TO R_VENDAS WITH GRANT OPTION",
         "grant insert, select on CLIENTE to R_VENDAS with grant option"},
        // A column list belongs to the word before it: every word of a column privilege names it.
        {Make({"UPDATE", "REFERENCES"}, {}, "Pedidos X", {}, "o'Brien", TGrantOption::Grant, "Nome", "user lower"),
         "GRANT UPDATE (\"Nome\"), REFERENCES (\"Nome\") ON \"Pedidos X\" TO \"o'Brien\" WITH GRANT OPTION "
         "GRANTED BY \"user lower\"",
         "grant update (\"Nome\"), references (\"Nome\") on \"Pedidos X\" to \"o'Brien\" with grant option "
         "granted by \"user lower\""},
        {Make({"EXECUTE"}, "PROCEDURE", "ORDER", "TRIGGER", "TG"), "GRANT EXECUTE ON PROCEDURE \"ORDER\" TO TRIGGER TG",
         "grant execute on procedure \"ORDER\" to trigger TG"},
        {Make({"USAGE"}, "SEQUENCE", "g_Nota", "PACKAGE", "PK"), "GRANT USAGE ON SEQUENCE \"g_Nota\" TO PACKAGE PK",
         "grant usage on sequence \"g_Nota\" to package PK"},
        // A role's membership: the role alone, passed on with the admin option.
        {Make({}, {}, "R", {}, "ANA", TGrantOption::Admin), "GRANT R TO ANA WITH ADMIN OPTION",
         "grant R to ANA with admin option"},
        // The privileges on a kind of object: nothing they are on.
        {Make({"CREATE TABLE"}, {}, {}, "ROLE", "Papel"), "GRANT CREATE TABLE TO ROLE \"Papel\"",
         "grant create table to role \"Papel\""},
        {Make({"ALTER DATABASE"}, {}, {}, {}, "PUBLIC"), "GRANT ALTER DATABASE TO PUBLIC",
         "grant alter database to PUBLIC"},
        // A leading blank is part of a name; a quote inside is doubled.
        {Make({"DELETE"}, {}, " t", "VIEW", "v\"x"), "GRANT DELETE ON \" t\" TO VIEW \"v\"\"x\"",
         "grant delete on \" t\" to view \"v\"\"x\""},
    };
    ExpectWritten(GrantStatement, cases);
    // Dialect 1 knows no quoted names: upper case, unquoted.
    EXPECT_EQ(GrantStatement(1, Make({"SELECT"}, {}, "t", {}, "ana")), "GRANT SELECT ON T TO ANA");
}

// A revoke takes back what the grant gives, without its option; who granted it is named.
TEST(Grant, RevokesTakeBackTheGrant) {
    const QList<TWritten> cases = {
        {Make({"ALL"}, {}, "CLIENTES", "USER", "U", TGrantOption::Grant), "REVOKE ALL ON CLIENTES FROM USER U",
         "revoke all on CLIENTES from user U"},
        {Make({"EXECUTE"}, "PROCEDURE", "Calc'X", "TRIGGER", "TR"),
         "REVOKE EXECUTE ON PROCEDURE \"Calc'X\" FROM TRIGGER TR",
         "revoke execute on procedure \"Calc'X\" from trigger TR"},
        {Make({}, {}, "Meu Papel", {}, "Ana", TGrantOption::Admin), "REVOKE \"Meu Papel\" FROM \"Ana\"",
         "revoke \"Meu Papel\" from \"Ana\""},
        {Make({"UPDATE"}, {}, "T", {}, "U", TGrantOption::None, "C", "BIA"),
         "REVOKE UPDATE (C) ON T FROM U GRANTED BY BIA", "revoke update (C) on T from U granted by BIA"},
    };
    ExpectWritten(RevokeStatement, cases);
}

TEST(Grant, PrivilegeWordsOfTheCatalogsLetters) {
    const std::pair<QString, QString> cases[] = {
        {"S", "SELECT"},     {"I", "INSERT"},  {"U", "UPDATE"}, {"D", "DELETE"},
        {"R", "REFERENCES"}, {"X", "EXECUTE"}, {"G", "USAGE"},  {"M", ""},
        {"C", ""},           {"s", ""},        {"", ""},
    };
    for (const auto& [letter, word] : cases) EXPECT_EQ(PrivilegeWord(letter), word) << letter.toStdString();
}

TEST(CommentStatement, EveryTargetInBothCases) {
    const struct {
        const char* word;
        QString object, sub, text;
        QString upper, lower;
    } cases[] = {
        {"TABLE", "T", {}, "a 'table'", "COMMENT ON TABLE T IS 'a ''table'''", "comment on table T is 'a ''table'''"},
        {"COLUMN", "Produto", "Descrição", "d", "COMMENT ON COLUMN \"Produto\".\"Descrição\" IS 'd'",
         "comment on column \"Produto\".\"Descrição\" is 'd'"},
        {"PROCEDURE PARAMETER", "P", "ORDER", "p", "COMMENT ON PROCEDURE PARAMETER P.\"ORDER\" IS 'p'",
         "comment on procedure parameter P.\"ORDER\" is 'p'"},
        {"INDEX",
         " ix",
         {},
         "key;\nline",
         "COMMENT ON INDEX \" ix\" IS 'key;\nline'",
         "comment on index \" ix\" is 'key;\nline'"},
        {"DATABASE",
         {},
         {},
         "Ida e volta",
         "COMMENT ON DATABASE IS 'Ida e volta'",
         "comment on database is 'Ida e volta'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper.toStdString());
        EXPECT_EQ(CommentStatement(3, c.word, c.object, c.sub, c.text), c.upper);
        EXPECT_EQ(CommentStatement(3, c.word, c.object, c.sub, c.text, TSqlCase::Lower), c.lower);
    }
}
