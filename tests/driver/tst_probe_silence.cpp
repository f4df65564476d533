#include "log_capture.h"
#include "probe_on_device.h"

#include <QtTest>

// A command that the simulated area monitor leaves unanswered: every send
// waits out the transport's idle limit, five sends in all.
class TestProbeSilence : public QObject
{
    Q_OBJECT

private slots:
    void five_sends_then_no_reply();
};

void TestProbeSilence::five_sends_then_no_reply()
{
    ProbeOnDevice rig;
    rig.probe.disable_auto_unlock();
    rig.probe.set_accept_word(QStringLiteral("COM="));
    QVERIFY(rig.start());
    rig.heard.reset();
    rig.device.silenceNext(5);
    LogCapture log;

    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(rig.heard.wait_for(QStringLiteral("no_reply"), 1, 20000));
    const qint64 took = rig.heard.times().first();
    QVERIFY2(took >= 10000 && took <= 16000, qPrintable(QString::number(took)));

    QCOMPARE(rig.device.received(), QByteArray("#BM?COM*").repeated(5));
    QCOMPARE(log.starting_with(QStringLiteral("Empty reply:")).size(), 5);
    QVERIFY(rig.settle());
    QCOMPARE(rig.outcome(), QStringList{"no_reply"});
    QVERIFY(rig.probe.checked().isEmpty());
}

QTEST_GUILESS_MAIN(TestProbeSilence)
#include "tst_probe_silence.moc"
