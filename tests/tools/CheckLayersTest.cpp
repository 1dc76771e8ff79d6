// The layer check on crafted dependency listings: each escape it exists for is caught, and what the
// layers allow passes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <utility>

namespace {

// Root of the project's source tree, taken from the compile definition; it is passed to the script
// as the tree to check, and Ours() builds the listings' paths of our own files under it.
const QString kRoot = QStringLiteral(QUARVEL_SOURCE_DIR);
// Build folder named in the script's arguments; the cases put generated sources under it, such as
// the precompiled header and the moc compilation, because those objects are built there and not in
// the source tree.
const QString kBuild = kRoot + "/build-listing";
// Folder of the Qt headers in the listings: headers of QtCore under it pass, while QtGui and
// QtWidgets headers in the lower layers are expected to fail with "beyond QtCore".
const QString kQt = QStringLiteral("/usr/include/x86_64-linux-gnu/qt6");

// One object file in `ninja -t deps` format: its compiled source first, then what it opened.
QString Object(const QString& target, const QString& source, const QStringList& opened) {
    // The multi-argument arg() fills %1 to %3, and the later arg() fills %4, the lowest place
    // left. The folder is the target's text before its first underscore. For example, target
    // "platform_core" with one opened header gives
    // "platform/CMakeFiles/platform_core.dir/<source>.o: #deps 2, ...", where 2 counts the source
    // as well.
    QString text = QString("%1/CMakeFiles/%2.dir/%3.o: #deps %4, deps mtime 1 (VALID)\n")
                       .arg(target.section('_', 0, 0), target, source)
                       .arg(opened.size() + 1);
    // The source comes first and the headers follow in the given order, each indented four spaces.
    // The batched cases depend on this order: a header counts against the source it follows.
    for (const QString& path : QStringList{source} + opened) text += "    " + path + "\n";
    // The trailing blank line ends the object, so a case can join several Object() texts into one
    // listing.
    return text + "\n";
}
// Absolute path of a file of ours. One case writes paths relative to the build folder instead
// ("../dblib/..."), and it is still expected to be caught.
QString Ours(const QString& path) {
    return kRoot + "/" + path;
}

// The exitCode of -1 stays when the run does not finish in time, so an expectation of 0 or of 1
// fails on it.
struct Outcome {
    int exitCode = -1;
    QString errors;
};

// The third argument "-" goes with the listing written to the script's standard input below. Only
// standard error is read, because the cases look for their messages there.
Outcome Check(const QString& listing, const QString& root = kRoot) {
    QProcess check;
    check.start(kRoot + "/tools/check-layers.sh", {root, root + "/build-listing", "-"});
    check.write(listing.toUtf8());
    // Closing the write channel ends the script's input; a script that reads to the end would
    // otherwise wait until the timeout.
    check.closeWriteChannel();
    // After 60 seconds the default Outcome is returned.
    if (!check.waitForFinished(60000)) return {};
    return {check.exitCode(), QString::fromUtf8(check.readAllStandardError())};
}

// One listing, the name it is traced under, and what the check must say about it.
struct Case {
    const char* name;
    QString listing;
    const char* caught;  // a part of the error; nullptr when the listing passes
};

// The array size is a template parameter, so each test passes its local array of cases without a
// count.
template <size_t N>
void ExpectOutcomes(const Case (&cases)[N], const QString& root = kRoot) {
    for (const Case& c : cases) {
        // Failures name the case, because all the cases run in one test.
        SCOPED_TRACE(c.name);
        const Outcome outcome = Check(c.listing, root);
        if (c.caught) {
            // A caught escape must end with exit code 1, not just any failure; the script's errors
            // are printed when it does not.
            EXPECT_EQ(outcome.exitCode, 1) << outcome.errors.toStdString();
            // A substring is enough, so each case gives only the part of the message that tells
            // its escape from the others.
            EXPECT_TRUE(outcome.errors.contains(c.caught)) << outcome.errors.toStdString();
        } else {
            // For a passing listing only the exit code is checked, and the errors are printed if
            // it is not 0.
            EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        }
    }
}

}  // namespace

