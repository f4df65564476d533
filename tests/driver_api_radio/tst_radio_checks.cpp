/*
 * Each row scripts the device's replies, starts the rig, calls one command slot and compares the
 * signals heard with the expected list. It also checks that every send had the framed command
 * "#BM" plus the row's body and waited with the row's prefix and suffix patterns. Rows with
 * rejected replies script the reply three times and expect a single unexpected_reply, because a
 * rejected reply is retried. Two extra tests check a silent device and the signals that only pages
 * and listeners connect to.
 */
#include "probe_rig.h"

#include <QtTest>

// The Wi-Fi, modem, SIM, mobile network and data-connection commands of the
// probe on a scripted transport: the command each slot frames, the reply
// patterns it waits for, and what its check makes of the replies.

namespace {

// The default reply patterns: a "#BM " or "#SM " header and a closing '*', written as regular
// expressions.
const QString kPrefix = QStringLiteral("#[BS]M ");
const QString kSuffix = QStringLiteral("\\*");
// The same header with no blank, for modem answers.
const QString kModemPrefix = QStringLiteral("#[BS]M");
// The modem's "OK", or the device's own answer while its modem is off.
const QString kAttemptsSuffix = QStringLiteral("(?:OK|\\*\\*\\* OFF\\*)");

// A rejected reply is sent again: three tries in all.
QStringList thrice(const QString &reply)
{
    return {reply, reply, reply};
}

QStringList thrice(const QStringList &signals_of_one_try)
{
    // For checks that emit on every try, even when the reply is rejected; the three tries are
    // followed by the final unexpected_reply.
    return signals_of_one_try + signals_of_one_try + signals_of_one_try + QStringList{"unexpected_reply()"};
}

// Slots no page calls are reached by name, as such a caller would.
Call by_name(const char *slot)
{
    // `QVERIFY` inside the lambda fails the running test if no slot by that name can be called.
    return [slot](Probe &probe) { QVERIFY(QMetaObject::invokeMethod(&probe, slot, Qt::DirectConnection)); };
}

// The signals of one command.
QStringList signals_of(ProbeRig &rig, const Call &call)
{
    // The log is cleared first, so only this command's signals are compared.
    rig.log.clear();
    call(rig.probe);
    if (!rig.settle())
        return {"(worker still busy)"};
    return rig.log.results();
}

void add_columns()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
}

void row(const char *name, const Call &call, const QStringList &replies, const QString &body,
         const QStringList &expected, const QString &prefix = kPrefix, const QString &suffix = kSuffix)
{
    QTest::newRow(name) << call << replies << body << expected << prefix << suffix;
}

} // namespace

class TestRadioChecks : public QObject
{
    Q_OBJECT

private slots:
    void wifi_data();
    void wifi() { run_row(); }
    void modem_data();
    void modem() { run_row(); }
    void sim_data();
    void sim() { run_row(); }
    void network_data();
    void network() { run_row(); }
    void data_connection_data();
    void data_connection() { run_row(); }
    void silent_device_gives_no_reply_alone();
    void signals_without_a_command_are_declared();

private:
    void run_row();
};

void TestRadioChecks::run_row()
{
    QFETCH(Call, call);
    QFETCH(QStringList, replies);
    QFETCH(QString, body);
    QFETCH(QStringList, expected);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);

    ProbeRig rig;
    // Replies are scripted before the start, so they are served to the sends in order.
    for (const QString &reply : replies)
        rig.line->script(reply);
    QVERIFY(rig.start());

    QCOMPARE(signals_of(rig, call), expected);
    // Each reply was used by one send of the same command.
    const QList<ScriptedInterface::Exchange> talks = rig.line->talks();
    // The number of sends must equal the number of scripted replies: one send for an accepted
    // reply, three for a rejected one.
    QCOMPARE(talks.size(), replies.size());
    for (const ScriptedInterface::Exchange &talk : talks) {
        QCOMPARE(talk.command, QStringLiteral("#BM") + body);
        QCOMPARE(talk.prefix, prefix);
        QCOMPARE(talk.suffix, suffix);
    }
}

