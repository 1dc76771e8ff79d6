// foundation/datamodule/FailureCauses.h — why a connection, a server operation, a statement or a tool
// run failed, in the program's words: the cause read from the server's error codes and from its, the
// client's or a tool's English text, and the Portuguese sentence that names it above that text. The
// causes and their sentences, and those of the system and of transfers, are in FailureCause.h.
#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "FailureCause.h"

class EPxoError;

namespace FailureCauses {

// The cause of a server's or the client library's error: its status codes first, the most specific
// (the last) that names a cause deciding, then its text. The library's "DB is not open" is a lost
// connection: the program runs no step that needs the database without one open.
TFailureCause CauseOf(const EPxoError& error);
// The cause one server status code names by itself; nothing for a code that names none.
std::optional<TFailureCause> CauseOfCode(int code);
// The cause a text tells: a server's message, a tool's output, the system's words for a file error.
TFailureCause CauseOfText(const QString& text);
// True when the attachment the error met is gone: the connection was lost or the server ended it
// (also when it ended it because the database was shut down).
bool ConnectionLost(const EPxoError& error);

// What an error box shows for an error of the database library: the sentence of its cause above the
// library's or the server's text, the program's words alone for a lost connection, the statement of
// a script that failed above them; "" for an error of no known cause outside a script.
QString Describe(const EPxoError& error);

// The console's text of a server error by its status codes, primary first: the most specific code
// of the console's table decides (a division by zero comes under the generic arithmetic code, its own
// code after it); else a cause of its own, its sentence above the message; else "Erro: ", the
// primary code, ": " and the message.
QString ErrorDisplayText(const QList<int>& statusCodes, const QString& message);

// Which statement of a script failed: "A instrução da linha <line> do roteiro falhou: " and its
// first words (blanks and line breaks made single blanks; a long one cut after a word, with "…").
QString FailedStatement(int line, const QString& statement);

}  // namespace FailureCauses
