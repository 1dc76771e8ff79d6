// editors/tables/RowEditingEngine.h — the write path of the table editor's data page: every post of a
// row and every confirmed delete becomes literal statements, run at once on a private attachment of
// the library's own connection and pending in a private transaction until the user commits or rolls
// them back. The grid's dataset only shows the rows; it never writes them.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "TableDataStatements.h"

class TDataSet;
class TPxoCustomDataSet;
class TPxoDatabase;
class TPxoSQL;
class TPxoTransaction;

class TRowEditingEngine {
public:
    // The database the private attachment opens, with the credentials of the program's own
    // connection but never its role: the writes run with the user's own rights.
    struct TAttachTo {
        QString DatabaseName;
        QString LibraryName;
        QString UserName;
        QString Password;
        QString CharSet;  // the statements' text goes to the server in it
        int Dialect = 3;
    };

    // The program's open database (fdmPxo()), as its connection was opened.
    static TAttachTo ProgramDatabase();

    TRowEditingEngine();
    ~TRowEditingEngine();  // pending writes are rolled back; never throws

    // The grid's statements of a table of the program's open database, read from its catalog;
    // the table becomes the one the rows are written to.
    TableDataStatements::TDataSetStatements BuildDataSetSQL(const QString& table);
    // The table the rows are written to: its insertable columns in position order and its
    // primary key's columns in key order. Without key columns nothing is written.
    void SetTable(int dialect, const QString& table, const QStringList& fields, const QStringList& keys);
    bool CanWrite() const { return !FKeys.isEmpty(); }
    const QStringList& Keys() const { return FKeys; }
    const QStringList& Fields() const { return FFields; }

    // A new private attachment to the target, which later writes use too; the previous one goes,
    // its pending writes rolled back. The server's error when the attach fails.
    void OpenAttachment(const TAttachTo& target);
    // Lets the attachment go, rolling back what is pending; never throws.
    void DropAttachment();
    bool Attached() const;
    // A private transaction is open: the writes since the last commit or rollback wait in it.
    bool Pending() const;
    void Commit();
    void Rollback();

    // Keeps the current row's key as the row has it before an edit: the edit's writes find the
    // row by it. Run as the dataset enters edit mode.
    void RememberKey(TDataSet& rows);
    // The row being inserted: one insert of every insertable column that has a literal. An empty
    // Boolean is first given False and an empty time 00:00:00.
    void PostInsert(TDataSet& rows);
    // One update a column, for every insertable column but the keys, each with the row's key
    // condition. An edit that changed a key column is refused: the key is never written.
    void PostUpdate(TDataSet& rows);
    // The delete of the current row by its key.
    void PostDelete(TDataSet& rows);
    // What a post of the row writes: its key kept for LocateRowKey, then PostInsert and
    // PostUpdate for a new row, PostUpdate for an edited one.
    void PostRow(TDataSet& rows);

    // The key values of the row last posted, and the dataset moved back to that row (after a
    // reopen); false, the dataset where it was, when no row has them.
    void SaveRowKey(TDataSet& rows);
    bool LocateRowKey(TPxoCustomDataSet& rows);

    // Each statement, as sent, just before it runs: the seam through which tests read the writes.
    std::function<void(const QString& statement)> OnStatement;

private:
    TableDataStatements::TColumnLiteral KeyLiteral(TDataSet& rows, const QString& column) const;
    QList<TableDataStatements::TColumnLiteral> CurrentKey(TDataSet& rows) const;
    void RequireKey() const;
    // Runs one write in the private transaction, attaching and starting first when needed;
    // an update or delete must reach exactly one row.
    void Execute(const QString& statement, bool oneRow);

    int FDialect = 3;
    QString FTable;
    QStringList FFields;
    QStringList FKeys;
    QList<TableDataStatements::TColumnLiteral> FRememberedKey;  // of the row being edited
    QVariantList FRowKey;                                       // of the row last posted
    TAttachTo FTarget;
    // Made in this order and freed in the reverse one: the statement leaves first, the
    // transaction ends by rollback before its attachment detaches.
    std::unique_ptr<TPxoDatabase> FAttachment;
    std::unique_ptr<TPxoTransaction> FTransaction;
    std::unique_ptr<TPxoSQL> FStatement;
};
