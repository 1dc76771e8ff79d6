/*
 * Checks the client's catalog constants against what a running server reports: its character set
 * table against RDB$CHARACTER_SETS, and its named field, object, blob sub type, system flag, grant
 * option and flag codes against the type names in RDB$TYPES. Tests without a database cover the
 * pure helpers. These are the counting of characters in a byte string for each character set, the
 * mechanism clauses and argument roles of an external function declaration, and how a parameter's
 * type source is classified and written.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "FbFixture.h"
#include "PxoCatalogCodes.h"
#include "PxoSQL.h"

// The named codes are the server's own: checked against its catalog, not against a copy.
class CatalogCodes : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // The database is opened here because Rows and the tests run statements on it at once.
        FDatabase->Open();
    }
    // The first two columns of every row, the second trimmed.
    QMap<int, QString> Rows(const QString& sql) {
        TPxoSQL q;
        q.SetDatabase(FDatabase.get());
        q.SetSQL(sql);
        QMap<int, QString> rows;
        // Rows are keyed by the first column, so a duplicate code keeps only the last row read;
        // the name is trimmed because the catalog's name columns come back padded with blanks.
        for (q.ExecQuery(); !q.Eof(); q.Next()) rows.insert(q.Fields(0).AsInteger(), q.Fields(1).AsString().trimmed());
        q.Close();
        return rows;
    }
};

TEST_F(CatalogCodes, CharacterSetsAreTheServers) {
    TPxoSQL q;
    q.SetDatabase(FDatabase.get());
    q.SetSQL(
        "select rdb$character_set_id, rdb$character_set_name, rdb$bytes_per_character "
        "from rdb$character_sets");
    int count = 0;
    // Every set the server lists must be known by its id, with the same trimmed name and bytes per
    // character, through both FindCharSet and CharSetBytesPerCharacter.
    for (q.ExecQuery(); !q.Eof(); q.Next(), ++count) {
        const int id = q.Fields(0).AsInteger();
        const TPxoCharSet* set = FindCharSet(id);
        ASSERT_NE(set, nullptr) << id;
        EXPECT_EQ(QString::fromLatin1(set->Name), q.Fields(1).AsString().trimmed()) << id;
        EXPECT_EQ(set->BytesPerCharacter, q.Fields(2).AsInteger()) << id;
        EXPECT_EQ(CharSetBytesPerCharacter(id), q.Fields(2).AsInteger()) << id;
    }
    // The count stops an empty catalog from passing the loop without checking anything.
    EXPECT_GT(count, 50);
    // Id 250 is in no table: FindCharSet gives null while CharSetBytesPerCharacter falls back to
    // 1.
    EXPECT_EQ(FindCharSet(250), nullptr);
    EXPECT_EQ(CharSetBytesPerCharacter(250), 1);
    const QMap<int, QString> named = {{RdbCharSet::None, "NONE"},   {RdbCharSet::Octets, "OCTETS"},
                                      {RdbCharSet::Ascii, "ASCII"}, {RdbCharSet::UnicodeFss, "UNICODE_FSS"},
                                      {RdbCharSet::Utf8, "UTF8"},   {RdbCharSet::Win1252, "WIN1252"}};
    // Each named constant must find a set carrying the server's name for it; the dereference
    // relies on FindCharSet not returning null for these ids.
    for (auto it = named.begin(); it != named.end(); ++it) EXPECT_EQ(FindCharSet(it.key())->Name, it.value());
}

TEST_F(CatalogCodes, FieldTypesAndObjectTypesAreTheServers) {
    // RDB$TYPES names the field types by their internal names, so Integer is checked against LONG,
    // Char against TEXT and Varchar against VARYING.
    const QMap<int, QString> types =
        Rows("select rdb$type, rdb$type_name from rdb$types where rdb$field_name = 'RDB$FIELD_TYPE'");
    const QMap<int, QString> named = {
        {RdbFieldType::Smallint, "SHORT"},  {RdbFieldType::Integer, "LONG"},        {RdbFieldType::Quad, "QUAD"},
        {RdbFieldType::Float, "FLOAT"},     {RdbFieldType::Date, "DATE"},           {RdbFieldType::Time, "TIME"},
        {RdbFieldType::Char, "TEXT"},       {RdbFieldType::Bigint, "INT64"},        {RdbFieldType::Boolean, "BOOLEAN"},
        {RdbFieldType::Double, "DOUBLE"},   {RdbFieldType::Timestamp, "TIMESTAMP"}, {RdbFieldType::Varchar, "VARYING"},
        {RdbFieldType::CString, "CSTRING"}, {RdbFieldType::BlobId, "BLOB_ID"},      {RdbFieldType::Blob, "BLOB"}};
    // QMap::value gives an empty string for an absent code, so a constant the server does not list
    // fails the comparison as well.
    for (auto it = named.begin(); it != named.end(); ++it) EXPECT_EQ(types.value(it.key()), it.value()) << it.key();

    const QMap<int, QString> objects =
        Rows("select rdb$type, rdb$type_name from rdb$types where rdb$field_name = 'RDB$OBJECT_TYPE'");
    const QMap<int, QString> namedObjects = {
        {RdbObjectType::Relation, "RELATION"},   {RdbObjectType::View, "VIEW"}, {RdbObjectType::Trigger, "TRIGGER"},
        {RdbObjectType::Procedure, "PROCEDURE"}, {RdbObjectType::User, "USER"}, {RdbObjectType::Role, "ROLE"}};
    for (auto it = namedObjects.begin(); it != namedObjects.end(); ++it)
        EXPECT_EQ(objects.value(it.key()), it.value()) << it.key();

    const QMap<int, QString> blobs =
        Rows("select rdb$type, rdb$type_name from rdb$types where rdb$field_name = 'RDB$FIELD_SUB_TYPE'");
    EXPECT_EQ(blobs.value(RdbFieldSubType::BlobBinary), "BINARY");
    EXPECT_EQ(blobs.value(RdbFieldSubType::BlobText), "TEXT");
    EXPECT_EQ(blobs.value(RdbFieldSubType::BlobBlr), "BLR");
    const QMap<int, QString> flags =
        Rows("select rdb$type, rdb$type_name from rdb$types where rdb$field_name = 'RDB$SYSTEM_FLAG'");
    EXPECT_EQ(flags.value(RdbSystemFlag::User), "USER");
    EXPECT_EQ(flags.value(RdbSystemFlag::System), "SYSTEM");
    const QMap<int, QString> options =
        Rows("select rdb$type, rdb$type_name from rdb$types where rdb$field_name = 'RDB$GRANT_OPTION'");
    EXPECT_EQ(options.value(RdbGrantOption::None), "NONE");
    EXPECT_EQ(options.value(RdbGrantOption::Grant), "GRANT_OPTION");
    EXPECT_EQ(options.value(RdbGrantOption::Admin), "ADMIN_OPTION");
    // RdbFlag::Set serves several catalog flags, each naming it differently: INACTIVE for indexes
    // and triggers, UNIQUE for the unique flag.
    for (const char* field : {"RDB$INDEX_INACTIVE", "RDB$TRIGGER_INACTIVE"})
        EXPECT_EQ(Rows(QString("select rdb$type, rdb$type_name from rdb$types where rdb$field_name = '%1'").arg(field))
                      .value(RdbFlag::Set),
                  "INACTIVE")
            << field;
    EXPECT_EQ(Rows("select rdb$type, rdb$type_name from rdb$types where rdb$field_name = 'RDB$UNIQUE_FLAG'")
                  .value(RdbFlag::Set),
              "UNIQUE");
}

// One counting case: bytes held in set charSet, and the number of characters they must count as.
struct CharacterCase {
    int charSet;
    QByteArray bytes;
    int characters;
};

TEST(CharSetCharacters, CountsCharactersOfTheSet) {
    // A multi-byte sequence counts as one character under UTF8 and UNICODE_FSS but as its bytes
    // under NONE, while WIN1252 counts one byte as one character.
    const CharacterCase cases[] = {
        {RdbCharSet::Utf8, QString::fromUcs4(U"a\u00E7\U0001D11E").toUtf8(), 3},
        {RdbCharSet::UnicodeFss, "a\xC3\xA7", 2},
        {RdbCharSet::None, "a\xC3\xA7", 3},
        {RdbCharSet::Win1252, "a\xE7 ", 3},
        {5, "a\x82\xA0", 2},  // SJIS_0208: a one-byte and a two-byte character
        {250, "abc", 3},      // a set the server does not define: bytes
    };
    for (const CharacterCase& c : cases)
        EXPECT_EQ(CharSetCharacters(c.charSet, c.bytes.constData(), static_cast<int>(c.bytes.size())), c.characters)
            << c.charSet;
}

// What an external function's declaration writes of each mechanism, and where each argument goes.
TEST(CatalogCodeWords, MechanismsAndReturnedArguments) {
    namespace M = RdbMechanism;
    // For each mechanism, argument is the clause written on an input argument and returned is the
    // clause written after RETURNS; a negated mechanism adds FREE_IT to the returned clause.
    const struct {
        int mechanism;
        const char* argument;
        const char* returned;
    } words[] = {
        {M::Value, "", " BY VALUE"},
        {M::Reference, "", ""},
        {M::Descriptor, " BY DESCRIPTOR", " BY DESCRIPTOR"},
        {M::BlobDescriptor, "", ""},
        {M::ScalarArray, " BY SCALAR_ARRAY", " BY SCALAR_ARRAY"},
        {M::ReferenceWithNull, " NULL", " NULL"},
        {-M::Reference, "", " FREE_IT"},
        {-M::Descriptor, "", " BY DESCRIPTOR FREE_IT"},
        {-M::BlobDescriptor, "", " FREE_IT"},
    };
    for (const auto& w : words) {
        // Negated mechanisms appear only on the returned side, so only that side is checked for
        // them.
        if (w.mechanism >= 0) {
            EXPECT_EQ(MechanismClause(w.mechanism, false), w.argument) << w.mechanism;
        }
        EXPECT_EQ(MechanismClause(w.mechanism, true), w.returned) << w.mechanism;
    }
    using R = TPxoArgumentRole;
    // Each row gives an argument's position, its mechanism, the catalog's return argument number
    // and the last position, and the role ArgumentRole must give, e.g. position 2 with a negated
    // blob descriptor reads as Returned, not ReturnedParameter.
    const struct {
        int position, mechanism, returnArgument, last;
        R role;
    } roles[] = {
        {0, M::Value, 0, 2, R::Returned},
        {1, M::Reference, 0, 2, R::Argument},
        {2, M::Reference, 2, 2, R::ReturnedParameter},
        {2, M::BlobDescriptor, 2, 2, R::ReturnedParameter},
        {2, -M::BlobDescriptor, 2, 2, R::Returned},  // a freed blob is declared as the value returned
        {1, -M::Reference, 1, 2, R::ReturnedParameter},
    };
    for (const auto& r : roles)
        EXPECT_EQ(ArgumentRole(r.position, r.mechanism, r.returnArgument, r.last), r.role) << r.position << r.mechanism;
}

// Where a parameter's type comes from, and how a declaration names it.
TEST(CatalogCodeWords, TypeSources) {
    using K = TPxoTypeSource::TKind;
    // Upper-case names are written bare and any other is double-quoted, so the expected texts show
    // which names get quotes.
    const auto quote = [](const QString& name) { return name == name.toUpper() ? name : '"' + name + '"'; };
    const struct {
        QString source;
        int mechanism;
        QString relation, column;
        K kind;
        QString text;
    } cases[] = {
        {"RDB$12", RdbParameterMechanism::Whole, {}, {}, K::Own, ""},
        {"D_VALOR", RdbParameterMechanism::Whole, {}, {}, K::Domain, "D_VALOR"},
        {"Domínio", RdbParameterMechanism::TypeOf, {}, {}, K::TypeOfDomain, "TYPE OF \"Domínio\""},
        {"RDB$7", RdbParameterMechanism::TypeOf, "Tábua", "valor", K::TypeOfColumn,
         "TYPE OF COLUMN \"Tábua\".\"valor\""},
        {"RDB$", RdbParameterMechanism::Whole, {}, {}, K::Domain, "RDB$"},  // no digit: a user's name
    };
    // A source of RDB$ and digits reads as the parameter's own type and writes nothing; under
    // TypeOf the source is a domain unless a relation and column are given, which make it a column
    // reference.
    for (const auto& c : cases) {
        const TPxoTypeSource source = TypeSourceOf(c.source, c.mechanism, c.relation, c.column);
        EXPECT_EQ(source.Kind, c.kind) << c.source.toStdString();
        EXPECT_EQ(TypeSourceText(source, quote), c.text) << c.source.toStdString();
    }
    // Trailing blanks, as the catalog's padded columns return them, are ignored, while a partial
    // keyword gives no kind.
    EXPECT_EQ(ConstraintKindOf("PRIMARY KEY    "), TPxoConstraintKind::PrimaryKey);
    EXPECT_EQ(ConstraintKindOf("NOT NULL"), TPxoConstraintKind::NotNull);
    EXPECT_EQ(ConstraintKindOf("PRIMARY"), std::nullopt);
}
