#include "driver/probe.h"

#include <QDebug>
#include <QElapsedTimer>

namespace {

// Around a device reboot: the pause after closing the port and after it is
// back, and the pause between two attempts to reopen it.
constexpr unsigned long kRebootSettleMs = 2000;
constexpr unsigned long kReopenPauseMs = 100;
// How long a restarting device's port is tried again. The device's own
// restart takes a few seconds (the pauses before the first try are sized for
// it); a USB port that has not come back 20 s later will not without the
// technician (cable pulled, device hung), and the page waiting for it must
// be told.
constexpr qint64 kRestartReturnMs = 20000;

} // namespace

void Probe::security__hide_gpr(bool hidden)
{
    post_talk(QStringLiteral("SHFTP%1*").arg(hidden ? 1 : 0), &Probe::security__hide_gpr__callback);
}

void Probe::security__change_pwd(QString new_pwd)
{
    // Sent once: a device that answers late has taken the new password all
    // the same.
    post_talk(QStringLiteral(" SPSW %1*"), &Probe::security__change_pwd__callback, {new_pwd}, kSendOnce);
}

void Probe::battery__get_status()
{
    post_talk(QStringLiteral("?BATC*"), &Probe::battery__get_status__callback);
}

void Probe::device__get_connection_mode()
{
    post_talk(QStringLiteral("?COM*"), &Probe::device__get_connection_mode__callback);
}

void Probe::device__set_connection_mode(Probe::ModemType conn_type)
{
    post_talk(conn_type == ModemType::Mobile ? QStringLiteral("SCOMM*") : QStringLiteral("SCOMW*"),
              &Probe::device__set_connection_mode__callback);
}

void Probe::device__reboot()
{
    TalkCommand command = make_talk(QStringLiteral("SREBOOT*"), &Probe::device__reboot__callback);
    command.empty_ok = true;
    command.max_empty_tries = 1;
    queue_talk(command);
}

bool Probe::security__hide_gpr__callback()
{
    return check_contains("OK", &Probe::security__gpr_hidden_set);
}

bool Probe::security__change_pwd__callback()
{
    return check_contains("PSW0=", &Probe::security__password_changed);
}

bool Probe::battery__get_status__callback()
{
    float level = 0;
    int flag = 0;
    // Form A: level and a charging flag.
    if (reply_search("#[BS]M BAT=([0-9]+\\.[0-9]+);([0-9]+)\\*")) {
        if (!reply_float(1, level) || !reply_int(2, flag))
            return false;
        emit battery__got_status(flag > 0, level);
        return true;
    }
    // Form B: level, then two readings that both have a non-zero integer
    // part while the battery charges.
    if (reply_search("#[BS]M BAT=([0-9]+\\.[0-9]+); \\(([0-9]+\\.[0-9]+)\\) ([0-9]+\\.[0-9]+)\\*")) {
        int second = 0;
        if (!reply_float(1, level) || !reply_int(2, flag))
            return false;
        if (flag > 0 && !reply_int(3, second))
            return false;
        emit battery__got_status(flag > 0 && second > 0, level);
        return true;
    }
    return false;
}

bool Probe::device__get_connection_mode__callback()
{
    if (!reply_search("#[BS]M COM=([MW]{1})\\*"))
        return false;
    if (reply_group(1) == QLatin1String("M")) {
        emit device__mobile_mode();
        emit device__got_connection_mode(ModemType::Mobile);
    } else {
        emit device__wifi_mode();
        emit device__got_connection_mode(ModemType::Wifi);
    }
    return true;
}

bool Probe::device__set_connection_mode__callback()
{
    return check_contains("OK", &Probe::device__connection_mode_set);
}

bool Probe::reopen_after_restart()
{
    QElapsedTimer waited;
    waited.start();
    while (!transport->open(QIODevice::ReadWrite)) {
        if (waited.elapsed() >= kRestartReturnMs) {
            qInfo() << "The device's port did not come back within" << kRestartReturnMs << "ms";
            return false;
        }
        if (!rest(kReopenPauseMs))
            return false;
    }
    return true;
}

bool Probe::device__reboot__callback()
{
    // The device's USB port goes away while it restarts: wait until it can be
    // opened again. A probe being stopped gives up quietly, at any point of
    // the wait, so that a stop never waits for the pauses.
    transport->close();
    if (!rest(kRebootSettleMs))
        return true;
    if (!reopen_after_restart()) {
        // A device that did not come back did not answer: the page that
        // waits for it learns so, and later commands find the port closed.
        if (!isInterruptionRequested())
            emit no_reply();
        return true;
    }
    if (!rest(kRebootSettleMs))
        return true;
    emit device__reboot_issued();
    return true;
}
