// editors/template/ObjectEditorStatements.cpp
#include "ObjectEditorStatements.h"

#include <algorithm>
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

qsizetype ExactRow(const QStringList& names, const QString& name, qsizetype from) {
    const QString wanted = TrimBlanks(name);
    if (wanted.isEmpty()) return -1;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < names.size(); ++i)
        if (TrimBlanks(names[i]) == wanted) return i;
    return -1;
}

qsizetype ListedRow(const QStringList& names, const QString& name) {
    if (const qsizetype exact = ExactRow(names, name); exact >= 0) return exact;
    const QString wanted = TrimBlanks(name);
    if (wanted.isEmpty()) return -1;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (TrimBlanks(names[i]).compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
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
