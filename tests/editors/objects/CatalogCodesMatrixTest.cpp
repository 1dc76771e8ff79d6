// Every catalog code the program reads, walked over its whole domain of valid values: for each code a
// database made by isql-fb holds an object for every value, its rows generated from the rule the
// server stores the code by (or read from the server's own list of the code's values); the
// whole-database extraction replays to an identical isql-fb -x (and catalog rows where isql-fb -x
// says less); and the editor and the list that show the code show each value as it was declared.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <future>
#include <memory>

#include "DomainStatements.h"
#include "FbFixture.h"
#include "Field.h"
#include "FormFixture.h"
#include "IsqlRun.h"
#include "PxoCatalogCodes.h"
#include "PxoDataType.h"
#include "PxoExtractQuery.h"
#include "PxoTriggerType.h"
#include "PxoUtils.h"
#include "QtPrinters.h"
#include "RecordedWindowServices.h"
#include "TypeBoxes.h"
#include "TypeEntry.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bsGrid.h"
#include "uDominios.h"
#include "uFuncoes.h"
#include "uGatilhos.h"
#include "uProcedimentos.h"

namespace {

void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

// The spellings the lists and the extractor write a type in.
const TPxoTypeSpelling kListSpelling{.ScaleSeparator = ",", .BlobSubTypeNames = true};

class CatalogCodesMatrix : public FormFixture {
protected:
    void TearDown() override {
        FEditor.reset();
        FormFixture::TearDown();
    }

    // A new empty database of the character set, the fixture's, opened by the data module.
    void Create(const QString& charSet = "UTF8") {
        fbtest::OpenToTheServer(Root());
        FCharSet = charSet;
        FDatabasePath = Root() + "/codes.fdb";
        fbtest::CreateDatabaseFile(FDatabasePath, 3, charSet);
        Connect();
    }
    // The statements run by isql-fb on the fixture's database (released meanwhile); with all, each
    // one whatever the others did, else up to the first error, which fails the test. isql-fb's errors.
    QString Run(const QStringList& statements, bool all = false) {
        ReleaseDatabase();
        const QString script = Root() + "/codes.sql";
        WriteText(script, statements.join("\n") + "\n");
        QStringList arguments{"-q", "-ch", "UTF8", "-i", script, FDatabasePath};
        if (!all) arguments.prepend("-b");
        const fbtest::IsqlResult r = fbtest::Isql(arguments);
        if (!all) {
            EXPECT_EQ(r.err, "");
        }
        Connect();
        return r.err;
    }
    // The rows of a query, each its columns' texts joined by "|", a null empty.
    QStringList Rows(const QString& sql) {
        QStringList rows;
        FDm.ForEachRow(sql, [&](TExtractRows& row) { rows << RowText(dynamic_cast<TExtractQuery&>(row)); });
        return rows;
    }
    static QString RowText(TExtractQuery& query) {
        QStringList columns;
        for (int i = 0; i < query.ColumnCount(); ++i) columns << CatalogName(query.AsString(i));
        return columns.join("|");
    }
    // The same read from a database no one holds, in an attachment of its own.
    static QStringList RowsOf(const QString& database, const QString& sql) {
        fbtest::Attachment attachment = fbtest::Attach(database);
        attachment.tr->StartTransaction();
        QStringList rows;
        {
            TExtractQuery query(*attachment.db, *attachment.tr, sql);
            for (query.ExecQuery(); !query.Eof(); query.Next()) rows << RowText(query);
        }
        attachment.tr->Commit();
        attachment.db->Close();
        return rows;
    }

    // The whole database as the extractor writes it, replayed by isql-fb into an empty database of
    // the same character set: no error, the same isql-fb -x, and the same answer to the facts query.
    void ExpectReplays(const QString& factsQuery = {}) {
        FEditor.reset();
        FDm.PxoExtract.ExtractObject(eoDatabase);
        const QString script = FDm.PxoExtract.Items().Text();
        const QStringList facts = factsQuery.isEmpty() ? QStringList() : Rows(factsQuery);
        ReleaseDatabase();
        const QString replay = Root() + "/replay.fdb";
        QFile::remove(replay);
        fbtest::CreateDatabaseFile(replay, 3, FCharSet);
        WriteText(Root() + "/replay.sql", script);
        // The original's isql-fb -x meanwhile: another program on another file.
        std::future<QString> original =
            std::async(std::launch::async, [this] { return fbtest::IsqlMetadata(FDatabasePath); });
        const fbtest::IsqlResult r = fbtest::Isql({"-q", "-ch", "UTF8", "-i", Root() + "/replay.sql", replay});
        EXPECT_EQ(r.err, "") << script.toStdString();
        EXPECT_EQ(fbtest::IsqlMetadata(replay), original.get());
        if (!factsQuery.isEmpty()) {
            EXPECT_EQ(RowsOf(replay, factsQuery), facts);
        }
        Connect();
    }

