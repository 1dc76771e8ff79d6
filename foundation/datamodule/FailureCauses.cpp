#include "FailureCauses.h"

#include <QList>
#include <QRegularExpression>

#include "Pxo.h"

namespace FailureCauses {

namespace {

// The library's client error "Cannot perform operation -- DB is not open".
constexpr int kClientDatabaseNotOpen = 15;

struct TCodes {
    TFailureCause cause;
    QList<int> codes;
};
const TCodes kByCode[] = {
    {TFailureCause::ConnectionLost,
     {
         335544324,  // isc_bad_db_handle: the attachment is no more
         335544421,  // isc_connect_reject: the server turned the connection away (stopping, restarting)
         335544528,  // isc_shutdown: the database was shut down
         335544648,  // isc_conn_lost
         335544721,  // isc_network_error: the server cannot be reached
         335544726,  // isc_net_read_err
         335544727,  // isc_net_write_err
         335544741,  // isc_lost_db_connection
         335544856,  // isc_att_shutdown: the server ended the attachment
     }},
    {TFailureCause::WrongLogin,
     {
         335544472,  // isc_login: "Your user name and password are not defined"
     }},
};

// The English words of the server, its tools and the system (the server's strerror) for each
// cause, in lower case; the first cause whose words a text holds is its cause.
struct TWords {
    TFailureCause cause;
    const char* pattern;
};
const TWords kByText[] = {
    {TFailureCause::NoSpace,
     "no space left on device|free disk space exhausted|disk full|"
     "done with volume"},  // gbak asks for another volume when one is full
    {TFailureCause::NoPermission, "permission denied|read-only file system|operation not permitted"},
    {TFailureCause::ConnectionLost,
     "unable to complete network request|error reading data from the connection|"
     "error writing data to the connection|connection shutdown|connection lost|"
     "connection rejected by remote interface|connection refused"},
    {TFailureCause::FileExists, "database .* already exists|file exists"},
    {TFailureCause::FileMissing, "no such file or directory"},
    {TFailureCause::WrongLogin, "your user name and password are not defined"},
};

}  // namespace

const QString kConexaoPerdida =
    QString::fromUtf8("A conexão com o banco de dados foi perdida. Reabra o banco de dados.");

TFailureCause CauseOf(const EPxoError& error) {
    if (dynamic_cast<const EPxoClientError*>(&error))
        return error.SQLCode() == kClientDatabaseNotOpen ? TFailureCause::ConnectionLost : TFailureCause::Unknown;
    for (const TCodes& entry : kByCode)
        for (int code : error.StatusCodes())
            if (entry.codes.contains(code)) return entry.cause;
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
    return TFailureCause::Unknown;
}

bool ConnectionLost(const EPxoError& error) {
    return CauseOf(error) == TFailureCause::ConnectionLost;
}

QString Sentence(TFailureCause cause) {
    switch (cause) {
        case TFailureCause::NoSpace:
            return QString::fromUtf8("Não há espaço livre no disco para gravar o arquivo.");
        case TFailureCause::NoPermission:
            return QString::fromUtf8(
                "Sem permissão para gravar ou ler o arquivo: a pasta é somente leitura ou não dá acesso a ele.");
        case TFailureCause::ConnectionLost:
            return kConexaoPerdida;
        case TFailureCause::FileExists:
            return QString::fromUtf8("O arquivo de destino já existe.");
        case TFailureCause::FileMissing:
            return QString::fromUtf8("O arquivo ou a sua pasta não existe.");
        case TFailureCause::WrongLogin:
            return QString::fromUtf8("Usuário ou senha inválidos: o servidor recusou o acesso.");
        case TFailureCause::Unknown:
            break;
    }
    return QString::fromUtf8("A operação não foi concluída.");
}

QString FailedStatement(int line, const QString& statement) {
    constexpr qsizetype kWords = 60;  // characters: enough to tell the statement, short enough for a box
    QString words = statement.simplified();
    if (words.size() > kWords) {
        const qsizetype cut = words.lastIndexOf(u' ', kWords);
        words = words.left(cut > 0 ? cut : kWords) + QString::fromUtf8("…");
    }
    return QString::fromUtf8("A instrução da linha %1 do roteiro falhou: %2").arg(line).arg(words);
}

QString Described(TFailureCause cause, const QString& text) {
    const QString sentence = Sentence(cause);
    return text.trimmed().isEmpty() ? sentence : sentence + "\n\n" + text;
}

}  // namespace FailureCauses
