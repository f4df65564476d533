#include "driver/probe.h"

#include <algorithm>
#include <iterator>

// The SIM card and the mobile network: SIM presence and lock state, PIN and
// PUK, the subscriber identity, the access-point registers GPR0 to GPR2,
// the SMS number and the device's reports.

namespace {

using Signal = void (Probe::*)();
using CountSignal = void (Probe::*)(int);

// What the device holds after AT+CPIN?, searched in this order: the first
// text found decides, so "SIM PIN2" counts as the PIN and "SIM PUK2" as the
// PUK.
struct PinState
{
    const char *text;
    Signal signal;
    bool locked;
};

const PinState kPinStates[] = {
    {"CPIN: READY", &Probe::mobile__pin_ready, false},
    {"CPIN: SIM PIN", &Probe::mobile__pin_required, true},
    {"CPIN: SIM PUK", &Probe::mobile__puk_required, true},
    {"CME ERROR: 13", &Probe::mobile__sim_dead, true},
};

// The counters of the modem's "CPINC: PIN,PIN2,PUK,PUK2" answer, in the
// order they are reported.
struct AttemptCounter
{
    int group;
    CountSignal remaining;
    Signal available;
    Signal exhausted;
};

const AttemptCounter kAttemptCounters[] = {
    {1, &Probe::mobile__remaining_pin_attempts, &Probe::mobile__pin_attempt_available, &Probe::mobile__no_pin_attempts},
    {3, &Probe::mobile__remaining_puk_attempts, &Probe::mobile__puk_attempt_available, &Probe::mobile__no_puk_attempts},
    {2, &Probe::mobile__remaining_pin2_attempts, &Probe::mobile__pin2_attempt_available,
     &Probe::mobile__no_pin2_attempts},
    {4, &Probe::mobile__remaining_puk2_attempts, &Probe::mobile__puk2_attempt_available,
     &Probe::mobile__no_puk2_attempts},
};

// The registration status of the modem's "+CGREG: n,stat" answer; other
// values are not acted upon.
struct Registration
{
    int status;
    Signal signal;
};

const Registration kRegistrations[] = {
    {0, &Probe::mobile__gsm_registration_pending}, {1, &Probe::mobile__gsm_registered},
    {2, &Probe::mobile__gsm_registration_pending}, {3, &Probe::mobile__gsm_registration_denied},
    {5, &Probe::mobile__gsm_registered},
};

// How the device takes "no SMS number".
const QString kNoSmsNumber = QStringLiteral("0000000");

} // namespace

void Probe::mobile__check_sim_presence()
{
    post_talk(QStringLiteral("?CPIN*"), &Probe::mobile__check_sim_presence__callback);
}

void Probe::mobile__check_sim_pin_presence()
{
    post_talk(QStringLiteral("?CPIN*"), &Probe::mobile__check_sim_pin_presence__callback);
}

// Every command that hands the SIM a PIN or PUK goes once: each send spends
// one of the SIM's attempts, also when its answer comes too late to be heard.

void Probe::mobile__send_sim_pin(QString pin)
{
    post_talk(QStringLiteral("$ATTAT+CPIN=%1*"), &Probe::mobile__send_sim_pin__callback, {pin}, kSendOnce);
}

void Probe::mobile__send_sim_puk(QString puk, QString new_pin)
{
    post_talk(QStringLiteral("$ATTAT+CPIN=%1,%2*"), &Probe::mobile__send_sim_puk__callback, {puk, new_pin},
              kSendOnce);
}

void Probe::mobile__enable_pin(QString pin)
{
    post_talk(QStringLiteral("$ATTAT+CLCK=\"SC\",1,\"%1\"*"), &Probe::mobile__enable_pin__callback, {pin}, kSendOnce);
}

void Probe::mobile__disable_pin(QString pin)
{
    post_talk(QStringLiteral("$ATTAT+CLCK=\"SC\",0,\"%1\"*"), &Probe::mobile__disable_pin__callback, {pin},
              kSendOnce);
}

