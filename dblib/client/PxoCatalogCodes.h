// dblib/client/PxoCatalogCodes.h — the numbers the server's catalog stores, named once for the library
// and the forms: column types and sub types, character sets, flags and object types.
#pragma once
#include <QString>
#include <functional>
#include <optional>

// RDB$FIELDS.RDB$FIELD_TYPE: the type of a stored column, domain or parameter.
namespace RdbFieldType {
constexpr int Smallint = 7;
constexpr int Integer = 8;
constexpr int Quad = 9;
constexpr int Float = 10;
constexpr int Date = 12;
constexpr int Time = 13;
constexpr int Char = 14;
constexpr int Bigint = 16;
constexpr int Boolean = 23;
constexpr int DecFloat16 = 24;
constexpr int DecFloat34 = 25;
constexpr int Int128 = 26;
constexpr int Double = 27;
constexpr int TimeWithTimeZone = 28;
constexpr int TimestampWithTimeZone = 29;
constexpr int Timestamp = 35;
constexpr int Varchar = 37;
constexpr int CString = 40;
constexpr int BlobId = 45;
constexpr int Blob = 261;
}  // namespace RdbFieldType

// RDB$FIELDS.RDB$FIELD_SUB_TYPE: of an exact number, and of a blob.
namespace RdbFieldSubType {
constexpr int Numeric = 1;
constexpr int Decimal = 2;
constexpr int BlobBinary = 0;
constexpr int BlobText = 1;
constexpr int BlobBlr = 2;
}  // namespace RdbFieldSubType

// RDB$CHARACTER_SETS.RDB$CHARACTER_SET_ID; also the low byte of a text column's sqlsubtype.
namespace RdbCharSet {
constexpr int None = 0;
constexpr int Octets = 1;
constexpr int Ascii = 2;
constexpr int UnicodeFss = 3;
constexpr int Utf8 = 4;
constexpr int Win1252 = 53;
}  // namespace RdbCharSet

// RDB$SYSTEM_FLAG of catalog rows: objects the user made, and the server's own.
namespace RdbSystemFlag {
constexpr int User = 0;
constexpr int System = 1;
}  // namespace RdbSystemFlag

// RDB$USER_PRIVILEGES.RDB$USER_TYPE and RDB$OBJECT_TYPE, RDB$DEPENDENCIES' types: what a grant or a
// dependency names.
namespace RdbObjectType {
constexpr int Relation = 0;
constexpr int View = 1;
constexpr int Trigger = 2;
constexpr int Procedure = 5;
constexpr int Exception = 7;
constexpr int User = 8;
constexpr int Domain = 9;
constexpr int Index = 10;
constexpr int Role = 13;
constexpr int Generator = 14;
constexpr int Function = 15;
constexpr int BlobFilter = 16;
constexpr int Collation = 17;
constexpr int Package = 18;
}  // namespace RdbObjectType

// RDB$RELATIONS.RDB$RELATION_TYPE: global temporary tables keep or drop their rows at commit.
namespace RdbRelationType {
constexpr int GlobalTemporaryPreserve = 4;
constexpr int GlobalTemporaryDelete = 5;
}  // namespace RdbRelationType

// RDB$PROCEDURES.RDB$PROCEDURE_TYPE: a procedure selected from (it suspends) or executed.
namespace RdbProcedureType {
constexpr int Selectable = 1;
}  // namespace RdbProcedureType

// RDB$FUNCTION_ARGUMENTS.RDB$MECHANISM: how an external function is handed an argument, or hands
// back its value; a return value's is negative when the server frees what the function returned.
namespace RdbMechanism {
constexpr int Value = 0;
constexpr int Reference = 1;
constexpr int Descriptor = 2;
constexpr int BlobDescriptor = 3;  // a blob's own, how a BLOB is handed unless said otherwise
constexpr int ScalarArray = 4;
constexpr int ReferenceWithNull = 5;
}  // namespace RdbMechanism

// The words after an argument's type that declare its mechanism: " BY DESCRIPTOR", " BY SCALAR_ARRAY",
// " NULL", nothing for the ones a plain type is handed by. After the return value's type (returned):
// " BY VALUE", " BY DESCRIPTOR" or nothing, then " FREE_IT" for a negative mechanism.
QString MechanismClause(int mechanism, bool returned);

// "RDB$" followed by a digit: the domain the server made for one column or parameter, which holds its
// own type.
bool IsImplicitDomain(const QString& name);

// RDB$PROCEDURE_PARAMETERS.RDB$PARAMETER_MECHANISM, RDB$FUNCTION_ARGUMENTS.RDB$ARGUMENT_MECHANISM: a
// parameter typed by a domain takes it whole (its NOT NULL, default and check) or only its type.
namespace RdbParameterMechanism {
constexpr int Whole = 0;
constexpr int TypeOf = 1;
}  // namespace RdbParameterMechanism

