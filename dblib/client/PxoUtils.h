// dblib/PxoUtils.h — object names by SQL dialect, random digits and integer helpers.
#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

#include "PxoSQLLiterals.h"  // QuotedLiteral, where the literal writers live

// ---- which object a name is ----
// The catalog keeps names in fixed-length columns: their trailing blanks are padding, never part of a
// name (the server ignores them in a statement too). A leading blank is part of a name.
QString CatalogName(QStringView stored);
// Whether two names name one object: the same characters, letter case and leading blanks counting,
// the catalog's padding aside. The one test of "this is the object", wherever a name is looked for.
bool SameName(QStringView a, QStringView b);
// The first of the names from `from` on that is the name (SameName); -1 when none is.
qsizetype IndexOfName(const QStringList& names, QStringView name, qsizetype from = 0);
// The name as a literal a catalog query compares a name column with: without the padding, leading
// blanks kept.
QString NameLiteral(QStringView name);

// The longest name the server takes: 31 bytes of UTF-8.
inline constexpr int kMaxNameBytes = 31;

// The name a text makes as a statement reads it: between double quotes exactly what they enclose
// (inner doubled quotes halved), case kept; else the text in upper case. Blanks around the text
// are no part of it; a blank text makes no name and no problem (a required field says so). A text
// that makes no name exactly gives the problem, in Portuguese: quotes that do not close, text after
// them, a double quote in an unquoted name, a quoted name that is empty or ends in a blank (which the
// server would drop), a name longer than the server takes; in dialect 1, a name between quotes.
struct TTypedName {
    QString name;
    QString problem;
    bool Made() const { return problem.isEmpty(); }
};
TTypedName ReadTypedName(int dialect, const QString& text);

// The name as the catalog stores it, for names written in code ("rdb$field_name", "\"Minha Coluna\""):
// dialect 1 upper-cases; otherwise as ReadTypedName reads it, any length; empty when it makes none.
QString NormalizeIdentifier(int dialect, const QString& name);
// The name as a statement needs it, without the catalog's padding: dialect 1 trimmed in upper
// case, otherwise between double quotes with inner double quotes doubled.
QString QuoteIdentifierForDialect(int dialect, const QString& name);
// The server's reserved words (Firebird 3 from 3.0.4, LOCALTIME and LOCALTIMESTAMP among them), upper
// case: unquoted, each is read as the keyword. The one list of them in the program.
const QSet<QString>& ReservedWords();
// The name as generated SQL writes it: a regular upper-case name that is no reserved word stays
// as it is, so ordinary names read as before; any other name is quoted as above. Messages and name
// boxes write a name so too, so what is shown reads back as that name (ReadTypedName).
QString QuoteIdentifierIfNeeded(int dialect, const QString& name);
// The name a text written for a statement makes (NormalizeIdentifier), written as generated SQL writes
// it: where a property or a box holds SQL text for a name ("g_low" is G_LOW, "\"g_low\"" is g_low).
QString QuoteTypedIdentifier(int dialect, const QString& text);
// The letter case of the words of a generated statement: the extractor writes them in upper case,
// the editors' scripts in lower case.
enum class TSqlCase { Upper, Lower };
// SQL words, written upper case, in the case asked for.
QString InSqlCase(TSqlCase words, const QString& text);

// "INTEG_n": the name the server gives a constraint declared without one; DDL leaves it to the
// server to give again.
bool IsServerConstraintName(const QString& name);
// " USING [DESCENDING] INDEX name" when a key's statement must name its index: the server names a
// key's index after the constraint (ascending), or "RDB$…" for a key without a name, so any other
// name, or a descending index, was asked for and is asked for again; "" otherwise.
QString UsingIndexClause(int dialect, const QString& constraint, const QString& index, bool descending);

QString RandomDigits(int length);
int RandomBetween(int low, int high);  // low up to but not including high
inline int Max(int a, int b) {
    return a > b ? a : b;
}
inline int Min(int a, int b) {
    return a < b ? a : b;
}
