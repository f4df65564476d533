#include "driver/probe.h"

// The Wi-Fi module (WiFly RN-171): power, the four settings kept in the
// registers GPR6 to GPR9, and the module's association status.

void Probe::wifi__enable()
{
    post_talk(QStringLiteral("SWIFI*"), &Probe::wifi__enable__callback);
}

void Probe::wifi__disable()
{
    post_talk(QStringLiteral("$MDM0*"), &Probe::wifi__disable__callback);
}

void Probe::wifi__get_ssid()
{
    post_register_read(6, &Probe::wifi__get_ssid__callback);
}

void Probe::wifi__set_ssid(QString ssid)
{
    post_register_write(6, ssid, &Probe::wifi__set_ssid__callback);
}

void Probe::wifi__get_password()
{
    post_register_read(7, &Probe::wifi__get_password__callback);
}

void Probe::wifi__set_password(QString password)
{
    post_register_write(7, password, &Probe::wifi__set_password__callback);
}

void Probe::wifi__get_ip()
{
    post_register_read(8, &Probe::wifi__get_ip__callback);
}

void Probe::wifi__set_ip(QString ip)
{
    post_register_write(8, ip, &Probe::wifi__set_ip__callback);
}

void Probe::wifi__get_port()
{
    post_register_read(9, &Probe::wifi__get_port__callback);
}

void Probe::wifi__set_port(QString port)
{
    post_register_write(9, port, &Probe::wifi__set_port__callback);
}

void Probe::wifi__check_connection_status()
{
    // The module's "show net" answer spans several lines and ends in its
    // prompt, not in the device's "*".
    TalkCommand command = make_talk(QStringLiteral("$ATT show net*"), &Probe::wifi__check_connection_status__callback);
    command.reply_prefix = QStringLiteral("#[BS]M([\\s\\S]*)Assoc([\\s\\S]*)Auth");
    command.reply_suffix = QStringLiteral("<.*>");
    queue_talk(command);
}

void Probe::wifi__trigger_signal_update()
{
    post_talk(QStringLiteral("$ATT show rssi*"), &Probe::wifi__trigger_signal_update__callback);
}

bool Probe::wifi__enable__callback()
{
    return check_matches("#[BS]M WIF=OK\\*", &Probe::wifi__enabled);
}

bool Probe::wifi__disable__callback()
{
    return check_matches("#[BS]M MDM=OK\\*", &Probe::wifi__disabled);
}

bool Probe::wifi__get_ssid__callback()
{
    return check_register_read(6, &Probe::wifi__got_ssid);
}

bool Probe::wifi__set_ssid__callback()
{
    return check_accept(&Probe::wifi__ssid_set);
}

bool Probe::wifi__get_password__callback()
{
    return check_register_read(7, &Probe::wifi__got_password);
}

bool Probe::wifi__set_password__callback()
{
    return check_accept(&Probe::wifi__password_set);
}

bool Probe::wifi__get_ip__callback()
{
    return check_register_read(8, &Probe::wifi__got_ip);
}

bool Probe::wifi__set_ip__callback()
{
    return check_accept(&Probe::wifi__ip_set);
}

bool Probe::wifi__get_port__callback()
{
    return check_register_read(9, &Probe::wifi__got_port);
}

bool Probe::wifi__set_port__callback()
{
    return check_accept(&Probe::wifi__port_set);
}

bool Probe::wifi__check_connection_status__callback()
{
    // Group 1: the rest of the first "Assoc=" line; group 2: the rest of the
    // line after the last "Auth=" that follows it (on the same line only
    // when no later line has one, group 1 then ends there). Only the first
    // "Assoc=" is tried: a later one could not find more. A failed
    // association also fails the authentication, so it is reported first
    // and alone.
    if (!reply_search("\\A(?>[\\s\\S]*?Assoc=)(?|(.*+)[\\s\\S]*Auth=(.*)|(.*)Auth=(.*))"))
        return false;
    const QString assoc = reply_group(1);
    const QString auth = reply_group(2);
    if (assoc == QLatin1String("FAIL"))
        emit wifi__assoc_failed();
    else if (auth == QLatin1String("FAIL"))
        emit wifi__auth_failed();
    else if (assoc == QLatin1String("OK") && auth == QLatin1String("OK"))
        emit wifi__connected();
    else
        return false;
    return true;
}

bool Probe::wifi__trigger_signal_update__callback()
{
    return check_accept(&Probe::wifi__signal_update_triggered);
}
