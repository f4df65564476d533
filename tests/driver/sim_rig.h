#ifndef TESTS_DRIVER_SIM_RIG_H
#define TESTS_DRIVER_SIM_RIG_H

#include "probe_rig.h"

#include "sim_device.h"

#include <QTemporaryDir>

// A started probe on the serial transport, talking to a simulated area
// monitor linked in a folder of the test's own; every signal logged.
struct SimRig
{
    explicit SimRig(const devsim::DeviceState &state = devsim::DeviceState())
        : device(state, folder.filePath(QStringLiteral("ttyAM0"))),
          port(QSharedPointer<SerialInterface>::create(device.portName())), probe(port, state.letter), log(&probe)
    {
    }

    // Started as a page finds it after the search: bare commands.
    bool start(bool identification_prefix = false)
    {
        if (!device.isValid())
            return false;
        probe.set_auto_unlock(identification_prefix);
        probe.start();
        return log.wait_for(QStringLiteral("connection_established"), 5000) && port->is_open();
    }

    bool settle(int ms = 20000) { return settle_probe(probe, ms); }

    QTemporaryDir folder;
    devsim::SimDevice device;
    QSharedPointer<SerialInterface> port;
    TestProbe probe;
    SignalLog log;
};

#endif // TESTS_DRIVER_SIM_RIG_H
