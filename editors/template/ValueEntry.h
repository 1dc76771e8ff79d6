// editors/template/ValueEntry.h — the texts typed into a default or a check box, written as a
// statement writes them: a default as the user means it, whatever the type, and a check with or
// without its keyword. Pure: the words the server takes where a DEFAULT stands are held here once.
#pragma once
#include <QList>
#include <QString>

#include "PxoDataType.h"

// A context variable a DEFAULT takes, as the server names it.
struct TContextVariable {
    QString Name;    // "CURRENT_DATE", "USER", ...
    bool Precision;  // takes the digits of its seconds' fraction: "CURRENT_TIMESTAMP(3)"
    int MostDigits;  // and at most so many
};
// Every one of them (CURRENT_CONNECTION, CURRENT_DATE, ..., LOCALTIMESTAMP, USER).
const QList<TContextVariable>& ContextVariables();
// The words a DEFAULT takes that are values of their own beside the context variables: NULL and
// the boolean literals.
const QStringList& ValueWords();

// A default as typed, read: the text after DEFAULT, and why what was typed is no value of the type.
struct TTypedValue {
    QString sql;      // "" for no default; what was typed when it is no value (problem says why)
    QString problem;  // "O campo "Valor Padrão" deve conter ..."; empty when made
    // The same value at every insert (a literal, a number, TRUE, FALSE or UNKNOWN), so that whether
    // it is one of the declared type can be asked now (DefaultRefusal): NULL and a context variable
    // are not.
    bool constant = false;
    bool Made() const { return problem.isEmpty(); }
};
// What the user means by the text typed into a default box of a column or domain of the kind:
// - blanks: no default; a leading DEFAULT (as the editors show an existing default) is not written twice;
// - NULL, a context variable (with its precision), TRUE, FALSE or UNKNOWN: as typed, unquoted;
// - a literal already written as one ('it''s', _UTF8 'x', DATE '2024-01-31', X'41', q'{a'b}'): as typed;
// - a number as the server reads one (-1.5, 2E3, 0x1F, within its 64 bits): as typed for a numeric,
//   boolean or named type (a domain);
// - anything else: quoted once (inner quotes doubled) for a text, date, time or blob type; no value of
//   a numeric or boolean type, nor of a domain, whose literals this cannot tell.
// The words in any letter case.
TTypedValue ReadDefault(TPxoTypeKind kind, const QString& typed);
// The text after DEFAULT for the typed text: the one ReadDefault makes (as typed when it makes none).
QString DefaultSql(TPxoTypeKind kind, const QString& typed);
// What the default box says of a constant the server makes no value of the type from: the field's
// sentence above the server's text.
QString DefaultRefused(const QString& type, const QString& serverText);

// "CHECK (VALUE > 0)" for "VALUE > 0" and for a check typed with its keyword, as the editors show an
// existing one ("CHECK (VALUE > 0)", "check(value > 0)"); "" for blanks. A condition ending in a "--"
// comment has its line closed before the parenthesis.
QString CheckClause(const QString& typed);
