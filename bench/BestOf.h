#pragma once
// Timing in the bench programs: a figure is the quickest of several runs, so
// that a busy machine disturbs it less. Each program prints its count of runs
// once, before its figures.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace zarn::bench {

inline constexpr int kRepetitions = 15;

inline void printRepetitions(int repetitions = kRepetitions)
{
    std::printf("repetitions: %d\n", repetitions);
    std::fflush(stdout);
}

// The quickest of the seconds given to it.
class Best {
public:
    void take(double seconds) { best_ = std::min(best_, seconds); }
    double seconds() const { return best_; }

private:
    double best_ = std::numeric_limits<double>::infinity();
};

inline double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// The quickest of `repetitions` runs of `work`, in seconds.
template <class Work>
double bestOf(Work &&work, int repetitions = kRepetitions)
{
    Best best;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best.take(seconds(t));
    }
    return best.seconds();
}

// The quickest of each of two works run by turns, at least `repetitions`
// times each and again until they took `atLeast` seconds together: a step
// of a fraction of a millisecond needs many runs for its quickest to be
// true, and taking turns gives both the machine as it is at the time.
//
// A growth figure compares sizes whose runs last ten times apart: on a
// loaded machine a short run more often falls in a quiet moment than a long
// one does. `inARow` times each sample as that many runs one after the other
// (giving the time of one), so that a sample of the smaller size lasts as
// long as one of the larger and both meet the machine alike.
template <class Ours, class Floor>
std::pair<double, double> bestOfTurns(Ours &&ours, Floor &&floor, int repetitions, double atLeast, int inARow = 1)
{
    Best oursBest, floorBest;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < repetitions || seconds(all) < atLeast; ++i) {
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < inARow; ++k)
            ours();
        oursBest.take(seconds(t) / inARow);
        t.restart();
        for (int k = 0; k < inARow; ++k)
            floor();
        floorBest.take(seconds(t) / inARow);
    }
    return {oursBest.seconds(), floorBest.seconds()};
}

// One figure of a sized run: "name size: seconds", with more `decimals`
// where a step takes a fraction of a millisecond.
inline void printSized(const char *name, int size, double seconds, int decimals = 4)
{
    std::printf("%s %d: %.*f\n", name, size, decimals, seconds);
    std::fflush(stdout);
}

// One figure against its floor: "name: ours floor ours/floor".
inline void printAgainst(const char *name, double ours, double floor, int decimals = 4)
{
    std::printf("%s: %.*f %.*f %.2f\n", name, decimals, ours, decimals, floor, floor > 0 ? ours / floor : 0.0);
    std::fflush(stdout);
}

} // namespace zarn::bench
