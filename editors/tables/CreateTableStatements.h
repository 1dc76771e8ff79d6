// editors/tables/CreateTableStatements.h — the DDL of the create-table and recreate-table forms: one
// row of their column grid in, the statements out. Pure: names pass the one identifier rule, values
// are written as literals, and nothing is read from the database.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace CreateTableStatements {

// The yes and no cells as the grid shows them.
inline const QString kYes = QStringLiteral("SIM");
inline const QString kNo = QString::fromUtf8("NÃO");

// One row of the column grid: its twelve cells, each filled on its own, so a value holding ";" stays
// in its cell. "SIM"/"NÃO" cells as the grid shows them; an empty null cell allows nulls.
struct TColumnRow {
    QString Name;
    QString Type;  // the composed type text: "VARCHAR(60)", "NUMERIC(9,2)", "COMPUTED BY", a domain
    QString CharSet;
    QString Collation;
    QString PrimaryKey;
    QString Null;  // "NÃO": not null
    QString Default;
    QString Unique;
    QString Array;  // the dimensions: "9", "0:9", "1:2,1:3"
    QString ComputedBy;
    QString ReferencedTable;
    QString ReferencedColumn;
    // What the recreate form read from the catalog and the grid does not show. Rows typed in the
    // editor leave them empty and get the grid's rules: a foreign key per referenced table and a
    // unique clause per column.
    QString UniqueConstraint;       // the columns of one unique constraint give one composite clause
    QString ForeignKeyConstraint;   // the columns of one foreign key give one statement
    int ForeignKeyPosition = 0;     // its place there: the key's order must match the referenced key's
    bool DefaultAsWritten = false;  // the default is the catalog's expression, written unquoted

    bool operator==(const TColumnRow&) const = default;
};

// What the column editor holds when a column is added to the list or brought back from it.
struct TColumnEditor {
    QString Name, Type, Size, Scale, SubType, Segment, CharSet, Collation, PrimaryKey, Null, Default, Unique,
        Dimension1, Dimension2, ComputedBy, ReferencedTable, ReferencedColumn;

    bool operator==(const TColumnEditor&) const = default;
};

// "Inserir coluna na Lista": the type composed from size, scale, sub type and segment, a key or
// unique column made not null, the dimensions joined ("3", "3,4"), the choices upper-cased.
TColumnRow RowFromEditor(const TColumnEditor& editor);
// A double click on a row: the type cell split back into type, size, scale, sub type and segment,
// the array cell into its two dimensions, every other cell as it is.
TColumnEditor EditorFromRow(const TColumnRow& row);

// Whether a default of the type is written between quotes: text, date and time types.
bool QuotesDefault(const QString& type);

// The fields of the column editor whose text enters the DDL as it is typed.
enum class TEditorField { Size, Scale, Segment, Dimension1, Dimension2, Default };

struct TEditorProblem {
    TEditorField Field;
    QString Message;  // what the field must hold, naming it by its label
};

// The first field the editor's type uses whose text cannot enter the DDL, checked before the column
// goes to the list: the size a whole number above zero, the scale and segment whole numbers, each
// dimension an upper bound or "lower:upper" of whole numbers, and a default written unquoted a
// number (or NULL) for a numeric type, one value (a number, a quoted text or a word such as NULL,
// TRUE or CURRENT_USER) for any other. Nothing when every field may be used.
std::optional<TEditorProblem> CheckEditor(const TColumnEditor& editor);

// "create table T (" and a line per column, its constraints after it, and ");", each line
// ending as the DDL pane shows it.
QStringList CreateTable(int dialect, const QString& table, const QList<TColumnRow>& rows);
// "alter table T add primary key (A, B);"; "" without key columns.
QString PrimaryKey(int dialect, const QString& table, const QList<TColumnRow>& rows);
// One "alter table T add foreign key (A,B) references R(X,Y);" per referenced table in the order of
// its first reference (per foreign key for rows read from the catalog).
QStringList ForeignKeys(int dialect, const QString& table, const QList<TColumnRow>& rows);

// The create form's script, line by line as the DDL pane holds it: the table, its primary key, its
// foreign keys, "commit work;".
QStringList CreateScript(int dialect, const QString& table, const QList<TColumnRow>& rows);

}  // namespace CreateTableStatements
