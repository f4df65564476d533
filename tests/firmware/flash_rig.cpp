/*
 * Pairs a simulated device with an upgrade probe on its serial port and records the probe's
 * signals with their times. A test starts the link, launches an update, waits for a named signal
 * or an idle worker, then reads the signal order and the milliseconds between two signals.
 * FirmwareFolder makes a temporary folder the working directory for its lifetime and writes
 * bundles into its firmwares subfolder.
 */
#include "flash_rig.h"

#include "bundle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

UpgradeProbe::UpgradeProbe(QSharedPointer<BaseInterface> transport, const devsim::DeviceState &state)
    : Probe(nullptr, std::move(transport), state.letter, state.name, state.serial, state.model, state.firmware)
{
}

// Members are built in declaration order, so device exists before probe asks for its port name.
FlashRig::FlashRig(const devsim::DeviceState &state, const QString &link)
    : device(state, link),
      probe(QSharedPointer<BaseInterface>(new SerialInterface(device.portName())), state),
      recorder(&probe, &QThread::staticMetaObject)
{
    connect(&probe, &Probe::fw_upload_progress, this, [this](float f) { upload_progress.append(f); });
    connect(&probe, &Probe::fw_flash_progress, this, [this](float f) { flash_progress.append(f); });
}

// Stops the probe while its members are still alive.
FlashRig::~FlashRig()
{
    probe.stop();
}

bool FlashRig::start()
{
    if (!device.isValid())
        return false;
    probe.start();
    return recorder.wait_for(QStringLiteral("connection_established"));
}

bool FlashRig::wait_for(const QString &name, int ms)
{
    return recorder.wait_for(name, 1, ms);
}

bool FlashRig::wait_idle(int ms)
{
    QElapsedTimer waited;
    waited.start();
    // The operation has been taken once the mailbox was emptied.
    while (!probe.idle() && waited.elapsed() < ms)
        QTest::qWait(10);
    // Signals still on their way.
    QTest::qWait(50);
    return probe.idle();
}

bool FlashRig::port_talks()
{
    // Cleared first so that the wait below only matches bytes that reach the device after this
    // point.
    device.clearLogs();
    Probe::TalkCommand command;
    command.command = probe.frame_command(QStringLiteral("?COM*"));
    return probe.queue_talk(command) && device.waitForReceived(command.command.toLatin1(), 2000);
}

QStringList FlashRig::upload_and_flash() const
{
    const QStringList names = recorder.names();
    const int begin = names.indexOf(QStringLiteral("fw_upload_begin"));
    return begin < 0 ? QStringList() : names.mid(begin);
}

qint64 FlashRig::between(const QString &from, const QString &to) const
{
    const QStringList names = recorder.names();
    // First occurrences only; the result is -1 when either signal never came, and negative when
    // `to` came before `from`.
    const int a = names.indexOf(from);
    const int b = names.indexOf(to);
    if (a < 0 || b < 0)
        return -1;
    return recorder.times().at(b) - recorder.times().at(a);
}

// previous is read before the body switches the working directory.
FirmwareFolder::FirmwareFolder() : previous(QDir::currentPath())
{
    QDir::setCurrent(dir.path());
}

FirmwareFolder::~FirmwareFolder()
{
    QDir::setCurrent(previous);
}

bool FirmwareFolder::write(const QString &version, const QByteArray &image)
{
    // Writes firmwares/4417_<version>.17I and .17C inside the temporary folder, for example
    // 4417_2.04.17I.
    return dir.isValid() && bundle::write(dir.filePath(QStringLiteral("firmwares")), "4417_" + version, image);
}
