// main/window/uMainInfo.h — the main window's database information pane: the facts of the open
// database as its server reports them, and the lines the pane shows.
#pragma once
#include <QString>
#include <QStringList>

class TfdmPxo;

struct TDatabaseFacts {
    QString FileName;  // as the server names it
    QString SiteName;
    QString Memory;  // of this machine
    QString ServerVersion;
    int ODSMajor = 0;
    int ODSMinor = 0;
    int Dialect = 0;
    int PageSize = 0;
    int Allocation = 0;
    int Buffers = 0;
    QString DefaultCharSet;
    QString DefaultCollate;
    QString CurrentCharSet;  // the connection's own
    QStringList Users;       // one name per attachment
};

// Asks the data module's open connection; the library's errors reach the caller.
TDatabaseFacts ReadDatabaseFacts(TfdmPxo& dm);
QStringList InfoPaneLines(const TDatabaseFacts& facts);
