// Every form of the program is a window of the picture tool's registry, so the test that takes every
// way out of every registered window (tests/tools/shots/WaysOut.h) reaches it: each class
// deriving from the base form is built by a shot (its name in tools/shots), is the base of one that
// is, or is opened by a shot's step as the short reviewed list below says.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <algorithm>

#include "ProgramSources.h"

namespace {

// Forms no shot names, each with the shot's step that opens it.
const QHash<QString, QString> kOpenedByAStep = {
    {"TfExportaDados", "fExportaDados: the console's \"Exportar Dados\" opens it over the main window"},
};

// The text of every file under the folders with one of the suffixes.
QString Sources(const QStringList& folders, const QStringList& suffixes) {
    QString text;
    for (const QString& folder : folders) {
        QDirIterator files(srctree::kRoot + "/" + folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (std::any_of(suffixes.begin(), suffixes.end(), [&](const QString& s) { return path.endsWith(s); }))
                text += srctree::Read(path) + "\n";
        }
    }
    return text;
}

}  // namespace

TEST(FormRegistry, EveryFormOfTheProgramIsAWindowOfTheRegistry) {
    // Each class and the class it derives from, as the program's headers declare them.
    QHash<QString, QString> bases;
    const QRegularExpression declared(R"(class\s+(\w+)\s+(?:final\s+)?:\s*public\s+(\w+))");
    for (auto match = declared.globalMatch(Sources({"main", "editors", "foundation"}, {".h"})); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        bases.insert(m.captured(1), m.captured(2));
    }
    const auto isForm = [&](QString name) {
        for (int depth = 0; depth < 10 && bases.contains(name); ++depth) {
            name = bases.value(name);
            if (name == "TfFormPadrao") return true;
        }
        return false;
    };
    QSet<QString> forms;
    for (auto it = bases.cbegin(); it != bases.cend(); ++it)
        if (isForm(it.key())) forms.insert(it.key());
    ASSERT_GT(forms.size(), 30);

    const QString shots = Sources({"tools/shots"}, {".cpp", ".h"});
    const auto named = [&](const QString& name) { return shots.contains(QRegularExpression("\\b" + name + "\\b")); };
    QSet<QString> reached;
    for (const QString& form : forms)
        if (named(form) || kOpenedByAStep.contains(form)) reached.insert(form);
    // A base is reached through the forms that derive from it.
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& form : QSet<QString>(reached))
            if (const QString base = bases.value(form); forms.contains(base) && !reached.contains(base)) {
                reached.insert(base);
                grew = true;
            }
    }
    for (const QString& form : forms)
        EXPECT_TRUE(reached.contains(form))
            << form.toStdString() << " is no window of the registry: add a shot that shows it";
    for (auto it = kOpenedByAStep.cbegin(); it != kOpenedByAStep.cend(); ++it)
        EXPECT_TRUE(forms.contains(it.key()) && !named(it.key()))
            << it.key().toStdString() << ": the reviewed entry is stale";
}
