// dblib/client/Pxo.h — the library's exceptions, the per-thread status vector and the raising routines.
#pragma once
#include <ibase.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <exception>
#include <initializer_list>

struct TPxoClientApi;

// The class library's database error: an exception with a message text.
class EDatabaseError : public std::exception {
public:
    explicit EDatabaseError(QString message) : FMessage(std::move(message)), FWhat(FMessage.toUtf8()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FWhat.constData(); }

private:
    QString FMessage;
    QByteArray FWhat;
};

class EPxoError : public EDatabaseError {
public:
    EPxoError(int sqlCode, const QString& msg) : EDatabaseError(msg), FSQLCode(sqlCode) {}
    EPxoError(int sqlCode, int pxoErrorCode, const QString& msg)
        : EDatabaseError(msg), FSQLCode(sqlCode), FPxoErrorCode(pxoErrorCode) {}
    // Client errors: the library error code. Server errors: the SQLCODE.
    int SQLCode() const { return FSQLCode; }
    // Server errors: the server's primary error code (e.g. 335544665); client errors: 0.
    int PxoErrorCode() const { return FPxoErrorCode; }
    // Server errors: every error code of the status vector in its order, the primary one first and
    // the more specific ones after it; client errors: none.
    const QList<int>& StatusCodes() const { return FStatusCodes; }
    void SetStatusCodes(QList<int> codes) { FStatusCodes = std::move(codes); }
    // The script statement that raised it: the script line it begins on (from 1) and its text; 0
    // and "" for an error outside a script.
    int ScriptLine() const { return FScriptLine; }
    const QString& ScriptStatement() const { return FScriptStatement; }
    void SetScriptStatement(int line, const QString& statement) {
        FScriptLine = line;
        FScriptStatement = statement;
    }

private:
    int FSQLCode = 0;
    int FPxoErrorCode = 0;
    QList<int> FStatusCodes;
    int FScriptLine = 0;
    QString FScriptStatement;
};

class EPxoFirebirdError : public EPxoError {
    using EPxoError::EPxoError;
};

class EPxoClientError : public EPxoError {
    using EPxoError::EPxoError;
};

// SQLCODE -551; deliberately not an EPxoFirebirdError, so handlers of that class let it pass.
class EPxoFirebirdPermissionError : public EPxoError {
    using EPxoError::EPxoError;
};

enum TTraceFlag { tfQPrepare, tfQExecute, tfQFetch, tfError, tfStmt, tfConnect, tfTransact, tfBlob, tfService, tfMisc };
using TTraceFlags = quint16;  // bit n for flag n

enum TErrorMessageOption : quint8 { ShowSQLCode = 1, ShowServerText = 2, ShowSQLText = 4 };

// The calling thread's status vector, first argument of every client call.
ISC_STATUS* ThreadStatusVector();

// Raises EPxoClientError with the table's text for code, formatted with args.
[[noreturn]] void RaiseClientError(int code, const QVariantList& args = {});
// Raises the error the calling thread's status vector holds, interpreted through api.
[[noreturn]] void RaiseServerError(const TPxoClientApi& api);
// True when the calling thread's status vector holds any of the server error codes.
bool StatusVectorHasCode(std::initializer_list<ISC_STATUS> codes);
// Fixed at server text and SQL text; the SQL text adds nothing to a message.
quint8 ErrorMessageOptions();
// Grows buffer from oldSize to newSize bytes, zeroing the new bytes.
void ResizeZeroed(QByteArray& buffer, qsizetype oldSize, qsizetype newSize);
