#include "ztFirebirdAPI.h"

#include "FailureCauses.h"
#include "FirebirdInstall.h"
#include "Prompter.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"

bool TestClientAttach(const QString& ALibrary, const QString& ADatabase, const QString& AUser,
                      const QString& APassword) {
    TPxoDatabase database;
    database.SetLibraryName(ALibrary);
    database.SetDatabaseName(ADatabase);
    database.SetSQLDialect(3);
    database.SetParams({"user_name=" + (AUser.isEmpty() ? kDefaultUserName : AUser),
                        "password=" + (APassword.isEmpty() ? kDefaultPassword : APassword)});
    database.Open();

    TPxoTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParams({"read", "nowait"});
    transaction.SetDefaultAction(TARollback);

    TPxoSQL statement;
    statement.SetDatabase(&database);
    statement.SetTransaction(&transaction);
    statement.GoToFirstRecordOnExecute = false;
    statement.SetSQL(" select rdb$relation_id from RDB$DATABASE ");
    statement.ExecQuery();

    bool found = false;
    try {
        while (statement.Next()) found = true;
    } catch (const EPxoError&) {
        // The attachment answered: a row that cannot be read does not fail the test.
    }
    // Going out of scope closes the cursor, rolls the transaction back and detaches, in that order,
    // without raising.
    return found;
}

bool ShowClientAttachTest(const QString& ALibrary, const QString& ADatabase, const QString& AUser,
                          const QString& APassword) {
    const QString failed = QString::fromUtf8("Não foi possível estabelecer conexão!");
    bool attached = false;
    try {
        attached = TestClientAttach(ALibrary, ADatabase, AUser, APassword);
    } catch (const EPxoError& e) {
        TFailureCause cause = FailureCauses::CauseOf(e);
        // A test opens a connection of its own: one that broke is a server that did not answer.
        if (cause == TFailureCause::ConnectionLost) cause = TFailureCause::ServerUnreachable;
        const bool told = cause != TFailureCause::Unknown;
        prompter().error(failed + (told ? "\n" + FailureCauses::Sentence(cause) : QString()) + "\n\n" + e.Message());
        return false;
    }
    prompter().message(attached ? QString::fromUtf8("Conexão estabelecida!") : failed);
    return attached;
}
