// tests/main/maintenance/DatabaseCheckFixture.h — a root folder whose "Config.xml" registers this
// machine's loopback server and one database on it, for the server-operation dialogs.
#pragma once
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include "LogView.h"

#include "FirebirdInstall.h"
#include "FormFixture.h"
#include "Registrations.h"

class DatabaseCheckFixture : public FormFixture {
protected:
    // The server "loopback" (TCP on localhost, or a Firebird folder of the caller's) and the
    // database alias at path, registered with that password.
    void RegisterDatabase(const QString& alias, const QString& path, const QString& password = fbtest::kServerPassword,
                          const QString& dirFB = {}) {
        TxmlRegServidor server = testbed::InstalledServer("loopback", "localhost", fbtest::kServerPassword);
        if (!dirFB.isNull()) server.DirFB = dirFB;
        ASSERT_TRUE(testbed::Register(Root(), server));
        ASSERT_TRUE(testbed::Register(Root(), testbed::Database(alias, "loopback", path, password)));
    }
    static QStringList Log(const QWidget& form) {
        const QString text = form.findChild<TLogView*>("Memo")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    // The files the dialogs left in the work folder's "Arquivos".
    QStringList SavedLogs() const { return QDir(FDm.folderArquivos).entryList({"*.txt"}, QDir::Files); }
};
