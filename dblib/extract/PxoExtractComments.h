// dblib/extract/PxoExtractComments.h — COMMENT ON statements: the descriptions of objects, and of the
// columns and parameters they hold.
#pragma once
#include <QString>
#include <QStringList>

#include "PxoExtractScript.h"

class TPxoExtractContext;

class TPxoExtractComments {
public:
    explicit TPxoExtractComments(TPxoExtractContext& Context) : C(Context) {}

    // The statements of the object's description and of its columns' or parameters', in their
    // order; none for an object without descriptions, or before Firebird 3. eoDatabase: the
    // database's own.
    QStringList Lines(TExtractObjectTypes Kind, const QString& Name);
    // The same, added to the output.
    void Write(TExtractObjectTypes Kind, const QString& Name);
    // Script pieces of the descriptions of the objects (the objects other pieces make) and of the
    // database.
    QList<TScriptPiece> CommentPieces(const QList<TScriptPiece>& objects);

private:
    TPxoExtractContext& C;
};
