#include "wifi_fixture.h"

#include <QPushButton>
#include <QtTest>

// A module that reports off while it should wake up fails the write, and
// the button is there for another try.
class TestPageWifiModuleOff : public QObject
{
    Q_OBJECT

private slots:
    void module_reports_off();
};

void TestPageWifiModuleOff::module_reports_off()
{
    WifiFixture fx(WifiFixture::device("Lab", "pw", "10.0.0.9", "5000"));
    QVERIFY(fx.enter());
    QVERIFY(fx.waitForRead());
    const int read = fx.commands().size();
    auto *button = fx.widget<QPushButton>("button_wifi_params");
    QTest::mouseClick(button, Qt::LeftButton);

    // The module is switched on, then drops out before the first status query.
    QTRY_VERIFY_WITH_TIMEOUT(fx.dev.sent().contains("WIF=OK*"), 30000);
    fx.dev.modify([](devsim::DeviceState &s) { s.radioPower = devsim::RadioPower::Off; });
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(), QStringLiteral("The procedure has entered a failure state. Please retry and "
                                                          "contact the support service if the problem persists."),
                              20000);
    QCOMPARE(fx.commands(read), QList<QByteArray>({"#BM$MDM0*", "#BMSGPR6 Lab*", "#BMSGPR7 pw*", "#BMSGPR8 10.0.0.9*",
                                                   "#BMSGPR9 5000*", "#BMSWIFI*", "#BM?MDM*"}));
    QCOMPARE(fx.widget<QProgressBar>("progress_wifi")->value(), 90);
    QVERIFY(!fx.page->isComplete());
    QVERIFY(button->isEnabled() && fx.widget("box_wifi_params")->isEnabled());

    // The failure ended the polling; another try starts from the switch-off.
    const int failed = fx.commands().size();
    QTest::qWait(16000);
    QCOMPARE(fx.commands().size(), failed);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(fx.commands(failed), QList<QByteArray>({"#BM$MDM0*"}), 5000);
    QCOMPARE(fx.status(), QStringLiteral("Disabling WiFi..."));
}

QTEST_MAIN(TestPageWifiModuleOff)
#include "tst_page_wifi_module_off.moc"
