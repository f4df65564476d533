/*
 * Drives Probe's command methods through ProbeRig's scripted transport. For each call it compares
 * the command, prefix and suffix of every talk, the number of talks, and the result signals in
 * order. In check, scripted replies are used up one per talk. In commands, only the text written
 * is checked, plus the rule that a good reply gives a result that is not unexpected_reply.
 * alarm_mask_text tests AlarmMask on its own, without the rig. Results are read only after start()
 * and settle() both return true.
 */
#include "probe_rig.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Most checks use this regular expression for the reply prefix; the alarm mask check uses "MSK="
// instead.
const QString kDefaultPrefix = QStringLiteral("#[BS]M ");

// A reply the check rejects comes back on each of the three tries.
QStringList thrice(const QString &reply)
{
    // Each copy is used up by one talk. With fewer copies, the later tries would meet silence and
    // add no_reply, as the last row of check_data shows.
    return {reply, reply, reply};
}

// After three rejected replies, the only signal recorded is unexpected_reply.
const QStringList kRejected{QStringLiteral("unexpected_reply()")};

} // namespace

// Every reply check of the device, battery, security, alarm, clock and FTP
// commands, through the worker on a scripted transport: the command written,
// the reply prefix, how often it went out, and the signals in their order.
class TestDeviceChecks : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void commands_data();
    void commands();
    void alarm_mask_text_data();
    void alarm_mask_text();
};

