/*
 * Builds the AT commands for the packet-data setup of both modem types and queues each one through
 * post_talk with the callback that handles its answer. Each callback passes its notification to
 * check_accept, which calls it and returns true. As a result, every step reports done once its
 * callback runs. On the TC63i, connection profile 0 is filled first, and service profile 0 then
 * refers to it by its id.
 */
#include "driver/probe.h"

// The modem's packet-data side, one set per modem type: the UC20 sets up
// its data context 1, the TC63i its connection profile 0 and a TCP socket
// listener on service profile 0. The modem's answer is not examined: a
// refused command shows later, when the device fails to reach its server.

namespace {

// Fills %1 of the bind command, so the TC63i listener address is set in one place.
const QString kTc63iListenerAddress = QStringLiteral("socktcp://listener:80");

} // namespace

// apn, username and pwd go into %1 to %3 in that order, each between quotes; context 1 is the same
// one that enable_pdp and disable_pdp switch on and off.
void Probe::mobile__UC20__configure_pdp(QString apn, QString username, QString pwd)
{
    post_talk(QStringLiteral("$ATTAT+QICSGP=1,1,\"%1\",\"%2\",\"%3\",1*"), &Probe::mobile__UC20__configure_pdp__callback,
              {apn, username, pwd});
}

void Probe::mobile__UC20__enable_pdp()
{
    post_talk(QStringLiteral("$ATTAT+QIACT=1*"), &Probe::mobile__UC20__enable_pdp__callback);
}

void Probe::mobile__UC20__disable_pdp()
{
    post_talk(QStringLiteral("$ATTAT+QIDEACT=1*"), &Probe::mobile__UC20__disable_pdp__callback);
}

void Probe::mobile__TC63i__init_gprs()
{
    post_talk(QStringLiteral("$ATTAT^SICS=0,conType,GPRS0*"), &Probe::mobile__TC63i__init_gprs__callback);
}

// The same profile 0 as in init_gprs: the apn, user and password all go to connection profile 0.
void Probe::mobile__TC63i__set_apn(QString apn)
{
    post_talk(QStringLiteral("$ATTAT^SICS=0,apn,\"%1\"*"), &Probe::mobile__TC63i__set_apn__callback, {apn});
}

void Probe::mobile__TC63i__set_user(QString user)
{
    post_talk(QStringLiteral("$ATTAT^SICS=0,user,\"%1\"*"), &Probe::mobile__TC63i__set_user__callback, {user});
}

void Probe::mobile__TC63i__set_pwd(QString pwd)
{
    post_talk(QStringLiteral("$ATTAT^SICS=0,passwd,\"%1\"*"), &Probe::mobile__TC63i__set_pwd__callback, {pwd});
}

void Probe::mobile__TC63i__init_socket_listener()
{
    post_talk(QStringLiteral("$ATTAT^SISS=0,srvType,\"Socket\"*"), &Probe::mobile__TC63i__init_socket_listener__callback);
}

void Probe::mobile__TC63i__link_socket_listener()
{
    // conId 0 ties service profile 0 to connection profile 0, the profile that init_gprs and the
    // three set methods fill.
    post_talk(QStringLiteral("$ATTAT^SISS=0,conId,0*"), &Probe::mobile__TC63i__link_socket_listener__callback);
}

void Probe::mobile__TC63i__bind_socket_listener()
{
    post_talk(QStringLiteral("$ATTAT^SISS=0,address,\"%1\"*"), &Probe::mobile__TC63i__bind_socket_listener__callback,
              {kTc63iListenerAddress});
}

void Probe::mobile__TC63i__enable_service()
{
    // Opens service profile 0 with the srvType, conId and address set by the three SISS steps.
    post_talk(QStringLiteral("$ATTAT^SISO=0*"), &Probe::mobile__TC63i__enable_service__callback);
}

bool Probe::mobile__UC20__configure_pdp__callback()
{
    // check_accept calls the notification and returns true without any test, so neither this
    // callback nor any of the ten after it ever returns false.
    return check_accept(&Probe::mobile__UC20__pdp_configurated);
}

bool Probe::mobile__UC20__enable_pdp__callback()
{
    return check_accept(&Probe::mobile__UC20__pdp_enabled);
}

bool Probe::mobile__UC20__disable_pdp__callback()
{
    return check_accept(&Probe::mobile__UC20__pdp_disabled);
}

bool Probe::mobile__TC63i__init_gprs__callback()
{
    return check_accept(&Probe::mobile__TC63i__gprs_initiated);
}

bool Probe::mobile__TC63i__set_apn__callback()
{
    return check_accept(&Probe::mobile__TC63i__apn_set);
}

bool Probe::mobile__TC63i__set_user__callback()
{
    return check_accept(&Probe::mobile__TC63i__user_set);
}

bool Probe::mobile__TC63i__set_pwd__callback()
{
    return check_accept(&Probe::mobile__TC63i__pwd_set);
}

bool Probe::mobile__TC63i__init_socket_listener__callback()
{
    return check_accept(&Probe::mobile__TC63i__socket_listener_initiated);
}

bool Probe::mobile__TC63i__link_socket_listener__callback()
{
    return check_accept(&Probe::mobile__TC63i__socket_listener_linked);
}

bool Probe::mobile__TC63i__bind_socket_listener__callback()
{
    return check_accept(&Probe::mobile__TC63i__socket_listener_binded);
}

bool Probe::mobile__TC63i__enable_service__callback()
{
    return check_accept(&Probe::mobile__TC63i__service_enabled);
}
