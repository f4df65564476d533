#include "bundle.h"
#include "flash_rig.h"

#include <QtTest>

// The port after flashing: the device restarts and its port comes back, late
// or never. The probe tries it again for a bounded time after its pause; a
// device that does not come back is a failed update, not an upgraded one.
class TestFirmwareRestart : public QObject
{
    Q_OBJECT

private slots:
    void port_after_flashing_data();
    void port_after_flashing();
};

void TestFirmwareRestart::port_after_flashing_data()
{
    QTest::addColumn<int>("away_ms");
    QTest::addColumn<bool>("never");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("min_ms");
    QTest::addColumn<int>("max_ms");

    // Times from fw_flash_end: the device goes away about 200 ms after its
    // last dot, when the probe has just stopped reading. The first try, after
    // the 8 s pause, finds no port; the port is back 12 s later.
    QTest::newRow("back after 12 s") << 12000 << false << "fw_upgraded" << 11000 << 14000;
    // 8 s pause, then 20 s of trying.
    QTest::newRow("never back") << 3000 << true << "fw_restart_failure" << 28000 << 30000;
}

void TestFirmwareRestart::port_after_flashing()
{
    QFETCH(int, away_ms);
    QFETCH(bool, never);
    QFETCH(QString, last);
    QFETCH(int, min_ms);
    QFETCH(int, max_ms);

    FirmwareFolder folder;
    QVERIFY(folder.write(QStringLiteral("2.04"), bundle::image(bundle::pattern(3000))));
    devsim::DeviceState state;
    state.firmware = QStringLiteral("2.03");
    state.rebootDelayMs = away_ms;
    state.rebootNeverReturns = never;
    FlashRig rig(state, folder.path() + QStringLiteral("/ttyAM0"));
    QVERIFY(rig.start());

    rig.update(2, 4);
    QVERIFY(rig.wait_for(last, 40000));
    QVERIFY(rig.wait_idle(1000));
    QCOMPARE(rig.device.flashes(), 1);
    const QStringList flashed = rig.upload_and_flash();
    QCOMPARE(flashed.mid(flashed.size() - 3), QStringList({"fw_flash_success", "fw_flash_end", last}));
    const qint64 waited = rig.between(QStringLiteral("fw_flash_end"), last);
    QVERIFY2(waited >= min_ms && waited < max_ms, qPrintable(QString::number(waited)));

    if (!never) {
        QCOMPARE(rig.device.restarts(), 1);
        QVERIFY(rig.port_talks());
        return;
    }
    // Nothing claims an update, and the closed port answers the next
    // command at once instead of keeping it.
    QCOMPARE(rig.recorder.count(QStringLiteral("fw_upgraded")), 0);
    const int silent = rig.recorder.count(QStringLiteral("no_reply"));
    QVERIFY(!rig.port_talks());
    QVERIFY(rig.recorder.wait_for(QStringLiteral("no_reply"), silent + 1, 1000));
}

QTEST_GUILESS_MAIN(TestFirmwareRestart)
#include "tst_firmware_restart.moc"
