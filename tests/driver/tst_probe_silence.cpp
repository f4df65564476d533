#include "log_capture.h"
#include "pty_device.h"
#include "signal_recorder.h"
#include "test_probe.h"

#include <QElapsedTimer>
#include <QtTest>

// A silent device on a real pseudo-terminal: every send waits out the
// transport's idle limit.
class TestProbeSilence : public QObject
{
    Q_OBJECT

private slots:
    void five_sends_then_no_reply();
};

void TestProbeSilence::five_sends_then_no_reply()
{
    PtyDevice device;
    QVERIFY(device.is_valid());
    auto port = QSharedPointer<SerialInterface>::create(device.path());
    TestProbe probe(port);
    SignalRecorder heard(&probe, &QThread::staticMetaObject);
    probe.disable_auto_unlock();
    probe.start();
    QVERIFY(heard.wait_for(QStringLiteral("connection_established")));
    LogCapture log;

    heard.reset();
    QVERIFY(probe.post(QStringLiteral("?COM*")));
    QVERIFY(heard.wait_for(QStringLiteral("no_reply"), 1, 20000));
    const qint64 took = heard.times().first();
    QVERIFY2(took >= 10000 && took <= 16000, qPrintable(QString::number(took)));

    QCOMPARE(device.writes(), 5);
    QCOMPARE(device.received(), QByteArray("#BM?COM*").repeated(5));
    QCOMPARE(log.starting_with(QStringLiteral("Empty reply:")).size(), 5);
    QTest::qWait(50);
    QCOMPARE(heard.names(), QStringList{"no_reply"});
    QVERIFY(probe.checked().isEmpty());
}

QTEST_GUILESS_MAIN(TestProbeSilence)
#include "tst_probe_silence.moc"
