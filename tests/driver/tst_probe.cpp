/*
 * Tests the probe's worker through TestProbe on a scripted transport: how one posted command
 * becomes sends, retries, checks, signals and log lines, how replies are framed, recorded and kept
 * in a 200-character history, and how monitors see that history. Other tests cover the queue
 * between posts, visits that drop waiting commands, the listen and upgrade kinds, and the life
 * cycle of start, stop, abort and destruction. Rig bundles a transport, a probe and a signal
 * recorder; tests script answers on the transport first, then post, then wait for the probe to
 * settle before checking what was written, checked and emitted.
 */
#include "log_capture.h"
#include "scripted_interface.h"
#include "signal_recorder.h"
#include "test_probe.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QtTest>

#include <thread>

using Verdicts = std::deque<bool>;
// Lets a queue of scripted check verdicts be a QTest data column.
Q_DECLARE_METATYPE(Verdicts)

namespace {

// A started probe on a scripted transport, its signals recorded.
struct Rig
{
    QSharedPointer<ScriptedInterface> line = QSharedPointer<ScriptedInterface>::create();
    TestProbe probe{line};
    SignalRecorder signals_heard{&probe, &QThread::staticMetaObject};

    // True once the worker reports the opening; commands posted after this reach a running worker.
    bool start()
    {
        probe.start();
        return signals_heard.wait_for(QStringLiteral("connection_established"));
    }

    bool settle() { return probe.settle(); }

    // Drops the opening's signal so rows compare only what the command under test caused.
    QStringList signal_names() const
    {
        QStringList names = signals_heard.names();
        names.removeAll(QStringLiteral("connection_established"));
        return names;
    }
};

// Records each call as "tag:history" and returns false, so it never reports a failure and only
// shows when and with what text the probe calls it.
class CountingMonitor : public BufMonitor
{
public:
    explicit CountingMonitor(QStringList *calls, QString tag) : calls(calls), tag(std::move(tag)) {}

    bool operator()(QString history) override
    {
        // Monitors run on the worker while the test reads the list from its own thread; the shared
        // lock guards the list across both instances.
        std::lock_guard<std::mutex> guard(lock());
        calls->append(tag + QLatin1Char(':') + history);
        return false;
    }

    // One function-local static mutex for every instance, created on first use.
    static std::mutex &lock()
    {
        static std::mutex shared;
        return shared;
    }

private:
    QStringList *calls;
    QString tag;
};

// Keeps only retry and callback lines, so a row's expected trace ignores all other log output.
QStringList exchange_log(const LogCapture &log)
{
    QStringList entries;
    for (const QString &message : log.messages()) {
        if (message.startsWith(QLatin1String("Empty reply:")) || message.startsWith(QLatin1String("Unexpected reply:"))
            || message.startsWith(QLatin1String("Executing callback")))
            entries.append(message);
    }
    return entries;
}

} // namespace

class TestProbe_ : public QObject
{
    Q_OBJECT

private slots:
    void talk_outcome_data();
    void talk_outcome();
    void identification_prefix_data();
    void identification_prefix();
    void raw_reply_without_line_feeds();
    void history_keeps_last_200_characters();
    void monitors_called_only_while_monitoring();
    void second_post_queued_behind_first_exchange();
    void post_answered_while_port_closed();
    void visits_number_exchanges_and_drop_the_queue();
    void stop_and_start_again();
    void stop_cuts_talk_short();
    void stop_right_after_post_data();
    void stop_right_after_post();
    void listen_until_check_says_stop();
    void stop_ends_endless_listen_after_next_read();
    void operations_logged();
    void abort_connection_once();
    void destroying_running_probe();
    void destroying_unstarted_probe_is_quiet();
    void framing_and_identity();
};

