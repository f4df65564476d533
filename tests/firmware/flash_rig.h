#ifndef TESTS_FIRMWARE_FLASH_RIG_H
#define TESTS_FIRMWARE_FLASH_RIG_H

#include "signal_recorder.h"

#include "driver/probe.h"
#include "sim_device.h"

#include <QObject>
#include <QTemporaryDir>

// A probe to see whether the worker has finished its operation.
class UpgradeProbe : public Probe
{
public:
    UpgradeProbe(QSharedPointer<BaseInterface> transport, const devsim::DeviceState &state);

    bool idle() const { return worker_idle(); }
};

// A simulated device and a started probe on its port, all firmware signals
// recorded in this thread. Several rigs may run their updates side by side.
class FlashRig : public QObject
{
    Q_OBJECT

public:
    explicit FlashRig(const devsim::DeviceState &state, const QString &link);
    ~FlashRig() override;

    // The device is up and the probe's worker has opened the port.
    bool start();
    void update(int major, int minor) { probe.firmware__update(QStringLiteral("firmwares"), major, minor); }
    // Runs the event loop until `name` has come or the worker is idle again
    // after an operation, for at most `ms`.
    bool wait_for(const QString &name, int ms);
    bool wait_idle(int ms);
    // The probe's port is open and reaches the device: a command posted now
    // arrives.
    bool port_talks();

    // The signals from fw_upload_begin on.
    QStringList upload_and_flash() const;
    // Milliseconds between the first `from` and the first `to`.
    qint64 between(const QString &from, const QString &to) const;

    devsim::SimDevice device;
    UpgradeProbe probe;
    SignalRecorder recorder;
    QList<float> upload_progress;
    QList<float> flash_progress;
};

// The working directory becomes a temporary folder for the test's life, with
// the bundle for model number 4417 and version `version` ("2.04") in its
// folder "firmwares".
class FirmwareFolder
{
public:
    FirmwareFolder();
    ~FirmwareFolder();
    bool write(const QString &version, const QByteArray &image);
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QString previous;
};

#endif // TESTS_FIRMWARE_FLASH_RIG_H
