#include "hostile_replies.h"
#include "log_capture.h"
#include "pty_rig.h"
#include "sim_rig.h"

#include <QElapsedTimer>
#include <QtTest>

// Hostile and unlucky input: replies that crashed or froze the worker, values
// that would have made the device run a command nobody sent, reactions that
// post from the worker thread.
class TestHardening : public QObject
{
    Q_OBJECT

private slots:
    void hostile_reply_data();
    void hostile_reply();
    void refused_value_data();
    void refused_value();
    void post_from_the_worker_data();
    void post_from_the_worker();
};

void TestHardening::hostile_reply_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("answers");
    QTest::addColumn<QStringList>("expected");

    const Call ssid = [](Probe &p) { p.wifi__get_ssid(); };
    // Crashes: the worker's stack overflowed in the pattern search.
    QTest::newRow("register value of 4 KB of 0xFF bytes")
        << ssid << hostile::register_of_ff() << 1
        << QStringList{QStringLiteral("wifi__got_ssid(\"%1\")").arg(QString(4096, QChar::ReplacementCharacter))};
    QTest::newRow("register value of 10 KB of A")
        << ssid << hostile::register_of_a() << 1
        << QStringList{QStringLiteral("wifi__got_ssid(\"%1\")").arg(QString(10 * 1024, QLatin1Char('A')))};
    // The two above overflowed the stack under AddressSanitizer, as they
    // would a 1 MB thread stack; a plain build here needed a longer reply.
    QTest::newRow("register value of 64 KB")
        << ssid << "#BM GPR6=" + QByteArray(64 * 1024, 'A') + "*\r\n" << 1
        << QStringList{QStringLiteral("wifi__got_ssid(\"%1\")").arg(QString(64 * 1024, QLatin1Char('A')))};
    QTest::newRow("Wi-Fi status answer of 100 KB")
        << Call([](Probe &p) { p.wifi__check_connection_status(); }) << hostile::wifi_status_100k() << 1
        << QStringList{"wifi__connected()"};
    // Freezes: the letters-in-order patterns backtracked for many seconds.
    QTest::newRow("SIM presence, NOT INSERTE 16 times")
        << Call([](Probe &p) { p.mobile__check_sim_presence(); }) << hostile::sim_not_inserte() << 1
        << QStringList{"mobile__sim_present()"};
    QTest::newRow("module status, MDM= 150 times")
        << Call([](Probe &p) { p.modem__get_status(); }) << hostile::mdm_150() << 3
        << QStringList{"unexpected_reply()"};
}

void TestHardening::hostile_reply()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, reply);
    QFETCH(int, answers);
    QFETCH(QStringList, expected);

    PtyRig rig;
    QVERIFY(rig.start());
    for (int i = 0; i < answers; ++i)
        rig.device.answer_next_write(reply);
    QElapsedTimer took;
    took.start();
    call(rig.probe);
    QVERIFY(rig.settle(30000));
    QCOMPARE(rig.log.results(), expected);
    // Each answer comes at once; the checks add next to nothing.
    QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
}

void TestHardening::refused_value_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("value");

    const auto row = [](const char *name, const QString &value, const Call &call) {
        QTest::newRow(name) << call << value;
    };
    // The network name that made a device reboot and store "Guest".
    const QString ssid = QStringLiteral("Guest*#BMSREBOOT");
    row("SSID with a second command", ssid, [ssid](Probe &p) { p.wifi__set_ssid(ssid); });
    // A password holding "*" was logged in part.
    const QString wifi_pwd = QStringLiteral("s3cr*et");
    row("Wi-Fi password with *", wifi_pwd, [wifi_pwd](Probe &p) { p.wifi__set_password(wifi_pwd); });
    row("Wi-Fi address with a line feed", "10.0.0.7\n", [](Probe &p) { p.wifi__set_ip("10.0.0.7\n"); });
    row("Wi-Fi port with a carriage return", "2000\r", [](Probe &p) { p.wifi__set_port("2000\r"); });
    row("FTP user with #", "us#er", [](Probe &p) { p.ftp__set_username("us#er"); });
    row("FTP password with *", "ftp*pw", [](Probe &p) { p.ftp__set_password("ftp*pw"); });
    row("FTP server with a command", "host*#BMSREBOOT*", [](Probe &p) { p.ftp__set_ip("host*#BMSREBOOT*"); });
    row("APN with *", "web*it", [](Probe &p) { p.mobile__set_apn("web*it"); });
    row("APN user with #", "u#1", [](Probe &p) { p.mobile__set_username("u#1"); });
    row("APN password with a line feed", "apn\npw", [](Probe &p) { p.mobile__set_password("apn\npw"); });
    row("SMS number with *", "+39*333", [](Probe &p) { p.mobile__set_sms("+39*333"); });
    row("PIN with *", "12*4", [](Probe &p) { p.mobile__send_sim_pin("12*4"); });
    row("new PIN behind a PUK with #", "43#1", [](Probe &p) { p.mobile__send_sim_puk("12345678", "43#1"); });
    row("PIN request off, PIN with a line feed", "13\n7", [](Probe &p) { p.mobile__disable_pin("13\n7"); });
    row("UC20 password with *", "pdp*pw",
        [](Probe &p) { p.mobile__UC20__configure_pdp("apn", "user", "pdp*pw"); });
    row("TC63i APN with #", "web#", [](Probe &p) { p.mobile__TC63i__set_apn("web#"); });
    row("TC63i password with *", "tc*pw", [](Probe &p) { p.mobile__TC63i__set_pwd("tc*pw"); });
    row("device password with a second command", "N3W*#BMSREBOOT",
        [](Probe &p) { p.security__change_pwd("N3W*#BMSREBOOT"); });
}

