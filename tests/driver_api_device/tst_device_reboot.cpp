#include "probe_rig.h"

#include <QTimer>
#include <QtTest>

// The reboot check on a scripted transport whose port can stay away.
class TestDeviceReboot : public QObject
{
    Q_OBJECT

private slots:
    void silent_device_still_reopens();
    void waits_for_the_port_to_come_back();
    void stop_ends_the_wait_for_a_port_that_never_returns();
    void port_that_never_returns_is_no_reply();
};

void TestDeviceReboot::silent_device_still_reopens()
{
    ProbeRig rig;
    QVERIFY(rig.start());
    const int opens = rig.line->opens();
    const int closes = rig.line->closes();

    QElapsedTimer clock;
    clock.start();
    rig.probe.device__reboot();
    QVERIFY(rig.log.wait_for(QStringLiteral("device__reboot_issued"), 10000));
    const qint64 took = clock.elapsed();

    // Sent once, no no_reply for the silence, two pauses of 2 s.
    QCOMPARE(rig.commands(), QStringList{"#BMSREBOOT*"});
    QCOMPARE(rig.line->closes(), closes + 1);
    QCOMPARE(rig.line->opens(), opens + 1);
    QVERIFY(rig.line->is_open());
    QVERIFY2(took >= 4000 && took < 6000, qPrintable(QString::number(took)));
    QVERIFY(rig.settle());
    QCOMPARE(rig.log.results(), QStringList{"device__reboot_issued()"});
}

void TestDeviceReboot::waits_for_the_port_to_come_back()
{
    ProbeRig rig;
    QVERIFY(rig.start());
    rig.line->script(QStringLiteral("#BM REBOOT*"));
    rig.line->set_open_result(false);
    const int opens = rig.line->opens();

    QElapsedTimer clock;
    clock.start();
    rig.probe.device__reboot();
    QTimer::singleShot(3500, Qt::PreciseTimer, &rig.log, [&rig] { rig.line->set_open_result(true); });
    QVERIFY(rig.log.wait_for(QStringLiteral("device__reboot_issued"), 15000));
    const qint64 took = clock.elapsed();

    // 3.5 s away, then 2 s more.
    QVERIFY2(took >= 5500 && took < 7500, qPrintable(QString::number(took)));
    QVERIFY(rig.line->opens() > opens + 2);
    QVERIFY(rig.line->is_open());
    QVERIFY(rig.settle());
    QCOMPARE(rig.log.results(), QStringList{"device__reboot_issued()"});

    // The probe goes on with the next command.
    rig.line->script(QStringLiteral("#BM COM=W*"));
    rig.probe.device__get_connection_mode();
    QVERIFY(rig.settle());
    QCOMPARE(rig.log.results(), (QStringList{"device__reboot_issued()", "device__wifi_mode()",
                                             "device__got_connection_mode(2)"}));
}

void TestDeviceReboot::stop_ends_the_wait_for_a_port_that_never_returns()
{
    ProbeRig rig;
    QVERIFY(rig.start());
    rig.line->set_open_result(false);
    rig.probe.device__reboot();
    QTest::qWait(3000);
    QVERIFY(!rig.probe.idle());

    QElapsedTimer clock;
    clock.start();
    rig.probe.stop();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(rig.probe.isFinished());
    QTest::qWait(30);
    QCOMPARE(rig.log.results(), QStringList());
}

void TestDeviceReboot::port_that_never_returns_is_no_reply()
{
    ProbeRig rig;
    QVERIFY(rig.start());
    rig.line->set_open_result(false);

    QElapsedTimer clock;
    clock.start();
    rig.probe.device__reboot();
    QVERIFY(rig.log.wait_for(QStringLiteral("no_reply"), 30000));
    const qint64 took = clock.elapsed();

    // 2 s, then 20 s of trying: the page that waits learns that the device
    // is gone, and the worker is free again.
    QVERIFY2(took >= 22000 && took < 24000, qPrintable(QString::number(took)));
    QVERIFY(rig.settle(1000));
    QVERIFY(!rig.line->is_open());
    QCOMPARE(rig.log.results(), QStringList{"no_reply()"});

    // The port stays closed: the next command is not sent, and says so.
    rig.log.clear();
    rig.probe.device__get_connection_mode();
    QVERIFY(rig.settle());
    QCOMPARE(rig.log.results(), QStringList{"no_reply()"});
    QCOMPARE(rig.commands(), QStringList{"#BMSREBOOT*"});
}

QTEST_GUILESS_MAIN(TestDeviceReboot)
#include "tst_device_reboot.moc"
