/*
 * Drives the radio-related slots of Probe inside a SimRig and checks three things per call: the
 * bytes the simulated device received, the signal results in rig.log, and a predicate over the
 * simulator's final DeviceState. Each data row carries a Setup that seeds a fresh DeviceState
 * before the rig starts, the Call to make, the exact expected bytes, the expected results in
 * order, and an Effect. run() clears both logs before each call and returns bytes only after
 * settle() succeeds, so every check sees one command at a time. The scenario tests reuse one rig
 * across calls, so each step depends on the state the earlier ones left.
 */
#include "log_capture.h"
#include "probe_rig.h"
#include "sim_rig.h"

#include <QtTest>

// The Wi-Fi, modem, SIM, mobile network and data-connection commands of the
// probe against the simulated area monitor: the bytes each slot writes, the
// replies read through the serial transport with each command's own reply
// patterns, and what the device made of the command.

using Setup = std::function<void(devsim::DeviceState &)>;
using Effect = std::function<bool(const devsim::DeviceState &)>;
// Registering both std::function aliases as metatypes lets QTest::addColumn and QFETCH carry them
// as row data.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Effect)

namespace {

// The bytes the program wrote for one command; its signals are in the log
// once the worker is idle again.
QByteArray run(SimRig &rig, const Call &call)
{
    // Clearing the device's logs and the signal log first means the returned bytes and
    // rig.log.results() hold only this call's traffic, not what rig.start() or an earlier step
    // produced.
    rig.device.clearLogs();
    rig.log.clear();
    call(rig.probe);
    // If settle() reports the worker still busy, a marker string comes back instead of the bytes,
    // so the caller's QCOMPARE fails showing that text.
    return rig.settle() ? rig.device.received() : QByteArray("(worker still busy)");
}

// The rows that pass nullptr leave the default-constructed DeviceState untouched; the bool test on
// the std::function keeps an empty one from being called.
devsim::DeviceState state_with(const Setup &setup)
{
    devsim::DeviceState state;
    if (setup)
        setup(state);
    return state;
}

// Shared seeds: kSimReady marks the SIM as unlocked; kWifi switches to Wi-Fi mode and stores "lab"
// in gpr[6], the register the SSID rows write with #BMSGPR6 and read with #BM?GPR6.
const Setup kSimReady = [](devsim::DeviceState &s) { s.simStatus = devsim::SimStatus::Ready; };
const Setup kWifi = [](devsim::DeviceState &s) {
    s.mode = devsim::ConnectionMode::Wifi;
    s.gpr[6] = QStringLiteral("lab");
};
// Slots no page calls are reached by name, as such a caller would.
Call by_name(const char *slot)
{
    // The lambda keeps only the char pointer, so slot must outlive the Call, as a string literal
    // does; DirectConnection runs the slot in the calling thread, and QVERIFY fails the test when
    // invokeMethod finds no slot by that name.
    return [slot](Probe &probe) { QVERIFY(QMetaObject::invokeMethod(&probe, slot, Qt::DirectConnection)); };
}

// Default Effect for rows that check only bytes and signals; it accepts any final state.
const Effect kNothingToCheck = [](const devsim::DeviceState &) { return true; };

void row(const char *name, const Setup &setup, const Call &call, const QByteArray &bytes,
         const QStringList &expected, const Effect &effect = kNothingToCheck)
{
    // Values are streamed in the same order as the columns declared in commands_on_the_wire_data.
    QTest::newRow(name) << setup << call << bytes << expected << effect;
}

} // namespace

class TestRadioWire : public QObject
{
    Q_OBJECT

private slots:
    void commands_on_the_wire_data();
    void commands_on_the_wire();
    void modem_start_and_sim_unlock();
    void wifi_status_in_pieces();
    void secrets_stay_out_of_the_log();
};

