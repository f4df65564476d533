#include "device_fault.h"
#include "wifi_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

const QString kNoAnswer = QStringLiteral("The area monitor does not answer. Check its USB cable, then try again.");
const QString kWrongAnswer = QStringLiteral("The area monitor gave an unexpected answer. Please try again.");
// The driver sends a command five times, each time waiting 2 to 3 s for an
// answer, before it reports none; a refused answer is retried at once.
const int kSilentRetryMs = 5 * 3000;
const int kMarginMs = 1000;

const QList<QByteArray> kRead = {"#BMSCOMW*", "#BMSREBOOT*", "#BM?COM*", "#BM?GPR6*",
                                 "#BM?GPR7*", "#BM?GPR8*",   "#BM?GPR9*"};

} // namespace

// The device stops answering, or refuses, at one step of the read on arrival:
// the page says so within the driver's own retry time, Back leads out, and
// the next visit reads the device afresh once it answers again. Each row runs
// as a CTest entry of its own (see CMakeLists.txt).
class TestPageWifiReadStalls : public QObject
{
    Q_OBJECT

private slots:
    void stalled_step_data();
    void stalled_step();
};

void TestPageWifiReadStalls::stalled_step_data()
{
    QTest::addColumn<QByteArray>("armOn");   // the device's answer after which the fault begins; empty: at once
    QTest::addColumn<QByteArray>("stalled"); // the step's command
    QTest::addColumn<bool>("silent");        // no answer at all, or a refusal

    QTest::newRow("mode switch silent") << QByteArray() << QByteArray("#BMSCOMW*") << true;
    QTest::newRow("mode query silent") << QByteArray("device__reboot_issued()") << QByteArray("#BM?COM*") << true;
    QTest::newRow("ssid silent") << QByteArray("device__wifi_mode()") << QByteArray("#BM?GPR6*") << true;
    QTest::newRow("password silent") << QByteArray("wifi__got_ssid(QString)") << QByteArray("#BM?GPR7*") << true;
    QTest::newRow("address silent") << QByteArray("wifi__got_password(QString)") << QByteArray("#BM?GPR8*")
                                    << true;
    QTest::newRow("port silent") << QByteArray("wifi__got_ip(QString)") << QByteArray("#BM?GPR9*") << true;
    QTest::newRow("mode switch refused") << QByteArray() << QByteArray("#BMSCOMW*") << false;
    QTest::newRow("port refused") << QByteArray("wifi__got_ip(QString)") << QByteArray("#BM?GPR9*") << false;
}

void TestPageWifiReadStalls::stalled_step()
{
    QFETCH(QByteArray, armOn);
    QFETCH(QByteArray, stalled);
    QFETCH(bool, silent);

    WifiFixture fx(WifiFixture::device("Lab", "pw", "10.0.0.9", "5000"));
    QVERIFY(fx.arrive());
    const int sends = silent ? 5 : 3;
    const std::function<void()> fault = [&fx, silent, sends] {
        if (silent)
            fx.dev.silenceNext(sends);
        else
            fx.dev.rejectNext(sends);
    };
    std::unique_ptr<DeviceFaultTrigger> trigger;
    if (armOn.isEmpty()) {
        fault();
    } else {
        trigger = std::make_unique<DeviceFaultTrigger>(*OrvelWizardPage::getProbe(), armOn, fault);
        QVERIFY(trigger->isArmed());
    }
    fx.next();

    QTRY_VERIFY_WITH_TIMEOUT(fx.count(stalled) >= 1, WifiFixture::kReadMs);
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(), silent ? kNoAnswer : kWrongAnswer,
                              (silent ? kSilentRetryMs : 0) + kMarginMs);
    QList<QByteArray> heard = kRead.mid(0, kRead.indexOf(stalled));
    for (int i = 0; i < sends; ++i)
        heard << stalled;
    QCOMPARE(fx.commands(), heard);
    QVERIFY(fx.rig.log().contains(QStringLiteral("Entered final state: failure")));
    QVERIFY(fx.rig.wizard().button(QWizard::BackButton)->isEnabled());
    QVERIFY(!fx.nextEnabled());
    // The form is not offered with values half read.
    QVERIFY(!fx.widget("box_wifi_params")->isEnabled());

    // The device answers again: the next visit reads it whole.
    fx.back();
    QCOMPARE(fx.rig.wizard().currentId(), WizardRig::kRoadPageId);
    const int retry = fx.commands().size();
    fx.next();
    QVERIFY(fx.waitForRead());
    QCOMPARE(fx.commands(retry), kRead);
    QCOMPARE(fx.status(), QStringLiteral("Current configuration read."));
    QCOMPARE(fx.field("field_ssid")->text(), QStringLiteral("Lab"));
    QCOMPARE(fx.field("field_pwd")->text(), QStringLiteral("pw"));
    QCOMPARE(fx.field("field_ip_addr")->text(), QStringLiteral("10.0.0.9"));
    QCOMPARE(fx.field("field_tcp_port")->text(), QStringLiteral("5000"));
    QCOMPARE(fx.dev.state().mode, devsim::ConnectionMode::Wifi);
}

QTEST_MAIN(TestPageWifiReadStalls)
#include "tst_page_wifi_read_stalls.moc"
