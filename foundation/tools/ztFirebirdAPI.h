// foundation/tools/ztFirebirdAPI.h — the connection test of the server and database registration:
// an attachment and one query through the library's own connection, transaction and statement.
#pragma once
#include <QString>

// Attaches to ADatabase ("host/port:path", or a bare path for the engine itself) through the
// client library ALibrary as AUser (blank: "SYSDBA") with APassword (blank: "plumbtide"), reads
// " select rdb$relation_id from RDB$DATABASE " in a read-only, no-wait transaction and detaches.
// True when a row came back. A failure to load the library, attach or prepare propagates as the
// library's EPxoError; a failing fetch only ends the reading.
bool TestClientAttach(const QString& ALibrary, const QString& ADatabase, const QString& AUser,
                      const QString& APassword);
// The same test, its outcome told through the prompter: "Conexão estabelecida!", or "Não foi
// possível estabelecer conexão!" — for a library error as an error box, with the cause in the
// program's words (a lost connection aside, which the first line says) above the library's text.
bool ShowClientAttachTest(const QString& ALibrary, const QString& ADatabase, const QString& AUser,
                          const QString& APassword);