TEST(CheckLayers, CatchesEveryEscapeAndPassesWhatTheLayersAllow) {
    const QString pxo = Ours("dblib/client/Pxo.h");  // includes the client header itself
    // A database-library header that does not include the client header. In one form case it comes
    // before uMain.h and ibase.h, so the client header follows a header that is not the library's
    // and is caught. Where cursor is followed by pxo, the same ibase.h passes.
    const QString cursor = Ours("dblib/statement/PxoSQL.h");
    // The last case lists only a test object, and it must fail with "lists no object" rather than
    // pass on an empty check.
    const Case cases[] = {
        {"a lower-case QtGui header in the database library",
         Object("dblib", Ours("dblib/client/Pxo.cpp"), {pxo, kQt + "/QtGui/qwindowdefs.h"}), "beyond QtCore"},
        {"a widget in the core platform",
         Object("platform_core", Ours("platform/core/Format.cpp"), {kQt + "/QtWidgets/qwidget.h"}), "beyond QtCore"},
        {"a widget in the precompiled header the core platform and the database library share",
         Object("platform_core", kBuild + "/platform/CMakeFiles/platform_core.dir/cmake_pch.hxx.cxx",
                {kBuild + "/platform/CMakeFiles/platform_core.dir/cmake_pch.hxx", kQt + "/QtWidgets/qwidget.h"}),
         "beyond QtCore"},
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
        {"the system-table browser reaching an object kind",
         Object("editors", Ours("editors/tables/system/uTabelasSistema.cpp"), {Ours("editors/objects/uGatilhos.h")}),
         "a header of editors/objects"},
        {"a folder beside the kinds standing on the table editor",
         Object("editors", Ours("editors/systables/uTabelasSistema.cpp"),
                {Ours("editors/template/uObjectEditorForm.h"), Ours("editors/tables/TableBrowserForm.h")}),
         "a header of editors/tables"},
        {"the privilege editor reaching the table editor",
         Object("editors", Ours("editors/security/uGrants.cpp"), {Ours("editors/tables/TableBrowserForm.h")}),
         "a header of editors/tables"},
        {"a new folder of the editors reaching a kind",
         Object("editors", Ours("editors/reports/uRelatorio.cpp"),
                {Ours("editors/template/uObjectEditorForm.h"), Ours("editors/objects/uGatilhos.h")}),
         "a header of editors/objects"},
        {"kinds on the template and their own folders, the system-table browser on the table editor",
         Object("editors", Ours("editors/objects/uGatilhos.cpp"),
                {Ours("editors/template/uObjectEditorForm.h"), Ours("editors/objects/TriggerStatements.h"),
                 Ours("foundation/forms/GrantForms.h")}) +
             Object("editors", Ours("editors/tables/uTabelas.cpp"),
                    {Ours("editors/tables/pages/ColumnsPage.h"), Ours("editors/template/DDLPage.h")}) +
             Object("editors", Ours("editors/tables/system/uTabelasSistema.cpp"),
                    {Ours("editors/tables/TableBrowserForm.h"), Ours("editors/tables/pages/ColumnsPage.h"),
                     Ours("editors/template/uDisplayMemo.h")}) +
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
    // The default root is the real tree, so the files these listings name need not exist.
    ExpectOutcomes(cases);
}

// A batched (unity) object compiles several sources in one: the listing names each source where it is
// opened, and a header only where the first of them opened it. On a source tree of a few files, so
// which of our files read the client header is known.
TEST(CheckLayers, ChecksEachSourceOfABatchedObject) {
    // A real tree is needed here, because the check reads the batched sources themselves to learn
    // which of them include the client header.
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    // The root is passed to Check, so paths under it count as files of ours.
    const QString root = tree.path();
    // Creates the file's folders before opening it for writing.
    const auto write = [&](const QString& path, const QByteArray& text) {
        ASSERT_TRUE(QDir(root).mkpath(QFileInfo(path).path()));
        QFile file(root + "/" + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Pxo.h reads ibase.h, so it is the library's road to the client. uMain.cpp and
    // uToolRunner.cpp reach the client through it. uMainTrees.cpp reads ibase.h directly, and
    // uClientView.h is a header of ours that reads the client interface without the library.
    // FirebirdInstall.cpp, a tool, reads ibase.h itself.
    write("dblib/client/Pxo.h", "#pragma once\n#include <ibase.h>\n");
    write("main/window/uMain.cpp", "#include \"Pxo.h\"\n");
    write("main/window/uMainTrees.cpp", "#include \"uMainTrees.h\"\n#include <ibase.h>\n");
    write("main/window/uMainTrees.h", "#pragma once\n");
    write("foundation/forms/uClientView.h", "#pragma once\n#include <firebird/Interface.h>\n");
    write("foundation/forms/uFormPadrao.cpp", "#include \"uClientView.h\"\n");
    write("foundation/forms/uTema.cpp", "#include <QString>\n");
    write("foundation/tools/FirebirdInstall.cpp", "#include <ibase.h>\n");
    write("foundation/tools/uToolRunner.cpp", "#include \"Pxo.h\"\n");
    // Absolute path of a file in the small tree.
    const auto ours = [&](const QString& path) { return root + "/" + path; };
    // A unity object of the layer under build-listing. Its opened list interleaves each batched
    // source with the headers first opened after it. The layer has no underscore, so Object() uses
    // it whole as the folder.
    const auto batch = [&](const QString& layer, const QStringList& opened) {
        return Object(layer, root + "/build-listing/" + layer + "/CMakeFiles/" + layer + ".dir/Unity/unity_0_cxx.cxx",
                      opened);
    };
    const QString pxo = ours("dblib/client/Pxo.h");
    // First case: ibase.h is listed once, under uMain.cpp after pxo, though uMainTrees.cpp also
    // includes it. Only reading uMainTrees.cpp shows that it reads the client itself, and the
    // message names that file.
    const Case cases[] = {
        {"a later form of the batch reading the client header itself after an earlier one reached it "
         "through the library",
         batch("main", {ours("main/window/uMain.cpp"), pxo, "/usr/include/ibase.h", ours("main/window/uMainTrees.cpp"),
                        ours("main/window/uMainTrees.h")}),
         "main/window/uMainTrees.cpp (a form) reads the client library itself"},
        {"a later form of the batch reading it through a header of ours that is not the library's",
         batch("foundation", {ours("foundation/tools/uToolRunner.cpp"), pxo, "/usr/include/ibase.h",
                              ours("foundation/forms/uFormPadrao.cpp"), ours("foundation/forms/uClientView.h")}),
         "reach the client library through dblib"},
        {"the first form of the batch reading it itself",
         batch("main", {ours("main/window/uMainTrees.cpp"), ours("main/window/uMainTrees.h"), "/usr/include/ibase.h",
                        ours("main/window/uMain.cpp")}),
         "reach the client library through dblib"},
        {"a later source of the batch named where it opens a header of a higher layer",
         batch("foundation", {ours("foundation/tools/uToolRunner.cpp"), pxo, ours("foundation/forms/uFormPadrao.cpp"),
                              ours("main/window/uMainTrees.h")}),
         "foundation/forms/uFormPadrao.cpp (foundation) opened main/window/uMainTrees.h"},
        {"forms of a batch reaching the client header through the library, beside a lookup (no form) that "
         "reads it",
         batch("foundation", {ours("foundation/tools/FirebirdInstall.cpp"), "/usr/include/ibase.h",
                              ours("foundation/forms/uTema.cpp"), ours("foundation/tools/uToolRunner.cpp"), pxo}) +
             batch("main", {ours("main/window/uMain.cpp"), pxo, "/usr/include/ibase.h"}),
         nullptr},
    };
    // These cases run against the small tree, so the file checks use the files written above.
    ExpectOutcomes(cases, root);
}

// The project's own batching (cmake/QuarvelBuildSpeed.cmake) on a real build of a few files: the second
// source of a pair opens a header its folder may not use, which the first source, of another folder
// with other rules, opened before it. A batch holding both would list the header under the first only.
TEST(CheckLayers, NoBatchHidesASourceOfAnotherFolder) {
    // Each row gives the library target, which is also the layer name, and its files in the order
    // the target lists them. The first source opens the shared header before the second one does.
    struct Row {
        const char* name;
        const char* layer;
        QList<std::pair<QString, QByteArray>> files;  // the sources in the target's order, and their headers
        const char* caught;
    };
    // In the first row uGatilhos.cpp, of editors/objects, may open its own folder's TypeTexts.h,
    // but UserStatements.cpp, of editors/security, may not. In the second row FirebirdInstall.cpp,
    // a tool, may reach the client through ClientVersion.h, but the form uFormPadrao.cpp may not.
    const Row rows[] = {
        {"the user statements opening an object kind's header after an object kind",
         "editors",
         {{"editors/objects/TypeTexts.h", "#pragma once\n"},
          {"editors/objects/uGatilhos.cpp", "#include \"TypeTexts.h\"\n"},
          {"editors/security/UserStatements.cpp", "#include \"TypeTexts.h\"\n"}},
         "editors/security/UserStatements.cpp (editors/security) opened editors/objects/TypeTexts.h, a header of "
         "editors/objects"},
        {"a form opening a header that reads the client library after a tool of its layer, which may",
         "foundation",
         {{"foundation/tools/ClientVersion.h", "#pragma once\n#include <ibase.h>\n"},
          {"foundation/tools/FirebirdInstall.cpp", "#include \"ClientVersion.h\"\n"},
          {"foundation/forms/uFormPadrao.cpp", "#include \"ClientVersion.h\"\n"}},
         "foundation/forms/uFormPadrao.cpp (a form) reads the client library through foundation/tools/ClientVersion.h"},
    };
    // Each row gets a fresh tree and a real build, so one row's objects cannot hide another's.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir tree;
        ASSERT_TRUE(tree.isValid());
        const QString root = tree.path();
        QStringList sources, folders;
        // Writes each file, keeping the .cpp files in the row's order as the target's sources.
        // Each folder is kept once, in the order first seen, as an include directory.
        for (const auto& [path, text] : row.files) {
            ASSERT_TRUE(QDir(root).mkpath(QFileInfo(path).path()));
            QFile file(root + "/" + path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
            if (path.endsWith(".cpp")) sources << path;
            // CMake resolves relative include directories against the source folder, so
            // "TypeTexts.h" is found from editors/security through the editors/objects entry.
            if (!folders.contains(QFileInfo(path).path())) folders << QFileInfo(path).path();
        }
        QFile project(root + "/CMakeLists.txt");
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        // The layer is the target name. The project's build-speed module batches it through
        // quarvel_batched, just as the project batches its own targets.
        project.write(QString("cmake_minimum_required(VERSION 3.25)\nproject(Batches CXX)\n"
                              "include(%1/cmake/QuarvelBuildSpeed.cmake)\n"
                              "add_library(%2 STATIC %3)\ntarget_include_directories(%2 PRIVATE %4)\n"
                              "quarvel_batched(%2)\n")
                          .arg(kRoot, row.layer, sources.join(' '), folders.join(' '))
                          .toUtf8());
        // Closing flushes the text before cmake reads the file.
        project.close();
        // Returns an empty string on success and cmake's merged output otherwise, so ASSERT_EQ
        // against "" prints what went wrong.
        const auto run = [&](const QStringList& arguments) {
            QProcess cmake;
            cmake.setProcessChannelMode(QProcess::MergedChannels);
            cmake.start("cmake", arguments);
            const bool finished = cmake.waitForFinished(120000);
            return finished && cmake.exitCode() == 0 ? QString()
                                                     : "cmake failed: " + QString::fromUtf8(cmake.readAll());
        };
        // Ninja is the generator, and the folder is named build-listing, like the build folder
        // Check passes to the script.
        ASSERT_EQ(run({"-S", root, "-B", root + "/build-listing", "-G", "Ninja"}), "");
        // -j1 builds one object at a time.
        ASSERT_EQ(run({"--build", root + "/build-listing", "-j1"}), "");

        QProcess check;
        // The script gets only the tree and the build folder, without "-" and without a listing on
        // standard input.
        check.start(kRoot + "/tools/check-layers.sh", {root, root + "/build-listing"});
        ASSERT_TRUE(check.waitForFinished(60000));
        const QString errors = QString::fromUtf8(check.readAllStandardError());
        // The message must name the later source, which the batch listing does not show opening
        // the header.
        EXPECT_EQ(check.exitCode(), 1) << errors.toStdString();
        EXPECT_TRUE(errors.contains(row.caught)) << errors.toStdString();
    }
}
