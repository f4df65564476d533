#include "log_capture.h"
#include "signal_recorder.h"
#include "test_probe.h"

#include "sim_device.h"

#include <QElapsedTimer>
#include <QtTest>

// Commands that the simulated area monitor leaves unanswered: every send
// waits out the transport's idle limit.
class TestProbeSilence : public QObject
{
    Q_OBJECT

private slots:
    void five_sends_then_no_reply();
    void rejected_then_silent();
};

namespace {

struct Rig
{
    devsim::SimDevice device;
    QSharedPointer<SerialInterface> port = QSharedPointer<SerialInterface>::create(device.portName());
    TestProbe probe{port};
    SignalRecorder heard{&probe, &QThread::staticMetaObject};

    bool start()
    {
        probe.disable_auto_unlock();
        probe.set_accept_word(QStringLiteral("COM="));
        probe.start();
        const bool connected = device.isValid() && heard.wait_for(QStringLiteral("connection_established"));
        heard.reset();
        return connected;
    }
};

} // namespace

void TestProbeSilence::five_sends_then_no_reply()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.silenceNext(5);
    LogCapture log;

    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(rig.heard.wait_for(QStringLiteral("no_reply"), 1, 20000));
    const qint64 took = rig.heard.times().first();
    QVERIFY2(took >= 10000 && took <= 16000, qPrintable(QString::number(took)));

    QCOMPARE(rig.device.received(), QByteArray("#BM?COM*").repeated(5));
    QCOMPARE(log.starting_with(QStringLiteral("Empty reply:")).size(), 5);
    QTest::qWait(50);
    QCOMPARE(rig.heard.names(), QStringList{"no_reply"});
    QVERIFY(rig.probe.checked().isEmpty());
}

void TestProbeSilence::rejected_then_silent()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.rejectNext(1);
    devsim::SimDevice *device = &rig.device;
    rig.probe.set_check_hook([device] { device->silenceNext(5); });

    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(rig.heard.wait_for(QStringLiteral("unexpected_reply"), 1, 20000));
    QTest::qWait(50);
    QCOMPARE(rig.heard.names(), QStringList({"no_reply", "unexpected_reply"}));
    QCOMPARE(rig.device.received(), QByteArray("#BM?COM*").repeated(6));
    QCOMPARE(rig.probe.checked(), QStringList{"#BM ERR*\r"});
}

QTEST_GUILESS_MAIN(TestProbeSilence)
#include "tst_probe_silence.moc"
