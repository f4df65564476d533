#include "wifi_fixture.h"

#include <QPushButton>
#include <QtTest>

namespace {

const QString kFailureText = QStringLiteral(
    "The procedure has entered a failure state. Please retry and contact the support service if the problem "
    "persists.");

} // namespace

// Failures the page reports, and skipping.
class TestPageWifiFailures : public QObject
{
    Q_OBJECT

private slots:
    void still_mobile_after_reboot();
    void rejected_write();
    void skipping_allowed();
};

void TestPageWifiFailures::still_mobile_after_reboot()
{
    WifiFixture fx(WifiFixture::device("Lab", "pw", "10.0.0.9", "5000"));
    QVERIFY(fx.enter());
    // The device takes the mode but comes back from its reboot in mobile mode.
    QTRY_VERIFY_WITH_TIMEOUT(fx.count("#BMSREBOOT*") == 1, 5000);
    fx.dev.modify([](devsim::DeviceState &s) { s.mode = devsim::ConnectionMode::Mobile; });

    QTRY_COMPARE_WITH_TIMEOUT(fx.status(), QStringLiteral("Failed to switch to wifi connection mode."),
                              WifiFixture::kReadMs);
    QCOMPARE(fx.commands(), QList<QByteArray>({"#BMSCOMW*", "#BMSREBOOT*", "#BM?COM*"}));
    QCOMPARE(fx.widget<QProgressBar>("progress_wifi")->value(), 15);
    QVERIFY(!fx.widget("box_wifi_params")->isEnabled());
    QVERIFY(!fx.page->isComplete());
    QVERIFY(!fx.nextEnabled());
    QVERIFY(fx.rig.log().contains(QStringLiteral("Entered final state: failure")));
}

void TestPageWifiFailures::rejected_write()
{
    WifiFixture fx(WifiFixture::device("Lab", "pw", "10.0.0.9", QString()));
    QVERIFY(fx.enter());
    QVERIFY(fx.waitForRead());
    // No port on the device: the button waits for one.
    auto *button = fx.widget<QPushButton>("button_wifi_params");
    QVERIFY(!button->isEnabled());
    QTest::keyClicks(fx.field("field_tcp_port"), QStringLiteral("5000"));
    QVERIFY(button->isEnabled());

    const int read = fx.commands().size();
    fx.dev.rejectNext(3);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(), kFailureText, 15000);
    // Three tries of the module switch-off, nothing written.
    QCOMPARE(fx.commands(read), QList<QByteArray>({"#BM$MDM0*", "#BM$MDM0*", "#BM$MDM0*"}));
    QCOMPARE(fx.widget<QProgressBar>("progress_wifi")->value(), 90);
    QVERIFY(fx.widget("box_wifi_params")->isEnabled());
    QVERIFY(!fx.page->isComplete());
    QVERIFY(!fx.nextEnabled());
    QCOMPARE(fx.dev.state().gpr[9], QString());
}

void TestPageWifiFailures::skipping_allowed()
{
    WifiFixture fx(WifiFixture::device("Lab", "pw", "10.0.0.9", "5000"));
    fx.rig.wizard().allowSkip = true;
    QVERIFY(fx.enter());
    QVERIFY(fx.page->isComplete());
    QVERIFY(fx.nextEnabled());
    // Next leads to the FTP page while the read still runs; the FTP page
    // comes back here when the device's first connection fails.
    QTRY_VERIFY_WITH_TIMEOUT(fx.count("#BMSCOMW*") == 1, 5000);
    QCOMPARE(fx.page->nextId(), 8);
    QCOMPARE(fx.rig.wizard().connPageId, 7);
}

QTEST_MAIN(TestPageWifiFailures)
#include "tst_page_wifi_failures.moc"
