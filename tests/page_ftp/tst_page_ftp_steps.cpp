// The FTP page's run up to the module restart: the server preparation and its
// failures, the writes, the battery check, a silent device, and a new run
// while an upload of an earlier visit is still under way.
#include "ftp_page_rig.h"
#include "ftp_worker_run.h"

#include <QElapsedTimer>
#include <QtTest>

class TestPageFtpSteps : public QObject
{
    Q_OBJECT

private slots:
    void upload_refused_data();
    void upload_refused();
    void battery_warning_data();
    void battery_warning();
    void second_visit_one_upload_and_red_warning_kept();
    void device_silent_while_writing();
    void new_run_waits_for_earlier_upload();
};

namespace {
const QString uploadError = QStringLiteral(
    "Error while trying to connect to FTP server. The host is reachable but the FTP server is not responding. "
    "Please report the issue to the FTP server admin.");
const QString usbWarning = QStringLiteral("Low battery level. Please power the device thru the USB port.");
const QString supplyWarning = QStringLiteral("Low battery level. Please power the device thru the power supply.");
const QString batteryOk = QStringLiteral("Battery level ok.");
} // namespace

void TestPageFtpSteps::upload_refused_data()
{
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << false << "guess";
    QTest::newRow("no server on the port") << true << "s3cret!pw";
}

void TestPageFtpSteps::upload_refused()
{
    QFETCH(bool, closedPort);
    QFETCH(QString, password);
    FtpPageRig r;
    LocalPort closed(LocalPort::Closed);
    QVERIFY(r.enterPage());
    r.fill(closedPort ? QString::fromLatin1(closed.address()) : r.server.address(), r.server.user(), password);
    r.press();
    QTRY_COMPARE_WITH_TIMEOUT(r.status()->text(), uploadError, 15000);
    QVERIFY(r.statusPainted(Qt::red, QPalette::WindowText));
    QVERIFY(r.statusPainted(Qt::red, QPalette::Text));
    QCOMPARE(r.progress(), 0);
    QVERIFY(r.widget<QWidget>("panel_ftp_credentials")->isEnabled());
    QVERIFY(r.sendButton()->isEnabled());
    QCOMPARE(r.rig.wizard().focusWidget(), r.field("field_ip"));
    QVERIFY(!r.page()->isComplete());
    QVERIFY(r.rig.log().contains("Entered final state: ftp_failure"));
    // Nothing reached the device beyond the read.
    QCOMPARE(r.bodies(), (QStringList{"?GPR5", "?GPR3", "?GPR4"}));
    QCOMPARE(r.dev.state().gpr[5], QStringLiteral("10.9.8.7"));
}

void TestPageFtpSteps::battery_warning_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<double>("level");
    QTest::addColumn<bool>("formB");
    QTest::addColumn<bool>("charging");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("red");

    QTest::newRow("QTR-4417 3.89") << "QTR-4417" << 3.89 << false << false << usbWarning << true;
    QTest::newRow("QTR-4417 3.90") << "QTR-4417" << 3.90 << false << false << batteryOk << false;
    QTest::newRow("QTR-4417-01 3.89") << "QTR-4417-01" << 3.89 << false << false << usbWarning << true;
    QTest::newRow("QTR-4417-00 2.99") << "QTR-4417-00" << 2.99 << false << false << usbWarning << true;
    QTest::newRow("QTR-4417-02 2.99") << "QTR-4417-02" << 2.99 << false << false << usbWarning << true;
    QTest::newRow("QTR-4417-02 3.00") << "QTR-4417-02" << 3.00 << false << false << batteryOk << false;
    QTest::newRow("QTK-4419 11.74") << "QTK-4419" << 11.74 << false << false << supplyWarning << true;
    QTest::newRow("QTK-4419 11.75") << "QTK-4419" << 11.75 << false << false << batteryOk << false;
    QTest::newRow("QTR-4417 charging 1.00") << "QTR-4417" << 1.00 << false << true << batteryOk << false;
    QTest::newRow("QTK-4419 supplied 9.00") << "QTK-4419" << 9.00 << true << true << batteryOk << false;
    QTest::newRow("QTK-4419 supply without current") << "QTK-4419" << 9.00 << true << false << supplyWarning
                                                     << true;
    QTest::newRow("other model 0.50") << "QTR-9999" << 0.50 << false << false << batteryOk << false;
}

