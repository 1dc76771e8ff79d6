/*
 * Builds server and database registration records filled in as the tests need them, and writes
 * them into a root folder's config file. Server sets alias, host, user, password and the test
 * bed's port for loopback hosts. InstalledServer starts from Server and adds protocol, a fallback
 * port, the instance folder and the client library. Each Register call creates the config file
 * before it writes.
 */
#include "Registrations.h"

#include "FirebirdInstall.h"
#include "TestBed.h"

namespace testbed {

namespace {

// An empty password stays empty instead of being converted, so a registration without a password
// has an empty Senha.
QString Stored(const QString& password) {
    return password.isEmpty() ? QString() : uConfigXML::StoredPassword(password);
}

}  // namespace

TxmlRegServidor Server(const QString& alias, const QString& host, const QString& password) {
    TxmlRegServidor s;
    s.AliasServidor = alias;
    s.Servidor = host;
    s.Usuario = kDefaultUserName;
    s.Senha = Stored(password);
    // This machine is reached at the test bed's server, never at the machine's own.
    if (host == "localhost" || host == "127.0.0.1") s.Porta = testbed::ServerPort();
    return s;
}

TxmlRegServidor InstalledServer(const QString& alias, const QString& host, const QString& password) {
    TxmlRegServidor s = Server(alias, host, password);
    // An empty host means a local connection; any named host, loopback included, goes over TCP.
    s.Protocolo = host.isEmpty() ? "Local" : "TCP";
    if (s.Porta.isEmpty()) s.Porta = uConfigXML::kDefaultPort;
    s.DirFB = GetInstanceFolder();
    // The client library is looked up inside DirFB, so DirFB must be assigned first.
    s.DefLibrary = GetClientLibPath(s.DirFB);
    return s;
}

TxmlRegBanco Database(const QString& alias, const QString& server, const QString& path, const QString& password) {
    TxmlRegBanco b;
    b.AliasBanco = alias;
    b.AliasServidor = server;
    b.Banco = path;
    b.CharSet = "UTF8";
    b.Dialeto = "3";
    b.Usuario = kDefaultUserName;
    b.Senha = Stored(password);
    return b;
}

bool Register(const QString& root, const TxmlRegServidor& server) {
    uConfigXML::CreateConfigXml(root);
    return uConfigXML::WriteServer(root, server);
}

bool Register(const QString& root, const TxmlRegBanco& database) {
    uConfigXML::CreateConfigXml(root);
    return uConfigXML::WriteDatabase(root, database);
}

}  // namespace testbed
