/*
 * Exercises the serial transport's talk on its own, through Line, and the probe's worker, through
 * ProbeOnDevice, both against a simulated area monitor whose next replies a test can split,
 * silence or reject. The transport tests check what talk returns and matches for chunked, doubled
 * and NUL-cut replies, and how abort ends a waiting talk. The worker tests cover retries, the
 * identification prefix, secret masking in the log, stop and restart, posts made while busy, and a
 * lost head.
 */
#include "log_capture.h"
#include "monitor_head.h"
#include "probe_on_device.h"

#include <QElapsedTimer>
#include <QtTest>

#include <thread>

namespace {

// Regular-expression text for talk: a match starts at "#BM " or "#SM " and ends at a star, escaped
// here because a bare star is a quantifier.
const QString kPrefix = QStringLiteral("#[BS]M ");
const QString kSuffix = QStringLiteral("\\*");

// The program's transport on a simulated area monitor, opened.
struct Line
{
    devsim::SimDevice device;
    SerialInterface port{device.portName()};
    // Members start in declaration order, so device exists before port takes its name and opened
    // is computed last; an invalid device skips the open.
    bool opened = device.isValid() && port.open(QIODevice::ReadWrite);

    explicit Line(const devsim::DeviceState &state = devsim::DeviceState()) : device(state) {}
};

// A started probe whose worker is in a talk that waits out its idle limit
// (2 to 3 s) before it sends again.
bool start_unanswered_talk(ProbeOnDevice &rig)
{
    if (!rig.start())
        return false;
    // A bare command, so waitForReceived can match it exactly; the silenced reply leaves the
    // worker waiting out its idle limit.
    rig.probe.disable_auto_unlock();
    rig.device.silenceNext(1);
    return rig.probe.post(QStringLiteral("?COM*")) && rig.device.waitForReceived("#BM?COM*", 1000);
}

} // namespace

// The transport and the worker against the simulated area monitor.
class TestDriverDevsim : public QObject
{
    Q_OBJECT

private slots:
    void reply_in_chunks_matched_on_joined_text();
    void two_replies_one_match();
    void nul_drops_rest_of_chunk();
    void abort_during_talk();
    void secrets_masked_while_wire_carries_them();
    void identification_answer_passed_over();
    void rejected_three_times();
    void stop_and_start_again();
    void posts_while_busy_data();
    void posts_while_busy();
    void lost_head_reported();
};

void TestDriverDevsim::reply_in_chunks_matched_on_joined_text()
{
    Line line;
    QVERIFY(line.opened);
    line.device.splitNext(1, 4, 250);

    QString matched;
    QElapsedTimer took;
    took.start();
    QCOMPARE(line.port.talk(QStringLiteral("#BM?COM*"), kPrefix, kSuffix, matched, QString()),
             QStringLiteral("#BM COM=M*\r\n"));
    // At least 700 ms shows that talk kept reading through the split reply's pauses rather than
    // returning at its first piece.
    QVERIFY2(took.elapsed() >= 700 && took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
    QCOMPARE(matched, QStringLiteral("#BM COM=M*"));
}

void TestDriverDevsim::two_replies_one_match()
{
    Line line;
    QVERIFY(line.opened);
    line.device.send("\r\n#BM COM=M*\r\n#BM BAT=3.95;1*\r\n");
    QVERIFY(line.device.waitForSent("BAT", 1000));

    QString matched;
    QCOMPARE(line.port.talk(QString(), kPrefix, kSuffix, matched, QString()),
             QStringLiteral("\r\n#BM COM=M*\r\n#BM BAT=3.95;1*\r\n"));
    // Both replies were on the line before talk started; with no command to send it only reads,
    // and the match runs from the first prefix to the last star, spanning both replies.
    QCOMPARE(matched, QStringLiteral("#BM COM=M*\r\n#BM BAT=3.95;1*"));
    QVERIFY(line.device.received().isEmpty());
}

void TestDriverDevsim::nul_drops_rest_of_chunk()
{
    Line line;
    QVERIFY(line.opened);
    // The length is given because the literal holds a NUL; everything after it in this chunk,
    // "lost*\r\n", is dropped, so no star has come yet.
    line.device.send(QByteArray("#BM X=1\0lost*\r\n", 15));
    QVERIFY(line.device.waitForSent("lost", 1000));
    // The star sent 400 ms later completes "#BM X=1*" while talk is already waiting.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        line.device.send("*");
    });

    QString matched;
    const QString heard = line.port.talk(QString(), kPrefix, kSuffix, matched, QString());
    later.join();
    QCOMPARE(heard, QStringLiteral("#BM X=1*"));
    QCOMPARE(matched, QStringLiteral("#BM X=1*"));
}

