// The benchmark's rounds and its command line: each pair is run in turn, a burst of load in one round
// cannot decide a figure, a failed run fails the figure, and a command line it does not understand
// stops it before it measures anything.
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "BenchOptions.h"
#include "BenchRounds.h"

using namespace bench;

namespace {

// A way whose runs take the times given, one per call, and write its name to the shared order.
std::function<double()> Scripted(const QString& name, QList<double> times, QStringList& order) {
    return [name, times, &order, call = 0]() mutable {
        order << name;
        return times.value(call++, -1);
    };
}

}  // namespace

TEST(BenchRounds, RunsOursThenEachPeerInEveryRound) {
    QStringList order;
    CompareInRounds(Scripted("ours", {1, 1, 1}, order),
                    {Scripted("tool", {1, 1, 1}, order), Scripted("raw", {1, 1, 1}, order)});
    EXPECT_EQ(order, QStringList({"ours", "tool", "raw", "ours", "tool", "raw", "ours", "tool", "raw"}));
}

struct RoundsCase {
    const char* what;
    QList<double> ours;
    QList<double> peer;
    double oursMs, peerMs, oursOverPeer, peerOverOurs;
};

TEST(BenchRounds, FiguresAreTheMediansOfTheRounds) {
    const RoundsCase cases[] = {
        {"steady", {200, 200, 200}, {100, 100, 100}, 200, 100, 2.0, 0.5},
        // Our way caught a burst in the second round: the other two decide.
        {"burst on ours", {100, 400, 110}, {100, 100, 100}, 110, 100, 1.1, 1 / 1.1},
        // The tool caught it: its slow round does not make ours look fast.
        {"burst on the tool", {100, 100, 100}, {100, 400, 90}, 100, 100, 1.0, 1.0},
        // A burst over a whole round weighs on both alike: the ratio within each round holds.
        {"burst on a round", {100, 300, 100}, {50, 150, 50}, 100, 50, 2.0, 0.5},
    };
    for (const RoundsCase& c : cases) {
        QStringList order;
        const TComparison got = CompareInRounds(Scripted("ours", c.ours, order), {Scripted("tool", c.peer, order)});
        EXPECT_FALSE(got.failed) << c.what;
        EXPECT_DOUBLE_EQ(got.ours, c.oursMs) << c.what;
        EXPECT_DOUBLE_EQ(got.peers.value(0), c.peerMs) << c.what;
        EXPECT_DOUBLE_EQ(got.oursOverPeer.value(0), c.oursOverPeer) << c.what;
        EXPECT_DOUBLE_EQ(got.peerOverOurs.value(0), c.peerOverOurs) << c.what;
    }
}

TEST(BenchRounds, AFailedRunFailsEveryFigure) {
    for (const auto& [ours, peer] : {std::pair<QList<double>, QList<double>>{{100, -1, 100}, {100, 100, 100}},
                                     {{100, 100, 100}, {100, 100, -1}}}) {
        QStringList order;
        const TComparison got = CompareInRounds(Scripted("ours", ours, order), {Scripted("tool", peer, order)});
        EXPECT_TRUE(got.failed);
        EXPECT_EQ(got.ours, -1);
        EXPECT_EQ(got.peers, QList<double>{-1});
        EXPECT_EQ(got.oursOverPeer, QList<double>{-1});
        EXPECT_EQ(got.peerOverOurs, QList<double>{-1});
    }
}

TEST(BenchRounds, Median) {
    EXPECT_EQ(Median({}), -1);
    EXPECT_EQ(Median({7}), 7);
    EXPECT_EQ(Median({9, 1, 5}), 5);
    EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
}

struct OptionsCase {
    QStringList arguments;
    int rows;
    int load;
    QStringList sections;
};

TEST(BenchOptions, ReadsOptionsAnywhereAmongTheSections) {
    const QStringList every = ParseOptions({}).sections;
    EXPECT_EQ(every.first(), "fetch");
    EXPECT_EQ(every.last(), "maintenance");
    EXPECT_FALSE(every.contains("grid"));  // run only when named
    const OptionsCase cases[] = {
        {{}, 1000000, 0, every},
        {{"--load", "8"}, 1000000, 8, every},
        {{"--load", "0", "ddl"}, 1000000, 0, {"ddl"}},
        {{"maintenance", "--load", "8", "ddl", "--rows", "1000"}, 1000, 8, {"maintenance", "ddl"}},
        {{"grid", "--rows", "50"}, 50, 0, {"grid"}},
    };
    for (const OptionsCase& c : cases) {
        const TBenchOptions got = ParseOptions(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(got.rows, c.rows) << what;
        EXPECT_EQ(got.loadThreads, c.load) << what;
        EXPECT_EQ(got.sections, c.sections) << what;
    }
}

TEST(BenchOptions, WhatItDoesNotUnderstandIsAnError) {
    const std::pair<QStringList, const char*> cases[] = {
        {{"--lod", "8"}, "unknown option --lod"},
        {{"ddl", "-v"}, "unknown option -v"},
        {{"maintenace"}, "unknown section maintenace"},
        {{"--load"}, "--load needs a number"},
        {{"--load", "many"}, "--load takes a whole number from 0 to 1024, not \"many\""},
        {{"--load", "-2"}, "--load takes a whole number from 0 to 1024"},
        {{"--load", "8.5"}, "--load takes a whole number"},
        {{"--rows", "0"}, "--rows takes a whole number from 1 to"},
        {{"--rows", "ddl"}, "--rows takes a whole number"},
    };
    for (const auto& [arguments, message] : cases) {
        try {
            ParseOptions(arguments);
            ADD_FAILURE() << "accepted " << arguments.join(' ').toStdString();
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << arguments.join(' ').toStdString() << ": " << e.what();
        }
    }
}