// Each row scripts answers in order, the verdicts the check returns in turn, whether an empty
// reply may be checked, the limit of empty tries, and expects a number of sends, signals and log
// lines. Empty and rejected replies count against separate limits: five empty tries by default,
// three rejections fixed. In "rejected then silent" one rejection costs 2/3 and one send, then
// five silent sends use up the untouched empty budget: 1 + 5 = 6 sends.
void TestProbe_::talk_outcome_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<Verdicts>("verdicts");
    QTest::addColumn<bool>("empty_ok");
    QTest::addColumn<int>("max_empty_tries");
    QTest::addColumn<int>("sends");
    QTest::addColumn<QStringList>("signal_names");
    QTest::addColumn<QStringList>("log");

    const QString good = QStringLiteral("Executing callback... good.");
    const QString called = QStringLiteral("Executing callback...");
    const auto empty = [](int left, int of) {
        return QStringLiteral("Empty reply: %1 / %2 attempts remaining.").arg(left).arg(of);
    };
    const auto unexpected = [](int left) {
        return QStringLiteral("Unexpected reply: %1 / 3 attempts remaining.").arg(left);
    };

    QTest::newRow("accepted at once") << QStringList{"#BM A*"} << Verdicts{true} << false << 5 << 1
                                      << QStringList{} << QStringList{good};
    QTest::newRow("silent device: five sends, no_reply alone")
        << QStringList{} << Verdicts{} << false << 5 << 5 << QStringList{"no_reply"}
        << QStringList{empty(4, 5), empty(3, 5), empty(2, 5), empty(1, 5), empty(0, 5)};
    // Three rejections use up the limit, so the fourth answer and verdict are never used: 3 sends.
    QTest::newRow("rejected three times: one unexpected_reply")
        << QStringList{"#BM A*", "#BM A*", "#BM A*", "#BM A*"} << Verdicts{false, false, false, true} << false << 5
        << 3 << QStringList{"unexpected_reply"}
        << QStringList{unexpected(2), called, unexpected(1), called, unexpected(0), called};
    QTest::newRow("rejected then silent: no_reply then unexpected_reply")
        << QStringList{"#BM A*"} << Verdicts{false} << false << 5 << 6
        << QStringList{"no_reply", "unexpected_reply"}
        << QStringList{unexpected(2), called, empty(4, 5), empty(3, 5), empty(2, 5), empty(1, 5), empty(0, 5)};
    QTest::newRow("empty reply, then accepted") << QStringList{"", "#BM A*"} << Verdicts{true} << false << 5 << 2
                                                << QStringList{} << QStringList{empty(4, 5), good};
    QTest::newRow("rejected, then accepted") << QStringList{"#BM A*", "#BM B*"} << Verdicts{false, true} << false
                                             << 5 << 2 << QStringList{} << QStringList{unexpected(2), called, good};
    // With empty replies allowed and a limit of 1, the single silent send ends the tries and the
    // check still runs, on an empty string.
    QTest::newRow("empty_ok: one send, check runs on nothing")
        << QStringList{} << Verdicts{true} << true << 1 << 1 << QStringList{} << QStringList{empty(0, 1), good};
    QTest::newRow("own limit of sends") << QStringList{} << Verdicts{} << false << 2 << 2 << QStringList{"no_reply"}
                                        << QStringList{empty(1, 2), empty(0, 2)};
}

void TestProbe_::talk_outcome()
{
    QFETCH(QStringList, answers);
    QFETCH(Verdicts, verdicts);
    QFETCH(bool, empty_ok);
    QFETCH(int, max_empty_tries);
    QFETCH(int, sends);
    QFETCH(QStringList, signal_names);
    QFETCH(QStringList, log);

    Rig rig;
    for (const QString &answer : answers)
        rig.line->script(answer);
    // The check returns these verdicts one by one.
    rig.probe.set_verdicts(verdicts);
    // Keeps the frame plain, so each send is exactly "#BM?COM*" with no identification in front.
    rig.probe.disable_auto_unlock();
    QVERIFY(rig.start());
    // Capture begins after the opening, so only this command's lines are compared.
    LogCapture captured;

    QVERIFY(rig.probe.post(QStringLiteral("?COM*"), empty_ok, max_empty_tries));
    QVERIFY(rig.settle());

    QCOMPARE(rig.line->talks().size(), sends);
    for (const ScriptedInterface::Exchange &exchange : rig.line->talks())
        QCOMPARE(exchange.command, QStringLiteral("#BM?COM*"));
    QCOMPARE(rig.signal_names(), signal_names);
    QCOMPARE(exchange_log(captured), log);
    if (empty_ok)
        QCOMPARE(rig.probe.checked(), QStringList{QString()});
}

