// Every extraction path replays to the same database. The paths: the whole database's extraction,
// the "Extrair DDL" dialog with "Marcar todos", and the DDL pane of every object of the object tabs
// (what a tab shows for the object chosen), each replayed into a database holding what it uses. The
// corpus: the server's sample database, the project's schemas, and one holding what Firebird 3's
// catalog keeps of the kinds the program shows. Each replay runs with isql-fb into an empty
// database: no error, and the same isql-fb -x (with the index facts it leaves out) as the original.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FormFixture.h"
#include "IsqlRun.h"
#include "ObjectKinds.h"
#include "PxoExtractScript.h"
#include "uExtrairDDL.h"

namespace {

struct TSchema {
    const char* name;
    QStringList scripts;  // the fixture scripts; none: the server's sample database
    // The panes that need what needs them, which no database holds without them: a table whose
    // computed column calls a function typed by one of its columns.
    QStringList cyclic;
};

const TSchema kCorpus[] = {
    {"Employee", {}, {}},
    {"ReplayFixture", {"ReplayFixture.sql"}, {}},
    {"ExtractFixture", fbtest::kObjectsScripts, {}},
    {"DdlDialogFixture", {"DdlDialogFixture.sql"}, {}},
    {"RoundTripFixture", {"RoundTripFixture.sql"}, {"Tabelas Produto"}},
};

enum class TPath { WholeDatabase, Dialog, Panes };

// What isql-fb -x leaves out: whether an index is active, its kind and what it is built on. The
// server names the indices of unnamed keys by the order they are made in: those are left out, and a
// foreign key is known by the table it refers to.
const char kIndexFacts[] = R"SQL(
SET LIST ON;
SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0) AS UNIQUE_FLAG,
       COALESCE(I.RDB$INDEX_TYPE, 0) AS INDEX_TYPE, COALESCE(I.RDB$INDEX_INACTIVE, 0) AS INACTIVE,
       I.RDB$EXPRESSION_SOURCE, F.RDB$RELATION_NAME AS REFERENCED
FROM RDB$INDICES I
LEFT JOIN RDB$INDICES F ON F.RDB$INDEX_NAME = I.RDB$FOREIGN_KEY
WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0
  AND I.RDB$INDEX_NAME NOT STARTING WITH 'RDB$'
ORDER BY I.RDB$INDEX_NAME;
)SQL";

void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.toUtf8());
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What is compared of two databases: isql-fb -x, and the index facts without the blob ids that
// differ from one database to the next.
QString Facts(const QString& database, const QString& factsQuery) {
    const fbtest::IsqlResult r = fbtest::Isql({"-q", "-ch", "UTF8", "-i", factsQuery, database});
    QStringList lines = r.out.split('\n');
    lines.removeIf([](const QString& line) { return line.contains(QRegularExpression("^RDB\\$\\w+\\s+[0-9a-f]+:")); });
    return fbtest::IsqlMetadata(database) + lines.join('\n');
}

// The facts as a sorted list of their paragraphs: what a database holds whatever order its objects
// were made in. Replayed object by object, unnamed checks get the names the server gives in the
// order they are made, and isql-fb -x lists them by those names.
QString Paragraphs(const QString& facts) {
    QStringList paragraphs = facts.split("\n\n");
    std::sort(paragraphs.begin(), paragraphs.end());
    return paragraphs.join("\n\n");
}

// Built once per program: an empty database with asynchronous writes, which every replay copies, and
// the original database of each schema with its facts.
class TBed {
public:
    static TBed& Get() {
        static TBed bed;
        return bed;
    }
    QString FactsQuery() const { return FDir.filePath("index-facts.sql"); }
    // A new empty database at path.
    void EmptyDatabase(const QString& path) const {
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(FDir.filePath("empty.fdb"), path)) << path.toStdString();
    }
    QString Original(int schema) {
        const QString path = FDir.filePath(QString("original-%1.fdb").arg(schema));
        if (QFileInfo::exists(path)) return path;
        // No scripts: the server's sample database.
        const QStringList scripts = kCorpus[schema].scripts.isEmpty() ? QStringList{fbtest::SampleEmployeeScriptFile()}
                                                                      : kCorpus[schema].scripts;
        fbtest::CopyScriptedDatabase(scripts, path);
        return path;
    }
    const QString& OriginalFacts(int schema) {
        if (!FFacts.contains(schema)) FFacts.insert(schema, Facts(Original(schema), FactsQuery()));
        return FFacts[schema];
    }

private:
    TBed() {
        const QString empty = FDir.filePath("empty.fdb");
        fbtest::CreateDatabaseFile(empty);
        // Written without waiting for the disk: a replay commits every statement.
        fbtest::Attach(empty, fbtest::EmbeddedParams() << "force_write=0");
        WriteText(FactsQuery(), kIndexFacts);
    }

    QTemporaryDir FDir;
    QHash<int, QString> FFacts;
};

