/*
 * Reads and writes the device's alarm mask: each request queues a talk command, and its callback
 * checks the reply and emits a signal.
 */
#include "driver/probe.h"

void Probe::alarms__get_mask()
{
    TalkCommand command = make_talk(QStringLiteral("?MSK*"), &Probe::alarms__get_mask__callback);
    // Replies are framed from "MSK=", where the callback's pattern also starts.
    command.reply_prefix = QStringLiteral("MSK=");
    queue_talk(command);
}

void Probe::alarms__set_mask(AlarmMask m)
{
    post_talk(QStringLiteral("SMSK ") + m.to_letters() + QLatin1Char('*'), &Probe::alarms__set_mask__callback);
}

bool Probe::alarms__get_mask__callback()
{
    // A framed reply without a valid mask is not asked again.
    if (reply_search("MSK=(([-A]{1})([-W]{1})([-L]{1})([-V]{1})([-P]{1})([-T]{1})([-C]{1})"
                     "([-a]{1})([-w]{1})([-l]{1})([-v]{1})([-p]{1})( SMS)?( NET)?)\\*")) {
        AlarmMask mask = AlarmMask::none();
        // Group 1 is the whole mask, including any " SMS" and " NET" endings.
        mask.set_from_text(reply_group(1));
        emit alarms__mask_received(mask);
    }
    return true;
}

bool Probe::alarms__set_mask__callback()
{
    return check_accept(&Probe::alarms__mask_set);
}
