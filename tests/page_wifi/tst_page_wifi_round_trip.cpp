#include "wifi_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The whole visit: the device is switched to Wi-Fi and rebooted, its values
// are read into the form, the technician's edits go back to its registers
// and the module is polled until it is on again.
class TestPageWifiRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void read_edit_write();
};

void TestPageWifiRoundTrip::read_edit_write()
{
    const QString devicePassword = QStringLiteral("s3cret-Lab!");
    devsim::DeviceState state =
        WifiFixture::device(QStringLiteral("Lab-AP"), devicePassword, QStringLiteral("192.168.1.50"), "5000");
    state.radioBootQueries = 3; // "still booting" three times before "on"
    WifiFixture fx(state);
    QVERIFY(fx.enter());

    // Read: mode switch, reboot, the mode query 20 s after the reboot ended, four reads.
    bool rebooted = false;
    QObject receiver;
    QObject::connect(OrvelWizardPage::getProbe().data(), &Probe::device__reboot_issued, &receiver,
                     [&rebooted] { rebooted = true; }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(rebooted, 20000);
    QElapsedTimer sinceReboot;
    sinceReboot.start();
    QTRY_VERIFY_WITH_TIMEOUT(fx.count("#BM?COM*") == 1, WifiFixture::kReadMs);
    QVERIFY2(sinceReboot.elapsed() >= 18900 && sinceReboot.elapsed() <= 22000,
             qPrintable(QString::number(sinceReboot.elapsed())));
    QVERIFY(fx.waitForRead(5000));
    QCOMPARE(fx.commands(), QList<QByteArray>({"#BMSCOMW*", "#BMSREBOOT*", "#BM?COM*", "#BM?GPR6*", "#BM?GPR7*",
                                               "#BM?GPR8*", "#BM?GPR9*"}));
    QCOMPARE(fx.field("field_ssid")->text(), QStringLiteral("Lab-AP"));
    QCOMPARE(fx.field("field_pwd")->text(), devicePassword);
    QCOMPARE(fx.field("field_ip_addr")->text(), QStringLiteral("192.168.1.50"));
    QCOMPARE(fx.field("field_tcp_port")->text(), QStringLiteral("5000"));
    QCOMPARE(fx.status(), QStringLiteral("Current configuration read."));
    QVERIFY(!fx.nextEnabled());

    // Edits as typed: blanks kept, "*" and "#" refused, no password, any form.
    for (const char *name : {"field_ssid", "field_pwd", "field_ip_addr", "field_tcp_port"})
        fx.field(name)->clear();
    QTest::keyClicks(fx.field("field_ssid"), QStringLiteral(" Field*Lab# "));
    QTest::keyClicks(fx.field("field_ip_addr"), QStringLiteral("10.0.0"));
    QTest::keyClicks(fx.field("field_tcp_port"), QStringLiteral("80a"));
    QCOMPARE(fx.field("field_ssid")->text(), QStringLiteral(" FieldLab "));
    auto *button = fx.widget<QPushButton>("button_wifi_params");
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);

    // Write: module off, 20 s, four registers, module on, a status query
    // every 15 s until it reports on.
    QTRY_VERIFY_WITH_TIMEOUT(fx.page->isComplete(), 20000 + 4 * 15000 + 15000);
    const int w = 7;
    QCOMPARE(fx.commands(w), QList<QByteArray>({"#BM$MDM0*", "#BMSGPR6  FieldLab *", "#BMSGPR7 *",
                                                "#BMSGPR8 10.0.0*", "#BMSGPR9 80a*", "#BMSWIFI*", "#BM?MDM*",
                                                "#BM?MDM*", "#BM?MDM*", "#BM?MDM*"}));
    const qint64 offWait = fx.arrivalMs(w + 1) - fx.arrivalMs(w);
    QVERIFY2(offWait >= 19000 && offWait <= 22000, qPrintable(QString::number(offWait)));
    for (int poll = w + 6; poll < w + 10; ++poll) {
        const qint64 gap = fx.arrivalMs(poll) - fx.arrivalMs(poll - 1);
        QVERIFY2(gap >= 14000 && gap <= 16500, qPrintable(QStringLiteral("poll %1: %2 ms").arg(poll).arg(gap)));
    }

    const devsim::DeviceState after = fx.dev.state();
    QCOMPARE(after.gpr[6], QStringLiteral(" FieldLab "));
    QCOMPARE(after.gpr[7], QString());
    QCOMPARE(after.gpr[8], QStringLiteral("10.0.0"));
    QCOMPARE(after.gpr[9], QStringLiteral("80a"));
    QCOMPARE(after.mode, devsim::ConnectionMode::Wifi);
    QCOMPARE(after.radioPower, devsim::RadioPower::On);

    QCOMPARE(fx.status(), QStringLiteral("WiFi configuration completed."));
    QVERIFY(fx.nextEnabled());
    QCOMPARE(fx.rig.wizard().focusWidget(), fx.rig.wizard().button(QWizard::NextButton));
    QVERIFY(fx.widget("box_wifi_params")->isEnabled());

    // The password read from the device went through the log masked only.
    const QString log = fx.rig.log();
    QVERIFY2(log.contains(QStringLiteral("GPR7=***")), qPrintable(log));
    QVERIFY(!log.contains(devicePassword));
    QVERIFY(log.contains(QStringLiteral("Entered final state: signal_checked")));
}

QTEST_MAIN(TestPageWifiRoundTrip)
#include "tst_page_wifi_round_trip.moc"
