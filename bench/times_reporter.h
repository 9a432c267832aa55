#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console table of a benchmark run that also keeps each benchmark's time per iteration by
// its name, for the ratio lines the benchmark prints after the table. Names are as the table
// shows them without decorations: "function" or "function/arguments". With repetitions the
// median of the repetitions stands for the benchmark.
class TimesReporter : public benchmark::ConsoleReporter
{
public:
    // Processor time fits work on the benchmark's own thread: on a machine shared with others
    // the wall clock mostly measures the neighbours. Wall time fits work that waits on the disk
    // or on other threads.
    enum class Clock { Cpu, Wall };

    explicit TimesReporter(Clock clock, OutputOptions options = OO_Defaults);

    void ReportRuns(const std::vector<Run> &runs) override;

    // Seconds per iteration of the named benchmark; 0 when it did not run.
    double seconds(const std::string &name) const;
    // How many times the bare benchmark's time the named one takes; 0 when either did not run.
    double ratio(const std::string &name, const std::string &bare) const;
    // The names of every benchmark that ran, sorted.
    std::vector<std::string> names() const;

private:
    struct Times
    {
        std::vector<double> repetitions;
        double reportedMedian = 0; // when only aggregates are reported
    };
    double secondsOf(const Run &run) const;

    const Clock m_clock;
    std::map<std::string, Times> m_times;
};
