/*
 * Runs our way and then each peer in turn, round after round, recording every time and, within
 * each round, the ratio of ours to each peer and back. Each list is then reduced to its median. A
 * single negative time marks the whole comparison failed and sets every figure to -1.
 */
#include "BenchRounds.h"

#include <algorithm>

namespace bench {

// Takes the list by value, so sorting leaves the caller's list unchanged; {4,1,3,2} sorts to
// {1,2,3,4}, and its median is (2+3)/2 = 2.5.
double Median(QList<double> values) {
    if (values.isEmpty()) return -1;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

TComparison CompareInRounds(const std::function<double()>& ours, const QList<std::function<double()>>& peers,
                            int rounds) {
    QList<double> oursMs;
    QList<QList<double>> peerMs(peers.size());
    QList<QList<double>> over(peers.size());
    QList<QList<double>> under(peers.size());
    bool failed = false;
    for (int round = 0; round < rounds; ++round) {
        const double mine = ours();
        failed = failed || mine < 0;
        oursMs << mine;
        for (qsizetype i = 0; i < peers.size(); ++i) {
            const double theirs = peers[i]();
            failed = failed || theirs < 0;
            peerMs[i] << theirs;
            // The ratio pairs two times from the same round, which share that round's load; a zero
            // or negative divisor records -1 instead of dividing.
            over[i] << (theirs > 0 ? mine / theirs : -1);
            under[i] << (mine > 0 ? theirs / mine : -1);
        }
    }
    TComparison result;
    result.failed = failed;
    // Once any round has failed, no median is taken.
    result.ours = failed ? -1 : Median(oursMs);
    for (qsizetype i = 0; i < peers.size(); ++i) {
        result.peers << (failed ? -1 : Median(peerMs[i]));
        result.oursOverPeer << (failed ? -1 : Median(over[i]));
        result.peerOverOurs << (failed ? -1 : Median(under[i]));
    }
    return result;
}

}  // namespace bench
