#ifndef TESTS_WIZARD_RIG_DEVICE_FAULT_H
#define TESTS_WIZARD_RIG_DEVICE_FAULT_H

#include "driver/probe.h"

#include <QObject>

#include <atomic>
#include <functional>

// Arms a fault of a simulated device for the moment the probe emits one of
// its signals: `fault` runs once, in the probe's worker thread as it emits,
// so before any page has heard the signal and sent its next command. The
// fault lands exactly on the command that follows an answer, with no race
// against the page.
//
//     DeviceFaultTrigger silence(*probe, "wifi__got_ssid(QString)", [&dev] { dev.silenceNext(5); });
//     QVERIFY(silence.isArmed());
class DeviceFaultTrigger : public QObject
{
    Q_OBJECT

public:
    // `signal` is the signal's signature, as QMetaObject::indexOfSignal takes it.
    DeviceFaultTrigger(Probe &probe, const QByteArray &signal, std::function<void()> fault);

    // False when `signal` names no signal of the probe.
    bool isArmed() const { return armed; }

public slots:
    void fire();

private:
    std::function<void()> fault;
    bool armed = false;
    std::atomic<bool> fired {false};
};

#endif // TESTS_WIZARD_RIG_DEVICE_FAULT_H
