// Measures an operation against its floor in one run: the two take turns
// (the order alternating each round), each timed alone after its own
// preparation, and the ratio of their medians is reported, so that a busy
// machine slows both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Work>
double secondsOf(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each benchmark iteration is one round: prepare, time the subject, prepare,
// time the floor (the other order on odd rounds). Reports "ratio" (median
// subject / median floor) and both medians in microseconds; the iteration
// time is the subject's. Register with ->UseManualTime().
template <typename Prepare, typename Subject, typename Floor>
void sideBySide(benchmark::State& state, Prepare prepare, Subject subject, Floor floor) {
    std::vector<double> subjectTimes, floorTimes;
    bool subjectFirst = true;
    for (auto _ : state) {
        double subjectTime = 0;
        for (int turn = 0; turn < 2; ++turn) {
            prepare();
            if ((turn == 0) == subjectFirst) {
                subjectTime = secondsOf(subject);
                subjectTimes.push_back(subjectTime);
            } else {
                floorTimes.push_back(secondsOf(floor));
            }
        }
        state.SetIterationTime(subjectTime);
        subjectFirst = !subjectFirst;
    }
    const double subjectMedian = median(subjectTimes), floorMedian = median(floorTimes);
    state.counters["ratio"] = floorMedian > 0 ? subjectMedian / floorMedian : 0;
    state.counters["subject_us"] = subjectMedian * 1e6;
    state.counters["floor_us"] = floorMedian * 1e6;
}

}  // namespace bench
