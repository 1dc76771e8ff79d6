/*
 * Gives every object a key made of a one-letter space and its name, for both script kinds and
 * catalog object types. It then orders script pieces so each comes after the pieces that make what
 * it uses: PieceNeeds turns uses into piece indexes, and CreationOrder walks them depth first,
 * with ScriptOrder joining the two steps. ChosenPieces narrows a list to selected objects plus the
 * collations they use. WriteScript emits pieces in list order and adds SET TERM lines only where
 * PSQL and plain pieces meet.
 */
#include "PxoExtractScript.h"

#include <QSet>
#include <algorithm>

#include "PxoCatalogCodes.h"
#include "StringList.h"

// Combines both fields, so TObjectKey can be used in QHash and QSet.
size_t qHash(const TObjectKey& key, size_t seed) {
    return qHashMulti(seed, key.Space, key.Name);
}

// Tables, views and data share space 'R', and foreign keys and checks share 'K', so an object of
// either kind in a shared space matches a use of the same name. An unlisted kind gives a default
// key.
TObjectKey ObjectKey(TExtractObjectTypes kind, const QString& name) {
    switch (kind) {
        case eoTable:
        case eoView:
        case eoData:
            return {'R', name};
        case eoProcedure:
            return {'P', name};
        case eoFunction:
            return {'F', name};
        case eoDomain:
            return {'D', name};
        case eoGenerator:
            return {'G', name};
        case eoException:
            return {'E', name};
        case eoRole:
            return {'O', name};
        case eoTrigger:
            return {'T', name};
        case eoIndexes:
            return {'I', name};
        case eoForeign:
        case eoChecks:
            return {'K', name};
        case eoBLOBFilter:
            return {'X', name};
        case eoCollation:
            return {'C', name};
        case eoDatabase:
            return {'B', name};
    }
    return {};
}

// Maps catalog object type codes into the same spaces ObjectKey uses, so dependencies read from
// the catalog match script pieces. Other codes give a default key.
TObjectKey CatalogObjectKey(int objectType, const QString& name) {
    switch (objectType) {
        case RdbObjectType::Relation:
        case RdbObjectType::View:
            return {'R', name};
        case RdbObjectType::Trigger:
            return {'T', name};
        case RdbObjectType::Procedure:
            return {'P', name};
        case RdbObjectType::Exception:
            return {'E', name};
        case RdbObjectType::Domain:
            return {'D', name};
        case RdbObjectType::Index:
            return {'I', name};
        case RdbObjectType::Role:
            return {'O', name};
        case RdbObjectType::Generator:
            return {'G', name};
        case RdbObjectType::Function:
            return {'F', name};
        case RdbObjectType::BlobFilter:
            return {'X', name};
        case RdbObjectType::Collation:
            return {'C', name};
        default:
            return {};
    }
}

// Returns each index from 0 to count-1 once, in post-order. For example, uses(0)={2}, uses(2)={1}
// and uses(1)={} give 1, 2, 0. Indexes out of range are ignored.
QList<int> CreationOrder(int count, const std::function<QList<int>(int)>& uses) {
    QList<int> ordered;
    ordered.reserve(count);
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    // Depth first: what a position uses is placed before it; one met again while its own uses are
    // being placed (a cycle) is left where the walk puts it. The walk keeps its own stack, so a long
    // chain of uses cannot exhaust the thread's.
    struct Frame {
        int at;
        QList<int> pending;
        int next = 0;
    };
    for (int start = 0; start < count; ++start) {
        if (seen[static_cast<std::size_t>(start)]) continue;
        // An index is marked when pushed, not when emitted, so a cycle back to an ancestor is
        // skipped. For example, 0 uses 1 and 1 uses 0 give 1, 0.
        seen[static_cast<std::size_t>(start)] = true;
        QList<Frame> stack{{start, uses(start)}};
        while (!stack.isEmpty()) {
            Frame& top = stack.last();
            if (top.next < top.pending.size()) {
                const int used = top.pending.at(top.next++);
                if (used < 0 || used >= count || seen[static_cast<std::size_t>(used)]) continue;
                seen[static_cast<std::size_t>(used)] = true;
                stack.append({used, uses(used)});
                continue;
            }
            // Everything it uses has been placed or skipped, so it goes next.
            ordered += top.at;
            stack.removeLast();
        }
    }
    return ordered;
}