void TestDeviceChecks::check_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("sends");
    QTest::addColumn<QStringList>("signals_heard");

    const Call battery = [](Probe &p) { p.battery__get_status(); };
    const QString bat = QStringLiteral("#BM?BATC*");
    // In form A, the number after ';' is a flag, and 1 reports charging.
    QTest::newRow("battery form A charging")
        << battery << QStringList{"#BM BAT=3.95;1*"} << bat << kDefaultPrefix << 1
        << QStringList{"battery__got_status(true, 3.95)"};
    QTest::newRow("battery form A not charging")
        << battery << QStringList{"\r\n#SM BAT=4.02;0*\r\n"} << bat << kDefaultPrefix << 1
        << QStringList{"battery__got_status(false, 4.02)"};
    // In form B, "(0.90) 1.20" gives false, "(4.10) 1.20" gives true and "(4.10) 0.50" gives
    // false. Charging is reported here only when both readings have an integer part above 0.
    QTest::newRow("battery form B integer part 0")
        << battery << QStringList{"#BM BAT=3.95; (0.90) 1.20*"} << bat << kDefaultPrefix << 1
        << QStringList{"battery__got_status(false, 3.95)"};
    QTest::newRow("battery form B charging")
        << battery << QStringList{"#BM BAT=3.95; (4.10) 1.20*"} << bat << kDefaultPrefix << 1
        << QStringList{"battery__got_status(true, 3.95)"};
    QTest::newRow("battery form B second reading below 1")
        << battery << QStringList{"#BM BAT=3.95; (4.10) 0.50*"} << bat << kDefaultPrefix << 1
        << QStringList{"battery__got_status(false, 3.95)"};
    // A voltage without decimals is rejected and asked again until the three tries run out.
    QTest::newRow("battery without decimals rejected")
        << battery << thrice("#BM BAT=3*") << bat << kDefaultPrefix << 3 << kRejected;
    // A flag too big for 32 bits makes the reply fail the check.
    QTest::newRow("battery flag beyond 32 bits rejected")
        << battery << thrice("#BM BAT=3.95;99999999999*") << bat << kDefaultPrefix << 3 << kRejected;
    // The first reply is rejected and the second accepted, so two sends; 3.70 is reported as 3.7.
    QTest::newRow("battery rejected once, then good")
        << battery << QStringList{"#BM BAT=?*", "#BM BAT=3.70;1*"} << bat << kDefaultPrefix << 2
        << QStringList{"battery__got_status(true, 3.7)"};

    const Call mode = [](Probe &p) { p.device__get_connection_mode(); };
    // 'M' gives two signals in this order, first the mode-specific one and then the mode number 1.
    QTest::newRow("mode mobile")
        << mode << QStringList{"#BM COM=M*"} << "#BM?COM*" << kDefaultPrefix << 1
        << QStringList{"device__mobile_mode()", "device__got_connection_mode(1)"};
    // An "#SM" prefix and a trailing CR LF are accepted too. 'W' maps to mode number 2.
    QTest::newRow("mode wifi")
        << mode << QStringList{"#SM COM=W*\r\n"} << "#BM?COM*" << kDefaultPrefix << 1
        << QStringList{"device__wifi_mode()", "device__got_connection_mode(2)"};
    QTest::newRow("mode unknown rejected")
        << mode << thrice("#BM COM=X*") << "#BM?COM*" << kDefaultPrefix << 3 << kRejected;

    const Call set_mode = [](Probe &p) { p.device__set_connection_mode(Probe::ModemType::Mobile); };
    // Setting mobile mode writes "COMM", and only "COM=OK" counts as success.
    QTest::newRow("set mode ok")
        << set_mode << QStringList{"#BM COM=OK*"} << "#BMSCOMM*" << kDefaultPrefix << 1
        << QStringList{"device__connection_mode_set()"};
    QTest::newRow("set mode refused")
        << set_mode << thrice("#BM ERR*") << "#BMSCOMM*" << kDefaultPrefix << 3 << kRejected;

    const Call hide = [](Probe &p) { p.security__hide_gpr(false); };
    QTest::newRow("hide registers ok")
        << hide << QStringList{"#BM HFTP=OK*"} << "#BMSHFTP0*" << kDefaultPrefix << 1
        << QStringList{"security__gpr_hidden_set()"};
    QTest::newRow("hide registers refused")
        << hide << thrice("#BM ERR*") << "#BMSHFTP0*" << kDefaultPrefix << 3 << kRejected;

    const Call password = [](Probe &p) { p.security__change_pwd(QStringLiteral("NEWPWD")); };
    // The check accepts "PSW0=" followed by the new password; "PSW=ERR" fails three times.
    QTest::newRow("device password changed")
        << password << QStringList{"#BM PSW0=NEWPWD*"} << "#BM SPSW NEWPWD*" << kDefaultPrefix << 1
        << QStringList{"security__password_changed()"};
    QTest::newRow("device password refused")
        << password << thrice("#BM PSW=ERR*") << "#BM SPSW NEWPWD*" << kDefaultPrefix << 3 << kRejected;

    const Call mask = [](Probe &p) { p.alarms__get_mask(); };
    // Mask replies use "MSK=" as prefix. Twelve letter positions follow, then optional " SMS" and
    // " NET". All of them set gives 0x3fff.
    QTest::newRow("mask all on")
        << mask << QStringList{"#BM MSK=AWLVPTCawlvp SMS NET*"} << "#BM?MSK*" << "MSK=" << 1
        << QStringList{"alarms__mask_received(0x3fff)"};
    QTest::newRow("mask all off")
        << mask << QStringList{"#BM MSK=------------*"} << "#BM?MSK*" << "MSK=" << 1
        << QStringList{"alarms__mask_received(0x0000)"};
    // 'A' in the first position sets bit 2 (0x0004).
    QTest::newRow("mask A only")
        << mask << QStringList{"#BM MSK=A-----------*"} << "#BM?MSK*" << "MSK=" << 1
        << QStringList{"alarms__mask_received(0x0004)"};
    // 'W' in the second position sets bit 0, and " NET" sets 0x2000.
    QTest::newRow("mask W and NET")
        << mask << QStringList{"#BM MSK=-W---------- NET*"} << "#BM?MSK*" << "MSK=" << 1
        << QStringList{"alarms__mask_received(0x2001)"};
    // " SMS" sets 0x1000.
    QTest::newRow("mask SMS only")
        << mask << QStringList{"#BM MSK=------------ SMS*"} << "#BM?MSK*" << "MSK=" << 1
        << QStringList{"alarms__mask_received(0x1000)"};
    // Not the device's form: no signal, and not asked again.
    QTest::newRow("mask NET before SMS")
        << mask << thrice("#BM MSK=------------ NET SMS*") << "#BM?MSK*" << "MSK=" << 1 << QStringList();
    // Eleven letters, one short of the twelve positions.
    QTest::newRow("mask missing a position")
        << mask << thrice("#BM MSK=AWLVPTCawlv*") << "#BM?MSK*" << "MSK=" << 1 << QStringList();
    // The first position holds 'W' where 'A' belongs.
    QTest::newRow("mask wrong letter")
        << mask << thrice("#BM MSK=WWLVPTCawlvp*") << "#BM?MSK*" << "MSK=" << 1 << QStringList();

    const Call datetime = [](Probe &p) { p.clock__get_datetime(); };
    const QString clk = QStringLiteral("#BM?CLK*");
    // The reply is time hh.mm.ss, then ';', then date dd.MM.yy.
    QTest::newRow("clock dots")
        << datetime << QStringList{"#BM CLK=19.14.05;14.12.26*"} << clk << kDefaultPrefix << 1
        << QStringList{"clock__got_datetime(2026-12-14 19:14:05)"};
    // The separators are not checked, only the digits.
    QTest::newRow("clock other separators")
        << datetime << QStringList{"#BM CLK=19:14:05;14/12/26*"} << clk << kDefaultPrefix << 1
        << QStringList{"clock__got_datetime(2026-12-14 19:14:05)"};
    // Two-digit year 94 becomes 2094 and 95 becomes 1995, which puts the century switch between
    // them.
    QTest::newRow("clock year 94")
        << datetime << QStringList{"#BM CLK=08.00.00;01.06.94*"} << clk << kDefaultPrefix << 1
        << QStringList{"clock__got_datetime(2094-06-01 08:00:00)"};
    QTest::newRow("clock year 95")
        << datetime << QStringList{"#BM CLK=08.00.00;01.06.95*"} << clk << kDefaultPrefix << 1
        << QStringList{"clock__got_datetime(1995-06-01 08:00:00)"};
    // Month 00 is taken as January and month 13 as December, so the month is clamped to 1..12.
    QTest::newRow("clock month 00")
        << datetime << QStringList{"#BM CLK=08.00.00;15.00.21*"} << clk << kDefaultPrefix << 1
        << QStringList{"clock__got_datetime(2021-01-15 08:00:00)"};
    QTest::newRow("clock month 13")
        << datetime << QStringList{"#BM CLK=08.00.00;15.13.21*"} << clk << kDefaultPrefix << 1
        << QStringList{"clock__got_datetime(2021-12-15 08:00:00)"};
    // An impossible time or date is still accepted in one send; the signal carries an invalid
    // date-time instead of a rejection.
    QTest::newRow("clock hour 25 invalid")
        << datetime << QStringList{"#BM CLK=25.00.00;01.01.20*"} << clk << kDefaultPrefix << 1
        << QStringList{"clock__got_datetime(invalid)"};
    QTest::newRow("clock 30 February invalid")
        << datetime << QStringList{"#BM CLK=12.00.00;30.02.20*"} << clk << kDefaultPrefix << 1
        << QStringList{"clock__got_datetime(invalid)"};
    // A one-digit year fails the check.
    QTest::newRow("clock one-digit year rejected")
        << datetime << thrice("#BM CLK=19.14.05;14.12.6*") << clk << kDefaultPrefix << 3 << kRejected;

    const Call automatic = [](Probe &p) { p.clock__get_auto_datetime(); };
    const QString gcs = QStringLiteral("#BM?GCS*");
    QTest::newRow("auto time off")
        << automatic << QStringList{"#BM GCS=M*"} << gcs << kDefaultPrefix << 1
        << QStringList{"clock__got_auto_datetime(false, 0)"};
    QTest::newRow("auto time negative")
        << automatic << QStringList{"#BM GCS=A:-3*"} << gcs << kDefaultPrefix << 1
        << QStringList{"clock__got_auto_datetime(true, -3)"};
    // A signed offset is accepted only with '-'; '+' fails the check.
    QTest::newRow("auto time plus sign rejected")
        << automatic << thrice("#BM GCS=A:+3*") << gcs << kDefaultPrefix << 3 << kRejected;
    // At most two digits are read, so 123 gives 12.
    QTest::newRow("auto time three digits cut to two")
        << automatic << QStringList{"#BM GCS=A:123*"} << gcs << kDefaultPrefix << 1
        << QStringList{"clock__got_auto_datetime(true, 12)"};
    // The fractional part is dropped, so -5.5 gives -5.
    QTest::newRow("auto time half hour cut")
        << automatic << QStringList{"#BM GCS=A:-5.5*"} << gcs << kDefaultPrefix << 1
        << QStringList{"clock__got_auto_datetime(true, -5)"};
    // 'A' comes first, yet the 'M' reply that follows decides the result.
    QTest::newRow("auto time by hand wins")
        << automatic << QStringList{"#BM GCS=A:2*\r\n#BM GCS=M*"} << gcs << kDefaultPrefix << 1
        << QStringList{"clock__got_auto_datetime(false, 0)"};

    QTest::newRow("ftp user name")
        << Call([](Probe &p) { p.ftp__get_username(); }) << QStringList{"#BM GPR3=4415*\r\n"} << "#BM?GPR3*"
        << kDefaultPrefix << 1 << QStringList{"ftp__got_username(\"4415\")"};
    QTest::newRow("ftp password empty")
        << Call([](Probe &p) { p.ftp__get_password(); }) << QStringList{"#BM GPR4=*"} << "#BM?GPR4*"
        << kDefaultPrefix << 1 << QStringList{"ftp__got_password(\"\")"};
    // Characters outside ASCII survive in the value.
    QTest::newRow("ftp server not ASCII")
        << Call([](Probe &p) { p.ftp__get_ip(); }) << QStringList{"#BM GPR5=ftp.città.it*"} << "#BM?GPR5*"
        << kDefaultPrefix << 1 << QStringList{"ftp__got_ip(\"ftp.città.it\")"};
    // The value runs to the last '*' on its own line, so "a*b*" gives "a*b" and the next line is
    // ignored.
    QTest::newRow("register value up to the last star of its line")
        << Call([](Probe &p) { p.ftp__get_username(); }) << QStringList{"#BM GPR3=a*b*\r\n#BM OK*"}
        << "#BM?GPR3*" << kDefaultPrefix << 1 << QStringList{"ftp__got_username(\"a*b\")"};
    // A reply for register 4 does not satisfy a query for register 5.
    QTest::newRow("other register rejected")
        << Call([](Probe &p) { p.ftp__get_ip(); }) << thrice("#BM GPR4=x*") << "#BM?GPR5*" << kDefaultPrefix
        << 3 << kRejected;

    // Commands whose check takes any reply.
    const QString error = QStringLiteral("#BM ERR*");
    QTest::newRow("set mask any reply")
        << Call([](Probe &p) { p.alarms__set_mask(AlarmMask::none()); }) << QStringList{error} << "#BMSMSK *"
        << kDefaultPrefix << 1 << QStringList{"alarms__mask_set()"};
    QTest::newRow("set date any reply")
        << Call([](Probe &p) { p.clock__set_date(QDate(2021, 3, 1)); }) << QStringList{error}
        << "#BMSCLD 01.03.21*" << kDefaultPrefix << 1 << QStringList{"clock__date_set()"};
    QTest::newRow("set time any reply")
        << Call([](Probe &p) { p.clock__set_time(QTime(8, 5, 9)); }) << QStringList{error} << "#BMSCLT 08.05.09*"
        << kDefaultPrefix << 1 << QStringList{"clock__time_set()"};
    QTest::newRow("set auto time any reply")
        << Call([](Probe &p) { p.clock__set_auto_datetime(true, 1); }) << QStringList{error}
        << "#BMSGCSA1.000000*" << kDefaultPrefix << 1 << QStringList{"clock__auto_datetime_set()"};
    QTest::newRow("ftp enable any reply")
        << Call([](Probe &p) { p.ftp__enable(); }) << QStringList{error} << "#BMSNETE*" << kDefaultPrefix << 1
        << QStringList{"ftp__enabled()"};
    QTest::newRow("ftp connect now any reply")
        << Call([](Probe &p) { p.ftp__connect_now(); }) << QStringList{error} << "#BMSCGN*" << kDefaultPrefix
        << 1 << QStringList{"ftp__connection_triggered()"};
    QTest::newRow("ftp set user any reply")
        << Call([](Probe &p) { p.ftp__set_username(QStringLiteral("4415")); }) << QStringList{error}
        << "#BMSGPR3 4415*" << kDefaultPrefix << 1 << QStringList{"ftp__username_set()"};
    QTest::newRow("ftp set password any reply")
        << Call([](Probe &p) { p.ftp__set_password(QStringLiteral("kvz3261")); }) << QStringList{error}
        << "#BMSGPR4 kvz3261*" << kDefaultPrefix << 1 << QStringList{"ftp__password_set()"};
    QTest::newRow("ftp set server any reply")
        << Call([](Probe &p) { p.ftp__set_ip(QStringLiteral("10.0.0.1")); }) << QStringList{error}
        << "#BMSGPR5 10.0.0.1*" << kDefaultPrefix << 1 << QStringList{"ftp__ip_set()"};

    // Silence: five sends, then no_reply alone.
    QTest::newRow("battery silent")
        << battery << QStringList() << bat << kDefaultPrefix << 5 << QStringList{"no_reply()"};
    // One rejected reply, then five silent sends, six in all; no_reply is recorded before
    // unexpected_reply.
    QTest::newRow("rejected, then silent")
        << mode << QStringList{"#BM COM=?*"} << "#BM?COM*" << kDefaultPrefix << 6
        << QStringList{"no_reply()", "unexpected_reply()"};
}

