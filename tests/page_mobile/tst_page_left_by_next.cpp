#include "mobile_road.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>

// With "g" the mobile and Wi-Fi pages let the technician go on before their
// set-up has ended. Next pressed while the page waits on one of its timers or
// delays (or before its machine has taken its first step): the device hears
// nothing more of that page, only the FTP page's read, which ends with the
// device's values. Back then starts the page's cut-short work again from its
// beginning. Each row waits out the page's own timings and runs as a CTest
// entry of its own (see CMakeLists.txt).

using namespace road;

namespace {

constexpr int kMobilePageId = 6;
constexpr int kWifiPageId = 7;
constexpr int kFtpPageId = 8;
// Commands already on the wire at Next are answered in milliseconds; the
// driver gives a command at most about 3 s.
constexpr int kMarginMs = 3000;

// The FTP page's read, as the device hears it.
const QByteArray kFtpRead = "?GPR5* ?GPR3* ?GPR4*";

// Brings the page to the wait it is left in; false when it never got there.
using Reach = std::function<bool(WizardRig &, devsim::SimDevice &, QWidget *)>;

bool heardOnce(const devsim::SimDevice &dev, const QByteArray &body, int ms)
{
    if (!QTest::qWaitFor([&] { return heard(dev, body) > 0; }, ms))
        return false;
    // Its acknowledgement reaches the page, which starts the wait.
    QTest::qWait(500);
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Reach)

class TestPageLeftByNext : public QObject
{
    Q_OBJECT

private slots:
    void left_mid_wait_data();
    void left_mid_wait();
};

void TestPageLeftByNext::left_mid_wait_data()
{
    QTest::addColumn<int>("pageId");
    QTest::addColumn<DeviceChange>("initial");
    QTest::addColumn<Reach>("reach");
    QTest::addColumn<int>("pendingMs");         // the longest wait the page had pending
    QTest::addColumn<QByteArray>("firstStep");  // the page's first command

    const DeviceChange wifiMode = [](devsim::DeviceState &s) { s.mode = devsim::ConnectionMode::Wifi; };
    QTest::newRow("mobile, restart delay")
        << kMobilePageId << wifiMode
        << Reach([](WizardRig &rig, devsim::SimDevice &dev, QWidget *) {
               // The reboot acknowledged once the port was back: the 20 s delay runs.
               return waitForLog(rig, entered("rebooted"), 15000) && dev.restarts() == 1 && dev.isUp();
           })
        << 20000 << QByteArray("SCOMM*");
    QTest::newRow("mobile, SIM settle timer")
        << kMobilePageId << wifiMode
        << Reach([](WizardRig &, devsim::SimDevice &dev, QWidget *) {
               return heardOnce(dev, "$ATTAT+CPIN?*", kToSimChecksMs);
           })
        << 10000 << QByteArray("SCOMM*");
    QTest::newRow("mobile, PIN settle")
        << kMobilePageId << DeviceChange([](devsim::DeviceState &) {})
        << Reach([](WizardRig &rig, devsim::SimDevice &dev, QWidget *page) {
               if (!waitForLog(rig, entered("first_pin"), kToSimChecksMs))
                   return false;
               type(page, "field_pin_code", dev.state().simPin);
               click(page, "button_unlock_sim");
               return heardOnce(dev, "$ATTAT+CPIN=" + dev.state().simPin.toLatin1() + '*', 5000);
           })
        << 2 * 4000 << QByteArray("SCOMM*");
    QTest::newRow("mobile, modem boot polling")
        << kMobilePageId << DeviceChange([](devsim::DeviceState &s) {
               s.simStatus = devsim::SimStatus::Ready;
               s.simLockEnabled = false;
               s.radioBootQueries = 2;
           })
        << Reach([](WizardRig &rig, devsim::SimDevice &dev, QWidget *page) {
               if (!waitForLog(rig, entered("SMS_ask_number"), kToSimChecksMs))
                   return false;
               click(page, "button_Load_Number");
               // The first status query answered "waking up": the next one is 15 s away.
               return heardOnce(dev, "?MDM*", kToSignalMs);
           })
        << 15000 << QByteArray("SCOMM*");
    QTest::newRow("Wi-Fi, before its first step")
        << kWifiPageId << DeviceChange([](devsim::DeviceState &) {})
        << Reach([](WizardRig &, devsim::SimDevice &, QWidget *) { return true; }) << 5000
        << QByteArray("SCOMW*");
}

void TestPageLeftByNext::left_mid_wait()
{
    QFETCH(int, pageId);
    QFETCH(DeviceChange, initial);
    QFETCH(Reach, reach);
    QFETCH(int, pendingMs);
    QFETCH(QByteArray, firstStep);

    WizardRig rig;
    devsim::DeviceState s;
    initial(s);
    s.gpr[3] = QStringLiteral("station-21");
    s.gpr[4] = QStringLiteral("ftp-pw-8830");
    s.gpr[5] = QStringLiteral("192.0.2.15:2121");
    devsim::SimDevice &dev = rig.addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    QVERIFY(rig.select(dev));
    rig.wizard().allowSkip = true;
    rig.showPageBefore(pageId);
    dev.clearLogs();
    rig.wizard().next();
    QCOMPARE(rig.wizard().currentId(), pageId);
    QVERIFY2(reach(rig, dev, rig.page(pageId)), qPrintable(rig.log()));

    const int before = dev.commands().size();
    rig.wizard().next();
    QCOMPARE(rig.wizard().currentId(), kFtpPageId);
    QWidget *ftp = rig.page(kFtpPageId);
    QVERIFY2(waitForLog(rig, enteredFinal("password_read"), 10000), qPrintable(rig.log()));
    // Every wait the page left behind would have ended by now.
    QTest::qWait(pendingMs + kMarginMs);
    QCOMPARE(bodies(dev).mid(before).join(' '), kFtpRead);
    QCOMPARE(widget<QLineEdit>(ftp, "field_ip")->text(), s.gpr[5]);
    QCOMPARE(widget<QLineEdit>(ftp, "field_username")->text(), s.gpr[3]);
    QCOMPARE(widget<QLineEdit>(ftp, "field_password")->text(), s.gpr[4]);

    // Back: the page's work starts again from its first step.
    const int left = dev.commands().size();
    rig.wizard().back();
    QCOMPARE(rig.wizard().currentId(), pageId);
    QVERIFY2(QTest::qWaitFor([&] { return dev.commands().size() > left; }, 5000), qPrintable(rig.log()));
    QCOMPARE(bodies(dev).at(left), firstStep);
}

QTEST_MAIN(TestPageLeftByNext)
#include "tst_page_left_by_next.moc"
