#ifndef TESTS_DRIVER_PROBE_RIG_H
#define TESTS_DRIVER_PROBE_RIG_H

#include "scripted_interface.h"
#include "signal_log.h"
#include "test_probe.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>

// A command as a page issues it: one slot call on the probe.
using Call = std::function<void(Probe &)>;
Q_DECLARE_METATYPE(Call)

// Waits until the probe's worker is idle again and its signals have arrived.
inline bool settle_probe(TestProbe &probe, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!probe.idle() && waited.elapsed() < ms)
        QTest::qWait(5);
    QTest::qWait(30);
    return probe.idle();
}

// A started probe on a scripted transport, bare commands (no identification
// prefix), every signal logged with its arguments.
struct ProbeRig
{
    QSharedPointer<ScriptedInterface> line = QSharedPointer<ScriptedInterface>::create();
    TestProbe probe{line};
    SignalLog log{&probe};

    bool start()
    {
        probe.disable_auto_unlock();
        probe.start();
        return log.wait_for(QStringLiteral("connection_established"), 5000);
    }

    bool settle(int ms = 20000) { return settle_probe(probe, ms); }

    QStringList commands() const
    {
        QStringList sent;
        for (const ScriptedInterface::Exchange &exchange : line->talks())
            sent.append(exchange.command);
        return sent;
    }
};

#endif // TESTS_DRIVER_PROBE_RIG_H