void TestRadioChecks::wifi_data()
{
    add_columns();
    // %1 fills the Assoc line and %2 the Auth line.
    const QString net = QStringLiteral("#BM ATT=SSID=lab\r\nChan=6\r\nAssoc=%1\r\nRate=12, 24 Mb\r\nAuth=%2\r\n"
                                       "Mode=WPA2\r\nMAC=00:06:66:71:2b:4e\r\n<4.41> ");
    // The status reply is taken from the header through the Auth label, up to a "<...>" ending.
    const QString status_prefix = QStringLiteral("#[BS]M([\\s\\S]*)Assoc([\\s\\S]*)Auth");
    const QString status_suffix = QStringLiteral("<.*>");
    const Call status = [](Probe &p) { p.wifi__check_connection_status(); };

    row("enable", [](Probe &p) { p.wifi__enable(); }, {"#BM WIF=OK*\r\n"}, "SWIFI*", {"wifi__enabled()"});
    row("enable refused", [](Probe &p) { p.wifi__enable(); }, thrice("#BM WIF=ERR*"), "SWIFI*",
        {"unexpected_reply()"});
    row("disable", [](Probe &p) { p.wifi__disable(); }, {"#BM MDM=OK*"}, "$MDM0*", {"wifi__disabled()"});
    // An OK after the closing '*' is not enough.
    row("disable: OK elsewhere is not enough", [](Probe &p) { p.wifi__disable(); }, thrice("#BM MDM=ERR* OK"),
        "$MDM0*", {"unexpected_reply()"});

    row("ssid read", [](Probe &p) { p.wifi__get_ssid(); }, {"#BM GPR6=Lab net 2*\r\n"}, "?GPR6*",
        {"wifi__got_ssid(\"Lab net 2\")"});
    // Text outside ASCII comes through unchanged.
    row("ssid read outside ASCII", [](Probe &p) { p.wifi__get_ssid(); }, {"#BM GPR6=Caffè ☕*"}, "?GPR6*",
        {"wifi__got_ssid(\"Caffè ☕\")"});
    row("empty ssid", [](Probe &p) { p.wifi__get_ssid(); }, {"#BM GPR6=*"}, "?GPR6*", {"wifi__got_ssid(\"\")"});
    row("password read", [](Probe &p) { p.wifi__get_password(); }, {"#BM GPR7=s3cret*"}, "?GPR7*",
        {"wifi__got_password(\"s3cret\")"});
    row("ip read", [](Probe &p) { p.wifi__get_ip(); }, {"#BM GPR8=192.168.1.20*"}, "?GPR8*",
        {"wifi__got_ip(\"192.168.1.20\")"});
    row("port read", [](Probe &p) { p.wifi__get_port(); }, {"#BM GPR9=2000*"}, "?GPR9*",
        {"wifi__got_port(\"2000\")"});
    // A reply for register 8 does not answer a read of register 9.
    row("port read answered for another register", [](Probe &p) { p.wifi__get_port(); }, thrice("#BM GPR8=2000*"),
        "?GPR9*", {"unexpected_reply()"});

    row("ssid written", [](Probe &p) { p.wifi__set_ssid("Lab net"); }, {"#BM GPR6=Lab net*"}, "SGPR6 Lab net*",
        {"wifi__ssid_set()"});
    // The password write accepts any reply.
    row("password written, any reply", [](Probe &p) { p.wifi__set_password("pa ss"); }, {"#BM ERR*"},
        "SGPR7 pa ss*", {"wifi__password_set()"});
    row("ip written", [](Probe &p) { p.wifi__set_ip("10.0.0.7"); }, {"#BM GPR8=10.0.0.7*"}, "SGPR8 10.0.0.7*",
        {"wifi__ip_set()"});
    row("port written", [](Probe &p) { p.wifi__set_port("2000"); }, {"#BM GPR9=2000*"}, "SGPR9 2000*",
        {"wifi__port_set()"});
    // An empty value is still framed with its blank.
    row("empty port written", [](Probe &p) { p.wifi__set_port(QString()); }, {"#BM GPR9=*"}, "SGPR9 *",
        {"wifi__port_set()"});

    row("associated and authenticated", status, {net.arg("OK", "OK")}, "$ATT show net*", {"wifi__connected()"},
        status_prefix, status_suffix);
    // A failed association is the only signal, whatever the Auth value.
    row("association failed: reported alone", status, {net.arg("FAIL", "FAIL")}, "$ATT show net*",
        {"wifi__assoc_failed()"}, status_prefix, status_suffix);
    row("association failed, authentication OK", status, {net.arg("FAIL", "OK")}, "$ATT show net*",
        {"wifi__assoc_failed()"}, status_prefix, status_suffix);
    row("authentication failed", status, {net.arg("OK", "FAIL")}, "$ATT show net*", {"wifi__auth_failed()"},
        status_prefix, status_suffix);
    // The values must be exactly OK or FAIL up to the line end: an empty value, a trailing blank
    // and lower case are all rejected.
    row("empty Auth line", status, thrice(net.arg("OK", "")), "$ATT show net*", {"unexpected_reply()"},
        status_prefix, status_suffix);
    row("blank before the line end", status, thrice(net.arg("OK ", "OK")), "$ATT show net*",
        {"unexpected_reply()"}, status_prefix, status_suffix);
    row("lower case", status, thrice(net.arg("ok", "ok")), "$ATT show net*", {"unexpected_reply()"}, status_prefix,
        status_suffix);
    // When Auth appears twice, the later line decides.
    row("the last Auth line counts", status, {"#BM Assoc=OK\r\nAuth=FAIL\r\nAuth=OK\r\n<4.41> "},
        "$ATT show net*", {"wifi__connected()"}, status_prefix, status_suffix);
    row("no status lines", status, thrice("#BM ATT=ERR: ?-Cmd\r\n<4.41> "), "$ATT show net*",
        {"unexpected_reply()"}, status_prefix, status_suffix);

    row("signal update triggered", [](Probe &p) { p.wifi__trigger_signal_update(); },
        {"#BM ATT=RSSI=(-45) dBm\r\n<4.41> *"}, "$ATT show rssi*", {"wifi__signal_update_triggered()"});
}

