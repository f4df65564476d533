/*
 * Checks the end page (id 10): on entry it writes the wizard's saved alarm mask to the simulated
 * device as one SMSK frame, and the Finish button stays visible but disabled until the device has
 * acknowledged the write. Each case picks a device letter and a saved mask, then compares both the
 * device's resulting mask and the exact frame sent. The second test leaves the page and comes
 * back, and expects the mask to be written once per entry.
 */
#include "page_support.h"

namespace {

const int kEndPage = 10;
const int kWait = 10000;

QAbstractButton *finishButton(WizardRig &rig)
{
    return rig.wizard().button(QWizard::FinishButton);
}

} // namespace

class TestPageEnd : public QObject
{
    Q_OBJECT

private slots:
    void restores_saved_mask_data();
    void restores_saved_mask();
    void back_and_forward_sends_mask_again();
};

void TestPageEnd::restores_saved_mask_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<quint32>("saved");
    QTest::addColumn<bool>("allow_skip");
    QTest::addColumn<QByteArray>("command");

    // The letter follows the '#' of the frame ('B' gives "#BMSMSK", 'S' gives "#SMSMSK"); a zero
    // mask sends an empty list, "#BMSMSK *". The last row expects the same frame as the first, so
    // allowing skips does not skip the write.
    QTest::newRow("all on") << 'B' << quint32(0x3FFF) << false << QByteArray("#BMSMSK WwAaPpVvLlTCSM*");
    QTest::newRow("some, letter S") << 'S' << quint32(0x2005) << false << QByteArray("#SMSMSK WAM*");
    QTest::newRow("all off") << 'B' << quint32(0) << false << QByteArray("#BMSMSK *");
    QTest::newRow("all on, skipping allowed") << 'B' << quint32(0x3FFF) << true
                                              << QByteArray("#BMSMSK WwAaPpVvLlTCSM*");
}

void TestPageEnd::restores_saved_mask()
{
    QFETCH(char, letter);
    QFETCH(quint32, saved);
    QFETCH(bool, allow_skip);
    QFETCH(QByteArray, command);

    WizardRig rig;
    devsim::DeviceState state;
    state.letter = letter;
    // For example, saved 0x2005 leaves the device holding 0x1FFA.
    state.alarmMask = saved ^ 0x3FFF;   // anything else, so the write shows
    // A 300 ms reply delay keeps the write unanswered long enough for the disabled Finish button
    // to be seen below.
    state.replyLatencyMs = 300;
    QVERIFY(selectNew(rig, state));
    rig.wizard().savedAlarmMask = AlarmMask(saved);
    rig.wizard().allowSkip = allow_skip;
    rig.showPage(kEndPage);

    QVERIFY(finishButton(rig)->isVisible());
    QVERIFY(!finishButton(rig)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(finishButton(rig)->isEnabled(), kWait);
    QCOMPARE(rig.device().state().alarmMask, saved);
    // Exactly one SMSK frame, equal to the expected command.
    QCOMPARE(framesWith(rig.device(), {"SMSK"}), QByteArrayList({command}));
}

void TestPageEnd::back_and_forward_sends_mask_again()
{
    WizardRig rig;
    devsim::DeviceState state;
    state.alarmMask = 0;
    state.replyLatencyMs = 300;
    QVERIFY(selectNew(rig, state));
    rig.wizard().savedAlarmMask = AlarmMask(0x0404);
    // Entered from page 9 with Next, so that Back has a page to return to.
    rig.showPage(9);
    rig.wizard().next();
    QTRY_VERIFY_WITH_TIMEOUT(finishButton(rig)->isEnabled(), kWait);

    // The device's mask is cleared behind the wizard so that a second write shows up as a change.
    rig.device().modify([](devsim::DeviceState &s) { s.alarmMask = 0; });
    rig.wizard().back();
    rig.wizard().next();
    QCOMPARE(rig.wizard().currentId(), kEndPage);
    // Finish is already enabled on the return, before the second write has been answered.
    QVERIFY(finishButton(rig)->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(rig.device().state().alarmMask, quint32(0x0404), kWait);
    // One SMSK frame for each entry into the page.
    QCOMPARE(framesWith(rig.device(), {"SMSK"}).size(), 2);
}

QTEST_MAIN(TestPageEnd)
#include "tst_page_end.moc"
