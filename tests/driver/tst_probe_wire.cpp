/*
 * Runs the probe worker on a real pseudo-terminal through SerialInterface and checks the bytes
 * that reach the wire, how replies reach the check, and what stop and a second start do to the
 * port. WireRig joins a PtyDevice, a SerialInterface on its path, a TestProbe that shares that
 * port, and a recorder of the probe's signals. start() has to succeed before any post. Each test
 * then reads the device's received bytes and its write count to see what went out.
 */
#include "log_capture.h"
#include "pty_device.h"
#include "signal_recorder.h"
#include "test_probe.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

const QByteArray kIdentification = "#BM IDN=Area monitor;Ovek,QTR-4417; 2.04 r1;0123456789;*\r";

// Members are built in declaration order. The device must come before the port, which needs its
// path, and the port must come before the probe.
struct WireRig
{
    PtyDevice device;
    QSharedPointer<SerialInterface> port = QSharedPointer<SerialInterface>::create(device.path());
    TestProbe probe{port};
    SignalRecorder heard{&probe, &QThread::staticMetaObject};

    bool start()
    {
        probe.start();
        // probe.start() runs in every case. The result is true only once connection_established
        // has been heard and the port is open.
        return device.is_valid() && heard.wait_for(QStringLiteral("connection_established")) && port->is_open();
    }
};

} // namespace

// The worker on a real pseudo-terminal through the serial transport.
class TestProbeWire : public QObject
{
    Q_OBJECT

private slots:
    void identification_answer_is_passed_over();
    void stop_during_talk_returns_quickly();
    void started_again_reopens_the_port();
};

void TestProbeWire::identification_answer_is_passed_over()
{
    WireRig rig;
    QVERIFY(rig.start());
    LogCapture log;
    // The identification answer alone must not end the exchange.
    rig.device.on_next_write({{0, kIdentification}, {600, "\n#BM COM=M*\r\n"}});

    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QTRY_VERIFY(rig.probe.idle());

    // With auto unlock on, the identification query and its argument go out ahead of the command
    // in one write.
    QCOMPARE(rig.device.received(), QByteArray("#BM?IDNF TOMBRAX*#BM?COM*"));
    QCOMPARE(rig.device.writes(), 1);
    // The check gets both replies as one text with the line feeds removed.
    QCOMPARE(rig.probe.checked(), QStringList{QString::fromLatin1(kIdentification + "#BM COM=M*\r")});
    QVERIFY(log.messages().contains(QStringLiteral("Request: \"#BM?IDNF ****#BM?COM*\"")));
    for (const QString &message : log.messages())
        QVERIFY2(!message.contains(QLatin1String("TOMBRAX")), qPrintable(message));
    // The short wait lets a late no_reply or unexpected_reply arrive before the list is compared.
    QTest::qWait(20);
    QCOMPARE(rig.heard.names(), QStringList{"connection_established"});

    // Switched off, the bare command goes out and its reply is taken as is.
    rig.probe.disable_auto_unlock();
    rig.device.answer_next_write("#BM COM=W*");
    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QTRY_VERIFY(rig.probe.idle());
    QCOMPARE(rig.device.received(), QByteArray("#BM?IDNF TOMBRAX*#BM?COM*#BM?COM*"));
    QCOMPARE(rig.probe.checked().last(), QStringLiteral("#BM COM=W*"));
}

void TestProbeWire::stop_during_talk_returns_quickly()
{
    WireRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    // One write with no scripted answer leaves the talk waiting, so stop() meets it mid-exchange.
    // The 600 ms bound is far below the transport's idle limit.
    QTRY_COMPARE(rig.device.writes(), 1);

    QElapsedTimer took;
    took.start();
    rig.probe.stop();
    QVERIFY2(took.elapsed() < 600, qPrintable(QString::number(took.elapsed())));
    QVERIFY(!rig.port->is_open());
    // After 100 ms there is still no second write, so the stopped worker does not send again.
    QTest::qWait(100);
    QCOMPARE(rig.device.writes(), 1);
}

void TestProbeWire::started_again_reopens_the_port()
{
    WireRig rig;
    QVERIFY(rig.start());
    rig.probe.disable_auto_unlock();
    rig.probe.stop();
    QVERIFY(!rig.port->is_open());
    // A stopped worker refuses posts, so nothing reaches the device until the next start.
    QVERIFY(!rig.probe.post(QStringLiteral("?COM*")));

    rig.heard.reset();
    QVERIFY(rig.start());
    rig.device.answer_next_write("#BM COM=M*");
    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QTRY_VERIFY(rig.probe.idle());
    QCOMPARE(rig.probe.checked(), QStringList{"#BM COM=M*"});
    QCOMPARE(rig.device.received(), QByteArray("#BM?COM*"));
}

QTEST_GUILESS_MAIN(TestProbeWire)
#include "tst_probe_wire.moc"
