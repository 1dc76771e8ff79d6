/*
 * Turns a failure into one TFailureCause and the Portuguese sentence shown for it. Each CauseOf
 * function reads one kind of report and maps it to a cause: a system error code, the system's
 * error text, a libcurl result code, an HTTP status or the verb of a refused mail command.
 * Sentence names the cause, and Described puts that sentence above the report's own text.
 * SystemErrorText and SystemTextDescribed chain the two steps for the system's reports.
 * CauseOfSystemText builds its table of texts from CauseOfSystemError, so a code mapped there
 * becomes recognizable in text as well.
 */
#include "FailureCause.h"

#include <curl/curl.h>

#include <QList>

#include <cerrno>
#include <cstring>

namespace FailureCauses {

// EHWPOISON is the highest code in the Linux errno list, and CauseOfSystemText reads every code's
// text up to this bound.
const int kLastSystemError = EHWPOISON;

// Shared through the header, so any place that reports the connection gone shows the same words as
// Sentence(ConnectionLost).
const QString kConexaoPerdida =
    QString::fromUtf8("A conexão com o banco de dados foi perdida. Reabra o banco de dados.");

// One fixed sentence per cause; callers add the failure's detail below it with Described.
QString Sentence(TFailureCause cause) {
    using C = TFailureCause;
    // The switch names every enumerator and has no default, so a compiler warning about unhandled
    // enumerators points at a cause added without a sentence. Unknown, and any value outside the
    // enumeration, reach the generic sentence after the switch.
    switch (cause) {
        case C::NoSpace:
            return QString::fromUtf8("Não há espaço livre no disco para gravar o arquivo.");
        case C::NoPermission:
            return QString::fromUtf8(
                "Sem permissão para gravar ou ler o arquivo: a pasta é somente leitura ou não dá acesso a ele.");
        case C::ConnectionLost:
            return kConexaoPerdida;
        case C::FileExists:
            return QString::fromUtf8("O arquivo de destino já existe.");
        case C::FileMissing:
            return QString::fromUtf8("O arquivo ou a sua pasta não existe.");
        case C::WrongLogin:
            return QString::fromUtf8("Usuário ou senha inválidos: o servidor recusou o acesso.");
        case C::ServerUnreachable:
            return QString::fromUtf8(
                "Não foi possível conectar ao servidor: ele não está em execução, recusou a conexão ou não pode "
                "ser alcançado neste endereço e porta.");
        case C::DatabaseShutdown:
            return QString::fromUtf8(
                "O banco de dados está em shutdown (fechado para manutenção): o servidor não aceita conexões a "
                "ele até que volte a ficar online.");
        case C::DatabaseInUse:
            return QString::fromUtf8(
                "O banco de dados está em uso por outras conexões, e a operação precisa dele com uso exclusivo.");
        case C::ObjectInUse:
            return QString::fromUtf8("O objeto ou o registro está em uso por outra transação.");
        case C::NotADatabase:
            return QString::fromUtf8(
                "O arquivo não é um banco de dados que este servidor possa abrir: não é um banco Firebird, ou é "
                "de uma versão (ODS) que ele não reconhece.");
        case C::NotABackup:
            return QString::fromUtf8("O arquivo não é um backup do Firebird, ou está incompleto ou danificado.");
        case C::PageSize:
            return QString::fromUtf8("O tamanho de página indicado não é aceito pelo servidor.");
        case C::KeySize:
            return QString::fromUtf8("A chave de um índice passa do limite que o tamanho de página do banco permite.");
        case C::NoPrivilege:
            return QString::fromUtf8("O usuário não tem permissão para esta operação.");
        case C::ServerRefused:
            return QString::fromUtf8("O servidor de banco de dados recusou a operação.");
        case C::ReadOnlyDatabase:
            return QString::fromUtf8("O banco de dados está no modo somente leitura e não aceita alterações.");
        case C::FileTooLarge:
            return QString::fromUtf8("O arquivo passaria do tamanho máximo que o disco ou o sistema permitem.");
        case C::IsAFolder:
            return QString::fromUtf8("O caminho indicado é de uma pasta, não de um arquivo.");
        case C::NotAFolder:
            return QString::fromUtf8("Uma parte do caminho indicado não é uma pasta.");
        case C::NameTooLong:
            return QString::fromUtf8(
                "O caminho ou um dos seus nomes é longo demais, ou as suas ligações simbólicas formam um ciclo.");
        case C::DiskError:
            return QString::fromUtf8("O disco falhou ao ler ou gravar os dados.");
        case C::TooManyFiles:
            return QString::fromUtf8("Há arquivos abertos demais no programa ou no sistema.");
        case C::NoMemory:
            return QString::fromUtf8("A memória do sistema se esgotou.");
        case C::FileBusy:
            return QString::fromUtf8("O arquivo está em uso ou bloqueado por outro programa.");
        case C::SystemRefused:
            return QString::fromUtf8("O sistema recusou a operação com o arquivo.");
        case C::HostNotFound:
            return QString::fromUtf8("O nome do servidor não foi encontrado: confira o endereço.");
        case C::TimedOut:
            return QString::fromUtf8("O servidor demorou demais para responder, e a espera terminou.");
        case C::CertificateRefused:
            return QString::fromUtf8(
                "O certificado do servidor não foi aceito: não vale para esse nome, venceu ou não é de uma "
                "autoridade confiável.");
        case C::TlsFailed:
            return QString::fromUtf8(
                "Não foi possível estabelecer a conexão segura (TLS 1.2 ou mais recente) com o servidor.");
        case C::RecipientRefused:
            return QString::fromUtf8("O servidor de e-mail recusou um destinatário.");
        case C::SenderRefused:
            return QString::fromUtf8("O servidor de e-mail recusou o endereço do remetente.");
        case C::MessageRefused:
            return QString::fromUtf8("O servidor de e-mail recusou a mensagem.");
        case C::NotFoundOnServer:
            return QString::fromUtf8("O arquivo não foi encontrado no site.");
        case C::AccessRefused:
            return QString::fromUtf8("O site recusou o acesso ao arquivo.");
        case C::ServerFailed:
            return QString::fromUtf8("O site respondeu com um erro e não entregou o arquivo.");
        case C::TransferCut:
            return QString::fromUtf8("A conexão com o servidor caiu antes do fim da transferência.");
        case C::BadReply:
            return QString::fromUtf8("O servidor respondeu de um modo inesperado.");
        case C::BadAddress:
            return QString::fromUtf8("O endereço não é válido ou usa um protocolo que o programa não aceita.");
        case C::TooManyRedirects:
            return QString::fromUtf8("O site redirecionou o pedido vezes demais.");
        case C::TransferFailed:
            return QString::fromUtf8("A transferência não foi concluída.");
        case C::Unknown:
            break;
    }
    // The sentence for Unknown and for any value no case matched.
    return QString::fromUtf8("A operação não foi concluída.");
}

// Example: Described(NoSpace, "No space left on device") gives the NoSpace sentence, an empty line
// and that text. An empty text, or one of blanks only, gives the sentence alone; a non-blank text
// is appended untrimmed.
QString Described(TFailureCause cause, const QString& text) {
    const QString sentence = Sentence(cause);
    return text.trimmed().isEmpty() ? sentence : sentence + "\n\n" + text;
}

// Several codes share one cause when the user meets them the same way. Any code not listed,
// including 0 and negative values, falls to SystemRefused.
TFailureCause CauseOfSystemError(int error) {
    using C = TFailureCause;
    switch (error) {
        // EDQUOT is the user's quota running out, reported like a full disk.
        case ENOSPC:
        case EDQUOT:
            return C::NoSpace;
        case EACCES:
        case EPERM:
        // EROFS, a read-only file system, is reported as a permission matter.
        case EROFS:
            return C::NoPermission;
        case ENOENT:
        // ENXIO, ENODEV and ENOMEDIUM mean the device behind the path is absent, so the file
        // counts as missing.
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return C::FileMissing;
        case EEXIST:
        case ENOTEMPTY:  // a folder with files where the file would go
            return C::FileExists;
        case EFBIG:
        case EOVERFLOW:
            return C::FileTooLarge;
        case EISDIR:
            return C::IsAFolder;
        case ENOTDIR:
            return C::NotAFolder;
        case ENAMETOOLONG:
        case ELOOP:
            return C::NameTooLong;
        case EMFILE:
        case ENFILE:
            return C::TooManyFiles;
        case ENOMEM:
        case ENOBUFS:
            return C::NoMemory;
        case EBUSY:
        case ETXTBSY:
        // EAGAIN also answers a non-blocking lock attempt on a file another process holds, so it
        // sits with the lock codes.
        case EAGAIN:
        case ENOLCK:
        case EDEADLK:
            return C::FileBusy;
        case EIO:
        case EUCLEAN:
        case EREMOTEIO:
        case EMEDIUMTYPE:
        case ESTALE:  // a network disk's file replaced or gone under the program
        // The link, communication and host codes arise when a network disk's server goes away,
        // which is reported as the disk failing.
        case ENOLINK:
        case ECOMM:
        case EHOSTDOWN:
        case ENOTCONN:
            return C::DiskError;
        default:
            break;
    }
    // SystemRefused carries no detail of its own; the system's text placed under it says what
    // happened.
    return C::SystemRefused;
}

QString SystemErrorText(int error) {
    // No code at all (a call that failed without setting one): the system said nothing more.
    if (error == 0) return Sentence(TFailureCause::SystemRefused);
    // Example: ENOSPC gives the NoSpace sentence above strerror's text for ENOSPC, decoded from
    // the local 8-bit encoding because the C library may translate it.
    return Described(CauseOfSystemError(error), QString::fromLocal8Bit(std::strerror(error)));
}

// Matches the system's texts rather than codes, for libraries that report only strerror's words.
// The first table entry whose text appears in the given text decides, ignoring case, and entries
// keep the order of their codes.
TFailureCause CauseOfSystemText(const QString& text) {
    struct TKnown {
        QString text;
        TFailureCause cause;
    };
    // The system's texts of every code with a cause of its own, read once: the codes run from 1 to
    // the last the system names, a few unnamed ones between them.
    static const QList<TKnown> kKnown = [] {
        QList<TKnown> known;
        for (int error = 1; error <= kLastSystemError; ++error) {
            const TFailureCause cause = CauseOfSystemError(error);
            const QString said = QString::fromLocal8Bit(std::strerror(error));
            // Only codes with a cause of their own are kept. The "Unknown error" texts that glibc
            // gives unnamed codes are left out.
            if (cause != TFailureCause::SystemRefused && !said.startsWith(QLatin1String("Unknown error")))
                known.append({said, cause});
        }
        return known;
    }();
    for (const TKnown& known : kKnown)
        if (text.contains(known.text, Qt::CaseInsensitive)) return known.cause;
    // An empty text, or one containing no known text, gives Unknown; SystemTextDescribed turns
    // that into SystemRefused.
    return TFailureCause::Unknown;
}

QString SystemTextDescribed(const QString& text) {
    const TFailureCause cause = CauseOfSystemText(text);
    // Unknown has only the generic sentence, so the system's general refusal is named instead,
    // with the text below it unless the text is blank.
    return Described(cause == TFailureCause::Unknown ? TFailureCause::SystemRefused : cause, text);
}

// Takes an int so callers need no libcurl header. The cast reads the value as a CURLcode, and any
// code the switch does not list ends as TransferFailed.
TFailureCause CauseOfTransfer(int code) {
    using C = TFailureCause;
    switch (static_cast<CURLcode>(code)) {
        // Success has no cause; asking anyway gives Unknown and its generic sentence.
        case CURLE_OK:
            return C::Unknown;
        // A proxy name that does not resolve counts as HostNotFound, the same as the server's own
        // name.
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
            return C::HostNotFound;
        case CURLE_COULDNT_CONNECT:
        case CURLE_INTERFACE_FAILED:
        case CURLE_NO_CONNECTION_AVAILABLE:
            return C::ServerUnreachable;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return C::TimedOut;
        // Codes about whether the server's certificate or key is believed map to
        // CertificateRefused; codes about setting up TLS itself, below, map to TlsFailed.
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return C::CertificateRefused;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED:
            return C::TlsFailed;
        // A server refusing the remote file to the given user joins the login codes.
        case CURLE_LOGIN_DENIED:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_AUTH_ERROR:
        case CURLE_TFTP_NOSUCHUSER:
            return C::WrongLogin;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_TFTP_NOTFOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return C::NotFoundOnServer;
        case CURLE_TFTP_PERM:
            return C::AccessRefused;
        // libcurl gives this code when the transfer was set to fail on an HTTP error status.
        case CURLE_HTTP_RETURNED_ERROR:
            return C::ServerFailed;
        // The connection broke or went quiet mid-transfer; CURLE_AGAIN is counted with these.
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_AGAIN:
            return C::TransferCut;
        // Replies the client cannot parse, whether from the server, a proxy, an HTTP/2 or HTTP/3
        // stream, or an FTP or RTSP exchange.
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_QUIC_CONNECT_ERROR:
        case CURLE_PROXY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_FTP_WEIRD_PASS_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_PRET_FAILED:
        case CURLE_FTP_BAD_FILE_LIST:
        case CURLE_RTSP_CSEQ_ERROR:
        case CURLE_RTSP_SESSION_ERROR:
            return C::BadReply;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return C::BadAddress;
        case CURLE_TOO_MANY_REDIRECTS:
            return C::TooManyRedirects;
        case CURLE_OUT_OF_MEMORY:
            return C::NoMemory;
        case CURLE_FILESIZE_EXCEEDED:
            return C::FileTooLarge;
        case CURLE_REMOTE_DISK_FULL:
            return C::NoSpace;
        case CURLE_REMOTE_FILE_EXISTS:
            return C::FileExists;
        case CURLE_WRITE_ERROR:  // the caller's own file, whose error is its own text
        case CURLE_READ_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE:
            return C::SystemRefused;
        default:
            break;
    }
    // Any other nonzero code is the library's own failure, for which its text says more.
    return C::TransferFailed;
}

// Meant for a status that is not a success. Anything unmatched, a 5xx or another 4xx, is
// ServerFailed.
TFailureCause CauseOfHttpStatus(long status) {
    using C = TFailureCause;
    // 404 Not Found and 410 Gone.
    if (status == 404 || status == 410) return C::NotFoundOnServer;
    // 401 and 407 ask for credentials and 403 forbids; all three count as the site refusing the
    // file.
    if (status == 401 || status == 403 || status == 407) return C::AccessRefused;
    // 408 is the server's own request timeout, 504 a gateway's.
    if (status == 408 || status == 504) return C::TimedOut;
    // Any 3xx status reaching here gets the redirect sentence.
    if (status >= 300 && status < 400) return C::TooManyRedirects;  // a redirect that was not followed
    return C::ServerFailed;
}

// Only the first word counts, in any letter case: "rcpt to:..." gives RecipientRefused, and an
// empty command gives Unknown.
TFailureCause CauseOfMailRefusal(const QString& command) {
    using C = TFailureCause;
    // section with start and end 0 returns the text before the first space, or the whole command
    // when it has no space.
    const QString verb = command.section(QLatin1Char(' '), 0, 0).toUpper();
    if (verb == QLatin1String("RCPT")) return C::RecipientRefused;
    if (verb == QLatin1String("MAIL")) return C::SenderRefused;
    if (verb == QLatin1String("DATA")) return C::MessageRefused;
    if (verb == QLatin1String("AUTH")) return C::WrongLogin;
    return C::Unknown;
}

}  // namespace FailureCauses
