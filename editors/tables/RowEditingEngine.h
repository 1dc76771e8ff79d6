// editors/tables/RowEditingEngine.h — the write path of the table editor's data page: every post of a
// row and every confirmed delete becomes statements of literals (a blob as a parameter), run at
// once on a private attachment of the library's own connection and pending in a private
// transaction until the user commits or rolls them back. The grid's dataset only shows the rows;
// it never writes them.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "ArrayColumns.h"
#include "TableDataStatements.h"

class TDataSet;
class TField;
class TPxoArray;
class TPxoCustomDataSet;
class TPxoDatabase;
class TPxoSQL;
class TPxoTransaction;
class TfdmPxo;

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

    // The data module's open database, as its connection was opened.
    static TAttachTo OpenDatabase(const TfdmPxo& dm);

    // The tables are the data module's open database's.
    explicit TRowEditingEngine(TfdmPxo& dm);
    ~TRowEditingEngine();  // pending writes are rolled back; never throws

    // The grid's statements of a table of the data module's open database, read from its catalog;
    // the table becomes the one the rows are written to.
    TableDataStatements::TDataSetStatements BuildDataSetSQL(const QString& table);
    // The table the rows are written to: its insertable columns in position order, its primary
    // key's columns in key order and the element columns of its arrays. Without key columns
    // nothing is written.
    void SetTable(int dialect, const QString& table, const QStringList& fields, const QStringList& keys,
                  const ArrayColumns::TArrayMap& arrays = {});
    bool CanWrite() const { return !FKeys.isEmpty(); }
    const QStringList& Keys() const { return FKeys; }
    const QStringList& Fields() const { return FFields; }
    // The element columns of the table's one- and two-dimensional arrays, in the grid's order.
    const ArrayColumns::TArrayMap& Arrays() const { return FArrays; }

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
    // The row being inserted: one insert naming the insertable columns the row was given a value
    // for (a field assigned, even to null, counts), a blob as a parameter. Every other column is
    // left to the server, so its default, a trigger or an identity fills it; the row then shows
    // what the server stored in each column, blobs included, read back through the insert's
    // returning list. An array one of whose elements was given a value is then written whole by
    // the new row's stored key, as an edit writes it.
    void PostInsert(TDataSet& rows);
    // One update a column, for every insertable column but the keys that the edit changed (the
    // dataset compares the row with what it was), each with the row's key condition and each
    // reaching exactly one row; a changed blob goes as a parameter. A column the user did not
    // touch is never written back. An edit that changed a key column is refused: the key is never
    // written. Before them, each array one of whose element columns changed is written whole:
    // a new array holding every element column's value (an empty one as its type's empty value),
    // given to the column as a parameter; an array whose element columns are all empty is
    // written NULL, so a NULL array stays NULL.
    void PostUpdate(TDataSet& rows);
    // The delete of the current row by its key.
    void PostDelete(TDataSet& rows);
    // What a post of the row writes: PostInsert for a new row, PostUpdate for an edited one. A
    // post (and a delete) writes all or nothing: a write that fails undoes the ones before it
    // and leaves the row as it was. The row's key is then kept for LocateRowKey.
    void PostRow(TDataSet& rows);

    // The key values of the row last posted, and the dataset moved back to that row (after a
    // reopen); false, the dataset where it was, when no row has them.
    void SaveRowKey(TDataSet& rows);
    bool LocateRowKey(TPxoCustomDataSet& rows);

    // Each write, as sent, just before it runs: the seam through which tests read the writes.
    std::function<void(const QString& statement)> OnStatement;

private:
    TableDataStatements::TColumnLiteral KeyLiteral(TDataSet& rows, const QString& column) const;
    QList<TableDataStatements::TColumnLiteral> CurrentKey(TDataSet& rows) const;
    void RequireKey() const;
    // Runs the writes of one post in the private transaction, attaching and starting first when
    // needed; when one fails, what they wrote is undone and the error goes on.
    void AllOrNothing(bool severalWrites, const std::function<void()>& writes);
    // Runs one write; an update or delete must reach exactly one row. Each blob field fills the
    // statement's next "?" parameter; an array is written as a new one whose identifier fills
    // the last.
    void Execute(const QString& statement, bool oneRow, const QList<TField*>& blobs = {}, TPxoArray* array = nullptr);
    void Run(const QString& statement);  // a step of the transaction's own, not a write
    // The array columns with an element column the post changed (for a new row: given a value).
    QStringList ChangedArrays(TDataSet& rows, bool inserting) const;
    // One array column written whole from its element columns, by the key condition.
    void WriteArray(TDataSet& rows, const QString& column, const QString& key);

    TfdmPxo& FDm;
    int FDialect = 3;
    QString FTable;
    QStringList FFields;
    QStringList FKeys;
    ArrayColumns::TArrayMap FArrays;
    QList<TableDataStatements::TColumnLiteral> FRememberedKey;  // of the row being edited
    QVariantList FRowKey;                                       // of the row last posted
    TAttachTo FTarget;
    // Made in this order and freed in the reverse one: the statement leaves first, the
    // transaction ends by rollback before its attachment detaches.
    std::unique_ptr<TPxoDatabase> FAttachment;
    std::unique_ptr<TPxoTransaction> FTransaction;
    std::unique_ptr<TPxoSQL> FStatement;
};
