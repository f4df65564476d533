/*
 * Tests a head monitor that, judged by the rows, reports when the case-sensitive words "Check" and
 * later "Probe" appear in the text it is given, even across replies and lines, and ignores
 * scattered or reordered letters. The data-driven test calls the monitor directly with one history
 * string and counts both its probeDetatched signal and its log line. The second test adds two
 * monitors to a TestProbe on a scripted transport and drives real exchanges, so each monitor sees
 * the probe's rolling 200-character history rather than one reply.
 */
#include "log_capture.h"
#include "monitor_head.h"
#include "scripted_interface.h"
#include "signal_recorder.h"
#include "test_probe.h"

#include <QtTest>

class TestMonitorHead : public QObject
{
    Q_OBJECT

private slots:
    void detects_letters_in_order_data();
    void detects_letters_in_order();
    void through_the_probe();
};

void TestMonitorHead::detects_letters_in_order_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<bool>("detected");

    QTest::newRow("the words") << "#BM IDN=x*\rCheck Probe\r" << true;
    QTest::newRow("spread over replies and lines") << "#BM Check*\r\n#BM A=1*\r\n#BM Probe*" << true;
    QTest::newRow("lower case") << "check probe" << false;
    QTest::newRow("letters out of order") << "Probe Check" << false;
    QTest::newRow("empty") << QString() << false;
    // Ordinary text holding the letters in order is no lost head.
    QTest::newRow("network name with the letters in order")
        << "#BM GPR6=Chelsea Hackney Provider broadband free*\r\n" << false;
    QTest::newRow("letters spread out") << "C-h-e-c-k P-r-o-b-e" << false;
    QTest::newRow("the words with other text between") << "Check*\r\n#BM GPR6=lab*\r\nthe Probe" << true;
}

void TestMonitorHead::detects_letters_in_order()
{
    QFETCH(QString, history);
    QFETCH(bool, detected);

    MonitorHead monitor;
    SignalRecorder heard(&monitor);
    LogCapture log;
    // The call is expected to return true in every row, detected or not, so the outcome is read
    // from the signal and the log instead.
    QVERIFY(monitor(history));
    // Lets the event loop run before counting.
    QTest::qWait(10);
    QCOMPARE(heard.count(QStringLiteral("probeDetatched")), detected ? 1 : 0);
    QCOMPARE(log.count(QStringLiteral("Head monitor: failure detected")), detected ? 1 : 0);
}

// Every text heard after a detection detects again while the words are among
// the last 200 characters; monitoring off means no call at all; every
// monitor of the probe reports.
void TestMonitorHead::through_the_probe()
{
    QSharedPointer<ScriptedInterface> line = QSharedPointer<ScriptedInterface>::create();
    TestProbe probe(line);
    auto first = QSharedPointer<MonitorHead>::create();
    auto second = QSharedPointer<MonitorHead>::create();
    SignalRecorder first_heard(first.data());
    SignalRecorder second_heard(second.data());
    probe.add_monitor(first);
    probe.add_monitor(second);
    SignalRecorder probe_heard(&probe);
    probe.start();
    QVERIFY(probe_heard.wait_for(QStringLiteral("connection_established")));

    // Each call scripts one answer, posts one command and waits until the probe is idle, so the
    // answer has been appended to the history and every monitor has run.
    const auto exchange = [&](const QString &answer) {
        line->script(answer);
        probe.post(QStringLiteral("?A*"));
        QTRY_VERIFY(probe.idle());
    };

    // With monitoring off no monitor is called, yet the reply still enters the history, which the
    // next step relies on.
    probe.disable_monitoring();
    exchange(QStringLiteral("#BM Check Probe*"));
    QTest::qWait(20);
    QCOMPARE(first_heard.count(QStringLiteral("probeDetatched")), 0);

    probe.set_monitoring(true);
    // The history still holds "Check Probe" from the silent exchange, so this plain answer detects
    // at once: one signal.
    exchange(QStringLiteral("#BM A*"));
    QVERIFY(first_heard.wait_for(QStringLiteral("probeDetatched"), 1));
    // Three more exchanges each detect again because the words are still within the last 200
    // characters: 1 + 3 = 4 signals per monitor.
    for (int i = 0; i < 3; ++i)
        exchange(QStringLiteral("#BM A*"));
    QVERIFY(first_heard.wait_for(QStringLiteral("probeDetatched"), 4));
    QVERIFY(second_heard.wait_for(QStringLiteral("probeDetatched"), 4));

    // Scrolled out of the last 200 characters: quiet again.
    exchange(QString(200, QLatin1Char('x')));
    exchange(QStringLiteral("#BM A*"));
    QTest::qWait(50);
    QCOMPARE(first_heard.count(QStringLiteral("probeDetatched")), 4);
    QCOMPARE(second_heard.count(QStringLiteral("probeDetatched")), 4);
    probe.stop();
}

QTEST_GUILESS_MAIN(TestMonitorHead)
#include "tst_monitor_head.moc"
