// foundation/datamodule/FailureCauses.h — why a connection, a server operation or a tool run failed,
// in the program's words: the cause read from the server's error codes and from its, the client's or
// a tool's English text, and the Portuguese sentence that names it above that text.
#pragma once
#include <QString>

class EPxoError;

enum class TFailureCause {
    Unknown,         // none of the others: the server's or the tool's text says what it is
    NoSpace,         // the disk (or the file's size limit) is full
    NoPermission,    // the file or its folder may not be written or read (read-only, no right)
    ConnectionLost,  // the server is gone or cannot be reached, or it cut the attachment
    FileExists,      // the file to create is there already
    FileMissing,     // the file, or its folder, is not there
    WrongLogin,      // the server does not know the user name with that password
};

namespace FailureCauses {

// The program's words for an error that met the connection gone.
extern const QString kConexaoPerdida;

// The cause of a server's or the client library's error: its status codes first, then its text.
// The library's "DB is not open" is a lost connection: the program runs no step that needs the
// database without one open.
TFailureCause CauseOf(const EPxoError& error);
// The cause a text tells: a server's message, a tool's output, the system's words for a file error.
TFailureCause CauseOfText(const QString& text);
// True when the connection the error met is gone (CauseOf is ConnectionLost).
bool ConnectionLost(const EPxoError& error);

// The sentence that names the cause; for Unknown, "A operação não foi concluída.".
QString Sentence(TFailureCause cause);
// Sentence(cause), a blank line and the text below it, as an error box shows them; the sentence
// alone for a blank text.
QString Described(TFailureCause cause, const QString& text);

// Which statement of a script failed: "A instrução da linha <line> do roteiro falhou: " and its
// first words (blanks and line breaks made single blanks; a long one cut after a word, with "…").
QString FailedStatement(int line, const QString& statement);

}  // namespace FailureCauses
