/*
 * Lets tests run each TALK reply check of Probe against any reply, with no transport or worker.
 * checks() lists the callbacks by name through a macro. hear() stores a reply in the reply and raw
 * fields that the callbacks read, and run() calls one callback on this object. So hear() must come
 * before run() for the verdict to concern that reply.
 */
#include "check_runner.h"

#include <algorithm>

// Built with null pointers and empty strings, so no transport exists and the callbacks can work
// only on what hear() stored.
CheckRunner::CheckRunner() : Probe(nullptr, nullptr, 'B', QString(), QString(), QString(), QString()) {}

const QVector<CheckRunner::Check> &CheckRunner::checks()
{
// CHECK(x) pairs the text "x" with the member x__callback, so a check's name always matches the
// callback it runs. A leading underscore stays in both, e.g.
// _mobile__get_pin_remaining_attempts__callback.
#define CHECK(name) Check{#name, &CheckRunner::name##__callback}
    // A function-local static, built once on the first call, so the returned reference stays valid
    // for the rest of the program.
    static const QVector<Check> all{
        CHECK(security__hide_gpr),
        CHECK(security__change_pwd),
        CHECK(battery__get_status),
        CHECK(device__get_connection_mode),
        CHECK(device__set_connection_mode),
        CHECK(alarms__get_mask),
        CHECK(alarms__set_mask),
        CHECK(clock__get_datetime),
        CHECK(clock__set_date),
        CHECK(clock__set_time),
        CHECK(clock__get_auto_datetime),
        CHECK(clock__set_auto_datetime),
        CHECK(wifi__enable),
        CHECK(wifi__disable),
        CHECK(wifi__get_ssid),
        CHECK(wifi__set_ssid),
        CHECK(wifi__get_password),
        CHECK(wifi__set_password),
        CHECK(wifi__get_ip),
        CHECK(wifi__set_ip),
        CHECK(wifi__get_port),
        CHECK(wifi__set_port),
        CHECK(wifi__check_connection_status),
        CHECK(wifi__trigger_signal_update),
        CHECK(ftp__enable),
        CHECK(ftp__connect_now),
        CHECK(ftp__get_username),
        CHECK(ftp__set_username),
        CHECK(ftp__get_password),
        CHECK(ftp__set_password),
        CHECK(ftp__get_ip),
        CHECK(ftp__set_ip),
        CHECK(modem__enable),
        CHECK(modem__disable),
        CHECK(modem__get_status),
        CHECK(modem__get_signal_quality),
        CHECK(mobile__check_sim_presence),
        CHECK(mobile__check_sim_pin_presence),
        CHECK(mobile__send_sim_pin),
        CHECK(mobile__send_sim_puk),
        CHECK(mobile__enable_pin),
        CHECK(mobile__disable_pin),
        CHECK(mobile__trigger_cpin_update),
        CHECK(mobile__trigger_signal_update),
        CHECK(_mobile__get_pin_remaining_attempts),
        CHECK(_mobile__get_registration_status),
        CHECK(mobile__get_operator),
        CHECK(mobile__get_apn),
        CHECK(mobile__set_apn),
        CHECK(mobile__get_username),
        CHECK(mobile__set_username),
        CHECK(mobile__get_password),
        CHECK(mobile__set_password),
        CHECK(mobile__set_sms),
        CHECK(mobile__enable_report),
        CHECK(mobile__disable_report),
        CHECK(mobile__UC20__configure_pdp),
        CHECK(mobile__UC20__enable_pdp),
        CHECK(mobile__UC20__disable_pdp),
        CHECK(mobile__TC63i__init_gprs),
        CHECK(mobile__TC63i__set_apn),
        CHECK(mobile__TC63i__set_user),
        CHECK(mobile__TC63i__set_pwd),
        CHECK(mobile__TC63i__init_socket_listener),
        CHECK(mobile__TC63i__link_socket_listener),
        CHECK(mobile__TC63i__bind_socket_listener),
        CHECK(mobile__TC63i__enable_service),
    };
#undef CHECK
    return all;
}

void CheckRunner::hear(const QByteArray &heard)
{
    reply = QString::fromUtf8(heard);
    raw = reply.toStdString();
    // Removes line feeds but keeps carriage returns: "OK\r\n" leaves raw as "OK\r", while reply
    // keeps "OK\r\n".
    raw.erase(std::remove(raw.begin(), raw.end(), '\n'), raw.end());
}

bool CheckRunner::run(const Check &check)
{
    // Calls the member-function pointer on this object; the verdict concerns only the reply given
    // to the last hear().
    return (this->*check.callback)();
}
