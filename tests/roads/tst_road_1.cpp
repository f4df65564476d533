#include "road_rig.h"

#include <QtTest>

// Road 1: a QTR-4417 with firmware 2.03 is updated, its clock set, mobile
// chosen, its SIM unlocked with the PIN, its FTP account written and its
// first connection made, its password set and its registers hidden; the
// alarms it had come back at the end.
class TestRoad1 : public QObject
{
    Q_OBJECT

private slots:
    void firmware_pin_ftp_security();
};

void TestRoad1::firmware_pin_ftp_security()
{
    RoadRig road;
    QVERIFY2(road.server.isRunning(), qPrintable(road.server.errors()));
    devsim::SimDevice &dev = road.addDevice(RoadRig::road1Device());
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));

    QVERIFY2(road.road1(dev), qPrintable(road.failure + QStringLiteral("\n") + road.rig.log().right(3000)));
    road.report(QStringLiteral("road 1"));

    devsim::DeviceState expected = RoadRig::road1Device();
    const RoadRig::MobileInput mobile = RoadRig::road1Mobile();
    road.expectMobileAndFtp(expected, mobile);
    expected.password = RoadRig::road1Password;
    expected.registersHidden = true;
    road.checkDevice(dev, expected);
    QCOMPARE(dev.state().firmware, QStringLiteral("2.04"));
    QCOMPARE(dev.flashes(), 1);
    QCOMPARE(dev.state().mode, devsim::ConnectionMode::Mobile);
    QVERIFY(!dev.state().simLockEnabled);
    QCOMPARE(dev.state().smsNumber, mobile.sms);
    QCOMPARE(dev.state().pdpApn, mobile.apn);
    road.checkServerFiles(dev);
    road.checkLog({1, 2, 3, 4, 5, 6, 8, 9, 10},
                  {"upgraded", "first_pin", "pin_sent", "SMS_ask_number", "signal_checked", "password_read",
                   "connection_tested", "modem_disabled"});
}

QTEST_MAIN(TestRoad1)
#include "tst_road_1.moc"
