#include "road_rig.h"

#include <QtTest>

// Road 2: a QTK-4419 at letter S, current firmware, goes from the clock
// straight to the mobile page, where its SIM wants the PUK and a new PIN; a
// TC63i modem; the FTP account and first connection; a new password with the
// registers left readable.
class TestRoad2 : public QObject
{
    Q_OBJECT

private slots:
    void puk_ftp_security();
};

void TestRoad2::puk_ftp_security()
{
    RoadRig road;
    QVERIFY2(road.server.isRunning(), qPrintable(road.server.errors()));
    devsim::DeviceState start;
    start.letter = 'S';
    start.model = QStringLiteral("QTK-4419");
    start.serial = QStringLiteral("1419000007");
    start.firmware = QStringLiteral("1.43");
    start.batteryLevel = 12.40;   // a 12 V supply
    start.alarmMask = 0x2005;
    start.registersHidden = true;
    start.clockOffsetSeconds = 3 * 3600 + 17;
    start.cellular = devsim::Cellular::TC63i;
    start.simStatus = devsim::SimStatus::PukRequired;
    start.simPuk = QStringLiteral("80461537");
    start.radioBootQueries = 0;
    start.gpr[4] = QStringLiteral("stale-ftp-pw");
    start.gpr[7] = QStringLiteral("wlan-pw-0412");
    devsim::SimDevice &dev = road.addDevice(start);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));

    RoadRig::MobileInput mobile;
    mobile.puk = start.simPuk;
    mobile.newPin = QStringLiteral("6284");
    mobile.apn = QStringLiteral("web.omnitel.it");
    mobile.apnUser = QStringLiteral("station7");
    mobile.apnPassword = QStringLiteral("Omni-Pw-2290");
    const QString password = QStringLiteral("Larice 5518");
    const bool walked = road.welcome() && road.search(dev) && road.clock() && road.mobile(mobile) && road.ftp()
                        && road.security(password, false) && road.end();
    QVERIFY2(walked, qPrintable(road.failure + QStringLiteral("\n") + road.rig.log().right(3000)));
    road.report(QStringLiteral("road 2"));

    devsim::DeviceState expected = start;
    road.expectMobileAndFtp(expected, mobile);
    expected.password = password;
    expected.registersHidden = false;
    road.checkDevice(dev, expected);
    QCOMPARE(dev.flashes(), 0);
    QCOMPARE(dev.state().simPin, mobile.newPin);
    QVERIFY(!dev.state().simLockEnabled);
    QCOMPARE(dev.state().smsNumber, QString());
    road.checkServerFiles(dev);
    road.checkLog({1, 2, 4, 6, 8, 9, 10},
                  {"first_puk", "pin_sent", "SMS_ask_number", "signal_checked", "TC63i_connect", "connection_tested",
                   "modem_disabled"});
}

QTEST_MAIN(TestRoad2)
#include "tst_road_2.moc"