void TestRadioWire::commands_on_the_wire_data()
{
    // These column types must match the QFETCH types in commands_on_the_wire, or QFETCH fails at
    // run time.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<Effect>("effect");

    // Wi-Fi module.
    row("Wi-Fi module on", [](devsim::DeviceState &s) { kWifi(s), s.radioPower = devsim::RadioPower::Off; },
        [](Probe &p) { p.wifi__enable(); }, "#BMSWIFI*", {"wifi__enabled()"},
        [](const devsim::DeviceState &s) { return s.radioPower != devsim::RadioPower::Off; });
    // The expected bytes are the UTF-8 encoding of the whole command, so è appears on the wire as
    // two bytes.
    row("SSID outside ASCII", kWifi, [](Probe &p) { p.wifi__set_ssid(QStringLiteral("Caffè lab")); },
        QStringLiteral("#BMSGPR6 Caffè lab*").toUtf8(), {"wifi__ssid_set()"},
        [](const devsim::DeviceState &s) { return s.gpr[6] == QStringLiteral("Caffè lab"); });
    // The reply must decode back to the same text, including a character outside Latin-1.
    row("SSID read back outside ASCII", [](devsim::DeviceState &s) { s.gpr[6] = QStringLiteral("Caffè ☕"); },
        [](Probe &p) { p.wifi__get_ssid(); }, "#BM?GPR6*", {"wifi__got_ssid(\"Caffè ☕\")"});
    // An empty port still sends the register write, with a space before the terminator; the effect
    // checks that the seeded 2000 was cleared.
    row("empty TCP port", [](devsim::DeviceState &s) { s.gpr[9] = QStringLiteral("2000"); },
        [](Probe &p) { p.wifi__set_port(QString()); }, "#BMSGPR9 *", {"wifi__port_set()"},
        [](const devsim::DeviceState &s) { return s.gpr[9].isEmpty(); });
    // With kWifi's state the connection check ends in the connected signal.
    row("associated", kWifi, [](Probe &p) { p.wifi__check_connection_status(); }, "#BM$ATT show net*",
        {"wifi__connected()"});
    // Same command as the associated row; only the seeded wifiAuth differs, so reply parsing alone
    // picks the authentication-failure signal.
    row("authentication failed", [](devsim::DeviceState &s) { kWifi(s), s.wifiAuth = QStringLiteral("FAIL"); },
        [](Probe &p) { p.wifi__check_connection_status(); }, "#BM$ATT show net*", {"wifi__auth_failed()"});
    // Wi-Fi mode without kWifi leaves gpr[6] unset, and the same check reports an association
    // failure instead.
    row("no network to join", [](devsim::DeviceState &s) { s.mode = devsim::ConnectionMode::Wifi; },
        [](Probe &p) { p.wifi__check_connection_status(); }, "#BM$ATT show net*", {"wifi__assoc_failed()"});

    // Module power, status and signal.
    row("module off", nullptr, [](Probe &p) { p.modem__disable(); }, "#BM$MDM0*", {"modem__disabled()"},
        [](const devsim::DeviceState &s) { return s.radioPower == devsim::RadioPower::Off; });
    // In the default state the modem answers as a UC20, and one status query emits these four
    // signals in this order.
    row("UC20 on", nullptr, [](Probe &p) { p.modem__get_status(); }, "#BM?MDM*",
        {"modem__name(\"Quectel UC20\")", "modem__type_mobile()", "modem__type(1)", "modem__on()"});
    // With letter 'S' the expected command starts with #SM instead of #BM, so the prefix follows
    // the device state.
    row("TC63i on, letter S",
        [](devsim::DeviceState &s) { s.letter = 'S', s.cellular = devsim::Cellular::TC63i; },
        [](Probe &p) { p.modem__get_status(); }, "#SM?MDM*",
        {"modem__name(\"Cinterion TC63i\")", "modem__type_mobile()", "modem__type(1)", "modem__on()"});
    // In Wi-Fi mode the name is empty and type 2 replaces the mobile type 1.
    row("Wi-Fi module on", kWifi, [](Probe &p) { p.modem__get_status(); }, "#BM?MDM*",
        {"modem__name(\"\")", "modem__type_wifi()", "modem__type(2)", "modem__on()"});
    // The default cellular reply yields the pair 18, 0, which is classed as good.
    row("cellular signal", nullptr, [](Probe &p) { p.modem__get_signal_quality(); }, "#BM?CSQ*",
        {"mobile__got_signal_quality(18, 0)", "mobile__good_signal()"});
    // A Wi-Fi RSSI of -75 is reported unchanged and classed as bad.
    row("weak Wi-Fi signal", [](devsim::DeviceState &s) { kWifi(s), s.wifiRssi = -75; },
        [](Probe &p) { p.modem__get_signal_quality(); }, "#BM?CSQ*",
        {"wifi__got_signal_strength(-75)", "wifi__bad_signal()"});

    // SIM and mobile network.
    row("SIM missing", [](devsim::DeviceState &s) { s.simStatus = devsim::SimStatus::Absent; },
        [](Probe &p) { p.mobile__check_sim_presence(); }, "#BM?CPIN*", {"mobile__sim_not_present()"});
    // With no Setup the SIM waits for its PIN, so the check emits both the pin-required and the
    // lock signal.
    row("SIM waits for its PIN", nullptr, [](Probe &p) { p.mobile__check_sim_pin_presence(); }, "#BM?CPIN*",
        {"mobile__pin_required()", "mobile__sim_lock(true)"});
    // The PIN travels inside a pass-through AT command; the effect shows the simulator accepted it
    // by moving the SIM to Ready.
    row("PIN", nullptr, [](Probe &p) { p.mobile__send_sim_pin(QStringLiteral("1234")); }, "#BM$ATTAT+CPIN=1234*",
        {"mobile__pin_submitted()"},
        [](const devsim::DeviceState &s) { return s.simStatus == devsim::SimStatus::Ready; });
    // PUK and new PIN go comma-separated in one AT+CPIN, and the effect checks that the new PIN
    // was stored.
    row("PUK and new PIN", [](devsim::DeviceState &s) { s.simStatus = devsim::SimStatus::PukRequired; },
        [](Probe &p) { p.mobile__send_sim_puk(QStringLiteral("12345678"), QStringLiteral("4321")); },
        "#BM$ATTAT+CPIN=12345678,4321*", {"mobile__pin_submitted()"},
        [](const devsim::DeviceState &s) {
            return s.simStatus == devsim::SimStatus::Ready && s.simPin == QStringLiteral("4321");
        });
    // Facility and PIN are quoted in AT+CLCK, and mode 0 turns the PIN request off.
    row("PIN request off, quoted", kSimReady, [](Probe &p) { p.mobile__disable_pin(QStringLiteral("1234")); },
        "#BM$ATTAT+CLCK=\"SC\",0,\"1234\"*", {"mobile__pin_disabled()"},
        [](const devsim::DeviceState &s) { return !s.simLockEnabled; });
    // Mode 1 turns it back on; this slot reports with pin_submitted rather than a signal of its
    // own.
    row("PIN request on, quoted", [](devsim::DeviceState &s) { kSimReady(s), s.simLockEnabled = false; },
        [](Probe &p) { p.mobile__enable_pin(QStringLiteral("1234")); }, "#BM$ATTAT+CLCK=\"SC\",1,\"1234\"*",
        {"mobile__pin_submitted()"}, [](const devsim::DeviceState &s) { return s.simLockEnabled; });
    // Reached by name; one AT+CPINC reply yields four counts and then four availability signals,
    // matching the non-zero counts 3, 10, 3, 10.
    row("attempts left", nullptr, by_name("_mobile__get_pin_remaining_attempts"), "#BM$ATTAT+CPINC*",
        {"mobile__remaining_pin_attempts(3)", "mobile__remaining_puk_attempts(10)",
         "mobile__remaining_pin2_attempts(3)", "mobile__remaining_puk2_attempts(10)", "mobile__pin_attempt_available()",
         "mobile__puk_attempt_available()", "mobile__pin2_attempt_available()", "mobile__puk2_attempt_available()"});
    // The same command against a powered-off radio yields only modem__off(), with none of the
    // attempt signals.
    row("attempts asked while the modem is off",
        [](devsim::DeviceState &s) { s.radioPower = devsim::RadioPower::Off; },
        by_name("_mobile__get_pin_remaining_attempts"), "#BM$ATTAT+CPINC*", {"modem__off()"});
    // Same command as the pending row below; only the SIM being Ready turns the result into
    // registered.
    row("registered", kSimReady, by_name("_mobile__get_registration_status"), "#BM$ATTAT+CGREG?*",
        {"mobile__gsm_registered()"});
    row("registration pending", nullptr, by_name("_mobile__get_registration_status"), "#BM$ATTAT+CGREG?*",
        {"mobile__gsm_registration_pending()"});
    row("operator code", kSimReady, [](Probe &p) { p.mobile__get_operator(); }, "#BM?CIMI*",
        {"mobile__got_operator(\"222013456789012\")"});
    // An empty APN writes register 0 with a trailing space, like the empty port row.
    row("empty APN", nullptr, [](Probe &p) { p.mobile__set_apn(QString()); }, "#BMSGPR0 *", {"mobile__apn_set()"});
    // Clearing the SMS number sends seven zeros in its place and emits the _void variant; the
    // effect checks that the stored number is empty.
    row("no SMS number", [](devsim::DeviceState &s) { s.smsNumber = QStringLiteral("3331234567"); },
        [](Probe &p) { p.mobile__set_sms(QString()); }, "#BMSTDS0 0000000*", {"mobile__sms_set_void()"},
        [](const devsim::DeviceState &s) { return s.smsNumber.isEmpty(); });
    // A number with a leading + is sent exactly as given.
    row("SMS number", nullptr, [](Probe &p) { p.mobile__set_sms(QStringLiteral("+393331234567")); },
        "#BMSTDS0 +393331234567*", {"mobile__sms_set()"},
        [](const devsim::DeviceState &s) { return s.smsNumber == QStringLiteral("+393331234567"); });
    // The effect checks that the simulator's report flag was set.
    row("reports on", nullptr, [](Probe &p) { p.mobile__enable_report(); }, "#BMSENR*", {"mobile__report_enabled()"},
        [](const devsim::DeviceState &s) { return s.reportsEnabled; });

    // Data connection.
    row("UC20 context, empty user and password", nullptr,
        [](Probe &p) { p.mobile__UC20__configure_pdp(QStringLiteral("internet.it"), QString(), QString()); },
        "#BM$ATTAT+QICSGP=1,1,\"internet.it\",\"\",\"\",1*", {"mobile__UC20__pdp_configurated()"},
        [](const devsim::DeviceState &s) {
            return s.pdpApn == QStringLiteral("internet.it") && s.pdpUser.isEmpty() && s.pdpPassword.isEmpty();
        });
    // The simulator refuses the activation, yet the slot still emits pdp_enabled; the effect
    // confirms pdpActive stayed false, so the signal alone does not show an active context.
    row("UC20 activation refused is still reported", nullptr, [](Probe &p) { p.mobile__UC20__enable_pdp(); },
        "#BM$ATTAT+QIACT=1*", {"mobile__UC20__pdp_enabled()"},
        [](const devsim::DeviceState &s) { return !s.pdpActive; });
    // Switching the cellular to TC63i; the effect checks the simulator stored the profile text
    // with a trailing semicolon.
    row("TC63i listener address", [](devsim::DeviceState &s) { s.cellular = devsim::Cellular::TC63i; },
        by_name("mobile__TC63i__bind_socket_listener"), "#BM$ATTAT^SISS=0,address,\"socktcp://listener:80\"*",
        {"mobile__TC63i__socket_listener_binded()"},
        [](const devsim::DeviceState &s) {
            return s.tc63iProfile == QStringLiteral("SISS=0,address,\"socktcp://listener:80\";");
        });
}

