/*
 * Runs Probe commands against the simulated area monitor and checks two things: the exact bytes
 * the device received, and the result signals that the rig's log recorded. exchange_data gives one
 * row per command, with the device's letter, a Call on the Probe, the expected bytes and the
 * expected signals. exchange builds a fresh SimRig for each row. The other slots cover cases a
 * single row cannot express: an identification request sent ahead of a command, a non-ASCII
 * password that must not show in the log, a clock that keeps running, and replies the device
 * rejects.
 */
#include "log_capture.h"
#include "probe_rig.h"
#include "sim_rig.h"

#include <QtTest>

// The device, battery, security, alarm, clock and FTP commands on the wire,
// against the simulated area monitor: the bytes written, the device's own
// answers turned into signals.
class TestDeviceWire : public QObject
{
    Q_OBJECT

private slots:
    void exchange_data();
    void exchange();
    void identification_prefix_in_the_same_write();
    void register_value_round_trip_and_masked_log();
    void clock_round_trip();
    void rejected_reply_sent_three_times();
    void rejected_twice_then_accepted();
};

void TestDeviceWire::exchange_data()
{
    // The letter goes into DeviceState.letter. Rows with 'S' expect each written command to begin
    // "#S" instead of "#B", so the prefix follows the simulated device.
    QTest::addColumn<char>("letter");
    // A Call receives the rig's Probe and issues exactly one command on it.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QStringList>("signals_heard");

    // The reply values come from the simulator's default state, since exchange changes nothing in
    // it but the letter.
    QTest::newRow("battery") << 'B' << Call([](Probe &p) { p.battery__get_status(); }) << QByteArray("#BM?BATC*")
                             << QStringList{"battery__got_status(false, 3.95)"};
    // Reading the connection mode yields two signals, the mode-specific one first and then the
    // numbered mode.
    QTest::newRow("mode, letter S") << 'S' << Call([](Probe &p) { p.device__get_connection_mode(); })
                                    << QByteArray("#SM?COM*")
                                    << QStringList{"device__mobile_mode()", "device__got_connection_mode(1)"};
    QTest::newRow("set mode wifi") << 'B'
                                   << Call([](Probe &p) { p.device__set_connection_mode(Probe::ModemType::Wifi); })
                                   << QByteArray("#BMSCOMW*") << QStringList{"device__connection_mode_set()"};
    QTest::newRow("hide registers, letter S") << 'S' << Call([](Probe &p) { p.security__hide_gpr(true); })
                                              << QByteArray("#SMSHFTP1*") << QStringList{"security__gpr_hidden_set()"};
    // Unlike most setters, the password command has a space before its value, so "N3W" is written
    // as " SPSW N3W".
    QTest::newRow("device password") << 'B' << Call([](Probe &p) { p.security__change_pwd(QStringLiteral("N3W")); })
                                     << QByteArray("#BM SPSW N3W*") << QStringList{"security__password_changed()"};
    QTest::newRow("read mask") << 'B' << Call([](Probe &p) { p.alarms__get_mask(); }) << QByteArray("#BM?MSK*")
                               << QStringList{"alarms__mask_received(0x3fff)"};
    // An empty mask still writes the space after MSK, followed directly by the terminator.
    QTest::newRow("all alarms off") << 'B' << Call([](Probe &p) { p.alarms__set_mask(AlarmMask::none()); })
                                    << QByteArray("#BMSMSK *") << QStringList{"alarms__mask_set()"};
    QTest::newRow("mask written back") << 'B' << Call([](Probe &p) { p.alarms__set_mask(AlarmMask(0x3FFF)); })
                                       << QByteArray("#BMSMSK WwAaPpVvLlTCSM*") << QStringList{"alarms__mask_set()"};
    // Dates are written as day, month and two-digit year, separated by dots.
    QTest::newRow("date") << 'B' << Call([](Probe &p) { p.clock__set_date(QDate(2021, 3, 1)); })
                          << QByteArray("#BMSCLD 01.03.21*") << QStringList{"clock__date_set()"};
    // Each time field is padded to two digits: 8, 5, 9 becomes 08.05.09.
    QTest::newRow("time") << 'B' << Call([](Probe &p) { p.clock__set_time(QTime(8, 5, 9)); })
                          << QByteArray("#BMSCLT 08.05.09*") << QStringList{"clock__time_set()"};
    // The offset is printed with six decimals, so -3.5f becomes "-3.500000" after the automatic
    // flag.
    QTest::newRow("automatic time") << 'B' << Call([](Probe &p) { p.clock__set_auto_datetime(true, -3.5f); })
                                    << QByteArray("#BMSGCSA-3.500000*") << QStringList{"clock__auto_datetime_set()"};
    // When the clock is set by hand, the offset argument (2 here) is not written at all.
    QTest::newRow("clock by hand") << 'B' << Call([](Probe &p) { p.clock__set_auto_datetime(false, 2); })
                                   << QByteArray("#BMSGCSM*") << QStringList{"clock__auto_datetime_set()"};
    QTest::newRow("read automatic time") << 'B' << Call([](Probe &p) { p.clock__get_auto_datetime(); })
                                         << QByteArray("#BM?GCS*")
                                         << QStringList{"clock__got_auto_datetime(false, 0)"};
    // An empty user name still writes register 3 with a trailing space. The read row below returns
    // it as an empty string.
    QTest::newRow("empty ftp user") << 'B' << Call([](Probe &p) { p.ftp__set_username(QString()); })
                                    << QByteArray("#BMSGPR3 *") << QStringList{"ftp__username_set()"};
    QTest::newRow("empty ftp user read") << 'B' << Call([](Probe &p) { p.ftp__get_username(); })
                                         << QByteArray("#BM?GPR3*") << QStringList{"ftp__got_username(\"\")"};
    QTest::newRow("ftp server") << 'B' << Call([](Probe &p) { p.ftp__set_ip(QStringLiteral("ftp.example.org")); })
                                << QByteArray("#BMSGPR5 ftp.example.org*") << QStringList{"ftp__ip_set()"};
    QTest::newRow("ftp on") << 'B' << Call([](Probe &p) { p.ftp__enable(); }) << QByteArray("#BMSNETE*")
                            << QStringList{"ftp__enabled()"};
    QTest::newRow("connect now") << 'B' << Call([](Probe &p) { p.ftp__connect_now(); }) << QByteArray("#BMSCGN*")
                                 << QStringList{"ftp__connection_triggered()"};
}