// With auto-unlock on, the command is sent behind an identification command carrying the stored
// password, or a default one when none is stored, and the reply prefix pattern lets the
// identification's answer come before the "#SM " reply. With it off, the command goes alone and
// the pattern accepts only the reply's own start.
void TestProbe_::identification_prefix_data()
{
    QTest::addColumn<bool>("auto_unlock");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("on, default password") << true << QString() << "#SM?IDNF TOMBRAX*#SM?COM*"
                                          << ";\\*\\r[^*]*#[BS]M ";
    QTest::newRow("on, password from the settings") << true << "s3cr*t" << "#SM?IDNF s3cr*t*#SM?COM*"
                                                    << ";\\*\\r[^*]*#[BS]M ";
    QTest::newRow("off") << false << QString() << "#SM?COM*" << "#[BS]M ";
}

void TestProbe_::identification_prefix()
{
    QFETCH(bool, auto_unlock);
    QFETCH(QString, password);
    QFETCH(QString, command);
    QFETCH(QString, prefix);

    // The row's password is written or removed and synced before the probe starts, so the worker
    // reads the intended value.
    QSettings settings(QStringLiteral("OrvelSafety"), QStringLiteral("OrvelKQInstaller"));
    if (!password.isEmpty())
        settings.setValue(QStringLiteral("device_password"), password);
    else
        settings.remove(QStringLiteral("device_password"));
    settings.sync();

    QSharedPointer<ScriptedInterface> line = QSharedPointer<ScriptedInterface>::create();
    // The letter sets the middle of the frame: 'S' gives "#SM".
    TestProbe probe(line, 'S');
    SignalRecorder heard(&probe);
    QVERIFY(probe.is_connected() == false);
    probe.set_auto_unlock(auto_unlock);
    probe.start();
    QVERIFY(heard.wait_for(QStringLiteral("connection_established")));
    line->script(QStringLiteral("#SM COM=M*"));
    QVERIFY(probe.post(QStringLiteral("?COM*")));
    QTRY_VERIFY(probe.idle());

    // Removed again so no other test reads this password.
    settings.remove(QStringLiteral("device_password"));
    QCOMPARE(line->talks().size(), 1);
    QCOMPARE(line->talks().first().command, command);
    QCOMPARE(line->talks().first().prefix, prefix);
    // The reply's end is matched by a "*" pattern.
    QCOMPARE(line->talks().first().suffix, QStringLiteral("\\*"));
}

// The stored reply and the history keep the text as received; the raw bytes lose the line feeds,
// and the check is given that raw form.
void TestProbe_::raw_reply_without_line_feeds()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.line->script(QStringLiteral("\r\n#BM A=1*\r\n"));
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QVERIFY(rig.settle());

    const TestProbe::Snapshot seen = rig.probe.snapshot();
    QCOMPARE(seen.reply, QStringLiteral("\r\n#BM A=1*\r\n"));
    QCOMPARE(seen.raw, QByteArray("\r#BM A=1*\r"));
    QCOMPARE(seen.history, QStringLiteral("\r\n#BM A=1*\r\n"));
    QCOMPARE(rig.probe.checked(), QStringList{QStringLiteral("\r#BM A=1*\r")});
}

// 150 characters are kept whole; 10 more make 160, still under 200; then 300 more make 460 and
// only the last 200, all from the third reply, remain, while the reply itself stays complete.
void TestProbe_::history_keeps_last_200_characters()
{
    Rig rig;
    QVERIFY(rig.start());
    const QString first = QString(150, QLatin1Char('a'));
    QString second;
    // A repeating run of digits, so a wrong cut of the last 200 would show.
    for (int i = 0; i < 300; ++i)
        second.append(QLatin1Char(char('0' + i % 10)));

    rig.line->script(first);
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.probe.snapshot().history, first);

    rig.line->script(QStringLiteral("bbbbbbbbbb"));
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.probe.snapshot().history, first + QStringLiteral("bbbbbbbbbb"));

    rig.line->script(second);
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.probe.snapshot().history, second.right(200));
    QCOMPARE(rig.probe.snapshot().reply, second);
}