void Probe::mobile__trigger_cpin_update()
{
    post_talk(QStringLiteral("$ATTAT+CPIN?*"), &Probe::mobile__trigger_cpin_update__callback);
}

void Probe::mobile__trigger_signal_update()
{
    post_talk(QStringLiteral("$ATTAT+CSQ*"), &Probe::mobile__trigger_signal_update__callback);
}

void Probe::_mobile__get_pin_remaining_attempts()
{
    // The modem's answer spans lines and ends in its own "OK". A device
    // whose modem is off answers "ATT=*** OFF*" without any "OK"; the check
    // reports that, so the exchange must end on it as well.
    TalkCommand command = make_talk(QStringLiteral("$ATTAT+CPINC*"), &Probe::_mobile__get_pin_remaining_attempts__callback);
    command.reply_prefix = QStringLiteral("#[BS]M");
    command.reply_suffix = QStringLiteral("(?:OK|\\*\\*\\* OFF\\*)");
    queue_talk(command);
}

void Probe::_mobile__get_registration_status()
{
    TalkCommand command = make_talk(QStringLiteral("$ATTAT+CGREG?*"), &Probe::_mobile__get_registration_status__callback);
    command.reply_prefix = QStringLiteral("#[BS]M");
    command.reply_suffix = QStringLiteral("OK");
    queue_talk(command);
}

void Probe::mobile__get_operator()
{
    // The device passes the modem's answer on without its header: the
    // subscriber identity, then "OK".
    TalkCommand command = make_talk(QStringLiteral("?CIMI*"), &Probe::mobile__get_operator__callback);
    command.reply_prefix = QString();
    command.reply_suffix = QStringLiteral("OK");
    queue_talk(command);
}

void Probe::mobile__get_apn()
{
    post_register_read(0, &Probe::mobile__get_apn__callback);
}

void Probe::mobile__set_apn(QString apn_uri)
{
    post_register_write(0, apn_uri, &Probe::mobile__set_apn__callback);
}

void Probe::mobile__get_username()
{
    post_register_read(1, &Probe::mobile__get_username__callback);
}

void Probe::mobile__set_username(QString username)
{
    post_register_write(1, username, &Probe::mobile__set_username__callback);
}

void Probe::mobile__get_password()
{
    post_register_read(2, &Probe::mobile__get_password__callback);
}

void Probe::mobile__set_password(QString password)
{
    post_register_write(2, password, &Probe::mobile__set_password__callback);
}

void Probe::mobile__set_sms(QString SMS_num)
{
    post_talk(QStringLiteral("STDS0 %1*"), &Probe::mobile__set_sms__callback,
              {SMS_num.isEmpty() ? kNoSmsNumber : SMS_num});
}

void Probe::mobile__enable_report()
{
    post_talk(QStringLiteral("SENR*"), &Probe::mobile__enable_report__callback);
}

void Probe::mobile__disable_report()
{
    post_talk(QStringLiteral("SDIR*"), &Probe::mobile__disable_report__callback);
}

bool Probe::mobile__check_sim_presence__callback()
{
    // A missing SIM as the modems word it, the letters of NOT INSERTED also
    // with anything between them on one line.
    static const std::string missing = "\\+CME ERROR 10|" + letters_in_order("NOTINSERTED") + "|\\+CPIN:---";
    if (reply_search(missing))
        emit mobile__sim_not_present();
    else
        emit mobile__sim_present();
    return true;
}

bool Probe::mobile__check_sim_pin_presence__callback()
{
    for (const PinState &state : kPinStates) {
        if (!reply_contains(state.text))
            continue;
        emit(this->*state.signal)();
        emit mobile__sim_lock(state.locked);
        return true;
    }
    return false;
}

bool Probe::mobile__send_sim_pin__callback()
{
    return check_accept(&Probe::mobile__pin_submitted);
}

