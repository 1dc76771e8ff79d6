/*
 * Sets up and tears down what a shot stands on, and creates and opens its embedded databases.
 * Every database call goes through the client library found in the instance folder.
 */
#include "ShotStage.h"

#include "FirebirdInstall.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "uzTheme.h"

// FDm takes FRoot's path and FInstalled takes FDm, so the header must declare them in this order.
// The theme is saved here, before a subclass's constructor changes it.
TShotStage::TShotStage(QObject* owner)
    : QObject(owner), FDm(FRoot.path()), FInstalled(FDm), FThemeBefore(ActiveThemeName()) {}

// Members are destroyed in reverse order, so the installed module goes first, then the data
// module, and the temporary folder last.
TShotStage::~TShotStage() {
    ActiveThemeName() = FThemeBefore;
}

void CreateEmbeddedDatabase(const QString& path) {
    TPxoDatabase db;
    db.SetLibraryName(FindClientLibrary(GetInstanceFolder()));
    db.SetDatabaseName(path);
    db.SetParams({"USER 'SYSDBA'", "PAGE_SIZE 8192", "DEFAULT CHARACTER SET UTF8"});
    db.CreateDatabase();
    db.Close();
}

void AttachEmbedded(TPxoDatabase& db, const QString& path) {
    db.SetLibraryName(FindClientLibrary(GetInstanceFolder()));
    db.SetDatabaseName(path);
    db.SetParams({"user_name=SYSDBA", "lc_ctype=UTF8"});
    db.Open();
}

void RunScripts(TPxoDatabase& db, const QList<QStringList>& scripts) {
    TPxoTransaction tr;
    tr.SetDefaultDatabase(&db);
    TPxoSQL sql;
    sql.SetDatabase(&db);
    sql.SetTransaction(&tr);
    sql.ParamCheck = false;
    for (const QStringList& script : scripts) {
        for (const QString& statement : script) {
            sql.SetSQL(statement);
            sql.ExecQuery();
        }
        // One commit per script, not per statement, so a script's statements are committed
        // together.
        tr.Commit();
    }
}

void ConnectEmbedded(TfdmPxo& dm, const QString& path) {
    dm.CurrentAlias = "Vendas";
    dm.CurrentUserName = "SYSDBA";
    dm.CurrentCharSet = "UTF8";
    dm.CurrentDialect = "3";
    dm.CurrentLibraryLocation = FindClientLibrary(GetInstanceFolder());
    dm.CurrentServerVersionInt = 3000000;
    dm.CurrentDatabase = path;
    dm.ConectaDatabase(path);
}
