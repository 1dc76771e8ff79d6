// editors/objects/ProcedureStatements.h — the stored procedure editor's texts without a window: its
// type list, the parameter row the ">>" button adds, the scope a stored parameter reads back with,
// and the CREATE PROCEDURE script generated from the parameter rows for the code editor.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "PxoCatalogCodes.h"
#include "TypeTexts.h"

// A row of the parameter grid.
struct TProcedureParameter {
    QString name;
    QString type;   // "INTEGER", "VARCHAR(10) CHARACTER SET WIN1252", "NUMERIC(15, 2)"
    QString scope;  // "Entrada" or "Saída"
};

// The entry fields as typed.
struct TProcedureParameterEntry {
    QString name;
    QString type;  // as the type box reads: "VARCHAR", "DOUBLE", ...
    QString size;  // length, or precision for NUMERIC and DECIMAL
    QString scale;
    QString scope;  // "Entrada", anything else is output
    QString charSet;
};

// A procedure as its parameter read gives it (ObjectCatalogStatements::ProcedureParameters): its
// name as stored, and each parameter's trimmed name, type, what the type is taken from, the names
// of its character set and of a collation other than the set's own, and RDB$PARAMETER_TYPE.
struct TStoredParameter {
    QString name;
    TPxoDataType type;
    int parameterType = 0;
    TPxoTypeSource source;
    QString charSet;
    QString collation;
    bool ownCollation = false;  // one the parameter names beside its domain's
};
struct TProcedureDetail {
    QString name;
    QList<TStoredParameter> parameters;  // inputs before outputs, each in declaration order
};

namespace ProcedureStatements {

inline const QString kInput = QStringLiteral("Entrada");
inline const QString kOutput = QStringLiteral("Saída");

// The row ">>" adds once the type boxes passed their check: the type in the one type text, DOUBLE
// written out as DOUBLE PRECISION, a CHAR or VARCHAR with its length and character set
// (defaultCharSet when the box is empty), NUMERIC and DECIMAL with their precision and scale
// ("NUMERIC(15, 2)"). The scope is "Entrada" for an input in any letter case, else "Saída".
TProcedureParameter ParameterRow(const TProcedureParameterEntry& entry, const QString& defaultCharSet);

// What the grid shows of a stored parameter's type, as it was declared: the domain, "TYPE OF" a domain
// or "TYPE OF COLUMN" (names by the identifier rule) with a collation of its own; else its type
// ("VARCHAR(10)", "DOUBLE", "BLOB SUB_TYPE TEXT") with its character set and collation.
QString ParameterTypeText(int dialect, const TStoredParameter& parameter);

// The scope of a stored parameter by its RDB$PARAMETER_TYPE: 0 is an input.
QString ScopeOf(int parameterType);

// The rows of a dataset that ran ObjectCatalogStatements::ProcedureParameters, read from its current
// row to its end.
TProcedureDetail ReadDetail(TDataSet& rows);

// The script the code editor opens, lines joined by CR LF and no line break after the last:
//   SET TERM ^;
//   CREATE PROCEDURE P(A INTEGER, B VARCHAR(10) CHARACTER SET WIN1252)
//   RETURNS
//   (R DOUBLE PRECISION)
//   <empty line>
//   AS ... BEGIN / "/* Insira o seu código abaixo */" / <empty line> / END / ^ / SET TERM ;^
// Inputs and outputs each keep the rows' order; a row without a name is left out. The procedure
// and parameter names are written by the identifier rule (a leading blank is part of a name); the types
// as the rows hold them.
QString CreateTemplate(int dialect, const QString& name, const QList<TProcedureParameter>& rows);

}  // namespace ProcedureStatements
