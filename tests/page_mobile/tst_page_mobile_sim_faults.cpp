#include "mobile_road.h"

#include <QLabel>
#include <QtTest>

// The set-up's failures before the modem is started: no SIM, a device that
// is still in Wi-Fi mode after the reboot, and a SIM that dies after a wrong
// PUK.

using namespace road;

class TestPageMobileSimFaults : public QObject
{
    Q_OBJECT

private slots:
    void failure_data();
    void failure();
    void sim_dead_after_wrong_puk();
};

namespace {

const QString kFailure = QStringLiteral(
    "The procedure has entered a failure state. Please retry and contact the support service if the problem persists.");
const QString kNoSim =
    QStringLiteral("SIM not inserted. Please ensure you have correctly inserted the SIM and try again.");

} // namespace

void TestPageMobileSimFaults::failure_data()
{
    failureColumns();
    const DeviceChange none = [](devsim::DeviceState &) {};
    QTest::newRow("no SIM") << DeviceChange([](devsim::DeviceState &s) { s.simStatus = devsim::SimStatus::Absent; })
                            << false << QByteArray() << none << "failure_no_sim" << kNoSim << QStringList() << 0 << 0;
    // Away for the reboot (about 5 s with the port's return), then 20 s to
    // the mode check.
    QTest::newRow("Wi-Fi mode after the reboot")
        << none << false << QByteArray("SREBOOT*")
        << DeviceChange([](devsim::DeviceState &s) { s.mode = devsim::ConnectionMode::Wifi; }) << "failure"
        << QStringLiteral("Failed to switch to mobile connection mode.\n") + kFailure << QStringList() << 23000
        << 35000;
}

void TestPageMobileSimFaults::failure()
{
    runFailure();
}

void TestPageMobileSimFaults::sim_dead_after_wrong_puk()
{
    WizardRig rig;
    devsim::DeviceState s;
    s.simStatus = devsim::SimStatus::PukRequired;
    s.pukAttempts = 1;
    devsim::SimDevice &dev = rig.addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    PageMobileConf *page = open(rig, dev);
    QVERIFY(page);
    QVERIFY2(waitForLog(rig, entered("first_puk"), kToSimChecksMs), qPrintable(rig.log()));
    type(page, "field_puk_code", QStringLiteral("11112222"));
    type(page, "field_new_pin_code", QStringLiteral("3333"));
    click(page, "button_unlock_puk");
    QVERIFY2(waitForLog(rig, entered("sim_dead"), kCodeAnswerMs), qPrintable(rig.log()));
    QCOMPARE(dev.state().simStatus, devsim::SimStatus::Dead);
    QCOMPARE(progressText(page),
             QStringLiteral("Wrong PUK. The SIM is out of order and must be replaced by a new one."));
    QVERIFY(!widget(page, "panel_puk")->isVisible());

    // The page stays there: no final state, nothing more to the device.
    const int heardSoFar = dev.commands().size();
    QTest::qWait(10000);
    QCOMPARE(dev.commands().size(), heardSoFar);
    QVERIFY(!rig.log().contains(QStringLiteral("Entered final state")));
    QVERIFY(!page->isComplete());
}

QTEST_MAIN(TestPageMobileSimFaults)
#include "tst_page_mobile_sim_faults.moc"