    // The kind's editor docked as the main window docks it, showing the object.
    template <class E>
    E& Open(const QString& object) {
        FEditor.reset();
        auto* editor = new E(FDm);
        editor->pubMetadado = object;
        FEditor.reset(editor);
        Dock(*editor);
        return *editor;
    }
    void ShowObject(const QString& object) {
        FEditor->pubMetadado = object;
        FEditor->MyFormShow();
    }
    // The text the editor's list shows in the column for each object, by the object's name.
    QHash<QString, QString> ListColumn(const QString& field) {
        TPxoQuery& list = FEditor->PxoQuery;
        QHash<QString, QString> shown;
        while (list.ViewCanFetchMore()) list.ViewFetchMore(500);
        for (int row = 0; row < list.ViewRowCount(); ++row) {
            list.SetViewRow(row);
            shown.insert(CatalogName(list.Fields()[0]->AsString()), list.FieldByName(field)->DisplayText());
        }
        list.SetViewRow(-1);
        return shown;
    }
    QString Box(const QString& name) {
        if (auto* combo = FEditor->findChild<QComboBox*>(name)) return combo->currentText();
        return Find<TbsEdit>(*FEditor, name)->text();
    }
    // The rows of an editor's grid below its title row: the columns from 1, joined by "|".
    QStringList GridRows(TbsGrid& grid, int columns) {
        QStringList rows;
        for (int row = 1; row < grid.RowCount(); ++row) {
            QStringList cells;
            for (int col = 1; col <= columns; ++col) cells << grid.Cells(col, row);
            if (!cells.join("").trimmed().isEmpty()) rows << cells.join("|");
        }
        return rows;
    }

