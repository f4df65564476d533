/*
 * Shared benchmark helpers: a monotonic clock, startup of a probe and of a device process, CPU
 * time per window of a running event loop, the result output and order statistics with cell
 * formatting. Output's constructor points file descriptor 1 at /dev/null and keeps a duplicate of
 * the original standard output for result rows. It also installs the message handler writing into
 * a scratch log. Stats sorts once when built, so median and percentile are index lookups; the cell
 * helpers format those for row and compare.
 */
#include "bench_common.h"

#include "driver/probe.h"
#include "log_handler.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

double now_ms()
{
    using namespace std::chrono;
    // The steady clock's epoch is arbitrary, so values only mean something against each other,
    // never as wall time.
    return duration_cast<std::chrono::duration<double, std::milli>>(steady_clock::now().time_since_epoch()).count();
}

int count_argument(int argc, char **argv, int index, int fallback)
{
    // Anything below 1 becomes 1, including text that does not parse, since toInt then gives 0;
    // "0" or "abc" both yield 1.
    return argc > index ? qMax(1, QByteArray(argv[index]).toInt()) : fallback;
}

bool start_probe(Probe &probe)
{
    probe.disable_auto_unlock();
    QEventLoop loop;
    QObject::connect(&probe, &Probe::connection_established, &loop, &QEventLoop::quit);
    // The 5000 ms timer bounds the wait; if the connection signal never comes, is_connected alone
    // decides the result.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    probe.start();
    loop.exec();
    return probe.is_connected();
}

bool start_device_process(QProcess &device, const QString &program, const QString &link)
{
    device.setProgram(program);
    device.setArguments({QStringLiteral("--link"), link});
    device.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    device.start();
    // Polls every 20 ms for up to about 5 s for the device to create the link; the final check
    // also counts a link that appears on the last step.
    for (int waited = 0; waited < 5000 && !QFileInfo::exists(link); waited += 20)
        QThread::msleep(20);
    return QFileInfo::exists(link);
}

double process_cpu_ms()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds become milliseconds, e.g. 2 s and 500000 µs give 2500 ms.
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void run_events(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QVector<double> cpu_per_window(int windows, int window_ms)
{
    QVector<double> cpu;
    for (int i = 0; i < windows; ++i) {
        // RUSAGE_SELF covers every thread of the process, so each window includes worker threads
        // as well as the GUI thread.
        const double before = process_cpu_ms();
        run_events(window_ms);
        cpu << process_cpu_ms() - before;
    }
    return cpu;
}

Output::Output()
{
    // Flushing first sends text still buffered to the original standard output, not to /dev/null.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    results = saved >= 0 ? ::fdopen(saved, "w") : nullptr;
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    // If dup or fdopen failed, rows go to stderr; the destructor closes results only when it is
    // not stderr.
    if (!results)
        results = stderr;

    logFile.setFileName(scratch.filePath(QStringLiteral("bench.log")));
    logFile.open(QIODevice::WriteOnly | QIODevice::Text);
    qInstallMessageHandler(messageHandler);
}

Output::~Output()
{
    qInstallMessageHandler(nullptr);
    logFile.close();
    if (results != stderr)
        std::fclose(results);
}

void Output::row(const QStringList &cells)
{
    std::fprintf(results, "| %s |\n", qUtf8Printable(cells.join(QStringLiteral(" | "))));
    std::fflush(results);
}

void Output::compare(const QString &what, const QVector<double> &measured, const QString &against,
                     const QVector<double> &reference)
{
    QVector<double> ratios, excess;
    // Pairs only up to the shorter series; a reference of 0 makes that round's ratio infinite or
    // NaN.
    for (int i = 0; i < qMin(measured.size(), reference.size()); ++i) {
        ratios << measured[i] / reference[i];
        excess << measured[i] - reference[i];
    }
    const Stats m(measured), r(reference), q(ratios), d(excess);
    // A negative median already carries its minus sign; a NaN median fails the test, gets no sign
    // and prints as n/a.
    const QString sign = d.median() >= 0 ? QStringLiteral("+") : QString();
    row({what, QString::number(m.count()), median_cell(m), spread_cell(m), against,
         median_cell(r) + QStringLiteral(" (") + spread_cell(r) + QStringLiteral(")"),
         ratio_cell(q.median()) + QStringLiteral(", ") + sign + duration(d.median())});
}

void Output::note(const QString &text)
{
    std::fprintf(results, "%s\n", qUtf8Printable(text));
    std::fflush(results);
}

Stats::Stats(QVector<double> samples) : sorted(std::move(samples))
{
    std::sort(sorted.begin(), sorted.end());
}

double Stats::median() const
{
    const int n = sorted.size();
    if (n == 0)
        return std::nan("");
    // An even count averages the middle two: {1, 2, 3, 4} gives 2.5.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double Stats::percentile(double p) const
{
    const int n = sorted.size();
    if (n == 0)
        return std::nan("");
    // Nearest rank with 5 samples: p10 gives rank 1 and p90 gives rank 5, so the spread is the
    // whole range; p 0 is clamped to rank 1.
    const int rank = std::clamp(static_cast<int>(std::ceil(p / 100.0 * n)), 1, n);
    return sorted[rank - 1];
}

QString duration(double ms)
{
    if (std::isnan(ms))
        return QStringLiteral("n/a");
    // 1234 ms prints "1.23 s", 12.34 ms prints "12.3 ms" and 1.234 ms prints "1.23 ms".
    if (std::fabs(ms) >= 1000)
        return QString::number(ms / 1000, 'f', 2) + QStringLiteral(" s");
    if (std::fabs(ms) >= 10)
        return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
    return QString::number(ms, 'f', 2) + QStringLiteral(" ms");
}

QString median_cell(const Stats &s)
{
    return duration(s.median());
}

QString spread_cell(const Stats &s)
{
    return duration(s.percentile(10)) + QStringLiteral(" – ") + duration(s.percentile(90));
}

QString ratio_cell(double ratio)
{
    return std::isnan(ratio) ? QStringLiteral("n/a") : QString::number(ratio, 'f', 2) + QStringLiteral("×");
}

} // namespace bench