QList<QList<int>> PieceNeeds(const QList<TScriptPiece>& pieces) {
    QHash<TObjectKey, int> first;            // the piece that makes the object usable
    QHash<TObjectKey, QList<int>> defining;  // every piece that declares or defines it
    for (int i = 0; i < pieces.size(); ++i) {
        const TScriptPiece& piece = pieces.at(i);
        if (piece.Part != TPiecePart::Declaration && piece.Part != TPiecePart::Definition) continue;
        const TObjectKey key = ObjectKey(piece.Kind, piece.Name);
        defining[key] += i;
        // A declaration replaces an earlier definition as the making piece, so users of a routine
        // need only its empty-body declaration, whichever piece came first.
        auto made = first.find(key);
        if (made == first.end())
            first.insert(key, i);
        else if (piece.Part == TPiecePart::Declaration && pieces.at(*made).Part != TPiecePart::Declaration)
            *made = i;
    }
    QList<QList<int>> needs;
    needs.reserve(pieces.size());
    for (int i = 0; i < pieces.size(); ++i) {
        const TScriptPiece& piece = pieces.at(i);
        const TObjectKey key = ObjectKey(piece.Kind, piece.Name);
        QList<int> own;
        // Uses of objects that no piece declares or defines are dropped and put no constraint on
        // the order.
        for (const TObjectKey& used : piece.Uses)
            if (const auto made = first.constFind(used); made != first.constEnd()) own += *made;
        switch (piece.Part) {
            case TPiecePart::Declaration:
                break;
            case TPiecePart::Definition:
            case TPiecePart::Privileges:
                // A definition or a privileges piece follows the object's making piece, while
                // comments follow every piece that declares or defines it.
                if (const auto made = first.constFind(key); made != first.constEnd()) own += *made;
                break;
            case TPiecePart::Comments:
                own += defining.value(key);
                break;
        }
        // Removes the piece itself, for example a definition that is its own making piece, so it
        // never needs itself.
        own.removeAll(i);
        // Sorting and deduplicating makes the walk visit needs in list order, which keeps the
        // input order wherever nothing forces another.
        std::sort(own.begin(), own.end());  // what it needs in the given order
        own.erase(std::unique(own.begin(), own.end()), own.end());
        needs += own;
    }
    return needs;
}

QList<int> ScriptOrder(const QList<TScriptPiece>& pieces) {
    const QList<QList<int>> needs = PieceNeeds(pieces);
    return CreationOrder(static_cast<int>(pieces.size()), [&](int i) { return needs.at(i); });
}

// Keeps the input order. Only the collations used directly by chosen pieces are added; uses of
// those collations are not followed.
QList<TScriptPiece> ChosenPieces(const QList<TScriptPiece>& pieces, const QSet<QPair<int, QString>>& chosen) {
    const auto isChosen = [&](const TScriptPiece& piece) { return chosen.contains({piece.Kind, piece.Name}); };
    QSet<QString> collations;
    for (const TScriptPiece& piece : pieces)
        if (isChosen(piece))
            for (const TObjectKey& used : piece.Uses)
                if (used == ObjectKey(eoCollation, used.Name)) collations.insert(used.Name);
    QList<TScriptPiece> picked;
    for (const TScriptPiece& piece : pieces)
        if (isChosen(piece) || (piece.Kind == eoCollation && collations.contains(piece.Name))) picked += piece;
    return picked;
}

// Returns a line only when the mode changes, so consecutive PSQL pieces share one switch to ^ and
// one switch back to ;.
QString TScriptTerminator::Before(bool psql) {
    if (psql == FPsql) return {};
    FPsql = psql;
    return psql ? QStringLiteral("SET TERM ^ ;") : QStringLiteral("SET TERM ; ^");
}

// Restores the ; terminator only if the last piece left PSQL mode on.
QString TScriptTerminator::End() {
    return Before(false);
}

// Writes pieces in the list's order, so a caller wanting dependency order applies ScriptOrder
// first.
void WriteScript(TStringList& items, const QList<TScriptPiece>& pieces) {
    TScriptTerminator terminator;
    for (const TScriptPiece& piece : pieces) {
        if (const QString line = terminator.Before(piece.Psql); !line.isEmpty()) items.Add(line);
        items.AddStrings(piece.Lines);
    }
    if (const QString line = terminator.End(); !line.isEmpty()) items.Add(line);
}
