// dblib/PxoUtils.h — object names by SQL dialect, random digits and integer helpers.
#pragma once
#include <QSet>
#include <QString>

#include "PxoSQLLiterals.h"  // QuotedLiteral, where the literal writers live

// The name as the catalog stores it: dialect 1 upper-cases; otherwise a quoted name
// loses its outer characters and halves doubled quotes, an unquoted one is upper-cased.
QString NormalizeIdentifier(int dialect, const QString& name);
// The name as a statement needs it: dialect 1 trimmed in upper case, otherwise between
// double quotes with inner double quotes doubled.
QString QuoteIdentifierForDialect(int dialect, const QString& name);
// The server's reserved words (Firebird 3), upper case: unquoted, each is read as the keyword.
const QSet<QString>& ReservedWords();
// The name as generated SQL writes it: a regular upper-case name that is no reserved word stays
// as it is, so ordinary names read as before; any other name is quoted as above.
QString QuoteIdentifierIfNeeded(int dialect, const QString& name);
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
