// bench/BenchOptions.h — the benchmark's command line: its options and the sections to run.
#pragma once
#include <QString>
#include <QStringList>

namespace bench {

struct TBenchOptions {
    int rows = 1000000;    // --rows N: the rows of the large table
    int loadThreads = 0;   // --load N: busy threads running beside the measurements
    QStringList sections;  // in the order given; every section when none is named
};

// The options and sections of the arguments after the program's name. An unknown option or
// section, or an option without its number or with a bad one, throws std::invalid_argument with the
// text to show.
TBenchOptions ParseOptions(const QStringList& arguments);

}  // namespace bench