    QString FCharSet = "UTF8";
    RecordedWindowServices FMain;
    ScopedWindowServices FMainInstalled{FMain};
    std::unique_ptr<TObjectEditorForm> FEditor;
};

// The values of a code the server names in RDB$TYPES, by their number.
QHash<int, QString> ServerNames(const QStringList& rows) {
    QHash<int, QString> names;
    for (const QString& row : rows) names.insert(row.section('|', 0, 0).toInt(), row.section('|', 1));
    return names;
}

// ---------------------------------------------------------------------------------------------
// RDB$TRIGGER_TYPE: every moment with every order of one, two or three different table events, the
// database events, and every DDL event with each moment (and all of them, and several declared out
// of their order).

struct TTriggerRow {
    QString name;
    QString declared;  // as CREATE TRIGGER wrote it
    QString shown;     // as the editor and the list show it
    bool table;
};

TEST_F(CatalogCodesMatrix, TriggerTypes) {
    QList<TTriggerRow> triggers;
    const QStringList tableEvents = {"INSERT", "UPDATE", "DELETE"};
    std::function<void(const QStringList&)> orders = [&](const QStringList& taken) {
        if (!taken.isEmpty())
            for (const QString moment : {"BEFORE", "AFTER"}) {
                const QString words = moment + " " + taken.join(" OR ");
                triggers.append(TTriggerRow{QString("TG_%1").arg(triggers.size()), words, words, true});
            }
        for (const QString& event : tableEvents)
            if (!taken.contains(event)) orders(taken + QStringList{event});
    };
    orders({});
    for (const char* event : kDatabaseTriggerEvents)
        triggers.append(TTriggerRow{QString("TG_%1").arg(triggers.size()), event, event, false});
    QStringList every;
    for (const TPxoDdlEvent& e : kDdlEvents) {
        every.prepend(e.Text);
        for (const QString moment : {"BEFORE", "AFTER"})
            triggers.append(TTriggerRow{QString("TG_%1").arg(triggers.size()), moment + " " + e.Text,
                                        moment + " " + e.Text, false});
    }
    for (const QString moment : {"BEFORE", "AFTER"})
        triggers.append(TTriggerRow{QString("TG_%1").arg(triggers.size()), moment + " ANY DDL STATEMENT",
                                    moment + " ANY DDL STATEMENT", false});
    // Declared out of their order, shown in the order of their bits.
    triggers.append(TTriggerRow{"TG_FORA_DE_ORDEM", "AFTER DROP MAPPING OR ALTER SEQUENCE OR CREATE TABLE",
                                "AFTER CREATE TABLE OR ALTER SEQUENCE OR DROP MAPPING", false});
    triggers.append(TTriggerRow{"TG_TODOS", "BEFORE " + every.join(" OR "), "", false});

    Create();
    QStringList script = {"CREATE TABLE \"Tábua ç\" (A INTEGER);", "SET TERM ^;"};
    for (int i = 0; i < triggers.size(); ++i) {
        const TTriggerRow& t = triggers.at(i);
        script << QString("CREATE TRIGGER %1 %2%3 %4 POSITION %5 AS BEGIN END^")
                      .arg(t.name, t.table ? "FOR \"Tábua ç\" " : "", i % 3 == 0 ? "INACTIVE" : "ACTIVE", t.declared)
                      .arg(i % 7);
    }
    script << "SET TERM ;^";
    Run(script);
    ASSERT_FALSE(HasFailure());

    // What the server stores is what the rule reads back, and every single-event code it names.
    QSet<qint64> tableCodes;
    QSet<qint64> databaseCodes;
    QHash<QString, qint64> stored;
    for (const QString& row : Rows("select rdb$trigger_name, rdb$trigger_type from rdb$triggers "
                                   "where rdb$system_flag = 0"))
        stored.insert(row.section('|', 0, 0), row.section('|', 1).toLongLong());
    ASSERT_EQ(stored.size(), triggers.size());
    for (TTriggerRow& t : triggers) {
        const qint64 code = stored.value(t.name);
        if (t.name == "TG_TODOS") t.shown = TriggerTypeText(code);  // every event listed: those bits alone
        EXPECT_EQ(TriggerTypeText(code), t.shown) << code;
        EXPECT_EQ(TriggerTypeOfText(t.declared), code) << t.declared.toStdString();
        if (t.table) tableCodes << code;
        if (code >= kDatabaseTriggerFlag && code < kDdlTriggerFlag) databaseCodes << code;
    }
    EXPECT_EQ(triggers.last().shown, "BEFORE " + QStringList(every.rbegin(), every.rend()).join(" OR "));
    const QList<qint64> table = TableTriggerTypes();
    const QList<qint64> database = DatabaseTriggerTypes();
    EXPECT_EQ(tableCodes, QSet<qint64>(table.begin(), table.end()));
    EXPECT_EQ(databaseCodes, QSet<qint64>(database.begin(), database.end()));
    const QHash<QString, QString> moments{{"PRE", "BEFORE"}, {"POST", "AFTER"}};
    const QHash<QString, QString> events{{"STORE", "INSERT"}, {"MODIFY", "UPDATE"}, {"ERASE", "DELETE"}};
    const QHash<int, QString> named =
        ServerNames(Rows("select rdb$type, rdb$type_name from rdb$types "
                         "where rdb$field_name = 'RDB$TRIGGER_TYPE'"));
    ASSERT_EQ(named.size(), 11);
    for (auto it = named.begin(); it != named.end(); ++it) {
        const QString words = it.key() < kDatabaseTriggerFlag ? moments.value(it.value().section('_', 0, 0)) + " " +
                                                                    events.value(it.value().section('_', 1))
                                                              : "ON " + QString(it.value()).replace('_', ' ');
        EXPECT_EQ(TriggerTypeText(it.key()), words) << it.value().toStdString();
    }

    // The editor's action box and its list, for every trigger.
    TfGatilhos& editor = Open<TfGatilhos>(triggers.first().name);
    const QHash<QString, QString> listed = ListColumn("RDB$TRIGGER_TYPE");
    for (const TTriggerRow& t : triggers) {
        ShowObject(t.name);
        EXPECT_EQ(editor.edAcao->currentText(), t.shown) << t.name.toStdString();
        EXPECT_EQ(listed.value(t.name), t.shown) << t.name.toStdString();
    }

    ExpectReplays();
}

// ---------------------------------------------------------------------------------------------
// RDB$MECHANISM and RDB$RETURN_ARGUMENT: every argument type with every word that passes it, and
// every return value with every word that returns it; the server's refusals are no values. isql-fb
// -x does not say what the server frees (FREE_IT of a returned blob): the argument rows are compared.

struct TFunctionRow {
    QString name;
    QStringList arguments;  // as declared
    QString returns;        // after RETURNS
};

TEST_F(CatalogCodesMatrix, ArgumentMechanisms) {
    const QStringList types = {
        "INTEGER",      "SMALLINT", "BIGINT", "DOUBLE PRECISION", "FLOAT",   "CSTRING(10)", "CHAR(5)", "VARCHAR(5)",
        "NUMERIC(9,2)", "DATE",     "TIME",   "TIMESTAMP",        "BOOLEAN", "BLOB"};
    const QStringList passing = {"", " NULL", " BY DESCRIPTOR", " BY SCALAR_ARRAY"};
    const QStringList returning = {
        "", " BY VALUE", " BY DESCRIPTOR", " FREE_IT", " BY DESCRIPTOR FREE_IT", " BY VALUE FREE_IT"};
    QList<TFunctionRow> functions;
    for (const QString& type : types) {
        for (const QString& word : passing)
            functions.append(TFunctionRow{QString("FA_%1").arg(functions.size()), {type + word}, "INTEGER BY VALUE"});
        for (const QString& word : returning)
            functions.append(TFunctionRow{QString("FA_%1").arg(functions.size()), {"INTEGER"}, type + word});
    }
    functions.append(TFunctionRow{"FA_PARAMETRO", {"CSTRING(10) BY DESCRIPTOR", "INTEGER NULL"}, "PARAMETER 1"});
    functions.append(TFunctionRow{"FA_BLOB", {"BLOB BY DESCRIPTOR", "BLOB"}, "PARAMETER 2"});
    functions.append(TFunctionRow{"FA_NADA", {}, "INTEGER"});

    // Text types of one byte a character, so a declared length is the bytes the editor shows.
    Create("WIN1252");
    QStringList script;
    for (const TFunctionRow& f : functions)
        script << QString("DECLARE EXTERNAL FUNCTION %1 %2 RETURNS %3 ENTRY_POINT 'e' MODULE_NAME 'm';")
                      .arg(f.name, f.arguments.join(", "), f.returns);
    Run(script, true);
    QSet<QString> made;
    for (const QString& row : Rows("select rdb$function_name from rdb$functions where rdb$system_flag = 0"))
        made << row;

    // Every mechanism the server names is stored by some declaration, and FREE_IT of each kind of
    // value returned; the arguments declared with each word keep it.
    const QHash<int, QString> named =
        ServerNames(Rows("select rdb$type, rdb$type_name from rdb$types where rdb$field_name = 'RDB$MECHANISM'"));
    ASSERT_EQ(named.size(), 6);
    QSet<int> mechanisms;
    for (const QString& row : Rows("select rdb$mechanism from rdb$function_arguments")) mechanisms << row.toInt();
    for (auto it = named.begin(); it != named.end(); ++it)
        EXPECT_TRUE(mechanisms.contains(it.key())) << it.value().toStdString();
    for (const int freed : {-RdbMechanism::Reference, -RdbMechanism::Descriptor, -RdbMechanism::BlobDescriptor})
        EXPECT_TRUE(mechanisms.contains(freed)) << freed;
    EXPECT_GT(made.size(), 2 * functions.size() / 3);
    for (const TFunctionRow& f : functions)
        if (f.returns.endsWith(" BY VALUE FREE_IT")) {
            EXPECT_FALSE(made.contains(f.name)) << f.name.toStdString();
        }

    // The editor shows each function as declared: the arguments with their words, the value returned
    // with its own. The server keeps a blob returned as the last argument, returned by parameter
    // unless it frees it, and hands it by its own descriptor whatever was said.
    TfFuncoes& editor = Open<TfFuncoes>(*made.begin());
    const QString output = QString::fromUtf8("|Saída");
    for (const TFunctionRow& f : functions) {
        if (!made.contains(f.name)) continue;
        QStringList expected;
        for (const QString& argument : f.arguments) expected << argument + "|Entrada";
        if (!f.returns.startsWith("BLOB")) {
            expected << f.returns + output;
        } else if (f.returns.endsWith("FREE_IT")) {
            expected << "BLOB FREE_IT" + output;
        } else {
            expected << "BLOB|Entrada" << QString("PARAMETER %1").arg(f.arguments.size() + 1) + output;
        }
        ShowObject(f.name);
        EXPECT_EQ(GridRows(*editor.Grid, 2), expected) << f.name.toStdString();
    }

    ExpectReplays(
        "SELECT F.RDB$FUNCTION_NAME, F.RDB$RETURN_ARGUMENT, A.RDB$ARGUMENT_POSITION, A.RDB$MECHANISM, "
        "A.RDB$FIELD_TYPE FROM RDB$FUNCTIONS F JOIN RDB$FUNCTION_ARGUMENTS A ON A.RDB$FUNCTION_NAME = "
        "F.RDB$FUNCTION_NAME ORDER BY 1, 3");
}

// ---------------------------------------------------------------------------------------------
// RDB$FIELD_TYPE, RDB$FIELD_SUB_TYPE, length, precision, scale and segment size: every type code the
// server names, each with the sizes its rule takes (every precision of NUMERIC and DECIMAL, the
// lengths to the largest, every blob sub type the server names or takes, segment sizes to 65535); a
// code no statement can declare is refused. Each as a domain, a table's column and a procedure's
// parameter in and out.

TEST_F(CatalogCodesMatrix, FieldTypesAndSubTypes) {
    Create();
    const QHash<int, QString> codes =
        ServerNames(Rows("select rdb$type, rdb$type_name from rdb$types where rdb$field_name = 'RDB$FIELD_TYPE'"));
    const QHash<int, QString> subTypes =
        ServerNames(Rows("select rdb$type, rdb$type_name from rdb$types where rdb$field_name = 'RDB$FIELD_SUB_TYPE'"));
    ASSERT_GE(codes.size(), 15);
    QStringList declared;  // what a domain or a column may be declared with
    QStringList refused;   // what no statement declares
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        const TPxoTypeKind kind = DataTypeFromCatalog({.FieldType = it.key()}).Kind;
        ASSERT_NE(kind, TPxoTypeKind::None) << "a type the decoder does not know: " << it.value().toStdString();
        const QString keyword = TypeKeyword(kind);
        switch (kind) {
            case TPxoTypeKind::Char:
            case TPxoTypeKind::Varchar:
                for (const int length : {1, 10, 8191}) declared << keyword + "(" + QString::number(length) + ")";
                break;
            case TPxoTypeKind::Smallint:
            case TPxoTypeKind::Integer:
            case TPxoTypeKind::Bigint:
                declared << keyword;
                if (kind != TPxoTypeKind::Bigint) break;
                // NUMERIC and DECIMAL are kept in the three by their precision: every precision, with
                // its least, a middle and its greatest scale.
                for (const QString exact : {"NUMERIC", "DECIMAL"})
                    for (int precision = 1; precision <= 18; ++precision) {
                        declared << exact + "(" + QString::number(precision) + ")";
                        for (const int scale : QSet<int>{1, precision / 2, precision})
                            if (scale > 0)
                                declared << exact + "(" + QString::number(precision) + "," + QString::number(scale) +
                                                ")";
                    }
                break;
            case TPxoTypeKind::Blob:
                for (auto sub = subTypes.begin(); sub != subTypes.end(); ++sub)
                    (sub.key() <= RdbFieldSubType::BlobText ? declared : refused)
                        << "BLOB SUB_TYPE " + sub.value() + " SEGMENT SIZE 80";
                for (const int sub : {-32768, -1})
                    declared << "BLOB SUB_TYPE " + QString::number(sub) + " SEGMENT SIZE 80";
                for (const int segment : {0, 1, 32767, 32768, 65535})
                    declared << "BLOB SUB_TYPE TEXT SEGMENT SIZE " + QString::number(segment);
                refused << "BLOB SUB_TYPE 2"
                        << "BLOB SUB_TYPE 32767";
                break;
            case TPxoTypeKind::CString:
                refused << "CSTRING(10)";  // an external function's argument alone
                break;
            case TPxoTypeKind::Quad:
            case TPxoTypeKind::BlobId:
                refused << keyword;
                break;
            default:
                declared << keyword;
                break;
        }
    }
    declared.removeDuplicates();