// Where a parameter's or argument's type comes from.
struct TPxoTypeSource {
    enum class TKind { Own, Domain, TypeOfDomain, TypeOfColumn };
    TKind Kind = TKind::Own;
    QString Domain;  // the field source: a domain, or the one the server made
    QString Relation;
    QString Column;
    bool operator==(const TPxoTypeSource&) const = default;
};
// Read from RDB$FIELD_SOURCE, the mechanism, RDB$RELATION_NAME and RDB$FIELD_NAME (names as stored,
// the padding trimmed): a column named is TYPE OF COLUMN, a domain of the server's its own type.
TPxoTypeSource TypeSourceOf(const QString& fieldSource, int mechanism, const QString& relation, const QString& column);
// "D", "TYPE OF D", "TYPE OF COLUMN T.C", each name as quote writes it; empty for its own type.
QString TypeSourceText(const TPxoTypeSource& source, const std::function<QString(const QString&)>& quote);

// What a declaration makes of an external function's argument at position, the function returning
// RDB$RETURN_ARGUMENT and its last argument at lastPosition: an argument; the value returned
// ("RETURNS type"); or an argument that is the value returned too ("RETURNS PARAMETER n"). A blob
// the server frees is declared as the value returned: RETURNS PARAMETER cannot say FREE_IT.
enum class TPxoArgumentRole { Argument, Returned, ReturnedParameter };
TPxoArgumentRole ArgumentRole(int position, int mechanism, int returnArgument, int lastPosition);

// RDB$COLLATIONS.RDB$COLLATION_ATTRIBUTES.
namespace RdbCollationAttribute {
constexpr int PadSpace = 1;
constexpr int CaseInsensitive = 2;
constexpr int AccentInsensitive = 4;
}  // namespace RdbCollationAttribute

// The catalog's yes-or-no columns (RDB$NULL_FLAG, RDB$UNIQUE_FLAG, RDB$INDEX_INACTIVE,
// RDB$TRIGGER_INACTIVE and the like) hold 1 for yes.
namespace RdbFlag {
constexpr int Set = 1;
}  // namespace RdbFlag

// RDB$RELATION_CONSTRAINTS.RDB$CONSTRAINT_TYPE: the kinds of a table's constraints, as the catalog
// names them.
enum class TPxoConstraintKind { PrimaryKey, Unique, ForeignKey, Check, NotNull };
// The kind the catalog's name gives (its padding trimmed); nothing for a name no kind has.
std::optional<TPxoConstraintKind> ConstraintKindOf(const QString& stored);

// RDB$INDICES.RDB$INDEX_TYPE.
namespace RdbIndexType {
constexpr int Ascending = 0;
constexpr int Descending = 1;
}  // namespace RdbIndexType

// RDB$USER_PRIVILEGES.RDB$GRANT_OPTION: a privilege passed on WITH GRANT OPTION, a role WITH ADMIN
// OPTION (older servers write 1 for that too).
namespace RdbGrantOption {
constexpr int None = 0;
constexpr int Grant = 1;
constexpr int Admin = 2;
}  // namespace RdbGrantOption

// RDB$TRIGGERS.RDB$FLAGS: a trigger defined in SQL, whose source can be replayed.
namespace RdbTriggerFlag {
constexpr int Sql = 1;
}  // namespace RdbTriggerFlag

// RDB$FILES.RDB$FILE_FLAGS: what a secondary file of the database is.
namespace RdbFileFlag {
constexpr int Shadow = 1;
constexpr int Inactive = 2;
constexpr int Manual = 4;
constexpr int Cache = 8;
constexpr int Conditional = 16;
}  // namespace RdbFileFlag

// RDB$CHECK_CONSTRAINTS.RDB$TRIGGER_NAME holds a CHECK constraint's triggers, and for a NOT NULL
// constraint the name of its column: a trigger is a check's only through a CHECK constraint, never
// by sharing its name with a column. The SQL condition that the trigger named by the expression
// (a column such as "TRG.RDB$TRIGGER_NAME") is a check's.
QString CheckTriggerCondition(const QString& trigger);

// A character set the server knows: its name and the most bytes one character takes.
struct TPxoCharSet {
    int Id;
    const char* Name;
    int BytesPerCharacter;
};

// The character set of an id; null for an id the server does not define.
const TPxoCharSet* FindCharSet(int id);
// The character set of a name in any letter case; null for a name the server does not define.
const TPxoCharSet* FindCharSetByName(const QString& name);
// The most bytes a character of the set takes: 1 for an unknown set.
int CharSetBytesPerCharacter(int id);
// The characters the bytes hold in the set: UTF-8 sequences, the code points of other multi-byte
// sets, bytes otherwise.
int CharSetCharacters(int id, const char* data, int length);