bool Probe::mobile__send_sim_puk__callback()
{
    return check_accept(&Probe::mobile__pin_submitted);
}

bool Probe::mobile__enable_pin__callback()
{
    return check_accept(&Probe::mobile__pin_submitted);
}

bool Probe::mobile__disable_pin__callback()
{
    return check_accept(&Probe::mobile__pin_disabled);
}

bool Probe::mobile__trigger_cpin_update__callback()
{
    return check_accept(&Probe::mobile__cpin_triggered);
}

bool Probe::mobile__trigger_signal_update__callback()
{
    return check_accept(&Probe::mobile__signal_update_triggered);
}

bool Probe::_mobile__get_pin_remaining_attempts__callback()
{
    if (reply_search("CPINC: ([0-9]+),([0-9]+),([0-9]+),([0-9]+)")) {
        // Every counter is read before any is reported.
        int counts[std::size(kAttemptCounters)] = {};
        for (std::size_t i = 0; i < std::size(kAttemptCounters); ++i) {
            if (!reply_int(kAttemptCounters[i].group, counts[i]))
                return false;
        }
        for (std::size_t i = 0; i < std::size(kAttemptCounters); ++i) {
            const CountSignal remaining = kAttemptCounters[i].remaining;
            emit(this->*remaining)(counts[i]);
        }
        for (std::size_t i = 0; i < std::size(kAttemptCounters); ++i) {
            const Signal verdict = counts[i] > 0 ? kAttemptCounters[i].available : kAttemptCounters[i].exhausted;
            emit(this->*verdict)();
        }
        return true;
    }
    // The device's own answer while its modem is off.
    return check_matches("#[BS]M ATT=\\*\\*\\* OFF\\*", &Probe::modem__off);
}

bool Probe::_mobile__get_registration_status__callback()
{
    // "+CGREG: n,stat[,lac,ci]": the report setting first, the status second.
    int status = 0;
    if (!reply_search("\\+CGREG: ([0-9]+),([0-9]+)") || !reply_int(2, status))
        return false;
    for (const Registration &registration : kRegistrations) {
        if (registration.status != status)
            continue;
        emit(this->*registration.signal)();
        return true;
    }
    return false;
}

bool Probe::mobile__get_operator__callback()
{
    const std::string::size_type end = raw.find("OK");
    if (end == std::string::npos) {
        emit mobile__got_no_operator();
        return false;
    }
    std::string text = raw.substr(0, end);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    emit mobile__got_operator(QString::fromStdString(text));
    return true;
}

bool Probe::mobile__get_apn__callback()
{
    return check_register_read(0, &Probe::mobile__got_gprs_apn);
}

bool Probe::mobile__set_apn__callback()
{
    return check_contains("GPR0=", &Probe::mobile__apn_set);
}

bool Probe::mobile__get_username__callback()
{
    return check_register_read(1, &Probe::mobile__got_gprs_username);
}

bool Probe::mobile__set_username__callback()
{
    return check_contains("GPR1=", &Probe::mobile__username_set);
}

bool Probe::mobile__get_password__callback()
{
    return check_register_read(2, &Probe::mobile__got_gprs_password);
}

bool Probe::mobile__set_password__callback()
{
    return check_contains("GPR2=", &Probe::mobile__password_set);
}

bool Probe::mobile__set_sms__callback()
{
    // As the device words it: the last "*" repeats the "D", so this is
    // "TDS0=VOI" and any number of "D".
    if (reply_search("TDS0=VOID*"))
        emit mobile__sms_set_void();
    else if (reply_contains("TDS0="))
        emit mobile__sms_set();
    else
        return false;
    return true;
}

bool Probe::mobile__enable_report__callback()
{
    return check_contains("TSS=ON", &Probe::mobile__report_enabled);
}

bool Probe::mobile__disable_report__callback()
{
    return check_contains("TSS=OFF", &Probe::mobile__report_disabled);
}
