#ifndef DEVSIM_DEVICE_STATE_H
#define DEVSIM_DEVICE_STATE_H

#include <QString>

#include <array>
#include <optional>

namespace devsim {

// The connection the device uses to reach its FTP server ("?COM*": M or W).
enum class ConnectionMode { Mobile, Wifi };

// The cellular modem fitted, if any. The status digit of "?MDM*" and the
// AT command set follow from it.
enum class Cellular { None, UC20, TC63i };

// Power of the radio module that the connection mode makes active.
enum class RadioPower { Off, Booting, On };

// What the SIM card answers to AT+CPIN?.
enum class SimStatus { Absent, PinRequired, PukRequired, Ready, Dead };

// The two forms in which devices answer "?BATC*":
// LevelAndFlag     "BAT=3.95;1"            level; charging flag
// SupplyAndCurrent "BAT=3.95; (4.10) 1.20" level; (supply voltage) charge current
enum class BatteryForm { LevelAndFlag, SupplyAndCurrent };

// Answers a page of a firmware upload can be forced to get (SimDevice::failPage):
// Sum and Err refuse the page whatever it holds; Silent leaves its answer out
// (a sound page is still taken).
enum class PageFault { None, Sum, Err, Silent };

// Everything a simulated area monitor is and holds. Every field can be read
// with SimDevice::state() and changed with SimDevice::modify() at any time;
// the device acts on the new value from its next command on.
struct DeviceState
{
    // --- Identity (the identification reply) ---
    char letter = 'B';                  // address letter, B or S
    QString name = QStringLiteral("AM-LAB");
    QString model = QStringLiteral("QTR-4417");
    QString serial = QStringLiteral("1417000042");   // ten digits or capital letters
    QString firmware = QStringLiteral("2.04");
    QString firmwareDate = QStringLiteral("01/16");  // shown after the version
    QString password = QStringLiteral("TOMBRAX");    // carried by "?IDNF <password>*"

    // --- General-purpose registers GPR0 to GPR9 ---
    // 0-2 access point, user, password; 3-5 FTP user, password, server
    // address ("host" or "host:port"); 6-9 Wi-Fi SSID, password, IP, TCP port.
    std::array<QString, 10> gpr;
    bool registersHidden = false;       // "SHFTP1*": reads answer an empty value

    // --- Alarm switches, bits 0 to 13 = W w A a P p V v L l T C S M ---
    quint32 alarmMask = 0x3FFF;

    // --- Clock ---
    qint64 clockOffsetSeconds = 0;      // hand-set clock minus the host's local clock
    bool autoTime = false;              // true: the clock is UTC + autoTimeOffsetHours
    double autoTimeOffsetHours = 0.0;

    // --- Battery ---
    // Volts; unset: the model's own (batteryLevelOf), so a device of the
    // 12 V model reports a healthy supply unless told otherwise.
    std::optional<double> batteryLevel;
    bool batteryCharging = false;       // form LevelAndFlag
    BatteryForm batteryForm = BatteryForm::LevelAndFlag;
    double supplyVoltage = 0.0;         // form SupplyAndCurrent
    double chargeCurrent = 0.0;         // form SupplyAndCurrent

    // --- Radio ---
    ConnectionMode mode = ConnectionMode::Mobile;
    Cellular cellular = Cellular::UC20;
    bool wifiModule = true;
    RadioPower radioPower = RadioPower::On;   // a device starts with its module on
    int radioBootQueries = 1;           // "?MDM*" answers "waking up" this often after power-on
    int radioBootLeft = 0;              // of those, still to come
    int csqRssi = 18;                   // cellular signal, AT+CSQ form
    int csqBer = 0;
    int wifiRssi = -45;                 // Wi-Fi signal, dBm
    QString wifiAssoc = QStringLiteral("OK");  // "show net": Assoc=
    QString wifiAuth = QStringLiteral("OK");   // "show net": Auth=

    // --- SIM ---
    // What the SIM answers now. With the lock enabled a ready SIM asks for
    // its PIN again at the next modem power-on (restart, "$MDM1*").
    SimStatus simStatus = SimStatus::PinRequired;
    bool simLockEnabled = true;
    QString simPin = QStringLiteral("1234");
    QString simPuk = QStringLiteral("12345678");
    int pinAttempts = 3;
    int pukAttempts = 10;
    QString imsi = QStringLiteral("222013456789012");  // country 222, network 01

    // --- SMS and reports ---
    QString smsNumber;                  // empty: none
    bool reportsEnabled = false;

    // --- FTP and data context ---
    bool ftpEnabled = false;            // "SNETE*"
    QString pdpApn, pdpUser, pdpPassword;   // UC20 context 1 (AT+QICSGP)
    bool pdpActive = false;
    QString tc63iProfile;               // TC63i AT^SICS / AT^SISS settings, in arrival order
    bool tc63iServiceOpen = false;

    // --- Measuring head ---
    bool headPresent = true;            // false: "Check Probe" every headReportMs

    // --- Behaviour and pace (device side; none of these is a program timing) ---
    int replyLatencyMs = 2;             // from a command's "*" to its reply
    int rebootGoneAfterMs = 100;        // "SREBOOT*" to the port going away
    int rebootDelayMs = 3000;           // port away during a restart
    bool rebootNeverReturns = false;    // the port stays away after a restart
    int headReportMs = 1000;
    int ftpCodeMs = 400;                // pause between two progress codes
    int ftpHangSequence = 0;            // 1 to 5: the first connection hangs so
    bool ftpCodesAtOnce = false;        // a connection's codes held back and written in one go at its end
    int flashStartMs = 1000;            // end marker to the first dot
    int flashDotMs = 15;                // between two dots
    int flashDotShortfall = 0;          // dots left out at the end
    bool flashSilent = false;           // flash without a dot, for as long as the dots would take
    int flashRestartMs = 200;           // last dot to the restart
    int bootLoaderIdleMs = 10000;       // an upload left idle this long is dropped
    QString flashVersion;               // version after flashing; empty: from the image
};

// The level a healthy device of `model` reports: a QTK-4419 reports its
// 12 V supply, every other model its cell.
double batteryLevelOf(const QString &model);

// The level `state` reports: its own when set, else its model's.
inline double batteryLevel(const DeviceState &state)
{
    return state.batteryLevel.value_or(batteryLevelOf(state.model));
}

} // namespace devsim

#endif // DEVSIM_DEVICE_STATE_H
