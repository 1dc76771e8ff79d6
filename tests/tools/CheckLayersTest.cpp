// The layer check on crafted dependency listings: each escape it exists for is caught, and what the
// layers allow passes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace {

const QString kRoot = QStringLiteral(QUARVEL_SOURCE_DIR);
const QString kBuild = kRoot + "/build-listing";
const QString kQt = QStringLiteral("/usr/include/x86_64-linux-gnu/qt6");

// One object file in `ninja -t deps` format: its compiled source first, then what it opened.
QString Object(const QString& target, const QString& source, const QStringList& opened) {
    QString text = QString("%1/CMakeFiles/%2.dir/%3.o: #deps %4, deps mtime 1 (VALID)\n")
                       .arg(target.section('_', 0, 0), target, source)
                       .arg(opened.size() + 1);
    for (const QString& path : QStringList{source} + opened) text += "    " + path + "\n";
    return text + "\n";
}
QString Ours(const QString& path) {
    return kRoot + "/" + path;
}

struct Outcome {
    int exitCode = -1;
    QString errors;
};

Outcome Check(const QString& listing) {
    QProcess check;
    check.start(kRoot + "/tools/check-layers.sh", {kRoot, kBuild, "-"});
    check.write(listing.toUtf8());
    check.closeWriteChannel();
    if (!check.waitForFinished(60000)) return {};
    return {check.exitCode(), QString::fromUtf8(check.readAllStandardError())};
}

struct Case {
    const char* name;
    QString listing;
    const char* caught;  // a part of the error; nullptr when the listing passes
};

}  // namespace

TEST(CheckLayers, CatchesEveryEscapeAndPassesWhatTheLayersAllow) {
    const QString pxo = Ours("dblib/client/Pxo.h");  // includes the client header itself
    const QString cursor = Ours("dblib/statement/PxoSQL.h");
    const Case cases[] = {
        {"a lower-case QtGui header in the database library",
         Object("dblib", Ours("dblib/client/Pxo.cpp"), {pxo, kQt + "/QtGui/qwindowdefs.h"}), "beyond QtCore"},
        {"a widget in the core platform",
         Object("platform_core", Ours("platform/core/Format.cpp"), {kQt + "/QtWidgets/qwidget.h"}), "beyond QtCore"},
        {"the database library reaching a control",
         Object("dblib", "../dblib/statement/PxoSQL.cpp", {"../components/bsGrid.h"}), "layer components"},
        {"the main window reaching an editor",
         Object("main", Ours("main/window/uMain.cpp"), {Ours("foundation/udmPxo.h"), Ours("editors/x.h")}),
         "layer editors"},
        {"an editor reaching the main window",
         Object("editors", Ours("editors/tables/uTabelas.cpp"), {Ours("main/window/uMain.h")}), "layer main"},
        {"a library reaching a test helper",
         Object("foundation", Ours("foundation/uX.cpp"), {Ours("tests/support/FbFixture.h")}), "a program or test"},
        {"a form reading the client header after a library header that does not",
         Object("main", Ours("main/window/uMain.cpp"), {cursor, Ours("main/window/uMain.h"), "/usr/include/ibase.h"}),
         "reach the client library through dblib"},
        {"a generated moc of the forms reading the client interface",
         Object("editors", kBuild + "/editors/editors_autogen/mocs_compilation.cpp",
                {Ours("editors/tables/uTabelas.h"), "/usr/include/firebird/Interface.h"}),
         "reach the client library through dblib"},
        {"a form reaching the client header through the library",
         Object("main", Ours("main/window/uMain.cpp"),
                {cursor, pxo, kQt + "/QtCore/qstring.h", "/usr/include/ibase.h"}),
         nullptr},
        {"the installation lookups (no form) reading the client header",
         Object("foundation", Ours("foundation/tools/FirebirdInstall.cpp"), {"/usr/include/ibase.h"}), nullptr},
        {"a test program opening anything",
         Object("tests", Ours("tests/app/StartupTest.cpp"),
                {Ours("main/window/uMain.h"), kQt + "/QtGui/qwindowdefs.h"}) +
             Object("dblib", Ours("dblib/client/Pxo.cpp"), {pxo, kQt + "/QtCore/qstring.h"}),
         nullptr},
        {"the template reaching a kind's statements",
         Object("editors", Ours("editors/template/uObjectEditorForm.cpp"),
                {Ours("editors/objects/ObjectStatements.h")}),
         "a header of editors/objects"},
        {"the template reaching the table editor's pages",
         Object("editors", Ours("editors/template/uObjectEditorForm.cpp"), {Ours("editors/tables/pages/TablePage.h")}),
         "a header of editors/tables"},
        {"an object kind reaching the privilege editor",
         Object("editors", Ours("editors/objects/uGatilhos.cpp"),
                {Ours("editors/template/uObjectEditorForm.h"), Ours("editors/security/uGrants.h")}),
         "a header of editors/security"},
        {"an object kind reaching the table editor's pages",
         Object("editors", Ours("editors/objects/uVisoes.cpp"), {Ours("editors/tables/pages/TablePage.h")}),
         "a header of editors/tables"},
        {"the table editor reaching an object kind",
         Object("editors", Ours("editors/tables/ColumnListForm.cpp"), {Ours("editors/objects/TypeTexts.h")}),
         "a header of editors/objects"},
        {"the system tables reaching an object kind",
         Object("editors", Ours("editors/systables/uTabelasSistema.cpp"), {Ours("editors/objects/uGatilhos.h")}),
         "a header of editors/objects"},
        {"the privilege editor reaching the table editor",
         Object("editors", Ours("editors/security/uGrants.cpp"), {Ours("editors/tables/TableBrowserForm.h")}),
         "a header of editors/tables"},
        {"a new folder of the editors reaching a kind",
         Object("editors", Ours("editors/reports/uRelatorio.cpp"),
                {Ours("editors/template/uObjectEditorForm.h"), Ours("editors/objects/uGatilhos.h")}),
         "a header of editors/objects"},
        {"kinds on the template and their own folders, the system tables on the table editor",
         Object("editors", Ours("editors/objects/uGatilhos.cpp"),
                {Ours("editors/template/uObjectEditorForm.h"), Ours("editors/objects/TriggerStatements.h"),
                 Ours("foundation/forms/GrantForms.h")}) +
             Object("editors", Ours("editors/tables/uTabelas.cpp"),
                    {Ours("editors/tables/pages/ColumnsPage.h"), Ours("editors/template/DDLPage.h")}) +
             Object("editors", Ours("editors/systables/uTabelasSistema.cpp"),
                    {Ours("editors/tables/TableBrowserForm.h"), Ours("editors/template/uDisplayMemo.h")}) +
             Object("editors", Ours("editors/template/uObjectEditorForm.cpp"), {Ours("editors/template/DDLPage.h")}),
         nullptr},
        {"the editors' generated moc opening every folder's headers",
         Object("editors", kBuild + "/editors/editors_autogen/mocs_compilation.cpp",
                {Ours("editors/template/uObjectEditorForm.h"), Ours("editors/objects/uGatilhos.h"),
                 Ours("editors/security/uGrants.h")}),
         nullptr},
        {"a listing without any object of a layer (nothing built yet)",
         Object("tests", Ours("tests/app/StartupTest.cpp"), {}), "lists no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Check(c.listing);
        if (c.caught) {
            EXPECT_EQ(outcome.exitCode, 1) << outcome.errors.toStdString();
            EXPECT_TRUE(outcome.errors.contains(c.caught)) << outcome.errors.toStdString();
        } else {
            EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        }
    }
}
