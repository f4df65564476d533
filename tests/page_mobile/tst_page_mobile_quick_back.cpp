#include "mobile_road.h"

#include <QAbstractButton>
#include <QtTest>

// Wi-Fi chosen, Next, and Back at once, once the Wi-Fi page's mode switch is
// on the wire; then the mobile road. The Wi-Fi page's acknowledgement comes
// while the mobile page waits for its own: the mobile page must not take it
// for its own and reboot the device before its own switch was answered.

using namespace road;

class TestPageMobileQuickBack : public QObject
{
    Q_OBJECT

private slots:
    void wifi_left_at_once_data();
    void wifi_left_at_once();
};

namespace {

// Late enough that the Wi-Fi page's answer arrives after the mobile page has
// sent its own switch.
constexpr int kLateMs = 1500;

} // namespace

void TestPageMobileQuickBack::wifi_left_at_once_data()
{
    QTest::addColumn<bool>("answered");   // the mobile page's own switch
    QTest::newRow("mobile switch answered late") << true;
    QTest::newRow("mobile switch unanswered") << false;
}

void TestPageMobileQuickBack::wifi_left_at_once()
{
    QFETCH(bool, answered);
    WizardRig rig;
    devsim::DeviceState s;
    s.replyLatencyMs = kLateMs;
    devsim::SimDevice &dev = rig.addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    QVERIFY(openChoice(rig, dev));
    QWidget *choice = rig.page(5);

    widget<QAbstractButton>(choice, "radio_wifi")->click();
    QCOMPARE(rig.page(5)->nextId(), 7);
    rig.wizard().next();
    QCOMPARE(rig.wizard().currentId(), 7);
    QVERIFY(QTest::qWaitFor([&] { return heard(dev, "SCOMW*") > 0; }, 5000));
    rig.wizard().back();
    QCOMPARE(rig.wizard().currentId(), 5);
    widget<QAbstractButton>(choice, "radio_mobile")->click();
    QCOMPARE(rig.page(5)->nextId(), 6);
    if (!answered)
        dev.silenceNext(5);
    rig.wizard().next();
    QCOMPARE(rig.wizard().currentId(), 6);
    PageMobileConf *page = rig.page<PageMobileConf>(6);

    if (!answered) {
        // Five sends of an unanswered switch, then the set-up's failure; the
        // Wi-Fi page's acknowledgement moved nothing, so no reboot follows.
        QVERIFY2(waitForLog(rig, enteredFinal("failure"), 5 * 3000 + kLateMs + 3000), qPrintable(rig.log()));
        QTest::qWait(3000);
        QCOMPARE(bodies(dev), (QList<QByteArray>{"?COM*", "SCOMW*", "SCOMM*", "SCOMM*", "SCOMM*", "SCOMM*", "SCOMM*"}));
        QCOMPARE(dev.restarts(), 0);
        QCOMPARE(dev.state().mode, devsim::ConnectionMode::Wifi);
        QVERIFY(!rig.log().contains(entered("conn_mode_switched")));
        QCOMPARE(progressText(page),
                 QStringLiteral("The procedure has entered a failure state. Please retry and contact the support "
                                "service if the problem persists."));
        return;
    }

    // The reboot step begins only once the device has answered both
    // switches, the Wi-Fi page's and the mobile page's.
    QVERIFY2(waitForLog(rig, entered("conn_mode_switched"), 10000), qPrintable(rig.log()));
    QCOMPARE(dev.sent().count("COM=OK"), 2);
    dev.modify([](devsim::DeviceState &state) { state.replyLatencyMs = 2; });
    QVERIFY2(waitForLog(rig, entered("first_pin"), kToSimChecksMs), qPrintable(rig.log()));
    QCOMPARE(bodies(dev), (QList<QByteArray>{"?COM*", "SCOMW*", "SCOMM*", "SREBOOT*", "?COM*", "$ATTAT+CPIN?*",
                                             "?CPIN*", "?CPIN*"}));
    QCOMPARE(dev.state().mode, devsim::ConnectionMode::Mobile);
    QCOMPARE(rig.log().count(entered("conn_mode_switched")), 1);
}

QTEST_MAIN(TestPageMobileQuickBack)
#include "tst_page_mobile_quick_back.moc"
