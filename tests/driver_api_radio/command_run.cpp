#include "command_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

Call by_name(const char *slot)
{
    return [slot](Probe &probe) { QVERIFY(QMetaObject::invokeMethod(&probe, slot, Qt::DirectConnection)); };
}

bool run_command(TestProbe &probe, SignalLog &heard, const Call &call, int ms)
{
    heard.clear();
    // The slot returns once the command is in the mailbox; the worker emits
    // every signal of the command before it is idle again.
    call(probe);
    QElapsedTimer waited;
    waited.start();
    while (!probe.idle() && waited.elapsed() < ms)
        QTest::qWait(2);
    QCoreApplication::sendPostedEvents();
    return probe.idle();
}
