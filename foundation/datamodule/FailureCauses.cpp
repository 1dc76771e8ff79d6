#include "FailureCauses.h"

#include <QList>
#include <QRegularExpression>

#include "Pxo.h"
#include "PxoParseErrors.h"

namespace FailureCauses {

namespace {

// The library's client error "Cannot perform operation -- DB is not open".
constexpr int kClientDatabaseNotOpen = 15;

struct TCodes {
    TFailureCause cause;
    QList<ISC_STATUS> codes;
};
// The codes of the server's status vectors that name a cause. A vector lists the generic code first
// and the specific ones after it: "Unable to complete network request" is followed by "Failed to
// establish a connection" when the server was never reached and by "Error reading data from the
// connection" when it went away.
const TCodes kByCode[] = {
    {TFailureCause::ConnectionLost,
     {
         isc_bad_db_handle,        // the attachment is no more
         isc_network_error,        // the connection to the server broke (alone, or with a code below)
         isc_net_read_err,         // "Error reading data from the connection"
         isc_net_write_err,        // "Error writing data to the connection"
         isc_conn_lost,            // "Connection lost to pipe server"
         isc_lost_db_connection,   // "connection lost to database"
         isc_att_shutdown,         // the server ended the attachment
         isc_net_server_shutdown,  // the server is stopping
         isc_shutdown_timeout,     // the server is still stopping
     }},
    {TFailureCause::ServerUnreachable,
     {
         isc_net_connect_err,  // "Failed to establish a connection"
         isc_connect_reject,   // the server turned the connection away
         isc_net_init_error,   // the network could not be set up
     }},
    {TFailureCause::HostNotFound, {isc_net_lookup_err}},
    {TFailureCause::WrongLogin,
     {
         isc_login,                    // "Your user name and password are not defined"
         isc_login_same_as_role_name,  // a user named as a role of the database
         isc_svcnouser,                // the services manager needs a user name and a password
     }},
    {TFailureCause::DatabaseShutdown,
     {
         isc_shutdown,    // "database <file> shutdown": closed to attachments, or to all but one
         isc_shutinprog,  // "database <file> shutdown in progress"
     }},
    {TFailureCause::DatabaseInUse,
     {
         isc_shutfail,        // a shutdown that other attachments prevented
         isc_cant_validate,   // "secondary server attachments cannot validate databases"
         isc_gbak_db_in_use,  // a restore that could not replace a database in use
         isc_file_in_use,     // "The file <file> is currently in use by another process"
         isc_already_opened,  // another engine instance has the file open
     }},
    {TFailureCause::ObjectInUse,
     {
         isc_lock_conflict,  // "lock conflict on no wait transaction"
         isc_deadlock,       // a row another transaction changed
         isc_record_lock,    // "requested record lock conflicts with existing lock"
         isc_lock_timeout,   // "lock time-out on wait transaction"
         isc_obj_in_use,     // "object <table> is in use"
     }},
    {TFailureCause::NotADatabase,
     {
         isc_bad_db_format,    // "file <file> is not a valid database"
         isc_wrong_ods,        // "unsupported on-disk structure for file <file>"
         isc_badodsver,        // "incompatible version of on-disk structure"
         isc_gstat_wrong_ods,  // gstat's "Wrong ODS version"
     }},
    {TFailureCause::NotABackup,
     {
         isc_gbak_inv_bkup_ver,       // "Expected backup version 1..10.  Found <n>"
         isc_gbak_inv_bkup_ver2,      // the same, with the versions the server reads
         isc_gbak_missing_bkup_desc,  // "expected backup description record"
         isc_gbak_unexp_eof,          // "unexpected end of file on backup file"
         isc_gbak_bkup_corrupt,       // "backup file <file> might be corrupt"
     }},
    {TFailureCause::PageSize,
     {
         isc_gbak_page_size_toobig,  // "Page size specified (<n>) greater than limit"
         isc_gbak_inv_page_size,     // "expected page size, encountered <text>"
     }},
    {TFailureCause::KeySize,
     {
         isc_keytoobig,    // "key size exceeds implementation restriction for index <name>"
         isc_key_too_big,  // "index key too big"
     }},
    {TFailureCause::NoSpace,
     {
         isc_gbak_disk_space_ex,  // "free disk space exhausted"
         isc_out_of_temp_space,   // "No free space found in temporary directories"
     }},
    {TFailureCause::NoPrivilege,
     {
         isc_no_priv,                      // "no permission for <access> access to <object>"
         isc_dyn_no_priv,                  // "There is no privilege for this operation"
         isc_insufficient_svc_privileges,  // "Service <name> requires SYSDBA permissions"
         isc_grant_nopriv,                 // "user does not have GRANT privileges for operation"
         isc_grant_nopriv_on_base,         // the same on the base table of a view
         isc_no_write_user_priv,           // "User cannot write to RDB$USER_PRIVILEGES"
     }},
    {TFailureCause::NoPermission, {isc_ext_readonly_err}},  // an external table's file read-only
    {TFailureCause::ReadOnlyDatabase, {isc_read_only_database}},
};

// The English words of the server and its tools for each cause, in lower case; the first cause
// whose words a text holds is its cause. Before them, a more specific text of the same words (a
// shutdown that failed because the database is in use, before the database shut down). The system's
// own texts for a file (CauseOfSystemText) come after these.
struct TWords {
    TFailureCause cause;
    const char* pattern;
};
const TWords kByText[] = {
    {TFailureCause::NoSpace,
     "free disk space exhausted|disk full|no free space found in temporary directories|"
     "done with volume"},  // gbak asks for another volume when one is full
    {TFailureCause::DatabaseInUse,
     "database might be in use|cannot validate databases|database shutdown unsuccessful|"
     "is currently in use by another process|already opened with engine instance"},
    {TFailureCause::DatabaseShutdown, "database .*shutdown"},
    {TFailureCause::HostNotFound, "failed to locate host machine"},
    {TFailureCause::ServerUnreachable,
     "failed to establish a connection|connection refused|"
     "connection rejected by remote interface|error initializing the network software"},
    {TFailureCause::ConnectionLost,
     "unable to complete network request|invalid database handle|error reading data from the connection|"
     "error writing data to the connection|connection shutdown|connection lost|server is shutdown|"
     "shutdown is still in progress"},
    {TFailureCause::FileExists, "database .* already exists"},
    {TFailureCause::WrongLogin,
     "your user name and password are not defined|user name and password are required|"
     "is same as one of the sql role name"},
    {TFailureCause::NotADatabase,
     "is not a valid database|on-disk structure|file size is less than expected|wrong ods version"},
    {TFailureCause::NotABackup,
     "expected backup (description record|version|start time)|unexpected end of file on backup file|"
     "backup file .* might be corrupt"},
    {TFailureCause::PageSize, "page size specified .* greater than limit|expected page size"},
    {TFailureCause::KeySize, "key size exceeds implementation restriction|index key too big"},
    {TFailureCause::ObjectInUse,
     "lock conflict on no wait transaction|deadlock|lock time-out on wait transaction|object .* is in use|"
     "requested record lock conflicts"},
    {TFailureCause::NoPrivilege,
     "no permission for .* access|there is no privilege for this operation|requires sysdba permissions|"
     "does not have grant privileges|cannot write to rdb\\$user_privileges"},
    {TFailureCause::NoPermission, "file is readonly or is on a read only medium"},
    {TFailureCause::ReadOnlyDatabase, "attempted update on read-only database"},
};

// The console's own texts of a few server codes.
struct TConsoleText {
    ISC_STATUS code;
    const char* text;
};
const TConsoleText kConsoleTexts[] = {
    {isc_arith_except, "Erro: Truncamento de texto!"},
    {isc_no_priv, "Erro: Sem permissão de acesso remoto à base de dados!"},
    {isc_foreign_key, "Erro: Violação de integridade!"},
    {isc_unique_key_violation, "Erro: Registro duplicado!"},
    {isc_exception_float_divide_by_zero, "Erro: Erro de divisão de decimal por zero!"},
    {isc_exception_integer_divide_by_zero, "Erro: Divisão de inteiro por zero!"},
    {isc_gbak_string_trunc, "Erro: Texto truncado!"},
};

// The sentence of an SQL text the library could not read.
QString ParseSentence(TPxoParseError error, const QString& text) {
    switch (error) {
        case TPxoParseError::EofInComment:
        case TPxoParseError::InvalidComment:
            return QString::fromUtf8("Um comentário (/* ... */) não foi fechado: o texto termina dentro dele.");
        case TPxoParseError::EofInString:
            return QString::fromUtf8("Um texto entre aspas não foi fechado: a instrução termina dentro dele.");
        case TPxoParseError::ParameterNameExpected:
            return QString::fromUtf8("Falta o nome de um parâmetro depois de \":\".");
        case TPxoParseError::InvalidStatement:
            return QString::fromUtf8(
                "A instrução não pôde ser lida: aspas que não foram fechadas, ou um comando do roteiro (SET "
                "TERM, SET SQL DIALECT, SET AUTODDL, ...) escrito na forma errada.");
        case TPxoParseError::InputInUse:
            return QString::fromUtf8("O arquivo do INPUT já está sendo lido: um roteiro não pode incluir a si mesmo.");
        case TPxoParseError::InputUnreadable: {
            const TFailureCause cause = CauseOfSystemText(text);
            return QString::fromUtf8("Não foi possível abrir o arquivo do INPUT.") +
                   (cause == TFailureCause::Unknown ? QString() : "\n" + Sentence(cause));
        }
    }
    return {};
}

}  // namespace

std::optional<TFailureCause> CauseOfCode(int code) {
    for (const TCodes& entry : kByCode)
        if (entry.codes.contains(code)) return entry.cause;
    return std::nullopt;
}

TFailureCause CauseOf(const EPxoError& error) {
    if (dynamic_cast<const EPxoClientError*>(&error))
        return error.SQLCode() == kClientDatabaseNotOpen ? TFailureCause::ConnectionLost : TFailureCause::Unknown;
    const QList<int>& codes = error.StatusCodes();
    for (auto code = codes.crbegin(); code != codes.crend(); ++code)
        if (const auto cause = CauseOfCode(*code)) return *cause;
    return CauseOfText(error.Message());
}

TFailureCause CauseOfText(const QString& text) {
    static const auto kPatterns = [] {
        QList<QRegularExpression> patterns;
        for (const TWords& words : kByText)
            patterns << QRegularExpression(QString::fromLatin1(words.pattern),
                                           QRegularExpression::CaseInsensitiveOption);
        return patterns;
    }();
    for (qsizetype i = 0; i < kPatterns.size(); ++i)
        if (kPatterns[i].match(text).hasMatch()) return kByText[i].cause;
    return CauseOfSystemText(text);
}

bool ConnectionLost(const EPxoError& error) {
    const TFailureCause cause = CauseOf(error);
    if (cause == TFailureCause::ConnectionLost) return true;
    // A shutdown that ended this attachment: the connection is gone as surely.
    return cause == TFailureCause::DatabaseShutdown && error.StatusCodes().contains(isc_att_shutdown);
}

QString Describe(const EPxoError& error) {
    const TFailureCause cause = CauseOf(error);
    QString text;
    if (const auto parse = PxoParseErrorOf(error))
        text = ParseSentence(*parse, error.Message()) + "\n\n" + error.Message();
    else if (cause == TFailureCause::ConnectionLost)
        return kConexaoPerdida;
    else if (cause != TFailureCause::Unknown)
        text = Described(cause, error.Message());
    else if (dynamic_cast<const EPxoFirebirdError*>(&error) || dynamic_cast<const EPxoFirebirdPermissionError*>(&error))
        text = Described(TFailureCause::ServerRefused, error.Message());
    else if (error.ScriptLine() > 0)
        text = error.Message();
    else
        return {};
    if (error.ScriptLine() > 0) return FailedStatement(error.ScriptLine(), error.ScriptStatement()) + "\n\n" + text;
    return text;
}

QString ErrorDisplayText(const QList<int>& statusCodes, const QString& message) {
    for (auto code = statusCodes.crbegin(); code != statusCodes.crend(); ++code)
        for (const TConsoleText& entry : kConsoleTexts)
            if (entry.code == *code) return QString::fromUtf8(entry.text);
    for (auto code = statusCodes.crbegin(); code != statusCodes.crend(); ++code)
        if (const auto cause = CauseOfCode(*code); cause && *cause != TFailureCause::ConnectionLost)
            return Described(*cause, message);
    return "Erro: " + QString::number(statusCodes.value(0)) + ": " + message;
}

QString FailedStatement(int line, const QString& statement) {
    constexpr qsizetype kWords = 60;  // characters: enough to tell the statement, short enough for a box
    QString words = statement.simplified();
    if (words.isEmpty()) return QString::fromUtf8("A instrução da linha %1 do roteiro falhou.").arg(line);
    if (words.size() > kWords) {
        const qsizetype cut = words.lastIndexOf(u' ', kWords);
        words = words.left(cut > 0 ? cut : kWords) + QString::fromUtf8("…");
    }
    return QString::fromUtf8("A instrução da linha %1 do roteiro falhou: %2").arg(line).arg(words);
}

}  // namespace FailureCauses