// Each monitor gets the whole history, not the last reply. While monitoring is off the history
// still grows, so the first call after it is back sees A, B and C together; after clear_monitors
// nothing is called and the count stays at 4.
void TestProbe_::monitors_called_only_while_monitoring()
{
    QStringList calls;
    Rig rig;
    rig.probe.add_monitor(QSharedPointer<CountingMonitor>::create(&calls, QStringLiteral("1")));
    rig.probe.add_monitor(QSharedPointer<CountingMonitor>::create(&calls, QStringLiteral("2")));
    QVERIFY(rig.start());
    const auto recorded = [&calls] {
        std::lock_guard<std::mutex> guard(CountingMonitor::lock());
        return calls;
    };

    rig.line->script(QStringLiteral("#BM A*"));
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QVERIFY(rig.settle());
    QCOMPARE(recorded(), QStringList({"1:#BM A*", "2:#BM A*"}));

    rig.probe.disable_monitoring();
    rig.line->script(QStringLiteral("#BM B*"));
    QVERIFY(rig.probe.post(QStringLiteral("?B*")));
    QVERIFY(rig.settle());
    QCOMPARE(recorded().size(), 2);
    QCOMPARE(rig.probe.snapshot().history, QStringLiteral("#BM A*#BM B*"));

    rig.probe.set_monitoring(true);
    rig.line->script(QStringLiteral("#BM C*"));
    QVERIFY(rig.probe.post(QStringLiteral("?C*")));
    QVERIFY(rig.settle());
    QCOMPARE(recorded().mid(2), QStringList({"1:#BM A*#BM B*#BM C*", "2:#BM A*#BM B*#BM C*"}));

    rig.probe.clear_monitors();
    rig.line->script(QStringLiteral("#BM D*"));
    QVERIFY(rig.probe.post(QStringLiteral("?D*")));
    QVERIFY(rig.settle());
    QCOMPARE(recorded().size(), 4);
}

// The first answer comes after 800 ms, yet both posts return within 300 ms: post only queues, and
// the exchanges run one after another in post order.
void TestProbe_::second_post_queued_behind_first_exchange()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.line->script(QStringLiteral("#BM A*"), 800);
    rig.line->script(QStringLiteral("#BM B*"));

    QElapsedTimer took;
    took.start();
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QVERIFY(rig.probe.post(QStringLiteral("?B*")));
    QVERIFY2(took.elapsed() < 300, qPrintable(QString::number(took.elapsed())));
    // The second waits in the queue until the first exchange has ended, checked.
    QVERIFY(rig.settle());
    QCOMPARE(rig.probe.checked(), QStringList({"#BM A*", "#BM B*"}));
}

void TestProbe_::post_answered_while_port_closed()
{
    // Never started: nothing can be sent, and the caller still hears that
    // the device did not answer, once per command, after the call.
    Rig rig;
    QElapsedTimer took;
    took.start();
    // Each of the three kinds of post fails at once without a running worker.
    QVERIFY(!rig.probe.post(QStringLiteral("?A*")));
    QVERIFY(!rig.probe.post_listening(QStringLiteral("?A*")));
    QVERIFY(!rig.probe.post_upgrade());
    QVERIFY(took.elapsed() < 100);
    // Nothing has been emitted by the time the posts return; the three no_reply signals come
    // later.
    QVERIFY(rig.signal_names().isEmpty());
    QVERIFY(rig.signals_heard.wait_for(QStringLiteral("no_reply"), 3));
    QCOMPARE(rig.signal_names(), (QStringList{"no_reply", "no_reply", "no_reply"}));

    // A failed open still reports the worker as connected; what is posted
    // then reaches the worker, which answers it without writing.
    rig.signals_heard.reset();
    rig.line->set_open_result(false);
    QVERIFY(rig.start());
    // The open was attempted once even though it failed.
    QCOMPARE(rig.line->opens(), 1);
    QVERIFY(rig.probe.is_connected());
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QVERIFY(rig.probe.post_listening(QStringLiteral("?A*")));
    QVERIFY(rig.signals_heard.wait_for(QStringLiteral("no_reply"), 2));
    QTest::qWait(50);
    QVERIFY(rig.line->talks().isEmpty());
    QVERIFY(rig.probe.listened().isEmpty());
    QCOMPARE(rig.signal_names(), (QStringList{"no_reply", "no_reply"}));
    rig.probe.stop();
}