void TestRadioChecks::modem_data()
{
    add_columns();
    const Call status = [](Probe &p) { p.modem__get_status(); };
    const Call quality = [](Probe &p) { p.modem__get_signal_quality(); };

    // Switching on accepts any reply.
    row("switched on, any reply", [](Probe &p) { p.modem__enable(); }, {"#BM MDM=ERR*"}, "$MDM1*",
        {"modem__enabled()"});
    row("switched off", [](Probe &p) { p.modem__disable(); }, {"#BM MDM=OK*"}, "$MDM0*", {"modem__disabled()"});
    row("switching off refused", [](Probe &p) { p.modem__disable(); }, thrice("#BM MDM=ERROR*"), "$MDM0*",
        {"unexpected_reply()"});

    row("status 0: off", status, {"#BM MDM=0*"}, "?MDM*", {"modem__off()"});
    row("status 1: waking up", status, {"#BM MDM=1*\r\n"}, "?MDM*", {"modem__wake_up()"});
    // An accepted status gives four signals in this order: the name, the kind, the kind as a
    // number and then modem__on.
    row("status 5: TC63i", status, {"#SM MDM=5*"}, "?MDM*",
        {"modem__name(\"Cinterion TC63i\")", "modem__type_mobile()", "modem__type(1)", "modem__on()"});
    row("status 6: UC20", status, {"#BM MDM=6*"}, "?MDM*",
        {"modem__name(\"Quectel UC20\")", "modem__type_mobile()", "modem__type(1)", "modem__on()"});
    row("status 7: Wi-Fi module", status, {"#BM MDM=7*"}, "?MDM*",
        {"modem__name(\"\")", "modem__type_wifi()", "modem__type(2)", "modem__on()"});
    // Only the last digit is read: "16" gives 6.
    row("status 16 reads the last digit", status, {"#BM MDM=16*"}, "?MDM*",
        {"modem__name(\"Quectel UC20\")", "modem__type_mobile()", "modem__type(1)", "modem__on()"});
    // Digits with no matching state are rejected, as is a status with no digit.
    row("status 3: no such state", status, thrice("#BM MDM=3*"), "?MDM*", {"unexpected_reply()"});
    row("status 8: no such state", status, thrice("#BM MDM=8*"), "?MDM*", {"unexpected_reply()"});
    row("status without a digit", status, thrice("#BM MDM=*"), "?MDM*", {"unexpected_reply()"});

    // The rows show the threshold: 8 is good, 7 is bad, and 99 also counts as good.
    row("cellular signal 8: good", quality, {"#BM CSQ= 8,0*"}, "?CSQ*",
        {"mobile__got_signal_quality(8, 0)", "mobile__good_signal()"});
    row("cellular signal 7: bad", quality, {"#BM CSQ= 7,99*"}, "?CSQ*",
        {"mobile__got_signal_quality(7, 99)", "mobile__bad_signal()"});
    row("cellular signal 99 counts as good", quality, {"#BM CSQ= 99,99*"}, "?CSQ*",
        {"mobile__got_signal_quality(99, 99)", "mobile__good_signal()"});
    // The cellular form needs a blank after '='.
    row("cellular form without its blank", quality, thrice("#BM CSQ=18,0*"), "?CSQ*", {"unexpected_reply()"});
    // The rows show that the size of the value decides, whatever its sign: 69 is good and 70 is
    // bad.
    row("Wi-Fi -69 dBm: good", quality, {"#BM RSSI=(-69) dBm*"}, "?CSQ*",
        {"wifi__got_signal_strength(-69)", "wifi__good_signal()"});
    row("Wi-Fi -70 dBm: bad", quality, {"#BM RSSI=(-70) dBm*"}, "?CSQ*",
        {"wifi__got_signal_strength(-70)", "wifi__bad_signal()"});
    row("Wi-Fi 69: good", quality, {"#BM RSSI=(69) dBm*"}, "?CSQ*",
        {"wifi__got_signal_strength(69)", "wifi__good_signal()"});
    row("Wi-Fi 70: bad", quality, {"#BM RSSI=(70) dBm*"}, "?CSQ*",
        {"wifi__got_signal_strength(70)", "wifi__bad_signal()"});
    // When both forms are present, the cellular one is used.
    row("both forms: the cellular one counts", quality, {"#BM RSSI=(-90) dBm CSQ= 20,1*"}, "?CSQ*",
        {"mobile__got_signal_quality(20, 1)", "mobile__good_signal()"});
    row("empty Wi-Fi value", quality, thrice("#BM RSSI=() dBm*"), "?CSQ*", {"unexpected_reply()"});
    // A value too large for an int is rejected.
    row("Wi-Fi value beyond an int", quality, thrice("#BM RSSI=(-99999999999) dBm*"), "?CSQ*",
        {"unexpected_reply()"});
    row("neither form", quality, thrice("#BM ERR*"), "?CSQ*", {"unexpected_reply()"});
}