void TestRadioWire::commands_on_the_wire()
{
    QFETCH(Setup, setup);
    QFETCH(Call, call);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(Effect, effect);

    // A fresh rig per row keeps one row's device state from reaching the next.
    SimRig rig(state_with(setup));
    // If the rig fails to start, the device's error string becomes the failure message.
    QVERIFY2(rig.start(), qPrintable(rig.device.errorString()));
    QCOMPARE(run(rig, call), bytes);
    QCOMPARE(rig.log.results(), expected);
    // The effect is checked last, against the simulator's state once the worker is idle.
    QVERIFY(effect(rig.device.state()));
}

void TestRadioWire::modem_start_and_sim_unlock()
{
    // The mobile page's road from a switched-off modem to the operator code.
    SimRig rig(state_with([](devsim::DeviceState &s) {
        s.radioPower = devsim::RadioPower::Off;
        // With the radio off and radioBootQueries at 1, the first status query after enabling
        // answers modem__wake_up(), and only the second reports the module as on.
        s.radioBootQueries = 1;
    }));
    QVERIFY2(rig.start(), qPrintable(rig.device.errorString()));

    // Each step's expected signals depend on the state the earlier steps left, for example
    // pin_ready only after the PIN and a fresh CPIN trigger, so the order cannot change.
    const struct
    {
        Call call;
        QStringList expected;
    } steps[] = {
        {[](Probe &p) { p.modem__enable(); }, {"modem__enabled()"}},
        {[](Probe &p) { p.modem__get_status(); }, {"modem__wake_up()"}},
        {[](Probe &p) { p.modem__get_status(); },
         {"modem__name(\"Quectel UC20\")", "modem__type_mobile()", "modem__type(1)", "modem__on()"}},
        {[](Probe &p) { p.mobile__trigger_cpin_update(); }, {"mobile__cpin_triggered()"}},
        {[](Probe &p) { p.mobile__check_sim_presence(); }, {"mobile__sim_present()"}},
        {[](Probe &p) { p.mobile__check_sim_pin_presence(); }, {"mobile__pin_required()", "mobile__sim_lock(true)"}},
        {[](Probe &p) { p.mobile__send_sim_pin(QStringLiteral("1234")); }, {"mobile__pin_submitted()"}},
        {[](Probe &p) { p.mobile__trigger_cpin_update(); }, {"mobile__cpin_triggered()"}},
        {[](Probe &p) { p.mobile__check_sim_pin_presence(); }, {"mobile__pin_ready()", "mobile__sim_lock(false)"}},
        {[](Probe &p) { p.mobile__get_operator(); }, {"mobile__got_operator(\"222013456789012\")"}},
    };
    // The bytes run() returns are ignored here; only each step's signals are compared.
    for (const auto &step : steps) {
        run(rig, step.call);
        QCOMPARE(rig.log.results(), step.expected);
    }
}