// One script replayed into a new empty database: isql-fb's errors, each followed by what the script
// holds at its line (named by where), and the database's facts.
struct TReplay {
    QString errors;
    QString facts;
};

TReplay Replay(const QString& folder, const QString& script, const std::function<QString(int line)>& where = {}) {
    const QString scriptPath = folder + "/replay.sql";
    const QString database = folder + "/replay.fdb";
    WriteText(scriptPath, script);
    TBed::Get().EmptyDatabase(database);
    TReplay replay;
    const fbtest::IsqlResult r = fbtest::Isql({"-q", "-ch", "UTF8", "-i", scriptPath, database});
    replay.errors = r.err;
    if (where) {
        static const QRegularExpression at("(?:At|After) line (\\d+) in file");
        for (auto m = at.globalMatch(r.err); m.hasNext();)
            replay.errors += "\n=> " + where(m.next().captured(1).toInt());
    }
    replay.facts = Facts(database, TBed::Get().FactsQuery());
    return replay;
}

// An object of the object tabs, its tab's DDL pane, and the whole database's pieces the pane writes.
struct TPane {
    QString label;
    QString text;
    QSet<int> pieces;
};

class RoundTrip : public FormFixture, public ::testing::WithParamInterface<std::tuple<TPath, int>> {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        if (kCorpus[Schema()].scripts.isEmpty() && fbtest::SampleEmployeeScript().isEmpty())
            GTEST_SKIP() << "firebird3.0-examples is not installed";
        const QString original = TBed::Get().Original(Schema());
        ASSERT_FALSE(HasFailure());
        fbtest::OpenToTheServer(Root());
        FDatabasePath = Root() + "/db.fdb";
        ASSERT_TRUE(QFile::copy(original, FDatabasePath));
        Connect();
    }
    int Schema() const { return std::get<1>(GetParam()); }

    QString DialogScript() {
        TfExtrairDDL dialog(FDm);
        Show(dialog);
        Click(dialog, "btnSelectAll");
        Click(dialog, "btnExtrair");
        // A database without packages leaves nothing out.
        EXPECT_FALSE(dialog.pnlMarqueeDDL->text().contains("Pacotes")) << dialog.pnlMarqueeDDL->text().toStdString();
        const QString file = Root() + "/ddl.sql";
        FPrompter.pickerAnswers = {file};
        Click(dialog, "btnSalvar");
        dialog.close();
        return ReadText(file);
    }

    // Every object of the object tabs with its pane, and the pieces each pane writes: an object's
    // own; for a table also those of its indices, keys, checks and triggers.
    QList<TPane> Panes(const QList<TScriptPiece>& pieces) {
        QList<TPane> panes;
        for (const TfExtrairDDL::TKind& listed : TfExtrairDDL::Kinds()) {
            const auto kind = std::find_if(kObjectKinds.begin(), kObjectKinds.end(),
                                           [&](const TObjectKind& k) { return k.extract == listed.kind; });
            if (kind == kObjectKinds.end()) continue;  // a kind without a tab of its own
            TStringList names;
            listed.names(FDm, names);
            for (const QString& name : names.Lines()) {
                FDm.PxoExtract.ExtractObject(kind->extract, name, kind->extras);
                TPane pane{QString::fromUtf8(listed.text) + " " + name, FDm.PxoExtract.Items().Text(), {}};
                for (int i = 0; i < pieces.size(); ++i) {
                    const TScriptPiece& p = pieces.at(i);
                    const bool own =
                        kind->extract == eoTable ? p.Table == name : p.Kind == kind->extract && p.Name == name;
                    if (own) pane.pieces.insert(i);
                }
                panes += pane;
            }
        }
        return panes;
    }
};

// The units of a script where each pane of the batch stands for the pieces it writes, in an order
// where each comes after what its pieces need; empty when the panes and what they use need each
// other (they cannot replay into a database holding what they use).
struct TUnit {
    int pane = -1;  // else a piece
    int piece = -1;
};

QList<TUnit> BatchOrder(const QList<TScriptPiece>& pieces, const QList<QList<int>>& needs, const QList<TPane>& panes,
                        const QList<int>& batch) {
    QList<int> unitOf(pieces.size(), -1);
    QList<TUnit> units;
    for (const int pane : batch) {
        for (const int piece : panes.at(pane).pieces) unitOf[piece] = static_cast<int>(units.size());
        units.append({pane, -1});
    }
    for (int i = 0; i < pieces.size(); ++i)
        if (unitOf[i] < 0) {
            unitOf[i] = static_cast<int>(units.size());
            units.append({-1, i});
        }
    QList<QList<int>> unitNeeds(units.size());
    for (int i = 0; i < pieces.size(); ++i)
        for (const int needed : needs.at(i))
            if (unitOf[needed] != unitOf[i] && !unitNeeds[unitOf[i]].contains(unitOf[needed]))
                unitNeeds[unitOf[i]] += unitOf[needed];
    const QList<int> order =
        CreationOrder(static_cast<int>(units.size()), [&](int unit) { return unitNeeds.at(unit); });
    QList<int> position(units.size());
    for (int at = 0; at < order.size(); ++at) position[order.at(at)] = at;
    QList<TUnit> ordered;
    for (const int unit : order) {
        for (const int needed : unitNeeds.at(unit))
            if (position.at(needed) > position.at(unit)) return {};
        ordered += units.at(unit);
    }
    return ordered;
}