void TestRadioChecks::sim_data()
{
    add_columns();
    const Call presence = [](Probe &p) { p.mobile__check_sim_presence(); };
    const Call pin_state = [](Probe &p) { p.mobile__check_sim_pin_presence(); };
    const QStringList pin_required{"mobile__pin_required()", "mobile__sim_lock(true)"};
    const QStringList puk_required{"mobile__puk_required()", "mobile__sim_lock(true)"};

    // Only the forms in the next rows mean no SIM; any other reply, even an error, counts as a
    // present SIM.
    row("SIM present", presence, {"#BM CPIN=+CPIN: SIM PIN*"}, "?CPIN*", {"mobile__sim_present()"});
    row("NOT INSERTED", presence, {"#BM CPIN=+CPIN: NOT INSERTED*"}, "?CPIN*", {"mobile__sim_not_present()"});
    // Other characters between the letters of NOT INSERTED still match.
    row("NOT INSERTED with other characters between", presence, {"#BM CPIN=N-O-T_I.N.S.E.R.T.E.D*"}, "?CPIN*",
        {"mobile__sim_not_present()"});
    row("+CME ERROR 10", presence, {"#BM CPIN=+CME ERROR 10*"}, "?CPIN*", {"mobile__sim_not_present()"});
    row("+CPIN:---", presence, {"#BM CPIN=+CPIN:---*"}, "?CPIN*", {"mobile__sim_not_present()"});
    row("presence never rejects", presence, {"#BM ERR*"}, "?CPIN*", {"mobile__sim_present()"});

    row("PIN state READY", pin_state, {"#BM CPIN=+CPIN: READY*"}, "?CPIN*",
        {"mobile__pin_ready()", "mobile__sim_lock(false)"});
    // Each accepted state also reports the lock: true unless the state is READY.
    row("SIM PIN", pin_state, {"#BM CPIN=+CPIN: SIM PIN*"}, "?CPIN*", pin_required);
    row("SIM PIN2 counts as the PIN", pin_state, {"#BM CPIN=+CPIN: SIM PIN2*"}, "?CPIN*", pin_required);
    row("SIM PUK", pin_state, {"#BM CPIN=+CPIN: SIM PUK*"}, "?CPIN*", puk_required);
    row("SIM PUK2 counts as the PUK", pin_state, {"#BM CPIN=+CPIN: SIM PUK2*"}, "?CPIN*", puk_required);
    row("SIM failed", pin_state, {"#BM CPIN=+CME ERROR: 13*"}, "?CPIN*",
        {"mobile__sim_dead()", "mobile__sim_lock(true)"});
    // When several states appear, the one chosen is the first in this order: READY, SIM PIN, SIM
    // PUK, the failed SIM.
    row("READY comes before SIM PIN", pin_state, {"#BM CPIN=+CPIN: SIM PIN +CPIN: READY*"}, "?CPIN*",
        {"mobile__pin_ready()", "mobile__sim_lock(false)"});
    row("SIM PIN comes before SIM PUK", pin_state, {"#BM CPIN=+CPIN: SIM PUK +CPIN: SIM PIN*"}, "?CPIN*",
        pin_required);
    row("SIM PUK comes before the failed SIM", pin_state, {"#BM CPIN=+CME ERROR: 13 +CPIN: SIM PUK*"}, "?CPIN*",
        puk_required);
    row("no PIN state", pin_state, thrice("#BM CPIN=+CPIN:---*"), "?CPIN*", {"unexpected_reply()"});

    // The PIN, PUK and PIN-request commands report submission whatever the modem answers.
    row("PIN sent, wrong PIN still submitted", [](Probe &p) { p.mobile__send_sim_pin("1234"); },
        {"#BM ATT=\r\n+CME ERROR: 16\r\n*"}, "$ATTAT+CPIN=1234*", {"mobile__pin_submitted()"});
    row("PUK and new PIN sent", [](Probe &p) { p.mobile__send_sim_puk("12345678", "4321"); },
        {"#BM ATT=\r\nOK\r\n*"}, "$ATTAT+CPIN=12345678,4321*", {"mobile__pin_submitted()"});
    const Call enable_pin = [](Probe &p) {
        // This slot is called by name with its argument, so a wrong argument type makes
        // invokeMethod fail.
        QVERIFY(QMetaObject::invokeMethod(&p, "mobile__enable_pin", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("1234"))));
    };
    row("PIN request switched on", enable_pin, {"#BM ATT=\r\nOK\r\n*"}, "$ATTAT+CLCK=\"SC\",1,\"1234\"*", {"mobile__pin_submitted()"});
    // Switching the request off is reported even when the answer is ERROR.
    row("PIN request switched off", [](Probe &p) { p.mobile__disable_pin("1234"); }, {"#BM ATT=\r\nERROR\r\n*"},
        "$ATTAT+CLCK=\"SC\",0,\"1234\"*", {"mobile__pin_disabled()"});
    row("SIM state refresh", [](Probe &p) { p.mobile__trigger_cpin_update(); }, {"#BM ATT=*** OFF*"},
        "$ATTAT+CPIN?*", {"mobile__cpin_triggered()"});
    row("signal refresh", [](Probe &p) { p.mobile__trigger_signal_update(); }, {"#BM ATT=\r\n+CSQ: 18,0\r\n*"},
        "$ATTAT+CSQ*", {"mobile__signal_update_triggered()"});

    const Call attempts = by_name("_mobile__get_pin_remaining_attempts");
    // The four numbers are read as PIN, PIN2, PUK and PUK2: "3,2,10,0" gives PIN 3, PIN2 2, PUK
    // 10, PUK2 0. All counts come first, then one availability signal per count, where 0 gives
    // no_*_attempts.
    row("attempts left: PIN, PUK, PIN2, PUK2", attempts, {"#BM ATT=\r\n+CPINC: 3,2,10,0\r\n\r\nOK"},
        "$ATTAT+CPINC*",
        {"mobile__remaining_pin_attempts(3)", "mobile__remaining_puk_attempts(10)",
         "mobile__remaining_pin2_attempts(2)", "mobile__remaining_puk2_attempts(0)", "mobile__pin_attempt_available()",
         "mobile__puk_attempt_available()", "mobile__pin2_attempt_available()", "mobile__no_puk2_attempts()"},
        kModemPrefix, kAttemptsSuffix);
    row("no attempts but PUK2", attempts, {"#BM ATT=\r\n+CPINC: 0,0,0,1\r\n\r\nOK"}, "$ATTAT+CPINC*",
        {"mobile__remaining_pin_attempts(0)", "mobile__remaining_puk_attempts(0)",
         "mobile__remaining_pin2_attempts(0)", "mobile__remaining_puk2_attempts(1)", "mobile__no_pin_attempts()",
         "mobile__no_puk_attempts()", "mobile__no_pin2_attempts()", "mobile__puk2_attempt_available()"},
        kModemPrefix, kAttemptsSuffix);
    // The "*** OFF" answer is accepted by the suffix and gives modem__off alone.
    row("modem off", attempts, {"#SM ATT=*** OFF*"}, "$ATTAT+CPINC*", {"modem__off()"}, kModemPrefix,
        kAttemptsSuffix);
    // A count too large for an int rejects the whole reply.
    row("attempts beyond an int", attempts, thrice("#BM ATT=\r\n+CPINC: 3,3,99999999999,10\r\n\r\nOK"),
        "$ATTAT+CPINC*", {"unexpected_reply()"}, kModemPrefix, kAttemptsSuffix);
    row("neither answer", attempts, thrice("#BM ATT=\r\nERROR\r\nOK"), "$ATTAT+CPINC*", {"unexpected_reply()"},
        kModemPrefix, kAttemptsSuffix);
}

