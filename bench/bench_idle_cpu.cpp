// CPU time while idle: a started probe (port open, no command) on a simulated
// device that runs as a process of its own, so that only the program's side
// is counted. Measured in one-second windows against the same process before
// the probe was started; the probe's worker thread is also watched on its own
// (CPU time and wake-ups), where a polling loop would show at once.

#include "bench_common.h"

#include "driver/probe.h"
#include "serial_interface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

constexpr int kWindows = 5;
constexpr int kWindowMs = 1000;

// A thread of this process by the name the kernel knows it by (QThread names
// its threads after the thread object's class).
QString thread_dir(const QString &name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromLatin1(comm.readAll()).trimmed() == name)
            return tasks.filePath(tid);
    }
    return QString();
}

struct ThreadUse
{
    double cpu_ms = 0;
    long long wakeups = 0;
};

ThreadUse thread_use(const QString &dir)
{
    ThreadUse use;
    QFile sched(dir + QStringLiteral("/schedstat"));
    if (sched.open(QIODevice::ReadOnly))
        use.cpu_ms = QString::fromLatin1(sched.readAll()).section(QLatin1Char(' '), 0, 0).toDouble() / 1e6;
    QFile status(dir + QStringLiteral("/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:"))
                use.wakeups += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    return use;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Output out;

    QTemporaryDir folder;
    const QString link = folder.filePath(QStringLiteral("ttyAM0"));
    QProcess device;
    if (!bench::start_device_process(device, QStringLiteral(ORVEL_DEVSIM_PATH), link)) {
        out.note(QStringLiteral("idle CPU: devsim did not start"));
        return 1;
    }

    const QVector<double> baseline = bench::cpu_per_window(kWindows, kWindowMs);

    Probe probe(nullptr, QSharedPointer<BaseInterface>(new SerialInterface(link)), 'B', QStringLiteral("AM-1"),
                QStringLiteral("1417000042"), QStringLiteral("QTR-4417"), QStringLiteral("2.04"));
    const bool connected = bench::start_probe(probe);
    const QString worker = thread_dir(QStringLiteral("Probe"));
    if (!connected || worker.isEmpty()) {
        out.note(QStringLiteral("idle CPU: probe not connected"));
        return 1;
    }

    const ThreadUse worker_before = thread_use(worker);
    const QVector<double> started = bench::cpu_per_window(kWindows, kWindowMs);
    const ThreadUse worker_after = thread_use(worker);
    probe.stop();
    device.terminate();
    device.waitForFinished(3000);

    const bench::Stats s(started), b(baseline);
    double total = 0;
    for (double ms : started)
        total += ms;
    out.row({QStringLiteral("idle CPU, started probe, no command (process, per 1 s)"), QString::number(s.count()),
             bench::median_cell(s), bench::spread_cell(s), QStringLiteral("same process before the probe started"),
             bench::median_cell(b) + QStringLiteral(" (") + bench::spread_cell(b) + QStringLiteral(")"),
             QStringLiteral("%1 % of a core").arg(total / (kWindows * kWindowMs) * 100, 0, 'f', 3)});
    out.row({QStringLiteral("idle CPU, the probe's worker thread (%1 s)").arg(kWindows * kWindowMs / 1000), QStringLiteral("1"),
             bench::duration(worker_after.cpu_ms - worker_before.cpu_ms), QStringLiteral("–"),
             QStringLiteral("wake-ups of the worker"),
             QString::number(worker_after.wakeups - worker_before.wakeups), QStringLiteral("–")});
    return 0;
}