void TestDriverDevsim::abort_during_talk()
{
    Line line;
    QVERIFY(line.opened);
    line.device.silenceNext(1);

    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> abort_returned{-1};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        line.port.abort();
        abort_returned = clock.elapsed();
    });
    QString matched = QStringLiteral("old");
    QCOMPARE(line.port.talk(QStringLiteral("#BM?COM*"), kPrefix, kSuffix, matched, QString()), QString());
    const qint64 talk_returned = clock.elapsed();
    stopper.join();
    // Both the waiting talk and abort() must end within 300 ms of the abort issued at 500 ms.
    QVERIFY2(talk_returned >= 500 && talk_returned < 800, qPrintable(QString::number(talk_returned)));
    QVERIFY2(abort_returned >= 500 && abort_returned < 800, qPrintable(QString::number(abort_returned)));
    QCOMPARE(matched, QStringLiteral("old"));

    // Until the next open every talk returns at once, answered or not.
    QElapsedTimer again;
    again.start();
    // The aborted port still writes the command, as waitForReceived shows, but talk returns empty
    // within 100 ms.
    QCOMPARE(line.port.talk(QStringLiteral("#BM?BATC*"), kPrefix, kSuffix, matched, QString()), QString());
    QVERIFY(again.elapsed() < 100);
    QVERIFY(line.device.waitForReceived("#BM?BATC*", 1000));

    // Closing and reopening clears the aborted state, and the same command is answered again.
    line.port.close();
    QVERIFY(line.port.open(QIODevice::ReadWrite));
    QCOMPARE(line.port.talk(QStringLiteral("#BM?COM*"), kPrefix, kSuffix, matched, QString()),
             QStringLiteral("#BM COM=M*\r\n"));
}

void TestDriverDevsim::secrets_masked_while_wire_carries_them()
{
    devsim::DeviceState state;
    state.gpr[7] = QStringLiteral("wifi-s3cret");
    ProbeOnDevice rig(state);
    QVERIFY(rig.start());
    rig.probe.set_accept_word(QStringLiteral("GPR7="));
    LogCapture log;

    QVERIFY(rig.probe.post(QStringLiteral("?GPR7*")));
    QVERIFY(rig.settle());

    // The wire carries the identification prefix and the command in one write, unmasked; the log's
    // Request entry shows the same text with the prefix's word starred out, and the loop below
    // requires that no log message holds that word or the password.
    QVERIFY(rig.device.received().contains("#BM?IDNF TOMBRAX*#BM?GPR7*"));
    QCOMPARE(rig.probe.checked().size(), 1);
    QVERIFY(rig.probe.checked().first().contains(QLatin1String("#BM GPR7=wifi-s3cret*")));

    QCOMPARE(log.starting_with(QStringLiteral("Request:")),
             QStringList{QStringLiteral("Request: \"#BM?IDNF ****#BM?GPR7*\"")});
    QCOMPARE(log.starting_with(QStringLiteral("Heard:")).size(), 1);
    QVERIFY(log.starting_with(QStringLiteral("Heard:")).first().contains(QLatin1String("GPR7=****")));
    QCOMPARE(log.starting_with(QStringLiteral("Matched:")).size(), 1);
    for (const QString &message : log.messages()) {
        QVERIFY2(!message.contains(QLatin1String("TOMBRAX")), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("s3cret")), qPrintable(message));
    }
}

void TestDriverDevsim::identification_answer_passed_over()
{
    ProbeOnDevice rig;
    QVERIFY(rig.start());
    rig.probe.set_accept_word(QStringLiteral("COM="));
    // The device's identification answer comes first and slowly; alone it
    // must not end the exchange.
    rig.device.splitNext(1, 3, 300);

    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.commands(), QList<QByteArray>({"#BM?IDNF TOMBRAX*", "#BM?COM*"}));
    // The check runs once, on text holding the identification answer and the COM reply together,
    // so the talk read past the first answer before checking.
    QCOMPARE(rig.probe.checked().size(), 1);
    QVERIFY(rig.probe.checked().first().startsWith(QLatin1String("#BM IDN=AM-LAB;Ovek,QTR-4417; 2.04")));
    QVERIFY(rig.probe.checked().first().endsWith(QLatin1String(";*\r#BM COM=M*\r")));
    QVERIFY(rig.outcome().isEmpty());

    // Off: the bare command, one reply.
    rig.probe.disable_auto_unlock();
    rig.device.clearLogs();
    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.received(), QByteArray("#BM?COM*"));
    QCOMPARE(rig.probe.checked().last(), QStringLiteral("#BM COM=M*\r"));
}

void TestDriverDevsim::rejected_three_times()
{
    ProbeOnDevice rig;
    QVERIFY(rig.start());
    rig.probe.disable_auto_unlock();
    rig.probe.set_accept_word(QStringLiteral("COM="));
    // Three ERR replies fail the accept word, so the command is sent three times and then given up
    // with a single unexpected_reply.
    rig.device.rejectNext(3);

    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.commands().size(), 3);
    QCOMPARE(rig.probe.checked(), QStringList({"#BM ERR*\r", "#BM ERR*\r", "#BM ERR*\r"}));
    QCOMPARE(rig.outcome(), QStringList{"unexpected_reply"});

    // The next command is taken normally.
    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.probe.checked().last(), QStringLiteral("#BM COM=M*\r"));
    QCOMPARE(rig.outcome(), QStringList{"unexpected_reply"});
}