void TestDeviceChecks::check()
{
    QFETCH(Call, call);
    QFETCH(QStringList, replies);
    QFETCH(QString, sent);
    QFETCH(QString, prefix);
    QFETCH(int, sends);
    QFETCH(QStringList, signals_heard);

    ProbeRig rig;
    QVERIFY(rig.start());
    for (const QString &reply : replies)
        rig.line->script(reply);

    call(rig.probe);
    QVERIFY(rig.settle());

    const QList<ScriptedInterface::Exchange> talks = rig.line->talks();
    QCOMPARE(talks.size(), sends);
    // Every retry repeats the same command, prefix and suffix.
    for (const ScriptedInterface::Exchange &exchange : talks) {
        QCOMPARE(exchange.command, sent);
        QCOMPARE(exchange.prefix, prefix);
        QCOMPARE(exchange.suffix, QStringLiteral("\\*"));
    }
    QCOMPARE(rig.log.results(), signals_heard);
}

void TestDeviceChecks::commands_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("reply");

    QTest::newRow("mode mobile") << Call([](Probe &p) { p.device__set_connection_mode(Probe::ModemType::Mobile); })
                                 << "#BMSCOMM*" << "#BM OK*";
    QTest::newRow("mode wifi") << Call([](Probe &p) { p.device__set_connection_mode(Probe::ModemType::Wifi); })
                               << "#BMSCOMW*" << "#BM OK*";
    // A value that is neither mobile nor wifi still writes 'W'.
    QTest::newRow("mode other value")
        << Call([](Probe &p) { p.device__set_connection_mode(static_cast<Probe::ModemType>(3)); }) << "#BMSCOMW*" << "#BM OK*";
    QTest::newRow("hide on") << Call([](Probe &p) { p.security__hide_gpr(true); }) << "#BMSHFTP1*" << "#BM OK*";
    // An empty password goes out as a bare space, and the reply "PSW0=" with nothing after it is
    // accepted.
    QTest::newRow("empty device password") << Call([](Probe &p) { p.security__change_pwd(QString()); })
                                           << "#BM SPSW *" << "#BM PSW0=*";
    QTest::newRow("mask all on") << Call([](Probe &p) { p.alarms__set_mask(AlarmMask(0x3FFF)); })
                                 << "#BMSMSK WwAaPpVvLlTCSM*" << "#BM OK*";
    // 0x2005 sets bits 0, 2 and 13, which gives "WAM".
    QTest::newRow("mask some") << Call([](Probe &p) { p.alarms__set_mask(AlarmMask(0x2005)); }) << "#BMSMSK WAM*" << "#BM OK*";
    QTest::newRow("date end of year") << Call([](Probe &p) { p.clock__set_date(QDate(1999, 12, 31)); })
                                      << "#BMSCLD 31.12.99*" << "#BM OK*";
    QTest::newRow("time evening") << Call([](Probe &p) { p.clock__set_time(QTime(23, 59, 58)); })
                                  << "#BMSCLT 23.59.58*" << "#BM OK*";
    // When off, only 'M' is written and the offset does not appear.
    QTest::newRow("auto off") << Call([](Probe &p) { p.clock__set_auto_datetime(false, 5); }) << "#BMSGCSM*" << "#BM OK*";
    QTest::newRow("auto 12") << Call([](Probe &p) { p.clock__set_auto_datetime(true, 12); })
                             << "#BMSGCSA12.000000*" << "#BM OK*";
    QTest::newRow("auto -12") << Call([](Probe &p) { p.clock__set_auto_datetime(true, -12); })
                              << "#BMSGCSA-12.000000*" << "#BM OK*";
    // A half-hour offset keeps its fraction: -3.5 becomes "-3.500000".
    QTest::newRow("auto -3.5") << Call([](Probe &p) { p.clock__set_auto_datetime(true, -3.5f); })
                               << "#BMSGCSA-3.500000*" << "#BM OK*";
    // These rows bracket the accepted offset at -12 to 12. 12.5 and -13 are dropped, even with
    // automatic time off, and so is NaN; nothing is written.
    QTest::newRow("auto 12.5 dropped") << Call([](Probe &p) { p.clock__set_auto_datetime(true, 12.5f); })
                                       << QString() << "#BM OK*";
    QTest::newRow("auto off -13 dropped") << Call([](Probe &p) { p.clock__set_auto_datetime(false, -13); })
                                          << QString() << "#BM OK*";
    QTest::newRow("auto NaN dropped")
        << Call([](Probe &p) { p.clock__set_auto_datetime(true, std::numeric_limits<float>::quiet_NaN()); })
        << QString() << "#BM OK*";
    QTest::newRow("ftp empty user") << Call([](Probe &p) { p.ftp__set_username(QString()); }) << "#BMSGPR3 *" << "#BM OK*";
    // Values go out as given; only what would end the command is refused
    // (tst_hardening).
    QTest::newRow("ftp password unchanged")
        << Call([](Probe &p) { p.ftp__set_password(QStringLiteral("p\"w,%1ä")); }) << "#BMSGPR4 p\"w,%1ä*" << "#BM OK*";
}