// Each row gets its own DeviceState and SimRig, so received() and the log hold only that row's
// traffic.
void TestDeviceWire::exchange()
{
    QFETCH(char, letter);
    QFETCH(Call, call);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, signals_heard);

    devsim::DeviceState state;
    state.letter = letter;
    SimRig rig(state);
    // If the simulated port fails to start, its errorString is shown.
    QVERIFY2(rig.start(), qPrintable(rig.device.errorString()));

    call(rig.probe);
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.received(), written);
    QCOMPARE(rig.log.results(), signals_heard);
}

// With start(true), the identification request arrives just before the first command, in the same
// received bytes. Only the battery result is logged as a signal.
void TestDeviceWire::identification_prefix_in_the_same_write()
{
    SimRig rig;
    QVERIFY(rig.start(true));
    rig.probe.battery__get_status();
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.received(), QByteArray("#BM?IDNF TOMBRAX*#BM?BATC*"));
    QCOMPARE(rig.log.results(), QStringList{"battery__got_status(false, 3.95)"});
}

// The password goes out as UTF-8, is stored in the device's register 4 as the same QString, and is
// read back unchanged.
void TestDeviceWire::register_value_round_trip_and_masked_log()
{
    SimRig rig;
    QVERIFY(rig.start());
    // LogCapture collects the log messages emitted while it exists. Here that covers the two
    // password commands.
    LogCapture log;
    const QString secret = QStringLiteral("pässwörd€");

    rig.probe.ftp__set_password(secret);
    rig.probe.ftp__get_password();
    QVERIFY(rig.settle());

    QCOMPARE(rig.device.received(), QByteArray("#BMSGPR4 ") + secret.toUtf8() + "*#BM?GPR4*");
    QCOMPARE(rig.device.state().gpr[4], secret);
    QCOMPARE(rig.log.results(),
             (QStringList{"ftp__password_set()", QStringLiteral("ftp__got_password(\"%1\")").arg(secret)}));
    // No message may contain the start of the secret.
    for (const QString &message : log.messages())
        QVERIFY2(!message.contains(QStringLiteral("pässw")), qPrintable(message));
    // The request is still logged, but with its value replaced by asterisks.
    QVERIFY(!log.starting_with(QStringLiteral("Request: \"#BMSGPR4 ***")).isEmpty());
}

void TestDeviceWire::clock_round_trip()
{
    SimRig rig;
    QVERIFY(rig.start());
    rig.probe.clock__set_date(QDate(2021, 3, 1));
    rig.probe.clock__set_time(QTime(23, 59, 58));
    rig.probe.clock__get_datetime();
    QVERIFY(rig.settle());

    const QStringList results = rig.log.results();
    QCOMPARE(results.size(), 3);
    QCOMPARE(results.mid(0, 2), (QStringList{"clock__date_set()", "clock__time_set()"}));
    // The device's clock runs on from what was set.
    const QStringList read_back{"clock__got_datetime(2021-03-01 23:59:58)", "clock__got_datetime(2021-03-01 23:59:59)",
                                "clock__got_datetime(2021-03-02 00:00:00)"};
    // The simulated clock may tick between the set and the read, so the read may be up to two
    // seconds later. The last accepted value crosses midnight.
    QVERIFY2(read_back.contains(results.at(2)), qPrintable(results.at(2)));
}

// rejectNext(3) makes the device reject the next three commands. The probe sends the same command
// three times, then gives up with unexpected_reply.
void TestDeviceWire::rejected_reply_sent_three_times()
{
    SimRig rig;
    QVERIFY(rig.start());
    rig.device.rejectNext(3);
    rig.probe.device__get_connection_mode();
    QVERIFY(rig.settle());

    QCOMPARE(rig.device.received(), QByteArray("#BM?COM*#BM?COM*#BM?COM*"));
    QCOMPARE(rig.log.results(), QStringList{"unexpected_reply()"});

    // The next command is taken as usual.
    rig.probe.device__get_connection_mode();
    QVERIFY(rig.settle());
    // The log keeps earlier results, so the old unexpected_reply stays first.
    QCOMPARE(rig.log.results(),
             (QStringList{"unexpected_reply()", "device__mobile_mode()", "device__got_connection_mode(1)"}));
}

// With two rejections, the third attempt is accepted. The command is counted three times in
// commands(), and only the normal result is logged.
void TestDeviceWire::rejected_twice_then_accepted()
{
    SimRig rig;
    QVERIFY(rig.start());
    rig.device.rejectNext(2);
    rig.probe.ftp__get_username();
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.commands().size(), 3);
    QCOMPARE(rig.log.results(), QStringList{"ftp__got_username(\"\")"});
}

QTEST_GUILESS_MAIN(TestDeviceWire)
#include "tst_device_wire.moc"
