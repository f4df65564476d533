#include "wifi_fixture.h"

#include <QPushButton>
#include <QtTest>

// Back while the page waits out the device's reboot: the pending mode query
// is never sent. A second visit runs the whole page again with one reaction
// per device signal: one status query per wait of the module.
class TestPageWifiBackReboot : public QObject
{
    Q_OBJECT

private slots:
    void back_during_reboot_wait_then_visit_again();
};

void TestPageWifiBackReboot::back_during_reboot_wait_then_visit_again()
{
    devsim::DeviceState state = WifiFixture::device("Lab", "pw", "10.0.0.9", "5000");
    state.radioBootQueries = 1; // "still booting" once, then "on"
    WifiFixture fx(state);
    QVERIFY(fx.enter());
    QTRY_VERIFY_WITH_TIMEOUT(fx.rig.log().contains(QStringLiteral("Entered state: rebooted")), 20000);
    fx.back();
    QCOMPARE(fx.rig.wizard().currentId(), WizardRig::kRoadPageId);
    QTest::qWait(22000);
    QCOMPARE(fx.commands(), QList<QByteArray>({"#BMSCOMW*", "#BMSREBOOT*"}));

    // Second visit.
    const int second = fx.commands().size();
    fx.next();
    QVERIFY(fx.waitForRead());
    QCOMPARE(fx.commands(second), QList<QByteArray>({"#BMSCOMW*", "#BMSREBOOT*", "#BM?COM*", "#BM?GPR6*",
                                                     "#BM?GPR7*", "#BM?GPR8*", "#BM?GPR9*"}));
    const int read = fx.commands().size();
    QTest::mouseClick(fx.widget<QPushButton>("button_wifi_params"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(fx.page->isComplete(), 20000 + 2 * 15000 + 10000);
    QCOMPARE(fx.commands(read), QList<QByteArray>({"#BM$MDM0*", "#BMSGPR6 Lab*", "#BMSGPR7 pw*", "#BMSGPR8 10.0.0.9*",
                                                   "#BMSGPR9 5000*", "#BMSWIFI*", "#BM?MDM*", "#BM?MDM*"}));
    const qint64 gap = fx.arrivalMs(read + 7) - fx.arrivalMs(read + 6);
    QVERIFY2(gap >= 14000 && gap <= 16500, qPrintable(QString::number(gap)));
    // Nothing more once the module is on.
    QTest::qWait(2000);
    QCOMPARE(fx.commands().size(), read + 8);
}

QTEST_MAIN(TestPageWifiBackReboot)
#include "tst_page_wifi_back_reboot.moc"
