// A command's round trip through Probe (slot call in the GUI thread to the
// result signal arriving queued) against the same bytes written and read on a
// pseudo-terminal of the same simulated device kind by a minimal poll loop.
// The two are measured alternately, round by round, so that the machine's
// noise falls on both alike.

#include "bench_common.h"

#include "driver/probe.h"
#include "serial_interface.h"
#include "sim_device.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kDefaultRounds = 200;
constexpr int kReplyLimitMs = 5000;

// The minimal loop: raw pseudo-terminal, write, poll and read until "*".
class RawLine
{
public:
    explicit RawLine(const QString &path)
    {
        fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return;
        termios tio {};
        ::tcgetattr(fd, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    ~RawLine()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool ok() const { return fd >= 0; }

    // Milliseconds from the write to the reply's "*", negative on failure.
    double round_trip(const QByteArray &command)
    {
        ::tcflush(fd, TCIFLUSH);   // the CR LF behind the last reply
        const double start = bench::now_ms();
        if (::write(fd, command.constData(), size_t(command.size())) != command.size())
            return -1;
        char buffer[512];
        for (;;) {
            pollfd p {fd, POLLIN, 0};
            if (::poll(&p, 1, kReplyLimitMs) <= 0)
                return -1;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EAGAIN)
                continue;
            if (n <= 0)
                return -1;
            if (std::memchr(buffer, '*', size_t(n)))
                return bench::now_ms() - start;
        }
    }

private:
    int fd = -1;
};

struct Command
{
    QString label;
    std::function<void(Probe &)> call;
    // Connects the command's result signal to `done` and returns the connection.
    std::function<QMetaObject::Connection(Probe &, QObject *, std::function<void()>)> on_result;
};

template <typename Signal>
std::function<QMetaObject::Connection(Probe &, QObject *, std::function<void()>)> result(Signal signal)
{
    return [signal](Probe &probe, QObject *receiver, std::function<void()> done) {
        return QObject::connect(&probe, signal, receiver, [done] { done(); });
    };
}

// Slot call to result signal, as a page sees it; negative on failure.
double probe_round_trip(Probe &probe, const Command &command)
{
    QObject receiver;
    QEventLoop loop;
    bool arrived = false;
    const auto finish = [&] {
        arrived = true;
        loop.quit();
    };
    command.on_result(probe, &receiver, finish);
    QObject::connect(&probe, &Probe::no_reply, &receiver, [&] { loop.quit(); });
    QObject::connect(&probe, &Probe::unexpected_reply, &receiver, [&] { loop.quit(); });
    QTimer::singleShot(kReplyLimitMs, &loop, &QEventLoop::quit);

    const double start = bench::now_ms();
    command.call(probe);
    if (!arrived)
        loop.exec();
    return arrived ? bench::now_ms() - start : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = bench::count_argument(argc, argv, 1, kDefaultRounds);
    bench::Output out;

    QTemporaryDir folder;
    devsim::DeviceState state;
    state.gpr[6] = QStringLiteral("FIELD-NET-7");
    // Two devices of the same kind: one for the probe, one for the raw loop.
    devsim::SimDevice probe_device(state, folder.filePath(QStringLiteral("ttyAM0")));
    devsim::SimDevice raw_device(state, folder.filePath(QStringLiteral("ttyAM1")));
    if (!probe_device.isValid() || !raw_device.isValid()) {
        out.note(QStringLiteral("round trip: no simulated device"));
        return 1;
    }

    Probe probe(nullptr, QSharedPointer<BaseInterface>(new SerialInterface(probe_device.portName())), state.letter,
                state.name, state.serial, state.model, state.firmware);
    const bool connected = bench::start_probe(probe);
    RawLine raw(raw_device.portName());
    if (!connected || !raw.ok()) {
        out.note(QStringLiteral("round trip: port not open"));
        return 1;
    }

    const QList<Command> commands{
        {QStringLiteral("battery__get_status"), [](Probe &p) { p.battery__get_status(); },
         result(&Probe::battery__got_status)},
        {QStringLiteral("wifi__get_ssid (register read)"), [](Probe &p) { p.wifi__get_ssid(); },
         result(&Probe::wifi__got_ssid)},
    };

    int failures = 0;
    for (const Command &command : commands) {
        // One warm-up round through the probe gives the exact bytes it writes.
        probe_device.clearLogs();
        if (probe_round_trip(probe, command) < 0 || probe_device.received().isEmpty()) {
            out.note(QStringLiteral("round trip: %1 got no result").arg(command.label));
            ++failures;
            continue;
        }
        const QByteArray bytes = probe_device.received();
        raw.round_trip(bytes);

        QVector<double> through_probe, through_loop;
        for (int i = 0; i < rounds; ++i) {
            // Alternate which goes first, so neither always follows the other.
            double a, b;
            if (i % 2) {
                b = raw.round_trip(bytes);
                a = probe_round_trip(probe, command);
            } else {
                a = probe_round_trip(probe, command);
                b = raw.round_trip(bytes);
            }
            if (a < 0 || b < 0) {
                ++failures;
                continue;
            }
            through_probe << a;
            through_loop << b;
        }
        out.compare(QStringLiteral("round trip via Probe: ") + command.label, through_probe,
                    QStringLiteral("minimal poll loop, same bytes"), through_loop);
    }
    probe.stop();
    return failures ? 1 : 0;
}