void TestRadioWire::wifi_status_in_pieces()
{
    // The module's several lines arrive in pieces; the exchange waits for
    // the prompt.
    SimRig rig(state_with(kWifi));
    QVERIFY2(rig.start(), qPrintable(rig.device.errorString()));
    // The simulator delivers the next reply in pieces; the single expected signal shows the pieces
    // were joined before parsing.
    rig.device.splitNext(1, 6, 150);
    run(rig, [](Probe &p) { p.wifi__check_connection_status(); });
    QCOMPARE(rig.log.results(), QStringList{"wifi__connected()"});
}

void TestRadioWire::secrets_stay_out_of_the_log()
{
    SimRig rig(state_with(kSimReady));
    QVERIFY2(rig.start(), qPrintable(rig.device.errorString()));
    // Collects the messages logged while the calls below run.
    LogCapture log;

    // Each value here is sent by one of the calls below; the two getter calls read stored
    // passwords back, so replies are covered as well as requests.
    const QStringList secrets{"8642", "97531864", "2468", "1357", "apnSecret", "wifiSecret", "pdpSecret", "tcSecret"};
    const Call calls[] = {
        [](Probe &p) { p.mobile__send_sim_pin(QStringLiteral("8642")); },
        [](Probe &p) { p.mobile__send_sim_puk(QStringLiteral("97531864"), QStringLiteral("2468")); },
        [](Probe &p) { p.mobile__disable_pin(QStringLiteral("1357")); },
        [](Probe &p) { p.mobile__set_password(QStringLiteral("apnSecret")); },
        [](Probe &p) { p.mobile__get_password(); },
        [](Probe &p) { p.wifi__set_password(QStringLiteral("wifiSecret")); },
        [](Probe &p) { p.wifi__get_password(); },
        [](Probe &p) { p.mobile__UC20__configure_pdp(QStringLiteral("apn"), QStringLiteral("user"),
                                                     QStringLiteral("pdpSecret")); },
        [](Probe &p) { p.mobile__TC63i__set_pwd(QStringLiteral("tcSecret")); },
    };
    // The bytes from every call are concatenated, so finding a secret anywhere in them proves the
    // device received it.
    QByteArray wire;
    for (const Call &call : calls)
        wire += run(rig, call);

    // The device got every value; the log shows none of them.
    for (const QString &secret : secrets)
        QVERIFY2(wire.contains(secret.toUtf8()), qPrintable(secret));
    // These two checks ensure request and reply lines were logged at all, so the absence check
    // below cannot pass on an empty log.
    QVERIFY(!log.starting_with(QStringLiteral("Request:")).isEmpty());
    QVERIFY(!log.starting_with(QStringLiteral("Heard:")).isEmpty());
    // Every logged message is checked against every secret, and a failure prints the offending
    // message.
    for (const QString &message : log.messages()) {
        for (const QString &secret : secrets)
            QVERIFY2(!message.contains(secret), qPrintable(message));
    }
}

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRadioWire)
#include "tst_radio_wire.moc"
