/*
 * Lets a probe's notifications through to a page only while they answer a command of that page's
 * current visit: relays and on() reactions are queued connections that check passes(), which
 * compares the number from begin_visit with the one named by the last exchange_began. Relays are
 * kept and relinked when the device changes; reactions are dropped at each visit's start and end.
 */
#include "wizard/device_gate.h"

#include <QDebug>
#include <QSignalTransition>
#include <QState>

DeviceRelay::DeviceRelay(DeviceGate *gate) : QObject(gate), gate(gate) {}

void DeviceRelay::hear()
{
    if (gate->passes())
        emit heard();
}

DeviceGate::DeviceGate(QObject *parent) : QObject(parent) {}

void DeviceGate::beginVisit(const QSharedPointer<Probe> &probe)
{
    dropReactions();
    // Links are rebuilt only when the device changes; the same probe keeps its relay connections
    // and just gets a new visit number.
    if (device != probe.data()) {
        for (const QMetaObject::Connection &link : qAsConst(links))
            disconnect(link);
        links.clear();
        device = probe.data();
        if (device) {
            // Queued like the relays, so each exchange_began is handled in emission order before
            // the notifications that follow it, setting arriving first.
            links << connect(device.data(), &Probe::exchange_began, this, &DeviceGate::exchangeBegan,
                             Qt::QueuedConnection);
            for (auto it = relays.constBegin(); it != relays.constEnd(); ++it)
                linkRelay(it.key(), it.value());
        }
    }
    arriving = -1;
    visit = device ? device->begin_visit() : 0;
}

void DeviceGate::renewVisit()
{
    arriving = -1;
    visit = device ? device->begin_visit() : 0;
}

void DeviceGate::endVisit()
{
    dropReactions();
    // The returned number is ignored: the call only makes the device drop queued commands and move
    // past this visit, so late posts and answers of it match nothing.
    if (device && visit != 0)
        device->begin_visit();
    visit = 0;
    arriving = -1;
}

bool DeviceGate::visiting() const
{
    return visit != 0;
}

Probe *DeviceGate::probe() const
{
    return device.data();
}

bool DeviceGate::passes() const
{
    return visit != 0 && arriving == visit;
}

Probe *DeviceGate::sendTo() const
{
    if (!device)
        return nullptr;
    if (visit == 0 || !device->is_current_visit(visit)) {
        qInfo() << "Command not sent: its page is no longer shown";
        return nullptr;
    }
    return device.data();
}

void DeviceGate::exchangeBegan(int of_visit)
{
    arriving = of_visit;
}

DeviceRelay *DeviceGate::relay(const QMetaMethod &signal)
{
    const int index = signal.methodIndex();
    if (DeviceRelay *known = relays.value(index))
        return known;
    auto *made = new DeviceRelay(this);
    relays.insert(index, made);
    if (device)
        linkRelay(index, made);
    return made;
}

void DeviceGate::linkRelay(int index, DeviceRelay *relay)
{
    static const QMetaMethod hear =
        DeviceRelay::staticMetaObject.method(DeviceRelay::staticMetaObject.indexOfSlot("hear()"));
    links << connect(device.data(), Probe::staticMetaObject.method(index), relay, hear, Qt::QueuedConnection);
}

QSignalTransition *DeviceGate::transition(QState *from, const QMetaMethod &signal, QAbstractState *to)
{
    auto *made = new QSignalTransition(relay(signal), &DeviceRelay::heard, from);
    if (to)
        made->setTargetState(to);
    return made;
}

void DeviceGate::dropReactions()
{
    for (const QMetaObject::Connection &reaction : qAsConst(reactions))
        disconnect(reaction);
    reactions.clear();
}
