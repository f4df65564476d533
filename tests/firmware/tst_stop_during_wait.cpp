#include "bundle.h"
#include "flash_rig.h"
#include "log_capture.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>

// A stop, an abort or the destruction of the probe during each wait of the
// worker (the flashing's reads and pauses, the reboot's pauses) gives the
// caller, the GUI thread, control back within a fraction of a second.

using Setup = std::function<void(devsim::DeviceState &)>;
Q_DECLARE_METATYPE(Setup)

namespace {

// The bound for a stop during any wait of the worker is 500 ms; the margin
// is for a loaded machine.
constexpr qint64 kStopBoundMs = 750;

} // namespace

class TestStopDuringWait : public QObject
{
    Q_OBJECT

private slots:
    void stop_during_wait_data();
    void stop_during_wait();
};

void TestStopDuringWait::stop_during_wait_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("silence");
    QTest::addColumn<int>("delay_ms");
    QTest::addColumn<QString>("action");

    const Setup slow_start = [](devsim::DeviceState &s) { s.flashStartMs = 8000; };
    const Setup slow_dots = [](devsim::DeviceState &s) { s.flashDotMs = 300; };
    const Setup no_dots = [](devsim::DeviceState &s) { s.flashSilent = true; };
    // Each row once blocked the caller for seconds: reading characters
    // regardless of the abort, re-opening (which cleared it), the pauses.
    QTest::newRow("stop, waiting for the first dot") << slow_start << "flash" << "fw_flash_begin" << 0 << 300 << "stop";
    QTest::newRow("abort_connection, during the dots")
        << slow_dots << "flash" << "fw_flash_progress" << 0 << 200 << "abort";
    QTest::newRow("destroy, during the dots") << slow_dots << "flash" << "fw_flash_progress" << 0 << 200 << "destroy";
    QTest::newRow("stop, in the version re-check")
        << no_dots << "flash" << "fw_flash_begin" << 4 << 12000 << "stop";
    QTest::newRow("stop, in the pause after flashing") << Setup() << "flash" << "fw_flash_end" << 0 << 1000 << "stop";
    QTest::newRow("destroy, in the pause after flashing")
        << Setup() << "flash" << "fw_flash_end" << 0 << 1000 << "destroy";
    // The reboot's check starts when the unanswered command gives up; then
    // 2 s, the port back, 2 s.
    const QString gave_up = QStringLiteral("WARNING: no match");
    QTest::newRow("stop, in the reboot's first pause") << Setup() << "reboot" << gave_up << 0 << 500 << "stop";
    QTest::newRow("stop, in the reboot's last pause")
        << Setup([](devsim::DeviceState &s) { s.rebootDelayMs = 300; }) << "reboot" << gave_up << 0 << 3000
        << "stop";
}

// The caller (the GUI thread) gets control back within a fraction of a
// second, and the probe ends as a stop or an abort says.
void TestStopDuringWait::stop_during_wait()
{
    QFETCH(Setup, setup);
    QFETCH(QString, operation);
    QFETCH(QString, after);
    QFETCH(int, silence);
    QFETCH(int, delay_ms);
    QFETCH(QString, action);

    FirmwareFolder folder;
    QVERIFY(folder.write(QStringLiteral("2.04"), bundle::image(bundle::pattern(3000))));
    devsim::DeviceState state;
    state.firmware = QStringLiteral("2.03");
    if (setup)
        setup(state);
    devsim::SimDevice device(state, folder.path() + QStringLiteral("/ttyAM0"));
    QVERIFY(device.isValid());
    auto probe = QSharedPointer<UpgradeProbe>::create(
        QSharedPointer<BaseInterface>(new SerialInterface(device.portName())), state);
    SignalRecorder heard(probe.data(), &QThread::staticMetaObject);
    probe->start();
    QVERIFY(heard.wait_for(QStringLiteral("connection_established")));
    probe->disable_auto_unlock();

    // `after` is a signal of the flashing, or a log entry of the reboot.
    LogCapture log;
    if (operation == QLatin1String("flash")) {
        probe->firmware__update(QStringLiteral("firmwares"), 2, 4);
        QVERIFY(heard.wait_for(after, 1, 20000));
    } else {
        probe->device__reboot();
        QTRY_VERIFY_WITH_TIMEOUT(log.count(after) > 0, 5000);
    }
    device.silenceNext(silence);
    QTest::qWait(delay_ms);
    QVERIFY2(probe->isRunning() && !probe->idle(), "the operation ended before the stop");

    QElapsedTimer stopping;
    stopping.start();
    if (action == QLatin1String("stop"))
        probe->stop();
    else if (action == QLatin1String("abort"))
        probe->abort_connection();
    else
        probe.reset();
    const qint64 took = stopping.elapsed();
    QVERIFY2(took < kStopBoundMs, qPrintable(QString::number(took)));

    QTest::qWait(50);
    if (probe)
        QVERIFY(!probe->isRunning());
    QCOMPARE(heard.count(QStringLiteral("connection_aborted")), action == QLatin1String("stop") ? 0 : 1);
    QCOMPARE(log.count(QStringLiteral("Probe successfully deleted")), action == QLatin1String("destroy") ? 1 : 0);
    // Nothing claims an update or a reboot that was cut short.
    QCOMPARE(heard.count(QStringLiteral("fw_upgraded")), 0);
    QCOMPARE(heard.count(QStringLiteral("device__reboot_issued")), 0);
}

QTEST_GUILESS_MAIN(TestStopDuringWait)
#include "tst_stop_during_wait.moc"