    QStringList script;
    for (int i = 0; i < refused.size(); ++i) script << QString("CREATE DOMAIN NAO_%1 AS %2;").arg(i).arg(refused[i]);
    const QString errors = Run(script, true);
    EXPECT_EQ(errors.count("Statement failed"), refused.size()) << errors.toStdString();

    // Tables of columns up to the size of a row and procedures of parameters up to the size of a
    // message: the long texts alone.
    script.clear();
    QList<QList<int>> groups{{}};
    for (int i = 0; i < declared.size(); ++i) {
        script << QString("CREATE DOMAIN D_%1 AS %2;").arg(i).arg(declared[i]);
        const bool alone = ParseDataType(declared[i]).Length > 1000;
        if (alone || groups.last().size() == 8) groups += QList<int>();
        groups.last() << i;
        if (alone) groups += QList<int>();
    }
    groups.removeAll(QList<int>());
    const auto list = [&](const QList<int>& group, const QString& prefix) {
        QStringList items;
        for (const int i : group) items << QString("%1_%2 %3").arg(prefix).arg(i).arg(declared[i]);
        return items.join(", ");
    };
    for (int g = 0; g < groups.size(); ++g)
        script << QString("CREATE TABLE T_%1 (%2);").arg(g).arg(list(groups[g], "C"));
    script << "SET TERM ^;";
    for (int g = 0; g < groups.size(); ++g)
        script << QString("CREATE PROCEDURE P_%1 (%2) RETURNS (%3) AS BEGIN END^")
                      .arg(g)
                      .arg(list(groups[g], "E"), list(groups[g], "S"));
    script << "SET TERM ;^";
    Run(script);
    ASSERT_FALSE(HasFailure());

