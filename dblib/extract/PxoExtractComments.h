// dblib/extract/PxoExtractComments.h — COMMENT ON statements: the descriptions of objects, and of the
// columns and parameters they hold.
#pragma once
#include <QString>
#include <QStringList>

#include "PxoExtractScript.h"
#include "PxoUtils.h"

class TPxoExtractContext;

// "COMMENT ON COLUMN T.C IS 'text'", without a terminator: the description of the object the word
// names ("TABLE", "PROCEDURE PARAMETER"...; no object for "DATABASE"), or of its column or parameter
// sub, names by the one identifier rule (QuoteIdentifierIfNeeded).
QString CommentStatement(int dialect, const QString& word, const QString& object, const QString& sub,
                         const QString& text, TSqlCase words = TSqlCase::Upper);

class TPxoExtractComments {
public:
    explicit TPxoExtractComments(TPxoExtractContext& Context) : C(Context) {}

    // The statements of the object's description and of its columns' or parameters', in their
    // order; none for an object without descriptions, or before Firebird 3. eoDatabase: the
    // database's own.
    QStringList Lines(TExtractObjectTypes Kind, const QString& Name);
    // The same, added to the output: of the object, or of each of the objects.
    void Write(TExtractObjectTypes Kind, const QString& Name);
    void Write(TExtractObjectTypes Kind, const QStringList& Names);
    // Script pieces of the descriptions of the objects (the objects other pieces make) and of the
    // database.
    QList<TScriptPiece> CommentPieces(const QList<TScriptPiece>& objects);

private:
    TPxoExtractContext& C;
};
