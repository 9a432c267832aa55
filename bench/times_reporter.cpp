/*
 * Passes each batch of runs to the console table, then files their times under the benchmark's
 * name, so that ratios can be asked for after the runs. Repetitions are all kept, while a reported
 * median is kept apart and used only when there are no repetitions. Queries made before the runs
 * are reported find nothing and give 0.
 */
#include "times_reporter.h"

#include <algorithm>

namespace {
std::string nameOf(const benchmark::BenchmarkReporter::Run &run)
{
    const benchmark::BenchmarkName &name = run.run_name;
    return name.args.empty() ? name.function_name : name.function_name + '/' + name.args;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Of four sorted values middle is 2 and the result is the mean of those at 1 and 2; of three,
    // middle is 1 and that value is the result.
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
} // namespace

TimesReporter::TimesReporter(Clock clock, OutputOptions options)
    : ConsoleReporter(options)
    , m_clock(clock)
{
}

void TimesReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.error_occurred)
            continue;
        if (run.run_type == Run::RT_Iteration)
            m_times[nameOf(run)].repetitions.push_back(secondsOf(run));
        else if (run.aggregate_name == "median")
            m_times[nameOf(run)].reportedMedian = secondsOf(run);
    }
}

double TimesReporter::secondsOf(const Run &run) const
{
    const double time = m_clock == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    // The adjusted times are in the run's own unit, so the division brings them to seconds: 5
    // milliseconds become 5 / 1000 = 0.005.
    return time / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

double TimesReporter::seconds(const std::string &name) const
{
    const auto it = m_times.find(name);
    if (it == m_times.end())
        return 0;
    return it->second.repetitions.empty() ? it->second.reportedMedian : median(it->second.repetitions);
}

double TimesReporter::ratio(const std::string &name, const std::string &bare) const
{
    const double measured = seconds(name);
    const double floor = seconds(bare);
    return measured > 0 && floor > 0 ? measured / floor : 0;
}

std::vector<std::string> TimesReporter::names() const
{
    std::vector<std::string> out;
    for (const auto &[name, times] : m_times)
        out.push_back(name);
    return out;
}
