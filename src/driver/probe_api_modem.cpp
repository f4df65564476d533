#include "driver/probe.h"

// The radio module: power, status with the module's type, signal quality.

namespace {

// A module that reports itself on, by its status digit. The names are the
// texts the pages compare to choose their commands and progress texts.
struct ModuleOn
{
    int digit;
    const char *name;
    Probe::ModemType type;
};

const ModuleOn kModulesOn[] = {
    {5, "Cinterion TC63i", Probe::ModemType::Mobile},
    {6, "Quectel UC20", Probe::ModemType::Mobile},
    {7, "", Probe::ModemType::Wifi},
};

constexpr int kStatusOff = 0;
constexpr int kStatusWakingUp = 1;

// Cellular rssi (0 to 31, 99 unknown) from which the signal counts as good.
constexpr int kGoodCellularRssi = 8;
// Wi-Fi signal in dBm counts as good within this distance of zero.
constexpr int kGoodWifiRssiLimit = 69;

} // namespace

void Probe::modem__enable()
{
    post_talk(QStringLiteral("$MDM1*"), &Probe::modem__enable__callback);
}

void Probe::modem__disable()
{
    post_talk(QStringLiteral("$MDM0*"), &Probe::modem__disable__callback);
}

void Probe::modem__get_status()
{
    post_talk(QStringLiteral("?MDM*"), &Probe::modem__get_status__callback);
}

void Probe::modem__get_signal_quality()
{
    post_talk(QStringLiteral("?CSQ*"), &Probe::modem__get_signal_quality__callback);
}

bool Probe::modem__enable__callback()
{
    return check_accept(&Probe::modem__enabled);
}

bool Probe::modem__disable__callback()
{
    return check_contains("OK", &Probe::modem__disabled);
}

bool Probe::modem__get_status__callback()
{
    // The letters of MDM= in order on a line, then the last digit of that
    // line that a "*" follows.
    static const std::string status = letters_in_order("MDM=") + ".*([0-9])[^0-9\\r\\n]*\\*";
    int digit = 0;
    if (!reply_search(status) || !reply_int(1, digit))
        return false;
    if (digit == kStatusOff) {
        emit modem__off();
        return true;
    }
    if (digit == kStatusWakingUp) {
        emit modem__wake_up();
        return true;
    }
    for (const ModuleOn &module : kModulesOn) {
        if (module.digit != digit)
            continue;
        emit modem__name(QString::fromUtf8(module.name));
        if (module.type == ModemType::Mobile)
            emit modem__type_mobile();
        else
            emit modem__type_wifi();
        emit modem__type(module.type);
        emit modem__on();
        return true;
    }
    return false;
}

bool Probe::modem__get_signal_quality__callback()
{
    // A cellular modem answers in the AT+CSQ form, a Wi-Fi module in dBm.
    int rssi = 0;
    int ber = 0;
    if (reply_search("CSQ= ([0-9]{1,2}),([0-9]{1,2})")) {
        if (!reply_int(1, rssi) || !reply_int(2, ber))
            return false;
        emit mobile__got_signal_quality(rssi, ber);
        if (rssi < kGoodCellularRssi)
            emit mobile__bad_signal();
        else
            emit mobile__good_signal();
        return true;
    }
    if (reply_search("RSSI=\\((-?[0-9]*)\\) dBm")) {
        if (!reply_int(1, rssi))
            return false;
        emit wifi__got_signal_strength(rssi);
        if (rssi >= -kGoodWifiRssiLimit && rssi <= kGoodWifiRssiLimit)
            emit wifi__good_signal();
        else
            emit wifi__bad_signal();
        return true;
    }
    return false;
}
