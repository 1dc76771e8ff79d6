// dblib/extract/PxoExtractScript.h — a script of many objects that runs as written: the DDL cut into
// pieces (what declares an object, what defines it, the grants on it, its descriptions), each placed
// after the pieces of every object it uses, whatever their kinds.
#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "PxoExtractTypes.h"

class TStringList;

// An object by the catalog's name space: tables and views share one, and so do a table's keys and checks.
struct TObjectKey {
    char Space = 0;
    QString Name;
    bool operator==(const TObjectKey& other) const { return Space == other.Space && Name == other.Name; }
};
size_t qHash(const TObjectKey& key, size_t seed = 0);

// The key of an object of a kind; eoCollation, eoDatabase and the kinds a table owns included.
TObjectKey ObjectKey(TExtractObjectTypes kind, const QString& name);
// The key of an object a catalog row names by its object type (RDB$DEPENDENCIES, RDB$USER_PRIVILEGES);
// Space 0 for a type no piece makes.
TObjectKey CatalogObjectKey(int objectType, const QString& name);

// What a piece does for its object, in the order an object's pieces run.
enum class TPiecePart {
    Declaration,  // a routine with an empty body, so that what calls it compiles before its body
    Definition,   // the object itself; a routine's body
    Privileges,   // what is granted on it
    Comments      // its descriptions, and those of its columns and parameters
};

struct TScriptPiece {
    TExtractObjectTypes Kind = eoDatabase;  // the kind of its object; eoDatabase: the database's own
    QString Name;                           // its object; for the database's DDL privileges, a kind's name
    QString Table;                          // the table of an index, key, check or trigger
    TPiecePart Part = TPiecePart::Definition;
    bool Psql = false;       // its statements end with "^" and run between SET TERM lines
    QStringList Lines;       // the entries of the extractor's output it adds
    QList<TObjectKey> Uses;  // objects that must exist before it runs
};

// What each piece needs before it, by position: the first piece of every object it uses, the
// earlier parts of its own object, and for descriptions all of them.
QList<QList<int>> PieceNeeds(const QList<TScriptPiece>& pieces);
// The positions of the pieces in an order where each comes after the pieces it needs; otherwise the
// given order holds, and pieces in a cycle keep their given order among themselves.
QList<int> ScriptOrder(const QList<TScriptPiece>& pieces);

// The positions of names in an order where each comes after the names it uses (uses: position of
// a name, positions it uses), otherwise in the given order; a cycle keeps the given order.
QList<int> CreationOrder(int count, const std::function<QList<int>(int)>& uses);

// The terminator a script stands at between its pieces: a run of PSQL pieces is framed by
// "SET TERM ^ ;" and "SET TERM ; ^".
class TScriptTerminator {
public:
    // The SET TERM line the piece needs before it, or "".
    QString Before(bool psql);
    // The SET TERM line that brings the script back to ";", or "".
    QString End();

private:
    bool FPsql = false;
};

// The pieces of the chosen objects (by kind and name), in the given order: what declares and
// defines each, the grants on it and its descriptions, with the user collations they use, which
// are no object one chooses. A kind chosen with an empty name brings the privileges on the kind
// (CREATE TABLE...).
QList<TScriptPiece> ChosenPieces(const QList<TScriptPiece>& pieces, const QSet<QPair<int, QString>>& chosen);

// Appends the pieces, in order, to the output.
void WriteScript(TStringList& items, const QList<TScriptPiece>& pieces);