    // Every code the server names that a statement declares is among those stored.
    QSet<int> stored;
    for (const QString& row : Rows("select distinct rdb$field_type from rdb$fields where rdb$system_flag = 0"))
        stored << row.toInt();
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        const TPxoTypeKind kind = DataTypeFromCatalog({.FieldType = it.key()}).Kind;
        const bool declarable =
            kind != TPxoTypeKind::CString && kind != TPxoTypeKind::Quad && kind != TPxoTypeKind::BlobId;
        EXPECT_EQ(stored.contains(it.key()), declarable) << it.value().toStdString();
    }

    // The domain editor's boxes and its list; the procedure editor's parameters.
    TfDominios& domains = Open<TfDominios>("D_0");
    const QHash<QString, QString> listed = ListColumn("TIPO_DADO");
    for (int i = 0; i < declared.size(); ++i) {
        const QString domain = QString("D_%1").arg(i);
        SCOPED_TRACE(declared[i].toStdString());
        const TPxoDataType type = ParseDataType(declared[i]);
        EXPECT_EQ(listed.value(domain), DataTypeText(type, kListSpelling));
        ShowObject(domain);
        const TTypeEntry shown = domains.TypeBoxes->Entry();
        const TTypeEntry entry = EntryOfDataType(type);
        EXPECT_EQ(shown.Type, entry.Type);
        if (TypeParts(type.Kind).Length) {
            EXPECT_EQ(QStringList({shown.Size, shown.Scale}), QStringList({entry.Size, entry.Scale}));
        }
        if (type.Kind == TPxoTypeKind::Blob) {
            EXPECT_EQ(QStringList({shown.SubType, shown.Segment}), QStringList({entry.SubType, entry.Segment}));
        }
    }
    TfProcedimentos& procedures = Open<TfProcedimentos>("P_0");
    for (int g = 0; g < groups.size(); ++g) {
        ShowObject(QString("P_%1").arg(g));
        const QStringList rows = GridRows(*procedures.Grid, 3);
        ASSERT_EQ(rows.size(), 2 * groups[g].size()) << g;
        for (const QString& row : rows) {
            const int i = row.section('|', 0, 0).section('_', 1).toInt();
            TPxoDataType shown = ParseDataType(row.section('|', 1, 1));
            shown.CharSet.clear();
            EXPECT_EQ(shown, ParseDataType(declared[i])) << row.toStdString();
        }
    }

    ExpectReplays();
}

// ---------------------------------------------------------------------------------------------
// RDB$CHARACTER_SET_ID and RDB$COLLATION_ID: every collation of every character set the server
// holds, each on a domain, a table's text and text blob columns, a procedure's parameter of its own
// type and one typed by a domain of another collation.

