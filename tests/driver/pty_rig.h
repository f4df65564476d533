#ifndef TESTS_DRIVER_PTY_RIG_H
#define TESTS_DRIVER_PTY_RIG_H

#include "probe_rig.h"
#include "pty_device.h"

// A started probe on the serial transport of a pseudo-terminal whose far end
// answers with exactly the bytes a test gives it; every signal logged.
struct PtyRig
{
    PtyDevice device;
    QSharedPointer<SerialInterface> port = QSharedPointer<SerialInterface>::create(device.path());
    TestProbe probe{port};
    SignalLog log{&probe};

    // Bare commands, as a page sends them after the search.
    bool start()
    {
        if (!device.is_valid())
            return false;
        probe.disable_auto_unlock();
        probe.start();
        return log.wait_for(QStringLiteral("connection_established"), 5000) && port->is_open();
    }

    bool settle(int ms = 20000) { return settle_probe(probe, ms); }
};

#endif // TESTS_DRIVER_PTY_RIG_H
