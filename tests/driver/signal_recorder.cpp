/*
 * Turns each signal a sender declares below a chosen base into a recorded name with its arrival
 * time. Each signal gets its own SignalTap, a child of the recorder, connected queued, so fire()
 * runs note() in the recorder's thread.
 */
#include "signal_recorder.h"

#include <QMetaMethod>
#include <QTest>

SignalRecorder::SignalRecorder(QObject *sender, const QMetaObject *base)
{
    const QMetaObject *meta = sender->metaObject();
    const QMetaMethod fire = SignalTap::staticMetaObject.method(SignalTap::staticMetaObject.indexOfSlot("fire()"));
    for (int i = base->methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // exchange_began() only numbers the page visit of each exchange; the
        // visit tests follow it themselves.
        if (method.methodType() != QMetaMethod::Signal || method.name() == "exchange_began")
            continue;
        auto *tap = new SignalTap(QString::fromLatin1(method.name()), this);
        connect(sender, method, tap, fire, Qt::QueuedConnection);
    }
    clock.start();
}

void SignalRecorder::reset()
{
    recorded.clear();
    arrival.clear();
    clock.restart();
}

bool SignalRecorder::wait_for(const QString &name, int times, int ms)
{
    QElapsedTimer waited;
    waited.start();
    // qWait runs the event loop, which is what delivers the queued taps; a plain sleep would never
    // see the count grow.
    while (count(name) < times && waited.elapsed() < ms)
        QTest::qWait(10);
    return count(name) >= times;
}

void SignalRecorder::note(const QString &name)
{
    recorded.append(name);
    arrival.append(clock.elapsed());
}
