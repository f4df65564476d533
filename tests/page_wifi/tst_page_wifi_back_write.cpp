#include "wifi_fixture.h"

#include <QPushButton>
#include <QtTest>

// Back while the write waits for the module to go off: the network name is
// never sent, nor anything else.
class TestPageWifiBackWrite : public QObject
{
    Q_OBJECT

private slots:
    void back_during_module_off_wait();
};

void TestPageWifiBackWrite::back_during_module_off_wait()
{
    WifiFixture fx(WifiFixture::device("Lab", "pw", "10.0.0.9", "5000"));
    QVERIFY(fx.enter());
    QVERIFY(fx.waitForRead());
    const int read = fx.commands().size();
    QTest::mouseClick(fx.widget<QPushButton>("button_wifi_params"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(fx.rig.log().contains(QStringLiteral("Entered state: modem_off")), 5000);
    fx.back();
    QTest::qWait(22000);
    QCOMPARE(fx.commands(read), QList<QByteArray>({"#BM$MDM0*"}));
    QCOMPARE(fx.dev.state().gpr[6], QStringLiteral("Lab"));
}

QTEST_MAIN(TestPageWifiBackWrite)
#include "tst_page_wifi_back_write.moc"
