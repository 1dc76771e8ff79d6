// bench/BenchRounds.h — our way of doing a job measured against its peers in turn (ours, each peer,
// ours, …) over a few rounds, and the median of each round's ratio: a burst of the machine's load
// falls on one round and cannot decide a figure.
#pragma once
#include <QList>
#include <functional>

namespace bench {

inline constexpr int kRounds = 3;

struct TComparison {
    double ours = -1;            // our way's median milliseconds
    QList<double> peers;         // each peer's median milliseconds
    QList<double> oursOverPeer;  // per peer: the median of ours / peer, taken within each round
    QList<double> peerOverOurs;  // per peer: the median of peer / ours, taken within each round
    bool failed = false;         // a way failed (a negative time) in a round: every figure is -1
};

// Runs ours, then each peer in the order given, rounds times; each returns milliseconds, or a
// negative figure when it failed.
TComparison CompareInRounds(const std::function<double()>& ours, const QList<std::function<double()>>& peers,
                            int rounds = kRounds);

// The middle value; the mean of the two middle ones for an even count; -1 for none.
double Median(QList<double> values);

}  // namespace bench