void TestDriverDevsim::stop_and_start_again()
{
    ProbeOnDevice rig;
    QVERIFY(start_unanswered_talk(rig));

    QElapsedTimer took;
    took.start();
    // stop() must return well inside the idle limit of the talk under way and leave the port
    // closed, after which posts are refused.
    rig.probe.stop();
    QVERIFY2(took.elapsed() < 600, qPrintable(QString::number(took.elapsed())));
    QVERIFY(!rig.port->is_open());
    QVERIFY(!rig.probe.post(QStringLiteral("?COM*")));

    rig.heard.reset();
    rig.device.clearLogs();
    QVERIFY(rig.start());
    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.received(), QByteArray("#BM?COM*"));
    QCOMPARE(rig.probe.checked().last(), QStringLiteral("#BM COM=M*\r"));
}

void TestDriverDevsim::posts_while_busy_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("worker goes on") << "settle";
    QTest::newRow("stop") << "stop";
    QTest::newRow("abort_connection") << "abort";
}

// A page posting while the worker waits out a silent device gets its window
// back at once (the caller is the GUI thread); the commands run in order,
// or a stop drops them.
void TestDriverDevsim::posts_while_busy()
{
    QFETCH(QString, end);
    ProbeOnDevice rig;
    QVERIFY(start_unanswered_talk(rig));

    QElapsedTimer took;
    took.start();
    QVERIFY(rig.probe.post(QStringLiteral("?GPR1*")));
    QVERIFY(rig.probe.post_listening(QStringLiteral("?GPR2*")));
    QVERIFY(rig.probe.post(QStringLiteral("?GPR3*")));
    // All three posts only queue behind the waiting talk, so together they take under 100 ms.
    QVERIFY2(took.elapsed() < 100, qPrintable(QString::number(took.elapsed())));

    if (end == QLatin1String("settle")) {
        // Set before the worker reaches the listen, which is still queued behind the silenced
        // talk.
        rig.probe.set_listen_end(QStringLiteral("GPR2="));
        QVERIFY(rig.settle());
        // "#BM?COM*" appears twice because the silenced first send is repeated after the idle
        // limit; GPR2's reply goes to the listen check, so the talk check never sees it.
        const QList<QByteArray> sent{"#BM?COM*", "#BM?COM*", "#BM?GPR1*", "#BM?GPR2*", "#BM?GPR3*"};
        QCOMPARE(rig.device.commands(), sent);
        QCOMPARE(rig.probe.checked(), QStringList({"#BM COM=M*\r", "#BM GPR1=*\r", "#BM GPR3=*\r"}));
        QCOMPARE(rig.probe.listened().first(), QStringLiteral("true"));
        QCOMPARE(rig.outcome(), QStringList());
        return;
    }
    took.restart();
    if (end == QLatin1String("stop"))
        rig.probe.stop();
    else
        rig.probe.abort_connection();
    QVERIFY2(took.elapsed() < 750, qPrintable(QString::number(took.elapsed())));
    QVERIFY(!rig.probe.isRunning());
    QVERIFY(!rig.probe.post(QStringLiteral("?GPR4*")));
    // The pause gives time for any queued command that survived to reach the device and show up in
    // commands().
    QTest::qWait(300);
    QCOMPARE(rig.device.commands(), QList<QByteArray>{"#BM?COM*"});
    QVERIFY(rig.probe.checked().isEmpty());
    // Only abort_connection() reports connection_aborted; stop() ends without it.
    QCOMPARE(rig.heard.count(QStringLiteral("connection_aborted")), end == QLatin1String("abort") ? 1 : 0);
}

void TestDriverDevsim::lost_head_reported()
{
    ProbeOnDevice rig;
    auto head = QSharedPointer<MonitorHead>::create();
    SignalRecorder head_heard(head.data());
    // The head is added and its recorder attached before start, so none of its queued signals is
    // missed.
    rig.probe.add_monitor(head);
    QVERIFY(rig.start());
    rig.probe.disable_auto_unlock();

    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(rig.settle());
    QCOMPARE(head_heard.count(QStringLiteral("probeDetatched")), 0);

    rig.device.loseHead(0);
    QVERIFY(rig.device.waitForSent("Check Probe", 3000));
    // The device sends its notice unasked; this post gets the worker reading the line again, after
    // which the head must record probeDetatched.
    QVERIFY(rig.probe.post(QStringLiteral("?COM*")));
    QVERIFY(head_heard.wait_for(QStringLiteral("probeDetatched")));
}

QTEST_GUILESS_MAIN(TestDriverDevsim)
#include "tst_driver_devsim.moc"
