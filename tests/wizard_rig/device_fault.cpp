/*
 * Connects the probe signal named by its signature straight to fire(), which runs the stored fault
 * once, in the thread that emits.
 */
#include "device_fault.h"

#include <QMetaMethod>

DeviceFaultTrigger::DeviceFaultTrigger(Probe &probe, const QByteArray &signal, std::function<void()> fault)
    : fault(std::move(fault))
{
    const int index = Probe::staticMetaObject.indexOfSignal(QMetaObject::normalizedSignature(signal.constData()));
    if (index < 0)
        return;
    const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("fire()"));
    armed = bool(connect(&probe, Probe::staticMetaObject.method(index), this, slot, Qt::DirectConnection));
}

void DeviceFaultTrigger::fire()
{
    // The exchange lets only the first emission run the fault, even if two threads emit together.
    if (!fired.exchange(true))
        fault();
}