// Each exchange announces the visit it belongs to. A is delayed 600 ms and has begun after 100 ms,
// so B waits in the queue; starting a new visit drops B, while A ends and C, posted in the new
// visit, is sent. B never begins, so only 0, first and second are announced.
void TestProbe_::visits_number_exchanges_and_drop_the_queue()
{
    Rig rig;
    QList<int> began;
    QStringList heard;
    QObject::connect(&rig.probe, &Probe::exchange_began, &rig.probe, [&](int visit) {
        began << visit;
        heard << QStringLiteral("began %1").arg(visit);
    });
    QObject::connect(&rig.probe, &Probe::no_reply, &rig.probe, [&] { heard << QStringLiteral("no_reply"); });
    QVERIFY(rig.start());
    // The opening is named with the visit current then.
    QCOMPARE(began, QList<int>{0});

    const int first = rig.probe.begin_visit();
    rig.line->script(QStringLiteral("#BM A*"), 600);
    rig.line->script(QStringLiteral("#BM B*"));
    rig.line->script(QStringLiteral("#BM C*"));
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QTest::qWait(100);
    // B waits behind A when the page is left: it is dropped, A still ends.
    QVERIFY(rig.probe.post(QStringLiteral("?B*")));
    const int second = rig.probe.begin_visit();
    QVERIFY(second > first);
    QVERIFY(rig.probe.post(QStringLiteral("?C*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.line->talks().size(), 2);
    QVERIFY(rig.line->talks().at(0).command.contains(QLatin1String("?A*")));
    QVERIFY(rig.line->talks().at(1).command.contains(QLatin1String("?C*")));
    QCOMPARE(began, (QList<int>{0, first, second}));

    // A command refused for its value is answered in its turn, as its visit's.
    rig.probe.wifi__set_ssid(QStringLiteral("net*work"));
    QVERIFY(rig.signals_heard.wait_for(QStringLiteral("unexpected_reply")));
    QCOMPARE(began.last(), second);
    QCOMPARE(rig.line->talks().size(), 2);
    rig.probe.stop();

    // Stopped: the answer to a command posted now is named with its visit
    // and comes after it.
    heard.clear();
    // After a stop the post fails, yet the caller still hears the new visit's begin and then
    // no_reply, in that order.
    const int third = rig.probe.begin_visit();
    QVERIFY(!rig.probe.post(QStringLiteral("?D*")));
    QTRY_COMPARE(heard, (QStringList{QStringLiteral("began %1").arg(third), QStringLiteral("no_reply")}));
}

void TestProbe_::stop_and_start_again()
{
    Rig rig;
    QVERIFY(rig.start());
    QCOMPARE(rig.line->opens(), 1);

    // A stop ends the thread and closes the transport but leaves is_connected true and emits
    // nothing, unlike abort_connection.
    rig.probe.stop();
    QVERIFY(!rig.probe.isRunning());
    QVERIFY(!rig.line->is_open());
    QVERIFY(rig.probe.is_connected());
    QTest::qWait(50);
    QCOMPARE(rig.signals_heard.names(), QStringList{"connection_established"});
    rig.probe.stop(); // not running: nothing

    rig.signals_heard.reset();
    QVERIFY(rig.start());
    // Each start opens the transport again.
    QCOMPARE(rig.line->opens(), 2);
    rig.line->script(QStringLiteral("#BM A*"));
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QVERIFY(rig.settle());
    QCOMPARE(rig.probe.checked(), QStringList{"#BM A*"});
    rig.probe.stop();
}

void TestProbe_::stop_cuts_talk_short()
{
    Rig rig;
    QVERIFY(rig.start());
    // The answer would come only after 10 s, so the stop must interrupt a send already in
    // progress.
    rig.line->script(QStringLiteral("#BM A*"), 10000);
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QTRY_COMPARE(rig.line->talks().size(), 1);

    QElapsedTimer took;
    took.start();
    rig.probe.stop();
    QVERIFY(took.elapsed() < 1000);
    // No new send starts once the stop has begun.
    QCOMPARE(rig.line->talks().size(), 1);
    // The interrupted exchange never reaches its check.
    QVERIFY(rig.probe.checked().isEmpty());
}

void TestProbe_::stop_right_after_post_data()
{
    QTest::addColumn<bool>("listen");

    QTest::newRow("talk") << false;
    QTest::newRow("listen") << true;
}

// A stop that follows a post at once may find the command not yet taken by
// the worker: it still returns, and the probe can be started again.
void TestProbe_::stop_right_after_post()
{
    QFETCH(bool, listen);

    Rig rig;
    // Twenty rounds give the stop many chances to land before or after the worker takes the
    // command.
    for (int round = 0; round < 20; ++round) {
        rig.signals_heard.reset();
        QVERIFY(rig.start());
        QVERIFY(listen ? rig.probe.post_listening(QStringLiteral("?A*")) : rig.probe.post(QStringLiteral("?A*")));
        std::atomic<bool> stopped{false};
        // Polls every 10 ms up to 3 s; if stop() has not returned by then, qFatal ends the process
        // instead of letting the run hang.
        std::thread watchdog([&stopped] {
            for (int waited = 0; waited < 3000 && !stopped; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!stopped)
                qFatal("stop() right after a post did not return");
        });
        rig.probe.stop();
        // Atomic because the watchdog thread reads it while this thread writes it.
        stopped = true;
        watchdog.join();
        QVERIFY(!rig.probe.isRunning());
        QVERIFY(!rig.line->is_open());
    }

    // The mailbox is empty again: a new start takes a new command normally.
    rig.signals_heard.reset();
    QVERIFY(rig.start());
    rig.line->script(QStringLiteral("#BM B*"));
    QVERIFY(rig.probe.post(QStringLiteral("?B*")));
    QVERIFY(rig.settle());
    QVERIFY(rig.probe.checked().endsWith(QStringLiteral("#BM B*")));
    rig.probe.stop();
}

void TestProbe_::listen_until_check_says_stop()
{
    Rig rig;
    QVERIFY(rig.start());
    // The listen ends on the read holding this text; later scripted answers stay unread.
    rig.probe.set_listen_end(QStringLiteral("FTP=14"));
    rig.line->script(QStringLiteral("FTP=2"));
    rig.line->script(QString());
    rig.line->script(QStringLiteral("FTP=14"));
    rig.line->script(QStringLiteral("never read"));

    QVERIFY(rig.probe.post_listening(QStringLiteral("SCGNUSBVER*")));
    QVERIFY(rig.settle());
    // A listen writes its framed command once without the exchange a talk makes, so no talk is
    // recorded.
    QCOMPARE(rig.line->writes(), QStringList{"#BMSCGNUSBVER*"});
    QVERIFY(rig.line->talks().isEmpty());
    // The first entry is followed by each read in order, the empty one included; nothing is read
    // after "FTP=14".
    QCOMPARE(rig.probe.listened(), QStringList({"true", "FTP=2", "", "FTP=14"}));
    // Empty reads add nothing to the history.
    QCOMPARE(rig.probe.snapshot().history, QStringLiteral("FTP=2FTP=14"));
    // A listen ended by its check emits no signal.
    QVERIFY(rig.signal_names().isEmpty());
}

void TestProbe_::stop_ends_endless_listen_after_next_read()
{
    Rig rig;
    QVERIFY(rig.start());
    // Nothing is scripted, so without a stop this listen would never end.
    QVERIFY(rig.probe.post_listening(QStringLiteral("SCGNUSBVER*")));
    QTRY_VERIFY(rig.probe.listened().size() >= 3);

    QElapsedTimer took;
    took.start();
    rig.probe.stop();
    QVERIFY2(took.elapsed() < 500, qPrintable(QString::number(took.elapsed())));
    QVERIFY(!rig.probe.isRunning());
}

void TestProbe_::operations_logged()
{
    Rig rig;
    QVERIFY(rig.start());
    LogCapture log;
    rig.probe.set_listen_end(QStringLiteral("end"));
    rig.line->script(QStringLiteral("#BM A*"));
    rig.line->script(QStringLiteral("end"));
    QVERIFY(rig.probe.post(QStringLiteral("?A*")));
    QVERIFY(rig.probe.post_listening(QStringLiteral("?B*")));
    QVERIFY(rig.probe.post_upgrade());
    QVERIFY(rig.settle());
    // One line per command, named by its kind, in the order posted.
    QCOMPARE(log.starting_with(QStringLiteral("Processing command")),
             QStringList({"Processing command TALK", "Processing command LISTEN", "Processing command UPGRADE"}));
}

void TestProbe_::abort_connection_once()
{
    {
        Rig unstarted;
        // Aborting a probe never started emits nothing.
        unstarted.probe.abort_connection();
        QTest::qWait(20);
        QVERIFY(unstarted.signals_heard.names().isEmpty());
    }

    Rig rig;
    QVERIFY(rig.start());
    rig.probe.abort_connection();
    QVERIFY(!rig.probe.isRunning());
    QVERIFY(!rig.line->is_open());
    // A second abort on a stopped probe adds no second connection_aborted.
    rig.probe.abort_connection();
    QTest::qWait(50);
    QCOMPARE(rig.signals_heard.names(), QStringList({"connection_established", "connection_aborted"}));
}

void TestProbe_::destroying_running_probe()
{
    QSharedPointer<ScriptedInterface> line = QSharedPointer<ScriptedInterface>::create();
    auto *probe = new TestProbe(line);
    SignalRecorder heard(probe, &QThread::staticMetaObject);
    probe->start();
    QVERIFY(heard.wait_for(QStringLiteral("connection_established")));

    LogCapture log;
    // Deleting a running probe closes the transport, logs once and emits connection_aborted once.
    delete probe;
    QVERIFY(!line->is_open());
    QCOMPARE(log.count(QStringLiteral("Probe successfully deleted")), 1);
    QVERIFY(heard.wait_for(QStringLiteral("connection_aborted")));
    QCOMPARE(heard.count(QStringLiteral("connection_aborted")), 1);
}

void TestProbe_::destroying_unstarted_probe_is_quiet()
{
    LogCapture log;
    {
        TestProbe probe(QSharedPointer<ScriptedInterface>::create());
    }
    // A probe that never started leaves no log line when destroyed.
    QVERIFY(log.messages().isEmpty());
}

void TestProbe_::framing_and_identity()
{
    TestProbe b(QSharedPointer<ScriptedInterface>::create(), 'B');
    // The frame is "#", the probe's letter and "M" in front of the text, which is kept as is,
    // leading space included.
    QCOMPARE(b.frame_command(QStringLiteral("?GPR6*")), QStringLiteral("#BM?GPR6*"));
    QCOMPARE(b.frame_command(QStringLiteral(" SPSW *")), QStringLiteral("#BM SPSW *"));
    QCOMPARE(b.port_name(), QStringLiteral("scripted"));
    QCOMPARE(b.name(), QStringLiteral("Area monitor"));
    QCOMPARE(b.serial(), QStringLiteral("0123456789"));
    QCOMPARE(b.model(), QStringLiteral("QTR-4417"));
    QCOMPARE(b.fw_version(), QStringLiteral("2.04"));
    QVERIFY(!b.is_connected());

    // Without a transport there is no port name and nothing can be posted.
    TestProbe none{QSharedPointer<BaseInterface>()};
    QCOMPARE(none.port_name(), QString());
    QVERIFY(!none.post(QStringLiteral("?A*")));

    // Types that travel in queued signals between the worker and the pages.
    const int modem = QMetaType::type("Probe::ModemType");
    QVERIFY(modem != QMetaType::UnknownType);
    QCOMPARE(modem, qMetaTypeId<Probe::ModemType>());
    QVERIFY(QMetaType::type("QSharedPointer<Probe>") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QVector<QSharedPointer<Probe> >") != QMetaType::UnknownType);
    // Pins the numeric values of the two modem types.
    QCOMPARE(int(Probe::ModemType::Mobile), 1);
    QCOMPARE(int(Probe::ModemType::Wifi), 2);
}

QTEST_GUILESS_MAIN(TestProbe_)
#include "tst_probe.moc"
