/*
 * Turns the arguments after the program's name into TBenchOptions in one left-to-right pass.
 * "--rows" and "--load" each take the next argument as their number through Number, any other word
 * starting with a dash is rejected, and any other word must name a section. Every error goes out
 * through Fail as std::invalid_argument carrying the text to show. When no section is named, the
 * default list is used, and that list leaves out "grid".
 */
#include "BenchOptions.h"

#include <climits>
#include <stdexcept>

namespace bench {

namespace {

// What runs when no section is named, in this order; "grid" runs only when named.
const QStringList kDefaultSections = {"fetch",   "dataset", "script",  "export",  "extract", "services",
                                      "startup", "editor",  "editors", "console", "ddl",     "maintenance"};
constexpr int kMostLoadThreads = 1024;

[[noreturn]] void Fail(const QString& text) {
    throw std::invalid_argument(text.toStdString());
}

// `at` is the option's own index and the number is read from at + 1; both bounds are inclusive, so
// "--load 2000" fails (2000 > 1024), and "--rows 12x" fails because toInt rejects it.
int Number(const QStringList& arguments, qsizetype at, int least, int most) {
    const QString& option = arguments[at];
    if (at + 1 >= arguments.size()) Fail(option + " needs a number");
    bool ok = false;
    const int n = arguments[at + 1].toInt(&ok);
    if (!ok || n < least || n > most)
        Fail(QString("%1 takes a whole number from %2 to %3, not \"%4\"")
                 .arg(option)
                 .arg(least)
                 .arg(most)
                 .arg(arguments[at + 1]));
    return n;
}

}  // namespace

TBenchOptions ParseOptions(const QStringList& arguments) {
    TBenchOptions options;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments[at];
        if (argument == "--rows") {
            // at++ hands Number the option's index and steps onto its number, and the loop's ++at
            // then moves past it: for "--rows 500 fetch", at goes 0, then 1, then 2, which is
            // "fetch".
            options.rows = Number(arguments, at++, 1, INT_MAX);
        } else if (argument == "--load") {
            options.loadThreads = Number(arguments, at++, 0, kMostLoadThreads);
        } else if (argument.startsWith('-')) {
            Fail("unknown option " + argument + " (--rows N, --load N)");
        } else if (kDefaultSections.contains(argument) || argument == "grid") {
            options.sections << argument;
        } else {
            Fail("unknown section " + argument + " (" + kDefaultSections.join(", ") + ")");
        }
    }
    // The defaults apply only when the arguments named no section at all.
    if (options.sections.isEmpty()) options.sections = kDefaultSections;
    return options;
}

}  // namespace bench
