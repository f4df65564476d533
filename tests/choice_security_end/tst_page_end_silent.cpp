/*
 * Checks that the end page gives up, leaving Finish disabled and the device's mask untouched, when
 * the device never answers the mask write.
 */
#include "page_support.h"

class TestPageEndSilent : public QObject
{
    Q_OBJECT

private slots:
    void device_that_never_acknowledges_leaves_finish_disabled();
};

void TestPageEndSilent::device_that_never_acknowledges_leaves_finish_disabled()
{
    WizardRig rig;
    devsim::DeviceState state;
    state.alarmMask = 0;
    const QSharedPointer<Probe> probe = selectNew(rig, state);
    QVERIFY(probe);
    // Far more silenced answers than the page will ever wait for, so no send is answered.
    rig.device().silenceNext(1000);
    rig.wizard().savedAlarmMask = AlarmMask(0x3FFF);
    // Connected before the page is shown, so the signal cannot fire before it is watched.
    DeviceSignal given_up(*probe, &Probe::no_reply);
    rig.showPage(10);

    // Five unanswered sends of two to three seconds each.
    QVERIFY(given_up.wait(30000));
    QVERIFY(!rig.wizard().button(QWizard::FinishButton)->isEnabled());
    QCOMPARE(rig.device().state().alarmMask, quint32(0));
    QVERIFY(!framesWith(rig.device(), {"SMSK"}).isEmpty());
}

QTEST_MAIN(TestPageEndSilent)
#include "tst_page_end_silent.moc"
