#include "custom_state.h"

#include <QDebug>
#include <QStateMachine>

CustomState::CustomState(QString name, QState *parent)
    : QState(parent), name(std::move(name))
{
}

void CustomState::onEntry(QEvent *)
{
    qDebug() << QString(QStringLiteral("Entered state: ") + name);
}

void CustomState::onExit(QEvent *)
{
    qDebug() << QString(QStringLiteral("Exited state: ") + name);
}

DelayState::DelayState(QString name, int delay, QState *parent)
    : CustomState(std::move(name), parent), delay(delay)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::CoarseTimer);
    connect(&timer, &QTimer::timeout, this, &DelayState::delayElapsed);
}

void DelayState::onEntry(QEvent *event)
{
    // A stopped machine does not exit its states, so its stop has to end the
    // delay of this entry as well.
    if (QStateMachine *m = machine())
        connect(m, &QStateMachine::stopped, &timer, &QTimer::stop, Qt::UniqueConnection);
    timer.start(delay); // restarts a delay still running from an earlier entry
    CustomState::onEntry(event);
}

void DelayState::onExit(QEvent *event)
{
    timer.stop();
    CustomState::onExit(event);
}

void DelayState::delayElapsed()
{
    const QStateMachine *m = machine();
    if (active() && m && m->isRunning())
        emit entered_delayed();
}
