// editors/template/ObjectEditorStatements.cpp
#include "ObjectEditorStatements.h"

#include <stdexcept>

#include "FormatSettings.h"
#include "PxoUtils.h"

namespace ObjectEditorStatements {

namespace {

const char* DropKeyword(TMetadataKind kind) {
    switch (kind) {
        case TMetadataKind::Dominios:
            return "domain";
        case TMetadataKind::Geradores:
            return "generator";
        case TMetadataKind::Excecoes:
            return "exception";
        case TMetadataKind::Papeis:
            return "role";
        case TMetadataKind::Gatilhos:
            return "trigger";
        case TMetadataKind::Visoes:
            return "view";
        case TMetadataKind::Procedimentos:
            return "procedure";
        case TMetadataKind::Funcoes:
            return "external function";
        case TMetadataKind::Tabelas:
        case TMetadataKind::TabelasSistema:
            break;
    }
    throw std::invalid_argument("the object editors drop no tables");
}

}  // namespace

QString Drop(TMetadataKind kind, int dialect, const QString& name) {
    return QString("drop ") + DropKeyword(kind) + " " + QuoteIdentifierIfNeeded(dialect, TrimBlanks(name)) + ";";
}

qsizetype ListedRow(const QStringList& names, const QString& name) {
    const QString wanted = TrimBlanks(name);
    if (wanted.isEmpty()) return -1;
    qsizetype anyCase = -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString candidate = TrimBlanks(names[i]);
        if (candidate == wanted) return i;
        if (anyCase < 0 && candidate.compare(wanted, Qt::CaseInsensitive) == 0) anyCase = i;
    }
    return anyCase;
}

qsizetype LocateRow(const QStringList& names, const QString& name) {
    if (const qsizetype row = ListedRow(names, name); row >= 0) return row;
    const QString wanted = TrimBlanks(name);
    if (wanted.isEmpty()) return -1;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (TrimBlanks(names[i]).startsWith(wanted, Qt::CaseInsensitive)) return i;
    return -1;
}

}  // namespace ObjectEditorStatements
