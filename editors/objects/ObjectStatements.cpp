// editors/objects/ObjectStatements.cpp
#include "ObjectStatements.h"

#include <stdexcept>

#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoUtils.h"

namespace ObjectStatements {

namespace {

QString Identifier(int dialect, const QString& name) {
    return QuoteIdentifierIfNeeded(dialect, TrimBlanks(name));
}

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

QString CreateSequence(int dialect, const QString& name) {
    return "create generator " + Identifier(dialect, name) + ";";
}

QString CreateException(int dialect, const QString& name, const QString& message) {
    return "create exception " + Identifier(dialect, name) + " " + QuotedLiteral(AnsiUpperCase(TrimBlanks(message))) +
           ";";
}

QString CreateRole(int dialect, const QString& name) {
    return "create role " + Identifier(dialect, name) + ";";
}

QString Drop(TMetadataKind kind, int dialect, const QString& name) {
    return QString("drop ") + DropKeyword(kind) + " " + Identifier(dialect, name) + ";";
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

QString ReadSequence(TDataSet& row) {
    return row.FieldByName("rdb$generator_name")->AsString();
}

TExceptionDetail ReadException(TDataSet& row) {
    return {row.FieldByName("rdb$exception_name")->AsString(), row.FieldByName("rdb$message")->AsString()};
}

TRoleDetail ReadRole(TDataSet& row) {
    return {row.FieldByName("rdb$role_name")->AsString(), row.FieldByName("rdb$owner_name")->AsString()};
}

}  // namespace ObjectStatements
