// platform/core/FailureCause.h — why something failed, in the program's words: the causes it names,
// the Portuguese sentence of each, and the causes read from the system's error codes (a file read or
// written) and from the transfer library's result codes (mail and downloads). The causes a database
// server or a tool tells are read in foundation/datamodule/FailureCauses.h, on the same causes.
#pragma once
#include <QString>

enum class TFailureCause {
    Unknown,         // none of the others: the server's, the tool's or the library's text says what it is
    NoSpace,         // the disk (or the user's quota) is full
    NoPermission,    // the file or its folder may not be written or read (read-only, no right)
    ConnectionLost,  // the server is gone, or it cut the attachment
    FileExists,      // the file to create is there already
    FileMissing,     // the file, or its folder, is not there
    WrongLogin,      // the server does not know the user name with that password
    // A database server's.
    ServerUnreachable,  // no server answers at that address and port (not running, refused, no route)
    DatabaseShutdown,   // the database is shut down: it takes no attachment until it is online again
    DatabaseInUse,      // other attachments hold the database, and the operation needs it alone
    ObjectInUse,        // another transaction holds the object or the row the statement changes
    NotADatabase,       // the file is no database this server opens (another format, another ODS)
    NotABackup,         // the file is no backup of the server's, or one cut short or damaged
    PageSize,           // a page size the server does not take
    KeySize,            // an index key longer than the page size allows
    NoPrivilege,        // the user lacks the right to the object or to the operation
    ReadOnlyDatabase,   // the database is set read-only
    ServerRefused,      // the server refused the statement or the operation for a reason its text gives
    // The system's, for a file.
    FileTooLarge,   // beyond the largest file the disk or the process may have
    IsAFolder,      // the path names a folder where a file is meant
    NotAFolder,     // a part of the path that should be a folder is a file
    NameTooLong,    // the path or one of its names is too long, or its links go round in circles
    DiskError,      // the disk failed to read or write
    TooManyFiles,   // the process or the system has too many files open
    NoMemory,       // the memory ran out
    FileBusy,       // another program holds or locks the file
    SystemRefused,  // the system refused the file operation for a reason of its own (its text below)
    // A transfer's (mail, download).
    HostNotFound,        // the server's name does not resolve
    TimedOut,            // the server took longer to answer than the program waits
    CertificateRefused,  // the server's certificate is not valid for its name, expired or untrusted
    TlsFailed,           // no TLS 1.2 or later could be agreed with the server
    RecipientRefused,    // the mail server refused a recipient
    SenderRefused,       // the mail server refused the sender's address
    MessageRefused,      // the mail server refused the message itself
    NotFoundOnServer,    // the site has no such file
    AccessRefused,       // the site refuses to hand the file over
    ServerFailed,        // the site answered with an error of its own
    TransferCut,         // the connection broke or the server said nothing more before the end
    BadReply,            // the server answered in a way no client understands
    BadAddress,          // the address is not one the program may use (its form, its protocol)
    TooManyRedirects,    // the site sent the request on more times than are followed
    TransferFailed,      // the transfer library failed for a reason of its own (its text below)
};

namespace FailureCauses {

// The program's words for an error that met the connection gone.
extern const QString kConexaoPerdida;

// The sentence that names the cause; for Unknown, "A operação não foi concluída.".
QString Sentence(TFailureCause cause);
// Sentence(cause), a blank line and the text below it, as an error box shows them; the sentence
// alone for a blank text.
QString Described(TFailureCause cause, const QString& text);

// The last error code the system's list (errno.h) names.
extern const int kLastSystemError;

// The cause of the system's error code (errno) met reading or writing a file; SystemRefused for a
// code of no cause of its own.
TFailureCause CauseOfSystemError(int error);
// The sentence of the system's error code and, below it, the system's own text for it.
QString SystemErrorText(int error);
// The cause of the system's error whose own text (strerror, in any letter case) the text holds, by
// the system's list of error codes; Unknown when it holds none with a cause of its own.
TFailureCause CauseOfSystemText(const QString& text);
// The sentence of the cause the system's text tells (SystemRefused when it tells none) and, below
// it, the text: for an error a library reports in the system's words only (a QFile's).
QString SystemTextDescribed(const QString& text);

// The cause of the transfer library's result code (a CURLcode); TransferFailed for a code of no
// cause of its own, Unknown for success.
TFailureCause CauseOfTransfer(int code);
// The cause of a web server's answer with an HTTP status that is no success.
TFailureCause CauseOfHttpStatus(long status);
// The cause of a mail server's refusal of the command (its verb: "MAIL", "RCPT", "DATA", "AUTH");
// Unknown for another command.
TFailureCause CauseOfMailRefusal(const QString& command);

}  // namespace FailureCauses
