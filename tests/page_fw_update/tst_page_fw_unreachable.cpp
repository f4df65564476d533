#include "fw_page_rig.h"

#include <QtTest>

namespace {

const QString kNoAnswer = QStringLiteral(
    "The Area Monitor cannot be reached. Please check its USB connection, then go back and search for it again.");
const QString kNotRestarted = QStringLiteral(
    "The Area Monitor did not restart after flashing, so the FW update is not confirmed. Please check its USB "
    "connection, then go back and search for it again. If the problem persists, contact the support.");

// The run has ended in red: "Upgrade now" and Back are given back, Next
// stays off and does not lead to the clock page.
void verifyFailedRun(FwPageRig &r, const QString &text)
{
    QCOMPARE(r.status(), text);
    QCOMPARE(r.statusColour(), QColor(255, 0, 0));
    QVERIFY(r.upgradeButton()->isEnabled());
    QVERIFY(r.button(QWizard::BackButton)->isEnabled());
    QVERIFY(!r.button(QWizard::NextButton)->isEnabled());
    QVERIFY(!r.page->isComplete());
    QTest::mouseClick(r.button(QWizard::NextButton), Qt::LeftButton);
    QCOMPARE(r.rig.wizard().currentId(), 3);
    QVERIFY(!r.enteredStates().contains(QStringLiteral("upgraded")));
}

} // namespace

// A device whose port is gone, before the update or after its flashing:
// the run ends with a text that says so, never waits for ever, and never
// ends on "flashed correctly".
class TestPageFwUnreachable : public QObject
{
    Q_OBJECT

private slots:
    void port_gone_before_the_update();
    void device_not_back_after_flashing();
};

void TestPageFwUnreachable::port_gone_before_the_update()
{
    devsim::DeviceState state;
    state.firmware = QStringLiteral("2.03");
    FwPageRig r(state, FwPageRig::Port::Gone);
    QVERIFY(r.ready());
    QVERIFY(r.writeBundle(QStringLiteral("4417_2.04"), FwPageRig::image(state.model, QStringLiteral("2.04"))));

    r.pressUpgrade();
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), kNoAnswer, 1000);
    verifyFailedRun(r, kNoAnswer);
    QCOMPARE(r.enteredStates(), QStringList({"start", "no_answer"}));
    QCOMPARE(r.bar(), 0);
    QCOMPARE(r.dev.received(), QByteArray());

    // Back leads to the search page.
    QTest::mouseClick(r.button(QWizard::BackButton), Qt::LeftButton);
    QCOMPARE(r.rig.wizard().currentId(), 2);
}

void TestPageFwUnreachable::device_not_back_after_flashing()
{
    devsim::DeviceState state;
    state.firmware = QStringLiteral("2.03");
    state.rebootNeverReturns = true;
    FwPageRig r(state);
    QVERIFY(r.ready());
    QVERIFY(r.writeBundle(QStringLiteral("4417_2.04"), FwPageRig::image(state.model, QStringLiteral("2.04"))));

    r.pressUpgrade();
    QVERIFY(r.heard->wait_for(QStringLiteral("fw_flash_success"), 1, 20000));
    QVERIFY(r.dev.waitUntilDown(5000));
    // The pause after flashing and the time the port is tried again.
    QVERIFY(r.heard->wait_for(QStringLiteral("fw_restart_failure"), 1, 35000));
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), kNotRestarted, 1000);
    verifyFailedRun(r, kNotRestarted);
    QCOMPARE(r.dev.flashes(), 1);
    QCOMPARE(r.heard->count(QStringLiteral("fw_upgraded")), 0);
    QCOMPARE(r.enteredStates().mid(r.enteredStates().indexOf(QStringLiteral("flash_success"))),
             QStringList({"flash_success", "restart_failure"}));
    QVERIFY(r.steps->texts.contains(QStringLiteral("flash_success: FW file flashed correctly in memory.")));
    QVERIFY(!r.steps->backEnabled.contains(true));

    // Trying again on the closed port: at once, the device cannot be reached.
    const int runs = r.enteredStates().size();
    r.pressUpgrade();
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), kNoAnswer, 1000);
    verifyFailedRun(r, kNoAnswer);
    QCOMPARE(r.enteredStates().mid(runs), QStringList({"start", "no_answer"}));
}

QTEST_MAIN(TestPageFwUnreachable)
#include "tst_page_fw_unreachable.moc"
