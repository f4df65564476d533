#ifndef TESTS_DRIVER_PROBE_ON_DEVICE_H
#define TESTS_DRIVER_PROBE_ON_DEVICE_H

#include "signal_recorder.h"
#include "test_probe.h"

#include "sim_device.h"

#include <QTest>

// A test probe on the serial transport of a simulated area monitor, its
// signals recorded as a page hears them.
struct ProbeOnDevice
{
    devsim::SimDevice device;
    QSharedPointer<SerialInterface> port = QSharedPointer<SerialInterface>::create(device.portName());
    TestProbe probe{port};
    SignalRecorder heard{&probe, &QThread::staticMetaObject};

    explicit ProbeOnDevice(const devsim::DeviceState &state = devsim::DeviceState()) : device(state) {}

    // Starts the worker and waits for its first pass on an open port.
    bool start()
    {
        probe.start();
        return device.isValid() && heard.wait_for(QStringLiteral("connection_established")) && port->is_open();
    }

    bool settle() { return probe.settle(); }

    // The signals heard apart from connection_established.
    QStringList outcome() const
    {
        QStringList names = heard.names();
        names.removeAll(QStringLiteral("connection_established"));
        return names;
    }
};

#endif // TESTS_DRIVER_PROBE_ON_DEVICE_H
