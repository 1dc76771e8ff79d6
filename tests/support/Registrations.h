// tests/support/Registrations.h — servers and databases registered in a root folder's "Config.xml" as
// the registration dialogs store them, for the tests, the benchmark and quarvel-shots.
#pragma once
#include <QString>

#include "uConfigXML.h"

namespace testbed {

// A server of that alias and host for SYSDBA, with the password given in its stored form (none when
// empty); this machine's name ("localhost", "127.0.0.1") comes with the test bed's port. The fields
// a case needs beyond those are the caller's.
TxmlRegServidor Server(const QString& alias, const QString& host, const QString& password = {});
// The same server on this machine's installation: local without a host, else TCP; the port as above,
// the default one otherwise; the installation's folder and client library.
TxmlRegServidor InstalledServer(const QString& alias, const QString& host, const QString& password);
// A UTF8 dialect-3 database at path on the server alias, for SYSDBA; the password as for a server.
TxmlRegBanco Database(const QString& alias, const QString& server, const QString& path, const QString& password = {});

// Writes the registration into root's "Config.xml", made when missing; false when it was not written.
// Raises as uConfigXML::WriteServer.
bool Register(const QString& root, const TxmlRegServidor& server);
bool Register(const QString& root, const TxmlRegBanco& database);

}  // namespace testbed
