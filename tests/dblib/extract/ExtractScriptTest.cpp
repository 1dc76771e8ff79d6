// The order of a script's pieces: each after what it uses, routines declared before their bodies,
// descriptions after all of their object; the pieces of chosen objects; SET TERM around PSQL.
#include <gtest/gtest.h>

#include "PxoExtractScript.h"
#include "QtPrinters.h"
#include "StringList.h"

// CreationOrder takes a count and, for each position, the positions it uses, and returns every
// position once, each after what it uses where it can. In the second case position 0 uses 2, so 2
// comes first, then 0, then 1. Where nothing is used, positions keep their own order.
TEST(ExtractScript, CreationOrderPlacesWhatIsUsedFirst) {
    using TUses = QList<QList<int>>;
    const struct {
        TUses uses;  // by position: the positions it uses
        QList<int> ordered;
    } cases[] = {
        {{{}, {}, {}}, {0, 1, 2}},
        {{{2}, {}, {}}, {2, 0, 1}},
        {{{1}, {2}, {}}, {2, 1, 0}},
        {{{2, 1}, {}, {}}, {2, 1, 0}},                // what it uses in the order given
        {{{7}, {1}}, {0, 1}},                         // what is not listed, itself
        {{{1}, {0}, {0}}, {1, 0, 2}},                 // a cycle still ends
        {{{}, {0}, {1}, {2}, {3}}, {0, 1, 2, 3, 4}},  // a chain
    };
    for (const auto& c : cases) {
        // The count is the number of lists. A used position outside 0..count-1, like 7 in the
        // fifth case, adds nothing, and a position that uses itself stays where it is.
        const QList<int> ordered =
            CreationOrder(static_cast<int>(c.uses.size()), [&](int at) { return c.uses.at(at); });
        EXPECT_EQ(ordered, c.ordered);
    }
    // A long chain of uses does not exhaust the stack.
    const int count = 200000;
    // Position at uses at+1 up to 199999, which uses nothing, so that deepest position must come
    // first and 0 must come last.
    const QList<int> chain =
        CreationOrder(count, [](int at) { return at + 1 < count ? QList<int>{at + 1} : QList<int>{}; });
    EXPECT_EQ(chain.first(), count - 1);
    EXPECT_EQ(chain.last(), 0);
}

namespace {

// Builds a piece of one part whose text is its own name. It has an empty third member, a fifth
// member true only for declarations, and the given uses.
TScriptPiece Piece(TExtractObjectTypes kind, const QString& name, TPiecePart part, QList<TObjectKey> uses = {}) {
    return {kind, name, {}, part, part == TPiecePart::Declaration, {name}, uses};
}

// ScriptOrder returns positions into the list; each becomes "name part", so an expectation reads
// like the script's sequence of pieces.
QStringList Order(const QList<TScriptPiece>& pieces) {
    QStringList order;
    for (const int at : ScriptOrder(pieces)) {
        const TScriptPiece& p = pieces.at(at);
        // Any part other than the three named here prints as comments.
        const char* part = p.Part == TPiecePart::Declaration  ? "decl"
                           : p.Part == TPiecePart::Definition ? "def"
                           : p.Part == TPiecePart::Privileges ? "grants"
                                                              : "comments";
        order << p.Name + " " + part;
    }
    return order;
}

}  // namespace

// ObjectKey pairs a kind with a name, and a use of a routine is met by its declaration. In the
// second case CK uses T and F, so it needs T def and F decl before it, while F def, which uses T,
// may come after CK.
TEST(ExtractScript, PiecesComeAfterWhatTheyUseAcrossKinds) {
    using P = TPiecePart;
    const TObjectKey table = ObjectKey(eoTable, "T");
    const TObjectKey function = ObjectKey(eoFunction, "F");
    const TObjectKey procedure = ObjectKey(eoProcedure, "P");
    const TObjectKey view = ObjectKey(eoView, "V");
    const struct {
        const char* what;
        QList<TScriptPiece> pieces;
        QStringList order;
    } cases[] = {
        {"a function reading a table is defined after it, declared where it was",
         {Piece(eoFunction, "F", P::Declaration), Piece(eoFunction, "F", P::Definition, {table}),
          Piece(eoTable, "T", P::Definition)},
         {"F decl", "T def", "F def"}},
        {"a table whose check calls a function needs its declaration only",
         {Piece(eoTable, "T", P::Definition), Piece(eoChecks, "CK", P::Definition, {table, function}),
          Piece(eoFunction, "F", P::Declaration, {}), Piece(eoFunction, "F", P::Definition, {table})},
         {"T def", "F decl", "CK def", "F def"}},
        {"a view on a procedure, a procedure using a view",
         {Piece(eoView, "V", P::Definition, {procedure}), Piece(eoProcedure, "P", P::Declaration),
          Piece(eoProcedure, "P", P::Definition, {view}), Piece(eoProcedure, "Q", P::Definition, {view})},
         {"P decl", "V def", "P def", "Q def"}},
        {"routines calling each other",
         {Piece(eoProcedure, "P", P::Definition, {function}), Piece(eoProcedure, "P", P::Declaration),
          Piece(eoFunction, "F", P::Definition, {procedure}), Piece(eoFunction, "F", P::Declaration)},
         {"P decl", "F decl", "P def", "F def"}},
        {"grants after their object and grantee, descriptions after the definition",
         {Piece(eoProcedure, "P", P::Comments), Piece(eoTable, "T", P::Privileges, {procedure}),
          Piece(eoProcedure, "P", P::Definition), Piece(eoProcedure, "P", P::Declaration),
          Piece(eoTable, "T", P::Definition)},
         {"P decl", "P def", "P comments", "T def", "T grants"}},
        {"a name of another space is another object",
         {Piece(eoView, "X", P::Definition, {ObjectKey(eoProcedure, "X")}), Piece(eoTable, "X", P::Definition)},
         {"X def", "X def"}},
    };
    // The case's description is printed when its order differs.
    for (const auto& c : cases) EXPECT_EQ(Order(c.pieces), c.order) << c.what;
}