void TestPageFtpSteps::battery_warning()
{
    QFETCH(QString, model);
    QFETCH(double, level);
    QFETCH(bool, formB);
    QFETCH(bool, charging);
    QFETCH(QString, expected);
    QFETCH(bool, red);
    devsim::DeviceState s = FtpPageRig::readyDevice();
    s.model = model;
    s.batteryLevel = level;
    if (formB) {
        s.batteryForm = devsim::BatteryForm::SupplyAndCurrent;
        s.supplyVoltage = 12.0;
        s.chargeCurrent = charging ? 1.2 : 0.5;
    } else {
        s.batteryCharging = charging;
    }
    FtpPageRig r(s);
    QVERIFY(r.enterPage());
    auto *warning = r.widget<QLabel>("label_warning");
    QVERIFY(!warning->isVisible());
    r.fillServer();
    r.press();
    // The check never stops the run: the module restart follows. The reading
    // reaches the label and the machine as two queued calls, so the restart
    // can reach the device before the label is shown.
    QVERIFY(QTest::qWaitFor([&] { return r.count("$MDM0") == 1; }, 15000));
    QTRY_VERIFY(warning->isVisible());
    QCOMPARE(warning->text(), expected);
    QCOMPARE(warning->styleSheet().contains("rgb(238, 0, 0)"), red);
    QCOMPARE(r.status()->text(), QStringLiteral("Disabling modem..."));
}

void TestPageFtpSteps::second_visit_one_upload_and_red_warning_kept()
{
    devsim::DeviceState s = FtpPageRig::readyDevice();
    s.batteryLevel = 3.5;
    FtpPageRig r(s);
    QVERIFY(r.enterPage());
    r.fillServer();
    r.press();
    QVERIFY(QTest::qWaitFor([&] { return r.count("$MDM0") == 1; }, 15000));
    auto *warning = r.widget<QLabel>("label_warning");
    QTRY_COMPARE(warning->text(), usbWarning);

    QVERIFY(r.reenterPage());
    QVERIFY(!warning->isVisible());
    // The first visit's module restart would have enabled the module by now.
    QTest::qWait(11000);
    QCOMPARE(r.count("$MDM1"), 0);
    r.dev.modify([](devsim::DeviceState &st) { st.batteryLevel = 3.95; });
    r.fillServer();
    r.press();
    QVERIFY(QTest::qWaitFor([&] { return r.count("$MDM0") == 2; }, 15000));
    // A later good reading does not clear the red of the earlier one.
    QTRY_COMPARE(warning->text(), batteryOk);
    QVERIFY(warning->styleSheet().contains("rgb(238, 0, 0)"));
    // Each visit's press ran one upload and one set of writes.
    QCOMPARE(r.rig.log().count("Ftp: CFG file uploaded"), 2);
    QCOMPARE(r.count("SGPR5 " + r.server.address()), 2);
    QCOMPARE(r.count("?BATC"), 2);
}

void TestPageFtpSteps::device_silent_while_writing()
{
    FtpPageRig r;
    QVERIFY(r.enterPage());
    r.fillServer();
    r.dev.silenceNext(5);
    r.press();
    QTRY_COMPARE_WITH_TIMEOUT(r.status()->text(), QStringLiteral("Fatal error."), 30000);
    QCOMPARE(r.progress(), 0);
    QVERIFY(r.widget<QWidget>("panel_ftp_credentials")->isEnabled());
    QVERIFY(!r.page()->isComplete());
    QVERIFY(r.rig.log().contains("Entered final state: failure"));
    QCOMPARE(r.count("SGPR5 " + r.server.address()), 5);
    QCOMPARE(r.count("SGPR3 tech"), 0);
}

// Back while the worker still waits for a silent server, forward, and a new
// press: the new run starts once that upload has given up, and only its own
// result counts.
void TestPageFtpSteps::new_run_waits_for_earlier_upload()
{
    FtpPageRig r;
    LocalPort silent(LocalPort::Silent);
    QVERIFY(r.enterPage());
    r.fill(QString::fromLatin1(silent.address()), r.server.user(), r.server.password());
    QElapsedTimer clock;
    clock.start();
    r.press();
    QVERIFY(QTest::qWaitFor([&] { return r.logCount("Entered state: ftp_start_prepare") == 1; }, 5000));
    QVERIFY(r.reenterPage());
    r.fillServer();
    r.press();
    QVERIFY(QTest::qWaitFor([&] { return r.count("SGPR5 " + r.server.address()) == 1; }, 20000));
    QVERIFY2(clock.elapsed() >= 5500, qPrintable(QString::number(clock.elapsed())));
    const QString log = r.rig.log();
    QVERIFY(!log.contains("ftp_failure"));
    QCOMPARE(log.count("Ftp: CFG file uploaded"), 1);
    QCOMPARE(log.count("Entered state: ftp_start_prepare"), 2);
}

QTEST_MAIN(TestPageFtpSteps)
#include "tst_page_ftp_steps.moc"