TEST_F(CatalogCodesMatrix, CharacterSetsAndCollations) {
    Create();
    struct TCollation {
        QString charSet, collation;
        bool isDefault;
    };
    QList<TCollation> collations;
    for (const QString& row :
         Rows("select cs.rdb$character_set_name, co.rdb$collation_name, "
              "iif(co.rdb$collation_name = cs.rdb$default_collate_name, 1, 0) from rdb$collations co "
              "join rdb$character_sets cs on cs.rdb$character_set_id = co.rdb$character_set_id order by 1, 2"))
        collations.append(TCollation{row.section('|', 0, 0), row.section('|', 1, 1), row.section('|', 2, 2) == "1"});
    ASSERT_GT(collations.size(), 100);

    QStringList script;
    QHash<QString, QStringList> columnsOf;
    QStringList parameters;
    for (int i = 0; i < collations.size(); ++i) {
        const TCollation& c = collations.at(i);
        const QString type = "VARCHAR(2) CHARACTER SET " + c.charSet;
        const QString collate = " COLLATE " + QuoteIdentifierIfNeeded(3, c.collation);
        script << QString("CREATE DOMAIN DC_%1 AS %2%3;").arg(i).arg(type, collate);
        columnsOf[c.charSet] << QString("C_%1 %2%3").arg(i).arg(type, collate)
                             << QString("B_%1 BLOB SUB_TYPE TEXT CHARACTER SET %2%3").arg(i).arg(c.charSet, collate)
                             << QString("D_%1 DC_%1").arg(i);
        parameters << QString("A_%1 %2%3").arg(i).arg(type, collate);
    }
    for (auto it = columnsOf.begin(); it != columnsOf.end(); ++it)
        script << QString("CREATE TABLE \"T %1\" (%2);").arg(it.key(), it.value().join(", "));
    script << "SET TERM ^;";
    for (qsizetype from = 0; from < parameters.size(); from += 10)
        script << QString("CREATE PROCEDURE PC_%1 (%2) RETURNS (R_%1 TYPE OF DC_%1) AS BEGIN END^")
                      .arg(from)
                      .arg(parameters.mid(from, 10).join(", "));
    script << "SET TERM ;^";
    Run(script);
    ASSERT_FALSE(HasFailure());

    Open<TfDominios>("DC_0");
    const QHash<QString, QString> sets = ListColumn("CONJUNTO_CARACTERES");
    const QHash<QString, QString> listedCollations = ListColumn("ORDENACAO");
    for (int i = 0; i < collations.size(); ++i) {
        const TCollation& c = collations.at(i);
        const QString domain = QString("DC_%1").arg(i);
        SCOPED_TRACE(domain.toStdString());
        EXPECT_EQ(sets.value(domain), c.charSet);
        EXPECT_EQ(listedCollations.value(domain), c.collation);
        ShowObject(domain);
        EXPECT_EQ(QStringList({Box("edCharSet"), Box("edOrdenacao")}), QStringList({c.charSet, c.collation}));
    }
    TfProcedimentos& procedures = Open<TfProcedimentos>("PC_0");
    for (qsizetype from = 0; from < collations.size(); from += 10) {
        ShowObject(QString("PC_%1").arg(from));
        QStringList expected;
        for (qsizetype i = from; i < qMin<qsizetype>(from + 10, collations.size()); ++i) {
            const TCollation& c = collations.at(i);
            expected << QString("A_%1|VARCHAR(2) CHARACTER SET %2%3|Entrada")
                            .arg(i)
                            .arg(c.charSet,
                                 c.isDefault ? QString() : " COLLATE " + QuoteIdentifierIfNeeded(3, c.collation));
        }
        expected << QString("R_%1|TYPE OF DC_%1|").arg(from) + QString::fromUtf8("Saída");
        EXPECT_EQ(GridRows(*procedures.Grid, 3), expected) << from;
    }

    ExpectReplays();
}

// ---------------------------------------------------------------------------------------------
// RDB$FIELD_DIMENSIONS: one to sixteen dimensions, bounds below, at and above 1 to the ends of their
// range (a lower bound below its upper one), over every type an array may have.

