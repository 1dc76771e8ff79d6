// dblib/statement/PxoParseErrors.h — every error the library's reading of SQL text reports (the
// statement scanner's and the script reader's), each raised as client error 55 ("SQL Parse Error"):
// the list, their texts as the library writes them, and the kind of an error raised.
#pragma once
#include <QString>
#include <optional>

class EPxoError;

enum class TPxoParseError {
    EofInComment,           // a statement ends inside a block comment
    EofInString,            // a statement or a script ends inside quotes
    ParameterNameExpected,  // a ":" of a statement is followed by no parameter name
    InvalidStatement,       // a script command of the wrong form (SET TERM, SET SQL DIALECT, ...)
    InvalidComment,         // a script ends inside a comment
    InputInUse,             // an INPUT file that is already being read (it would read itself for ever)
    InputUnreadable,        // an INPUT file that cannot be opened
};

inline constexpr TPxoParseError kPxoParseErrors[] = {
    TPxoParseError::EofInComment,     TPxoParseError::EofInString,    TPxoParseError::ParameterNameExpected,
    TPxoParseError::InvalidStatement, TPxoParseError::InvalidComment, TPxoParseError::InputInUse,
    TPxoParseError::InputUnreadable,
};

// The error's text: for an INPUT file, its name (and why it cannot be opened) filled in.
QString PxoParseErrorText(TPxoParseError error, const QString& fileName = {}, const QString& reason = {});
// The kind of an error the library raised for an SQL text it could not read; nothing for another.
std::optional<TPxoParseError> PxoParseErrorOf(const EPxoError& error);