void TestRadioChecks::network_data()
{
    add_columns();
    const Call registration = by_name("_mobile__get_registration_status");
    const Call operator_code = [](Probe &p) { p.mobile__get_operator(); };
    // Wraps the fields in the modem's +CGREG answer, which ends in OK.
    const auto cgreg = [](const char *answer) {
        return QStringLiteral("#BM ATT=\r\n+CGREG: %1\r\n\r\nOK").arg(QLatin1String(answer));
    };
    const QString query = QStringLiteral("$ATTAT+CGREG?*");

    // The second field is the status: 1 and 5 are registered; 0 and 2 are pending; 3 is denied; 4
    // and 10 are rejected.
    row("registered", registration, {cgreg("0,1")}, query, {"mobile__gsm_registered()"}, kModemPrefix, "OK");
    row("registered, roaming", registration, {cgreg("0,5")}, query, {"mobile__gsm_registered()"}, kModemPrefix,
        "OK");
    row("not registered, not searching", registration, {cgreg("0,0")}, query,
        {"mobile__gsm_registration_pending()"}, kModemPrefix, "OK");
    row("searching", registration, {cgreg("2,2")}, query, {"mobile__gsm_registration_pending()"}, kModemPrefix,
        "OK");
    row("denied", registration, {cgreg("0,3")}, query, {"mobile__gsm_registration_denied()"}, kModemPrefix, "OK");
    row("status comes second", registration, {cgreg("1,3")}, query, {"mobile__gsm_registration_denied()"},
        kModemPrefix, "OK");
    // Extra area and cell fields after the status are allowed.
    row("with area and cell", registration, {cgreg("2,1,\"00C3\",\"0A12\"")}, query, {"mobile__gsm_registered()"},
        kModemPrefix, "OK");
    row("unknown status 4", registration, thrice(cgreg("0,4")), query, {"unexpected_reply()"}, kModemPrefix, "OK");
    row("status 10 is not 1", registration, thrice(cgreg("0,10")), query, {"unexpected_reply()"}, kModemPrefix,
        "OK");
    // A +CREG answer is not accepted in place of +CGREG.
    row("network registration answer", registration, thrice("#BM ATT=\r\n+CREG: 0,1\r\n\r\nOK"), query,
        {"unexpected_reply()"}, kModemPrefix, "OK");

    // The operator reply has no header, so the prefix is empty and the text runs up to OK.
    row("operator code", operator_code, {"222013456789012\r\nOK\r\n"}, "?CIMI*",
        {"mobile__got_operator(\"222013456789012\")"}, QString(), "OK");
    // The text stops at the first OK and the line breaks are removed: "22201" and "34567" give
    // "2220134567".
    row("operator text ends at the first OK", operator_code, {"\r\n22201\r34567\r\nOK\r\nOK\r\n"}, "?CIMI*",
        {"mobile__got_operator(\"2220134567\")"}, QString(), "OK");
    // A missing operator is signalled on each of the three tries, then unexpected_reply follows.
    row("no operator: once per try", operator_code, thrice("ERROR\r\n"), "?CIMI*",
        thrice(QStringList{"mobile__got_no_operator()"}), QString(), "OK");

    row("apn read", [](Probe &p) { p.mobile__get_apn(); }, {"#BM GPR0=internet.it*"}, "?GPR0*",
        {"mobile__got_gprs_apn(\"internet.it\")"});
    row("user read", [](Probe &p) { p.mobile__get_username(); }, {"#BM GPR1=web*"}, "?GPR1*",
        {"mobile__got_gprs_username(\"web\")"});
    row("password read", [](Probe &p) { p.mobile__get_password(); }, {"#BM GPR2=pw*"}, "?GPR2*",
        {"mobile__got_gprs_password(\"pw\")"});
    row("empty apn written", [](Probe &p) { p.mobile__set_apn(QString()); }, {"#BM GPR0=*"}, "SGPR0 *",
        {"mobile__apn_set()"});
    row("apn write refused", [](Probe &p) { p.mobile__set_apn("ibox.tim.it"); }, thrice("#BM ERR*"),
        "SGPR0 ibox.tim.it*", {"unexpected_reply()"});
    row("user written", [](Probe &p) { p.mobile__set_username("web"); }, {"#BM GPR1=web*"}, "SGPR1 web*",
        {"mobile__username_set()"});
    // An echo of register 0 does not confirm a write to register 1.
    row("user write answered for another register", [](Probe &p) { p.mobile__set_username("web"); },
        thrice("#BM GPR0=web*"), "SGPR1 web*", {"unexpected_reply()"});
    row("password written", [](Probe &p) { p.mobile__set_password("pw"); }, {"#BM GPR2=pw*"}, "SGPR2 pw*",
        {"mobile__password_set()"});

    // An empty number goes out as "0000000", and the VOID answer gives its own signal.
    row("no SMS number", [](Probe &p) { p.mobile__set_sms(QString()); }, {"#BM TDS0=VOID*"}, "STDS0 0000000*",
        {"mobile__sms_set_void()"});
    row("SMS number", [](Probe &p) { p.mobile__set_sms("+393331234567"); }, {"#BM TDS0=+393331234567*"},
        "STDS0 +393331234567*", {"mobile__sms_set()"});
    row("SMS number refused", [](Probe &p) { p.mobile__set_sms("333"); }, thrice("#BM ERR*"), "STDS0 333*",
        {"unexpected_reply()"});
    row("reports on", [](Probe &p) { p.mobile__enable_report(); }, {"#BM TSS=ON*"}, "SENR*",
        {"mobile__report_enabled()"});
    // An OFF answer does not confirm reports being switched on.
    row("reports on answered off", [](Probe &p) { p.mobile__enable_report(); }, thrice("#BM TSS=OFF*"), "SENR*",
        {"unexpected_reply()"});
    row("reports off", by_name("mobile__disable_report"), {"#BM TSS=OFF*"}, "SDIR*", {"mobile__report_disabled()"});
}