TEST_F(CatalogCodesMatrix, Dimensions) {
    const QStringList types = {
        "INTEGER",          "SMALLINT", "BIGINT",  "NUMERIC(9,2)",
        "DOUBLE PRECISION", "FLOAT",    "DATE",    "TIME",
        "TIMESTAMP",        "BOOLEAN",  "CHAR(3)", "VARCHAR(5) CHARACTER SET WIN1252 COLLATE PXW_INTL850"};
    QList<QList<TPxoArrayBound>> shapes = {{{1, 2}},
                                           {{1, 5}},
                                           {{0, 5}},
                                           {{-1, 3}},
                                           {{0, 5}, {-1, 3}},
                                           {{2, 4}, {1, 2}},
                                           {{-2147483647, -2147483646}},
                                           {{2147483646, 2147483647}}};
    for (const int count : {3, 8, 16}) {  // to the most the server takes
        QList<TPxoArrayBound> shape;
        for (int d = 0; d < count; ++d) shape.append(TPxoArrayBound{d % 3 - 1, d % 3});
        shapes += shape;
    }
    Create();
    QStringList script;
    QStringList columns;
    QList<QList<TPxoArrayBound>> domains;
    for (const QString& type : types)
        for (const QList<TPxoArrayBound>& shape : shapes) {
            const int n = domains.size();
            const QString bounds = ArrayText(shape, n % 2 == 0);  // "[5]" and "[1:5]" alike
            const QString text = type.section(' ', 0, 0) == "VARCHAR(5)"
                                     ? "VARCHAR(5)" + bounds + type.mid(type.indexOf(' '))
                                     : type + bounds;
            script << QString("CREATE DOMAIN DA_%1 AS %2;").arg(n).arg(text);
            columns << QString("C_%1 %2").arg(n).arg(text) << QString("D_%1 DA_%1").arg(n);
            domains += shape;
        }
    for (qsizetype from = 0; from < columns.size(); from += 40)
        script << QString("CREATE TABLE TA_%1 (%2);").arg(from).arg(columns.mid(from, 40).join(", "));
    // Twins but for a leading blank: each shows its own bounds.
    script << "CREATE DOMAIN \" Gêmeo\" AS INTEGER[0:5, -1:3];"
           << "CREATE DOMAIN \"Gêmeo\" AS INTEGER[2];";
    Run(script);
    ASSERT_FALSE(HasFailure());

    // The domain editor shows each dimension whole, a third and further ones with the second.
    Open<TfDominios>("DA_0");
    for (int n = 0; n < domains.size(); ++n) {
        ShowObject(QString("DA_%1").arg(n));
        const QList<TPxoArrayBound>& shape = domains.at(n);
        EXPECT_EQ(QStringList({Box("edDimensao1"), Box("edDimensao2")}),
                  QStringList({ArrayBoundText(shape.first()),
                               shape.size() < 2 ? QString() : ArrayText(shape.mid(1)).mid(1).chopped(1)}))
            << n;
    }
    ShowObject(QString::fromUtf8(" Gêmeo"));
    EXPECT_EQ(QStringList({Box("edDimensao1"), Box("edDimensao2")}), QStringList({"0:5", "-1:3"}));
    ShowObject(QString::fromUtf8("Gêmeo"));
    EXPECT_EQ(QStringList({Box("edDimensao1"), Box("edDimensao2")}), QStringList({"2", ""}));

    ExpectReplays(
        "SELECT RDB$FIELD_NAME, RDB$DIMENSION, RDB$LOWER_BOUND, RDB$UPPER_BOUND FROM RDB$FIELD_DIMENSIONS "
        "WHERE RDB$FIELD_NAME NOT STARTING 'RDB$' ORDER BY 1, 2");
}

// ---------------------------------------------------------------------------------------------
// RDB$PARAMETER_MECHANISM, RDB$RELATION_NAME and RDB$FIELD_NAME of a parameter or argument: its own
// type, a domain whole, TYPE OF a domain, TYPE OF COLUMN, each with and without a collation, NOT NULL
// and a default of its own, in and out, of procedures and functions; names in every shape.

TEST_F(CatalogCodesMatrix, ParameterSources) {
    Create();
    const QStringList sources = {"VARCHAR(10) CHARACTER SET WIN1252",  "\"Domínio ç\"", "TYPE OF \"Domínio ç\"",
                                 "TYPE OF COLUMN \"Tábua\".\"valor\"", "D_SIMPLES",     "TYPE OF D_SIMPLES",
                                 "TYPE OF COLUMN \"Tábua\".ORDEM"};
    const QStringList extras = {"", " COLLATE WIN_PTBR", " NOT NULL", " NOT NULL COLLATE PXW_INTL850"};
    QStringList script = {"CREATE DOMAIN \"Domínio ç\" AS VARCHAR(10) CHARACTER SET WIN1252 DEFAULT 'x' NOT NULL;",
                          "CREATE DOMAIN D_SIMPLES AS VARCHAR(10) CHARACTER SET WIN1252;",
                          "CREATE TABLE \"Tábua\" (\"valor\" VARCHAR(10) CHARACTER SET WIN1252, "
                          "ORDEM VARCHAR(10) CHARACTER SET WIN1252 NOT NULL);",
                          "SET TERM ^;"};
    QStringList inputs;
    QStringList outputs;
    QStringList declared;
    for (const QString& source : sources)
        for (const QString& extra : extras) {
            const int n = declared.size();
            declared << source + extra;
            inputs << QString("E_%1 %2%3").arg(n).arg(source, extra);
            outputs << QString("S_%1 %2%3").arg(n).arg(source, extra);
            script << QString("CREATE FUNCTION FP_%1 (A %2%3) RETURNS %2%4 AS BEGIN RETURN 'x'; END^")
                          .arg(n)
                          .arg(source, extra, extra.contains("COLLATE") ? " COLLATE WIN_PTBR" : "");
        }
    script << QString("CREATE PROCEDURE PS (%1) RETURNS (%2) AS BEGIN END^").arg(inputs.join(", "), outputs.join(", "));
    script << "SET TERM ;^";
    Run(script);
    ASSERT_FALSE(HasFailure());

    // The server keeps each source: the parameter mechanism's two values among them.
    const QHash<int, QString> named =
        ServerNames(Rows("select rdb$type, rdb$type_name from rdb$types "
                         "where rdb$field_name = 'RDB$PARAMETER_MECHANISM'"));
    QSet<int> mechanisms;
    for (const QString& row : Rows("select rdb$parameter_mechanism from rdb$procedure_parameters"))
        mechanisms << row.toInt();
    for (auto it = named.begin(); it != named.end(); ++it)
        EXPECT_TRUE(mechanisms.contains(it.key())) << it.value().toStdString();

    // The procedure editor shows each parameter as declared: NOT NULL and defaults are the body's.
    TfProcedimentos& editor = Open<TfProcedimentos>("PS");
    QStringList expected;
    for (const char* prefix : {"E", "S"})
        for (int n = 0; n < declared.size(); ++n) {
            const QString text = QString(declared[n]).remove(" NOT NULL");
            expected << QString("%1_%2|%3|").arg(prefix).arg(n).arg(text) +
                            (QString(prefix) == "E" ? "Entrada" : QString::fromUtf8("Saída"));
        }
    EXPECT_EQ(GridRows(*editor.Grid, 3), expected);

    ExpectReplays(
        "SELECT RDB$PROCEDURE_NAME, RDB$PARAMETER_NAME, RDB$FIELD_SOURCE STARTING 'RDB$', RDB$PARAMETER_MECHANISM, "
        "RDB$RELATION_NAME, RDB$FIELD_NAME, RDB$COLLATION_ID, RDB$NULL_FLAG FROM RDB$PROCEDURE_PARAMETERS "
        "ORDER BY 1, 2");
}

