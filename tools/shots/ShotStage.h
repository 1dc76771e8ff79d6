// tools/shots/ShotStage.h — what a shot's window stands on: a temporary root folder with a data module
// on it installed as the program's, and the theme key given back when the stage goes; and the
// embedded databases the shots show.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "PxoDatabase.h"
#include "udmPxo.h"

class TShotStage : public QObject {
public:
    explicit TShotStage(QObject* owner = nullptr);
    ~TShotStage() override;

    TfdmPxo& Dm() { return FDm; }
    QString Root() const { return FRoot.path(); }

private:
    QTemporaryDir FRoot;
    TfdmPxo FDm;
    ScopedDataModule FInstalled;
    QString FThemeBefore;
};

// An empty UTF8 database (page size 8192) made embedded at path as SYSDBA, through this machine's
// client library, and detached.
void CreateEmbeddedDatabase(const QString& path);
// Opens db on the database at path, embedded as SYSDBA in UTF8 (the rows' accents as they are).
void AttachEmbedded(TPxoDatabase& db, const QString& path);
// Runs the statements of each script on the open database, committing after each script; "[1:2]"
// and the like are no parameters.
void RunScripts(TPxoDatabase& db, const QList<QStringList>& scripts);
// Opens the data module on the database at path as the main window opens the registration "Vendas" of
// this machine's engine.
void ConnectEmbedded(TfdmPxo& dm, const QString& path);