TEST_P(RoundTrip, ReplaysToTheSameDatabase) {
    const TPath path = std::get<0>(GetParam());
    const QString& original = TBed::Get().OriginalFacts(Schema());
    ASSERT_TRUE(original.contains("CREATE TABLE")) << original.toStdString();
    switch (path) {
        case TPath::WholeDatabase: {
            FDm.PxoExtract.ExtractObject(eoDatabase);
            const QString script = FDm.PxoExtract.Items().Text();
            ReleaseDatabase();
            const TReplay replay = Replay(Root(), script);
            EXPECT_EQ(replay.errors, "") << script.toStdString();
            EXPECT_EQ(replay.facts, original);
            break;
        }
        case TPath::Dialog: {
            const QString script = DialogScript();
            ReleaseDatabase();
            const TReplay replay = Replay(Root(), script);
            EXPECT_EQ(replay.errors, "") << script.toStdString();
            EXPECT_EQ(replay.facts, original);
            break;
        }
        case TPath::Panes: {
            // The whole database in pieces, with the pane of each object in place of the pieces it
            // writes: panes that write nothing in common go into one replay when none needs
            // another's.
            const QList<TScriptPiece> pieces = FDm.PxoExtract.ScriptPieces();
            const QList<QList<int>> needs = PieceNeeds(pieces);
            const QList<TPane> panes = Panes(pieces);
            ReleaseDatabase();
            QList<int> remaining;
            for (int i = 0; i < panes.size(); ++i) remaining += i;
            QStringList cyclic;
            while (!remaining.isEmpty()) {
                QList<int> batch;
                QSet<int> written;
                QList<TUnit> order;
                for (const int pane : remaining) {
                    if (panes.at(pane).pieces.intersects(written)) continue;
                    QList<TUnit> tried = BatchOrder(pieces, needs, panes, batch + QList<int>{pane});
                    if (tried.isEmpty()) {
                        if (batch.isEmpty()) {
                            cyclic += panes.at(pane).label;
                            batch += pane;  // leaves the remaining ones
                            break;
                        }
                        continue;
                    }
                    batch += pane;
                    written.unite(panes.at(pane).pieces);
                    order = tried;
                }
                for (const int pane : batch) remaining.removeAll(pane);
                if (order.isEmpty()) continue;
                QStringList lines;
                QList<std::pair<int, QString>> starts;  // the first line of each unit, named
                TScriptTerminator terminator;
                const auto add = [&](const QString& line) {
                    if (!line.isEmpty()) lines += line;
                };
                for (const TUnit& unit : order) {
                    if (unit.pane >= 0) {
                        add(terminator.End());
                        starts.append({static_cast<int>(lines.size()) + 1, "pane of " + panes.at(unit.pane).label});
                        lines += panes.at(unit.pane).text.split("\r\n");
                    } else {
                        const TScriptPiece& p = pieces.at(unit.piece);
                        add(terminator.Before(p.Psql));
                        starts.append({static_cast<int>(lines.size()) + 1, "piece of " + p.Name});
                        for (const QString& line : p.Lines) lines += line.split("\r\n");
                    }
                }
                add(terminator.End());
                const TReplay replay = Replay(Root(), lines.join('\n'), [&](int line) {
                    QString name;
                    for (const auto& [first, unit] : starts)
                        if (first <= line) name = unit;
                    return name;
                });
                QStringList labels;
                for (const int pane : batch) labels += panes.at(pane).label;
                EXPECT_EQ(replay.errors, "") << labels.join(", ").toStdString();
                EXPECT_EQ(Paragraphs(replay.facts), Paragraphs(original)) << labels.join(", ").toStdString();
            }
            EXPECT_EQ(cyclic, kCorpus[Schema()].cyclic);
            break;
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<TPath, int>>& info) {
    const char* paths[] = {"WholeDatabase", "Dialog", "Panes"};
    return std::string(paths[static_cast<int>(std::get<0>(info.param))]) + "_" + kCorpus[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(PathsAndSchemas, RoundTrip,
                         ::testing::Combine(::testing::Values(TPath::WholeDatabase, TPath::Dialog, TPath::Panes),
                                            ::testing::Range(0, static_cast<int>(std::size(kCorpus)))),
                         CaseName);

}  // namespace