// ---------------------------------------------------------------------------------------------
// RDB$INDEX_TYPE, RDB$UNIQUE_FLAG, RDB$INDEX_INACTIVE and RDB$RELATION_CONSTRAINTS' kinds with
// RDB$REF_CONSTRAINTS' rules: every index shape, every key with each index direction, every rule of
// a foreign key on update and on delete, checks and named NOT NULL constraints.

TEST_F(CatalogCodesMatrix, IndicesAndConstraints) {
    Create();
    QStringList script = {
        "CREATE TABLE PAI (ID INTEGER NOT NULL, COD INTEGER NOT NULL, NOME VARCHAR(10), "
        "CONSTRAINT PK_PAI PRIMARY KEY (ID) USING DESC INDEX IX_PK_PAI, "
        "CONSTRAINT UK_PAI UNIQUE (COD) USING ASC INDEX IX_UK_PAI, UNIQUE (NOME));",
        "CREATE TABLE PAI2 (ID INTEGER NOT NULL PRIMARY KEY USING DESCENDING INDEX IX_PAI2);"};
    const QStringList rules = {"", "NO ACTION", "CASCADE", "SET NULL", "SET DEFAULT"};
    const auto rule = [](const QString& on, const QString& action) {
        return action.isEmpty() ? QString() : " ON " + on + " " + action;
    };
    QStringList columns;
    QStringList keys;
    int n = 0;
    for (const QString& update : rules)
        for (const QString& del : rules) {
            columns << QString("F_%1 INTEGER DEFAULT 1").arg(n);
            keys << QString("CONSTRAINT FK_%1 FOREIGN KEY (F_%1) REFERENCES %2 (%3)%4%5%6")
                        .arg(n)
                        .arg(n % 2 ? "PAI" : "PAI2", "ID", rule("UPDATE", update), rule("DELETE", del),
                             n % 3 == 0 ? " USING DESC INDEX IX_FK_" + QString::number(n) : QString());
            ++n;
        }
    script << QString(
                  "CREATE TABLE FILHO (%1, %2, CONSTRAINT CK_FILHO CHECK (F_0 > 0), "
                  "G INTEGER CONSTRAINT NN_G NOT NULL, H INTEGER NOT NULL);")
                  .arg(columns.join(", "), keys.join(", "));
    int i = 0;
    for (const QString unique : {"", "UNIQUE "})
        for (const QString direction : {"", "ASC ", "ASCENDING ", "DESC ", "DESCENDING "})
            for (const QString on : {"(G)", "(G, H)", "COMPUTED BY (G + H)"}) {
                script << QString("CREATE %1%2INDEX IX_%3 ON FILHO %4;").arg(unique, direction).arg(i).arg(on);
                if (i % 4 == 1) script << QString("ALTER INDEX IX_%1 INACTIVE;").arg(i);
                ++i;
            }
    Run(script);
    ASSERT_FALSE(HasFailure());

    // Every index type and constraint kind the server keeps is among them.
    QSet<QString> kinds;
    for (const QString& row : Rows("select distinct rdb$constraint_type from rdb$relation_constraints")) kinds << row;
    EXPECT_EQ(kinds, QSet<QString>({"PRIMARY KEY", "UNIQUE", "FOREIGN KEY", "CHECK", "NOT NULL"}));
    QSet<QString> indexTypes;
    for (const QString& row :
         Rows("select distinct coalesce(rdb$index_type, 0) from rdb$indices where rdb$system_flag = 0"))
        indexTypes << row;
    EXPECT_EQ(indexTypes, QSet<QString>({"0", "1"}));

    ExpectReplays(
        "SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0), COALESCE(I.RDB$INDEX_TYPE, 0), "
        "COALESCE(I.RDB$INDEX_INACTIVE, 0), I.RDB$EXPRESSION_SOURCE, R.RDB$CONSTRAINT_TYPE, "
        "IIF(R.RDB$CONSTRAINT_NAME STARTING 'INTEG_', 'INTEG_', R.RDB$CONSTRAINT_NAME), "
        "F.RDB$UPDATE_RULE, F.RDB$DELETE_RULE FROM RDB$INDICES I "
        "LEFT JOIN RDB$RELATION_CONSTRAINTS R ON R.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "LEFT JOIN RDB$REF_CONSTRAINTS F ON F.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME "
        "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND I.RDB$INDEX_NAME NOT STARTING 'RDB$' ORDER BY 1");
}

}  // namespace
