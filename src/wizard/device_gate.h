#ifndef DEVICE_GATE_H
#define DEVICE_GATE_H

#include "driver/probe.h"

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include <utility>

class DeviceGate;
class QAbstractState;
class QSignalTransition;
class QState;

// One device notification as a page's machines see it: heard() in the GUI
// thread, once the gate has let it through.
class DeviceRelay : public QObject
{
    Q_OBJECT

public:
    explicit DeviceRelay(DeviceGate *gate);

signals:
    void heard();

public slots:
    void hear();

private:
    DeviceGate *gate;
};

// The device's notifications as one page sees them. The worker emits them in
// bursts (a progress code and the failure it leads to, a value and the
// acknowledgement of the next step); a state machine listens to a signal
// only while the state that waits for it is active, so a notification taken
// straight from the worker is lost when it comes before the machine has
// moved on. Through the gate every notification is a queued call that stays
// connected, handled in the GUI thread in the order the worker emitted it,
// each after the one before has moved the machine on.
//
// The gate also lets through only the answers to commands posted during the
// page's current visit: the worker names the visit of every command it takes
// up (Probe::exchange_began), so the answer to a command of the page before,
// still on the wire when this page was entered, reaches nobody.
class DeviceGate : public QObject
{
    Q_OBJECT

public:
    explicit DeviceGate(QObject *parent = nullptr);

    // A visit of the page begins on `probe` (none: nothing passes): the
    // device drops what is still queued and numbers the visit's commands.
    // The reactions of an earlier visit (on()) are removed; relays stay.
    void beginVisit(const QSharedPointer<Probe> &probe);
    // The page is shown again (Back from the page after it) without being
    // set up anew: a new visit on the same device, its reactions kept.
    void renewVisit();
    // The visit ends: queued commands are dropped, nothing more passes.
    void endVisit();
    bool visiting() const;
    // The device of the visits.
    Probe *probe() const;

    // Whether the notification being delivered answers a command of this
    // visit.
    bool passes() const;

    // The device to post to: the visit's device while the visit lasts, none
    // once the page has been left. Whatever a page still posts after that (a
    // step of a machine, a timer, a delay) reaches nobody: the device hears
    // only the page being shown.
    Probe *sendTo() const;
    // Calls the device command `slot` with `values` on sendTo(); false when
    // nothing was sent.
    template <typename... Args, typename... Values>
    bool send(void (Probe::*slot)(Args...), Values &&...values)
    {
        Probe *to = sendTo();
        if (to)
            (to->*slot)(std::forward<Values>(values)...);
        return to != nullptr;
    }

    // The relay of `signal`, one per signal, kept for the gate's life and
    // linked to whichever device the visits are on.
    DeviceRelay *relay(const QMetaMethod &signal);
    template <typename... Args> DeviceRelay *relay(void (Probe::*signal)(Args...))
    {
        return relay(QMetaMethod::fromSignal(signal));
    }

    // A transition of `from` to `to` (none: a targetless transition) on the
    // device's `signal`.
    QSignalTransition *transition(QState *from, const QMetaMethod &signal, QAbstractState *to);
    template <typename... Args>
    QSignalTransition *transition(QState *from, void (Probe::*signal)(Args...), QAbstractState *to)
    {
        return transition(from, QMetaMethod::fromSignal(signal), to);
    }

    // A reaction of this visit to `signal`, with the signal's values: the
    // functor gets all of them.
    template <typename... Args, typename Functor>
    void on(void (Probe::*signal)(Args...), Functor functor)
    {
        if (!device)
            return;
        reactions << connect(
            device.data(), signal, this,
            [this, functor](Args... values) {
                if (passes())
                    functor(values...);
            },
            Qt::QueuedConnection);
    }

private slots:
    void exchangeBegan(int visit);

private:
    void linkRelay(int index, DeviceRelay *relay);
    void dropReactions();

    QPointer<Probe> device;
    // The visit's number; 0 while no visit is under way.
    int visit = 0;
    // The visit named by the device's last exchange_began() that reached
    // this gate; -1 while none has since the visit began.
    int arriving = -1;
    QHash<int, DeviceRelay *> relays;
    QList<QMetaObject::Connection> links;
    QList<QMetaObject::Connection> reactions;
};

#endif // DEVICE_GATE_H
