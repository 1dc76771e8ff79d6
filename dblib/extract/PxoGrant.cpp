/*
 * Writes GRANT and REVOKE text from a TPxoGrant through TWords, which cases each keyword by the
 * chosen TSqlCase and quotes each name for the dialect. Both statements share the
 * privileges-and-object part and the GRANTED BY tail, while only GRANT adds a WITH GRANT or WITH
 * ADMIN OPTION clause. PrivilegeWord maps a catalog privilege letter to its SQL word.
 */
#include "PxoGrant.h"

#include "PxoUtils.h"

namespace {

class TWords {
public:
    TWords(int dialect, TSqlCase words) : FDialect(dialect), FWords(words) {}
    QString Word(const QString& word) const { return InSqlCase(FWords, word); }
    QString Name(const QString& name) const { return QuoteIdentifierIfNeeded(FDialect, name); }
    // "KIND name", or the name alone.
    QString Named(const QString& kind, const QString& name) const {
        return kind.isEmpty() ? Name(name) : Word(kind) + " " + Name(name);
    }
    // What is granted, and on what: "SELECT, UPDATE (C) ON T", "EXECUTE ON PROCEDURE P", "R".
    QString What(const TPxoGrant& g) const {
        // With no privileges the grant is a role membership, so only the role's name, held in
        // Object, is written.
        if (g.Privileges.isEmpty()) return Name(g.Object);
        // A column list belongs to the word before it: each word of a column privilege names it.
        const QString column = g.Column.isEmpty() ? QString() : " (" + Name(g.Column) + ")";
        QStringList privileges;
        for (const QString& privilege : g.Privileges) privileges << Word(privilege) + column;
        QString what = privileges.join(", ");
        // The ON part is left out when Object is empty, as for a privilege on a kind of object
        // such as CREATE TABLE.
        if (!g.Object.isEmpty()) what += " " + Word("ON") + " " + Named(g.ObjectKind, g.Object);
        return what;
    }
    QString GrantedBy(const TPxoGrant& g) const {
        return g.GrantedBy.isEmpty() ? QString() : " " + Word("GRANTED BY") + " " + Name(g.GrantedBy);
    }

private:
    int FDialect;
    TSqlCase FWords;
};

}  // namespace

QString GrantStatement(int dialect, const TPxoGrant& grant, TSqlCase words) {
    const TWords w(dialect, words);
    const QString option = grant.Option == TGrantOption::Grant   ? " " + w.Word("WITH GRANT OPTION")
                           : grant.Option == TGrantOption::Admin ? " " + w.Word("WITH ADMIN OPTION")
                                                                 : QString();
    // Example: Privileges {SELECT}, Object T, GranteeKind USER, Grantee ANA and option Grant give
    // "GRANT SELECT ON T TO USER ANA WITH GRANT OPTION".
    return w.Word("GRANT") + " " + w.What(grant) + " " + w.Word("TO") + " " +
           w.Named(grant.GranteeKind, grant.Grantee) + option + w.GrantedBy(grant);
}

QString RevokeStatement(int dialect, const TPxoGrant& grant, TSqlCase words) {
    const TWords w(dialect, words);
    return w.Word("REVOKE") + " " + w.What(grant) + " " + w.Word("FROM") + " " +
           w.Named(grant.GranteeKind, grant.Grantee) + w.GrantedBy(grant);
}

QString PrivilegeWord(const QString& letter) {
    static const struct {
        const char* letter;
        const char* word;
    } words[] = {{"S", "SELECT"},     {"I", "INSERT"},  {"U", "UPDATE"}, {"D", "DELETE"},
                 {"R", "REFERENCES"}, {"X", "EXECUTE"}, {"G", "USAGE"}};
    // A linear search over the seven letters; any unmatched letter, an empty one included, yields
    // an empty string.
    for (const auto& w : words)
        if (letter == QLatin1String(w.letter)) return QString::fromLatin1(w.word);
    return {};
}
