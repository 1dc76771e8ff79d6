// The catalog code check on crafted trees: each way of decoding a code by hand is caught where it
// is, and the decoders, the reviewed places and comments pass.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kCodesScript = QStringLiteral(QUARVEL_SOURCE_DIR "/tools/check-catalog-codes.sh");

struct CodesOutcome {
    int exitCode = -1;
    QString errors;
};

// The check over a tree holding one file of the text.
CodesOutcome CheckTree(const QString& path, const QString& text) {
    QTemporaryDir root;
    const QString file = root.path() + "/" + path;
    QDir().mkpath(file.section('/', 0, -2));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write(text.toUtf8());
    out.close();
    QProcess check;
    check.start(kCodesScript, {root.path()});
    if (!check.waitForFinished(60000)) return {};
    return {check.exitCode(), QString::fromUtf8(check.readAllStandardError())};
}

}  // namespace

TEST(CheckCatalogCodes, CatchesHandDecodingWhereItIs) {
    const struct {
        const char* path;
        const char* text;
        const char* caught;  // the place named; nullptr when the tree passes
    } cases[] = {
        {"foundation/datamodule/List.cpp", "x\nQString s = \"select case t.RDB$TRIGGER_TYPE when 1 then 'a' end\";\n",
         "foundation/datamodule/List.cpp:2:"},
        {"editors/objects/Domains.cpp", "auto s = \"case rdb$field_type when 7 then 'SMALLINT' end\";\n",
         "editors/objects/Domains.cpp:1:"},
        {"main/Args.cpp", "auto s = \"CASE a.rdb$mechanism WHEN 0 THEN 'BY VALUE' END\";\n", "main/Args.cpp:1:"},
        {"editors/objects/Actions.cpp", "return {\"BEFORE UPDATE OR DELETE\"};\n", "editors/objects/Actions.cpp:1:"},
        {"dblib/extract/Types.h", "{8192, \"ON CONNECT\"},\n", "dblib/extract/Types.h:1:"},
        {"foundation/Cast.cpp", "return \"NUMERIC(\" + p + \",2)\";\n", "foundation/Cast.cpp:1:"},
        // What passes: the decoders themselves, a reviewed place, words in a comment, a flag's CASE.
        {"dblib/client/PxoTriggerType.cpp", "{\"BEFORE INSERT\"},\n", nullptr},
        {"dblib/client/PxoDataType.cpp", "return \"NUMERIC(\" + p + \")\";\n", nullptr},
        {"editors/tables/TablePageStatements.cpp", "\" case rdb$index_type when 1 then 'Sim' end\"\n", nullptr},
        {"editors/objects/Notes.h", "QString action;  // \"BEFORE INSERT\", \"ON CONNECT\"\n// \"NUMERIC(15,2)\"\n",
         nullptr},
        {"editors/tables/Flags.cpp", "\"case rdb$trigger_inactive when 0 then 'Ativo' end\"\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CodesOutcome outcome = CheckTree(c.path, QString::fromUtf8(c.text));
        if (c.caught) {
            EXPECT_EQ(outcome.exitCode, 1) << outcome.errors.toStdString();
            EXPECT_TRUE(outcome.errors.contains(c.caught)) << outcome.errors.toStdString();
        } else {
            EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        }
    }
}