// ChosenPieces keeps the pieces of the chosen keys and of what they use, in the list's own order.
// Choosing D brings CI's definition and comments but not OUTRA. A key with an empty name picks its
// kind's nameless grants: {eoTable, ""} brings the table's, while eoView's stays out.
TEST(ExtractScript, ChosenObjectsBringTheirGrantsCommentsAndCollations) {
    using P = TPiecePart;
    const QList<TScriptPiece> pieces = {
        Piece(eoCollation, "CI", P::Definition),
        Piece(eoCollation, "OUTRA", P::Definition),
        Piece(eoDomain, "D", P::Definition, {ObjectKey(eoCollation, "CI")}),
        Piece(eoTable, "T", P::Definition),
        Piece(eoView, "T2", P::Definition),
        Piece(eoTable, "T", P::Privileges),
        Piece(eoTable, "", P::Privileges),
        Piece(eoView, "", P::Privileges),
        Piece(eoDomain, "D", P::Comments),
        Piece(eoCollation, "CI", P::Comments),
        Piece(eoDatabase, "", P::Comments),
    };
    const auto names = [](const QList<TScriptPiece>& chosen) {
        QStringList list;
        for (const TScriptPiece& p : chosen) list << QString::number(p.Kind) + ":" + p.Name;
        return list;
    };
    // Kinds appear as numbers because names writes p.Kind with QString::number.
    const QString collation = QString::number(eoCollation), domain = QString::number(eoDomain),
                  table = QString::number(eoTable), view = QString::number(eoView),
                  database = QString::number(eoDatabase);
    EXPECT_EQ(names(ChosenPieces(pieces, {{eoDomain, "D"}})),
              QStringList({collation + ":CI", domain + ":D", domain + ":D", collation + ":CI"}));
    EXPECT_EQ(names(ChosenPieces(pieces, {{eoTable, "T"}, {eoTable, ""}})),
              QStringList({table + ":T", table + ":T", table + ":"}));
    EXPECT_EQ(names(ChosenPieces(pieces, {{eoView, "T2"}, {eoDatabase, ""}})),
              QStringList({view + ":T2", database + ":"}));
}

// WriteScript writes each text line in the order given. It opens SET TERM before a run of pieces
// whose fifth member is true and closes it when a piece without it follows or the list ends. The
// procedure declaration and the trigger share one pair.
TEST(ExtractScript, PsqlPiecesRunBetweenSetTermLines) {
    const QList<TScriptPiece> pieces = {
        {eoTable, "T", {}, TPiecePart::Definition, false, {"CREATE TABLE T (A INTEGER);"}, {}},
        {eoProcedure, "P", {}, TPiecePart::Declaration, true, {"CREATE PROCEDURE P AS BEGIN END ^"}, {}},
        {eoTrigger, "TR", {}, TPiecePart::Definition, true, {"CREATE TRIGGER TR FOR T AS BEGIN END ^"}, {}},
        {eoTable, "T", {}, TPiecePart::Comments, false, {"COMMENT ON TABLE T IS 'x';"}, {}},
        {eoProcedure, "P", {}, TPiecePart::Definition, true, {"ALTER PROCEDURE P AS BEGIN END ^"}, {}},
    };
    TStringList items;
    WriteScript(items, pieces);
    EXPECT_EQ(items.Lines(),
              QStringList({"CREATE TABLE T (A INTEGER);", "SET TERM ^ ;", "CREATE PROCEDURE P AS BEGIN END ^",
                           "CREATE TRIGGER TR FOR T AS BEGIN END ^", "SET TERM ; ^", "COMMENT ON TABLE T IS 'x';",
                           "SET TERM ^ ;", "ALTER PROCEDURE P AS BEGIN END ^", "SET TERM ; ^"}));
}
