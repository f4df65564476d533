#include "mobile_road.h"

#include <QtTest>

// Leaving the mobile page backwards ends its visit: no delayed step of it
// reaches the device afterwards, and the next visit runs one set of
// reactions.

using namespace road;

class TestPageMobileBack : public QObject
{
    Q_OBJECT

private slots:
    void back_during_waits_then_again();
};

void TestPageMobileBack::back_during_waits_then_again()
{
    WizardRig rig;
    devsim::SimDevice &dev = rig.addDevice();
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    QVERIFY(rig.select(dev));
    rig.showPage(5);
    // The choice page leads on to the mobile page for a device in mobile mode.
    QTRY_COMPARE_WITH_TIMEOUT(rig.wizard().page(5)->nextId(), 6, 10000);
    rig.wizard().next();
    QCOMPARE(rig.wizard().currentId(), 6);

    // Back during the 20 s wait after the reboot.
    QVERIFY2(waitForLog(rig, entered("rebooted"), 20000), qPrintable(rig.log()));
    QTest::qWait(1000);
    rig.wizard().back();
    QCOMPARE(rig.wizard().currentId(), 5);
    const int heardBeforeBack = dev.commands().size();
    QTest::qWait(22000);
    QCOMPARE(dev.commands().size(), heardBeforeBack);
    QVERIFY(!rig.log().contains(entered("conn_mode_checked")));

    // The next visit: every step once.
    dev.clearLogs();
    rig.wizard().next();
    QCOMPARE(rig.wizard().currentId(), 6);
    QVERIFY2(waitForLog(rig, entered("first_pin"), kToSimChecksMs), qPrintable(rig.log()));
    QCOMPARE(bodies(dev), (QList<QByteArray>{"SCOMM*", "SREBOOT*", "?COM*", "$ATTAT+CPIN?*", "?CPIN*", "?CPIN*"}));
    QCOMPARE(rig.log().count(entered("start")), 2);
    QCOMPARE(rig.log().count(entered("cpin_triggered")), 1);
    QCOMPARE(rig.log().count(entered("first_pin")), 1);

    // Back during the 4 s wait after a PIN.
    type(rig.page(6), "field_pin_code", QStringLiteral("1234"));
    click(rig.page(6), "button_unlock_sim");
    QVERIFY(QTest::qWaitFor([&] { return heard(dev, "$ATTAT+CPIN=1234*") == 1; }, 5000));
    QTest::qWait(500);
    rig.wizard().back();
    const int heardBeforeSecondBack = dev.commands().size();
    QTest::qWait(6000);
    QCOMPARE(dev.commands().size(), heardBeforeSecondBack);
    QVERIFY(!rig.page(6)->isComplete());
}

QTEST_MAIN(TestPageMobileBack)
#include "tst_page_mobile_back.moc"
