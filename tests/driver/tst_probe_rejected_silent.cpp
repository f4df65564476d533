#include "probe_on_device.h"

#include <QtTest>

// A command rejected once and then left unanswered by the simulated area
// monitor: no_reply after five silent sends, then unexpected_reply.
class TestProbeRejectedSilent : public QObject
{
    Q_OBJECT

private slots:
    void no_reply_then_unexpected_reply();
};

void TestProbeRejectedSilent::no_reply_then_unexpected_reply()
{
    ProbeOnDevice rig;
    rig.probe.disable_auto_unlock();
    rig.probe.set_accept_word(QStringLiteral("COM="));
    QVERIFY(rig.start());
    rig.device.rejectNext(1);
    // The device falls silent right after its first answer.
    devsim::SimDevice *device = &rig.device;
    rig.probe.set_check_hook([device] { device->silenceNext(5); });

    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.outcome(), QStringList({"no_reply", "unexpected_reply"}));
    QCOMPARE(rig.device.received(), QByteArray("#BM?COM*").repeated(6));
    QCOMPARE(rig.probe.checked(), QStringList{"#BM ERR*\r"});
}

QTEST_GUILESS_MAIN(TestProbeRejectedSilent)
#include "tst_probe_rejected_silent.moc"
