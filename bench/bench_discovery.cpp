// Discovery over one simulated device, found at address letter B and at S,
// against the waits that the protocol itself imposes: the open's 200 ms
// settling pause and, for every burst or head check that hears nothing more,
// the idle limit, which ends when the second count of the monotonic clock is
// more than 2 above that of the last arrival. That end is computed for each
// round from its own start time, so the ratio shows only what the program
// adds (chiefly the transport's 200 ms wait step, which can overshoot each
// idle limit's end by up to one step).

#include "bench_common.h"

#include "serial_discovery.h"
#include "sim_device.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kDefaultRounds = 4;
constexpr double kOpenPauseMs = 200;
constexpr double kIdleSeconds = 2;

// Where the idle limit that starts at `last_arrival_ms` ends.
double idle_limit_end(double last_arrival_ms)
{
    return (std::floor(last_arrival_ms / 1000) + kIdleSeconds + 1) * 1000;
}

// The protocol's share of a search that starts at `start`: the open, the
// unanswered bursts (letters tried before the device's), then the head check,
// which hears nothing from a device with its head. An answered burst costs
// the device's reply latency.
double protocol_end(double start, int unanswered_letters, int reply_latency_ms)
{
    double last_arrival = start + kOpenPauseMs;
    for (int i = 0; i < unanswered_letters; ++i)
        last_arrival = idle_limit_end(last_arrival);
    return idle_limit_end(last_arrival + reply_latency_ms);
}

// Waits until the clock is `phase_ms` into a second. Starting there keeps the
// program's own few milliseconds from carrying an arrival across a second
// boundary, which would move an idle limit's end by a whole second.
void start_at_phase(double phase_ms)
{
    const double into = std::fmod(bench::now_ms(), 1000);
    QThread::usleep(static_cast<unsigned long>(std::fmod(phase_ms - into + 1000, 1000) * 1000));
}

// One search as the search page runs it, started `phase_ms` into a second;
// -1 when nothing was found.
double search_ms(const QString &port, double phase_ms, double &start)
{
    qputenv("ORVEL_SERIAL_PORTS", port.toLocal8Bit());
    ProbeSearcher searcher;
    QEventLoop loop;
    int found = 0;
    QObject::connect(&searcher, &ProbeSearcher::resultReady, &loop,
                     [&](QVector<QSharedPointer<Probe>> result) {
                         found = result.size();
                         loop.quit();
                     });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    start_at_phase(phase_ms);
    start = bench::now_ms();
    searcher.start();
    loop.exec();
    const double end = bench::now_ms();
    searcher.wait();
    return found == 1 ? end - start : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = bench::count_argument(argc, argv, 1, kDefaultRounds);
    bench::Output out;

    QTemporaryDir folder;
    devsim::DeviceState at_b, at_s;
    at_s.letter = 'S';
    devsim::SimDevice device_b(at_b, folder.filePath(QStringLiteral("ttyAM0")));
    devsim::SimDevice device_s(at_s, folder.filePath(QStringLiteral("ttyAM1")));
    if (!device_b.isValid() || !device_s.isValid()) {
        out.note(QStringLiteral("discovery: no simulated device"));
        return 1;
    }

    struct Case
    {
        QString what;
        const devsim::SimDevice &device;
        int unanswered;
        int latency;
        QVector<double> measured, protocol;
    };
    Case cases[] = {
        {QStringLiteral("discovery, one device at letter B"), device_b, 0, at_b.replyLatencyMs, {}, {}},
        {QStringLiteral("discovery, one device at letter S"), device_s, 1, at_s.replyLatencyMs, {}, {}},
    };
    int failures = 0;
    for (int i = 0; i < rounds; ++i)
        for (Case &c : cases) {
            // Spread over 100 to 600 ms into a second: the first arrival then
            // falls 300 to 800 ms into it, well away from both boundaries.
            const double phase = 100 + 500.0 * i / rounds;
            double start = 0;
            const double ms = search_ms(c.device.portName(), phase, start);
            if (ms < 0) {
                ++failures;
                continue;
            }
            c.measured << ms;
            c.protocol << protocol_end(start, c.unanswered, c.latency) - start;
        }
    for (const Case &c : cases)
        out.compare(c.what, c.measured,
                    c.unanswered ? QStringLiteral("protocol waits: open 200 ms + 2 idle limits, each to its second boundary")
                                 : QStringLiteral("protocol waits: open 200 ms + 1 idle limit to its second boundary"),
                    c.protocol);
    return failures ? 1 : 0;
}