// Nothing reaches the device, the page hears unexpected_reply() as for a
// refused reply, and the log names the command but never the value.
void TestHardening::refused_value()
{
    QFETCH(Call, call);
    QFETCH(QString, value);

    SimRig rig;
    QVERIFY(rig.start());
    const devsim::DeviceState before = rig.device.state();
    LogCapture log;
    call(rig.probe);
    QVERIFY(rig.log.wait_for(QStringLiteral("unexpected_reply"), 2000));
    QVERIFY(rig.settle());
    QTest::qWait(300);

    QCOMPARE(rig.log.results(), QStringList{"unexpected_reply()"});
    QCOMPARE(rig.device.received(), QByteArray());
    QCOMPARE(rig.device.restarts(), 0);
    QCOMPARE(rig.device.state().gpr, before.gpr);
    QCOMPARE(rig.device.state().password, before.password);
    QCOMPARE(log.starting_with(QStringLiteral("WARNING: value")).size(), 1);
    for (const QString &message : log.messages()) {
        QVERIFY2(!message.contains(value), qPrintable(message));
        // Not even the part before the first "*".
        QVERIFY2(value.size() < 4 || !message.contains(value.left(4)), qPrintable(message));
    }
    // The probe goes on: the next command is sent and answered.
    rig.probe.wifi__get_ssid();
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.received(), QByteArray("#BM?GPR6*"));
}

void TestHardening::post_from_the_worker_data()
{
    QTest::addColumn<Call>("reaction");

    QTest::newRow("talk") << Call([](Probe &p) { p.wifi__get_ip(); });
    QTest::newRow("listen") << Call([](Probe &p) { p.ftp__follow_sync_sequence(); });
    QTest::newRow("upgrade") << Call([](Probe &p) { p.firmware__update(QStringLiteral("firmwares"), 2, 4); });
}

// A reaction connected without a receiver in the GUI thread runs in the
// worker; the command it posts there is refused instead of waiting for ever
// on the mailbox the worker itself holds.
void TestHardening::post_from_the_worker()
{
    QFETCH(Call, reaction);

    ProbeRig rig;
    rig.line->script(QStringLiteral("#BM GPR6=lab*"));
    QVERIFY(rig.start());
    LogCapture log;
    QObject::connect(&rig.probe, &Probe::wifi__got_ssid, [&rig, reaction] { reaction(rig.probe); });
    rig.probe.wifi__get_ssid();
    QVERIFY(rig.settle(5000));
    QCOMPARE(rig.log.results(), QStringList{"wifi__got_ssid(\"lab\")"});
    QCOMPARE(log.count(QStringLiteral("WARNING: command posted from the probe's own worker thread, not sent")), 1);
    // Only the reading of the network name ran.
    QCOMPARE(log.starting_with(QStringLiteral("Processing command")), QStringList{"Processing command TALK"});

    // Still a working probe, and stop() returns.
    rig.line->script(QStringLiteral("#BM GPR6=lab*"));
    rig.probe.disconnect(&rig.probe, &Probe::wifi__got_ssid, nullptr, nullptr);
    rig.probe.wifi__get_ssid();
    QVERIFY(rig.settle(5000));
    QCOMPARE(rig.line->talks().size(), 2);
    QElapsedTimer stopping;
    stopping.start();
    rig.probe.stop();
    QVERIFY(stopping.elapsed() < 1000);
}

QTEST_GUILESS_MAIN(TestHardening)
#include "tst_hardening.moc"