// The bodies as written, for the arguments that matter; a good reply each.
void TestDeviceChecks::commands()
{
    QFETCH(Call, call);
    QFETCH(QString, sent);
    QFETCH(QString, reply);

    ProbeRig rig;
    QVERIFY(rig.start());
    rig.line->script(reply);
    call(rig.probe);
    QVERIFY(rig.settle());

    // An empty expected command means nothing may be written and no signal may follow.
    QCOMPARE(rig.commands(), sent.isEmpty() ? QStringList() : QStringList{sent});
    if (sent.isEmpty())
        QCOMPARE(rig.log.results(), QStringList());
    else
        QVERIFY2(!rig.log.results().isEmpty() && !rig.log.results().contains(QStringLiteral("unexpected_reply()")),
                 qPrintable(rig.log.results().join(QLatin1Char(' '))));
}

void TestDeviceChecks::alarm_mask_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("before");
    QTest::addColumn<quint32>("after");
    QTest::addColumn<QString>("letters");

    // Empty text turns all twelve letter positions on and clears SMS and NET, whatever was set
    // before.
    QTest::newRow("empty text: twelve on, words off") << "" << 0u << 0x0FFFu << "WwAaPpVvLlTC";
    // SMS and NET set beforehand are cleared because the text does not name them.
    QTest::newRow("twelve letters") << "AWLVPTCawlvp" << 0x3000u << 0x0FFFu << "WwAaPpVvLlTC";
    QTest::newRow("all on") << "AWLVPTCawlvp SMS NET" << 0u << 0x3FFFu << "WwAaPpVvLlTCSM";
    QTest::newRow("all off clears") << "------------" << 0x3FFFu << 0u << "";
    QTest::newRow("last position only") << "-----------p" << 0u << 0x0020u << "p";
    // Only the two given positions are cleared (W at bit 0, A at bit 2); the missing ten are
    // turned on, which gives 0x0ffa.
    QTest::newRow("short text: the rest on") << "--" << 0u << 0x0FFAu << "waPpVvLlTC";
    // Bits above 13 are left as they were; only " NET" adds 0x2000.
    QTest::newRow("upper bits kept") << "------------ NET" << 0xC0000000u << 0xC0002000u << "M";
}

void TestDeviceChecks::alarm_mask_text()
{
    QFETCH(QString, text);
    QFETCH(quint32, before);
    QFETCH(quint32, after);
    QFETCH(QString, letters);

    AlarmMask mask(before);
    mask.set_from_text(text);
    QCOMPARE(mask.value(), after);
    QCOMPARE(mask.to_letters(), letters);
    // A default mask is 0, and none() gives no letters.
    QCOMPARE(AlarmMask().value(), 0u);
    QCOMPARE(AlarmMask::none().to_letters(), QString());
}

QTEST_GUILESS_MAIN(TestDeviceChecks)
#include "tst_device_checks.moc"
