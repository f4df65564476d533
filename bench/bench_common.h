#ifndef BENCH_BENCH_COMMON_H
#define BENCH_BENCH_COMMON_H

// Shared pieces of the benchmarks: the program's own log handler writing to a
// scratch log file, result rows on the real standard output, simple order
// statistics and a clock that matches the transport's.

#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>

class Probe;
class QProcess;

namespace bench {

// The count given as argument `index`, else `fallback` (at least 1).
int count_argument(int argc, char **argv, int index, int fallback);

// Starts the probe as the pages after the search page use it (bare commands)
// and runs the event loop until its worker reports the port; true when open.
bool start_probe(Probe &probe);

// Milliseconds on the monotonic clock that the transport's idle limit uses.
double now_ms();

// Runs a simulated device as a process of its own (so that only the
// program's side is counted), linked at `link`; true once the link exists.
bool start_device_process(QProcess &device, const QString &program, const QString &link);

// CPU time of this process (user and system) in milliseconds.
double process_cpu_ms();
// Runs the event loop for `ms`.
void run_events(int ms);
// The process's CPU time in each of `windows` windows of `window_ms`, with
// the event loop running.
QVector<double> cpu_per_window(int windows, int window_ms);

// The program logs every exchange; a benchmark pays for that as the program
// does, through the real message handler into a log file. The handler's copy
// to the standard output goes to /dev/null, and the result rows go to the
// original standard output.
class Output
{
public:
    Output();
    ~Output();
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    // One row of the results table, cells already formatted.
    void row(const QStringList &cells);
    // A row for paired rounds: `measured` against `reference` round by round,
    // with the median of the per-round ratios and of the per-round excess.
    void compare(const QString &what, const QVector<double> &measured, const QString &against,
                 const QVector<double> &reference);
    // A free line below the table (explanations, failures).
    void note(const QString &text);

private:
    QTemporaryDir scratch;
    FILE *results = nullptr;
};

// Order statistics of a series of samples.
struct Stats
{
    explicit Stats(QVector<double> samples);
    int count() const { return sorted.size(); }
    double median() const;
    // Nearest-rank percentile, p in 0..100; with few rounds p10..p90 is the
    // whole range.
    double percentile(double p) const;

    QVector<double> sorted;
};

// "12.3 ms" or "4.56 s", with a sensible number of digits.
QString duration(double ms);
// "median" and "p10–p90" cells of a series.
QString median_cell(const Stats &s);
QString spread_cell(const Stats &s);
QString ratio_cell(double ratio);

} // namespace bench

#endif // BENCH_BENCH_COMMON_H