void TestRadioChecks::data_connection_data()
{
    add_columns();
    // Empty user and password go out as empty quotes.
    row("UC20 context with empty user and password",
        [](Probe &p) { p.mobile__UC20__configure_pdp("internet.it", QString(), QString()); },
        {"#BM ATT=\r\nOK\r\n*"}, "$ATTAT+QICSGP=1,1,\"internet.it\",\"\",\"\",1*", {"mobile__UC20__pdp_configurated()"});
    // Quotes, '%' and commas in the values are sent as they are, not escaped.
    row("UC20 values go out unchanged", [](Probe &p) { p.mobile__UC20__configure_pdp("a\"b", "u%1", "p,w"); },
        {"#BM ATT=\r\nERROR\r\n*"}, "$ATTAT+QICSGP=1,1,\"a\"b\",\"u%1\",\"p,w\",1*",
        {"mobile__UC20__pdp_configurated()"});
    // Activation, like the other data-connection commands here, is reported whatever the answer.
    row("UC20 activation refused still reported", [](Probe &p) { p.mobile__UC20__enable_pdp(); },
        {"#BM ATT=\r\nERROR\r\n*"}, "$ATTAT+QIACT=1*", {"mobile__UC20__pdp_enabled()"});
    row("UC20 deactivation", [](Probe &p) { p.mobile__UC20__disable_pdp(); }, {"#BM ATT=\r\nOK\r\n*"},
        "$ATTAT+QIDEACT=1*", {"mobile__UC20__pdp_disabled()"});

    // Slots no page calls are reached by name.
    row("TC63i connection type", by_name("mobile__TC63i__init_gprs"), {"#BM ATT=\r\nOK\r\n*"},
        "$ATTAT^SICS=0,conType,GPRS0*", {"mobile__TC63i__gprs_initiated()"});
    row("TC63i apn", [](Probe &p) { p.mobile__TC63i__set_apn("web.omnitel.it"); }, {"#BM ATT=\r\nOK\r\n*"},
        "$ATTAT^SICS=0,apn,\"web.omnitel.it\"*", {"mobile__TC63i__apn_set()"});
    row("TC63i user", [](Probe &p) { p.mobile__TC63i__set_user(QString()); }, {"#BM ATT=\r\nOK\r\n*"},
        "$ATTAT^SICS=0,user,\"\"*", {"mobile__TC63i__user_set()"});
    row("TC63i password", [](Probe &p) { p.mobile__TC63i__set_pwd("pw"); }, {"#BM ATT=\r\nOK\r\n*"},
        "$ATTAT^SICS=0,passwd,\"pw\"*", {"mobile__TC63i__pwd_set()"});
    row("TC63i service type", by_name("mobile__TC63i__init_socket_listener"), {"#BM ATT=\r\nOK\r\n*"},
        "$ATTAT^SISS=0,srvType,\"Socket\"*", {"mobile__TC63i__socket_listener_initiated()"});
    row("TC63i profile link", by_name("mobile__TC63i__link_socket_listener"), {"#BM ATT=\r\nOK\r\n*"},
        "$ATTAT^SISS=0,conId,0*", {"mobile__TC63i__socket_listener_linked()"});
    row("TC63i listener address", by_name("mobile__TC63i__bind_socket_listener"), {"#BM ATT=\r\nOK\r\n*"},
        "$ATTAT^SISS=0,address,\"socktcp://listener:80\"*", {"mobile__TC63i__socket_listener_binded()"});
    // Opening the service is reported even when the answer is ERROR.
    row("TC63i service opened", by_name("mobile__TC63i__enable_service"), {"#BM ATT=\r\nERROR\r\n*"},
        "$ATTAT^SISO=0*", {"mobile__TC63i__service_enabled()"});
}

void TestRadioChecks::silent_device_gives_no_reply_alone()
{
    // Even the checks that accept any reply need one.
    ProbeRig rig;
    QVERIFY(rig.start());
    // With nothing scripted, even a command that accepts any reply gives no_reply alone.
    QCOMPARE(signals_of(rig, [](Probe &p) { p.mobile__UC20__enable_pdp(); }), QStringList{"no_reply()"});
    // Five sends were made before no_reply.
    QCOMPARE(rig.line->talks().size(), 5);
}

void TestRadioChecks::signals_without_a_command_are_declared()
{
    // Pages and listeners connect to these by name.
    const char *const declared[] = {"mobile__set_SMS_number(QString)", "mobile__got_sim_presence(bool)",
                                    "mobile__pin2_required()", "mobile__puk2_required()"};
    // Each signature is looked up in the meta-object, so a renamed or removed signal fails here
    // and names the signature.
    for (const char *signature : declared)
        QVERIFY2(Probe::staticMetaObject.indexOfSignal(signature) >= 0, signature);
}

QTEST_GUILESS_MAIN(TestRadioChecks)
#include "tst_radio_checks.moc"
