// devsim: simulated area monitors on pseudo-terminals, for the demo and for
// black-box use. Each --link starts a device; the options after it, up to
// the next --link, describe that device. Runs until SIGINT or SIGTERM, then
// removes its links.

#include "sim_device.h"

#include <QRegularExpression>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace devsim;

namespace {

// One device as described on the command line: the --link path plus everything the options between
// that --link and the next one set. main turns each request into a SimDevice.
struct DeviceRequest
{
    QString link;
    DeviceState state;
    // Milliseconds after start at which the measuring head is lost. A value of -1, which every
    // --link also sets, means never, because main calls loseHead only for values of zero or more.
    int loseHeadAfterMs = -1;
};

// One row of the option table. printHelp shows name, value and help. The parser matches name,
// reads a following argument only when value is non-null, and turns a false from apply into a "bad
// value" usage error.
struct Option
{
    const char *name;
    const char *value;      // nullptr: a switch without value
    const char *help;
    std::function<bool(DeviceRequest &, const QString &)> apply;
};

// out is written even when parsing fails (QString::toInt then gives 0), but main stops with a
// usage error in that case, so the value is never used.
bool toInt(const QString &text, int &out)
{
    bool ok = false;
    out = text.toInt(&ok);
    return ok;
}

bool toDouble(const QString &text, double &out)
{
    bool ok = false;
    out = text.toDouble(&ok);
    return ok;
}

// Case-insensitive lookup among the choices' names; out stays untouched when nothing matches. For
// example, "WIFI" gives ConnectionMode::Wifi, while "wlan" returns false.
template <typename T>
bool oneOf(const QString &text, const std::vector<std::pair<const char *, T>> &choices, T &out)
{
    for (const auto &c : choices)
        if (text.compare(QLatin1String(c.first), Qt::CaseInsensitive) == 0) {
            out = c.second;
            return true;
        }
    return false;
}

bool onOff(const QString &text, bool &out)
{
    return oneOf<bool>(text, {{"on", true}, {"off", false}}, out);
}

using Apply = std::function<bool(DeviceRequest &, const QString &)>;

// Row builders that store into one DeviceState field through a pointer to member. text always
// succeeds, and number and real fail on unparsable input. flag ignores the value and stores a
// fixed bool, which suits switches whose value is nullptr.
Apply text(QString DeviceState::*field)
{
    return [field](DeviceRequest &d, const QString &v) { d.state.*field = v; return true; };
}

Apply number(int DeviceState::*field)
{
    return [field](DeviceRequest &d, const QString &v) { return toInt(v, d.state.*field); };
}

Apply real(double DeviceState::*field)
{
    return [field](DeviceRequest &d, const QString &v) { return toDouble(v, d.state.*field); };
}

Apply flag(bool DeviceState::*field, bool value)
{
    return [field, value](DeviceRequest &d, const QString &) { d.state.*field = value; return true; };
}

// Built on the first call and shared by printHelp and the parser. The row order is the help text's
// order; with duplicate names the parser would keep the last match.
const std::vector<Option> &options()
{
    static const std::vector<Option> table = {
        {"--letter", "B|S", "address letter (default B)",
         [](DeviceRequest &d, const QString &v) { return oneOf<char>(v, {{"B", 'B'}, {"S", 'S'}}, d.state.letter); }},
        {"--name", "TEXT", "identification name (default AM-LAB)", text(&DeviceState::name)},
        {"--model", "TEXT", "model text (default QTR-4417)", text(&DeviceState::model)},
        {"--serial", "TEXT", "serial number, ten digits or capitals (default 1417000042)", text(&DeviceState::serial)},
        {"--fw", "X.Y", "firmware version (default 2.04)", text(&DeviceState::firmware)},
        {"--fw-date", "TEXT", "text after the version in the identification (default 01/16)",
         text(&DeviceState::firmwareDate)},
        {"--password", "TEXT", "device password (default TOMBRAX)", text(&DeviceState::password)},
        {"--gpr", "N=VALUE", "register GPR<N> (0-9) holds VALUE; may be repeated",
         [](DeviceRequest &d, const QString &v) {
             // The single digit limits N to 0-9. DotMatchesEverything lets VALUE hold any
             // characters, and an empty VALUE ("3=") is accepted too.
             static const QRegularExpression form(QStringLiteral("^([0-9])=(.*)$"),
                                                  QRegularExpression::DotMatchesEverythingOption);
             const QRegularExpressionMatch m = form.match(v);
             if (m.hasMatch())
                 d.state.gpr[size_t(m.captured(1).toInt())] = m.captured(2);
             return m.hasMatch();
         }},
        {"--hidden", nullptr, "registers hidden (reads give empty values)", flag(&DeviceState::registersHidden, true)},
        {"--mask", "LETTERS", "alarm switches on, as command letters WwAaPpVvLlTCSM (default all)",
         [](DeviceRequest &d, const QString &v) {
             // Each letter's position in the string is its bit, so "Wa" sets bits 0 and 3, giving
             // mask 9. The match is case-sensitive: any other character rejects the whole value,
             // and an empty value gives mask 0.
             quint32 mask = 0;
             for (const QChar c : v) {
                 const int bit = QStringLiteral("WwAaPpVvLlTCSM").indexOf(c);
                 if (bit < 0)
                     return false;
                 mask |= 1u << bit;
             }
             d.state.alarmMask = mask;
             return true;
         }},
        {"--clock-offset", "SECONDS", "device clock minus the host's clock (default 0)",
         [](DeviceRequest &d, const QString &v) {
             // Parsed into a local so a bad value leaves the device's offset as it was.
             int s = 0;
             if (!toInt(v, s))
                 return false;
             d.state.clockOffsetSeconds = s;
             return true;
         }},
        {"--auto-time", "HOURS", "clock set automatically to UTC + HOURS",
         [](DeviceRequest &d, const QString &v) {
             // autoTime is switched on before the number is checked; a bad number still ends the
             // program with a usage error.
             d.state.autoTime = true;
             return toDouble(v, d.state.autoTimeOffsetHours);
         }},
        {"--battery", "VOLTS", "battery level (default 12.40 for a QTK-4419, else 3.95)",
         [](DeviceRequest &d, const QString &v) {
             double level = 0.0;
             if (!toDouble(v, level))
                 return false;
             d.state.batteryLevel = level;
             return true;
         }},
        {"--charging", nullptr, "battery charging (form A flag)", flag(&DeviceState::batteryCharging, true)},
        {"--battery-form", "A|B", "A: BAT=level;flag  B: BAT=level; (supply) current",
         [](DeviceRequest &d, const QString &v) {
             return oneOf<BatteryForm>(v, {{"A", BatteryForm::LevelAndFlag}, {"B", BatteryForm::SupplyAndCurrent}},
                                       d.state.batteryForm);
         }},
        {"--supply", "VOLTS", "form B supply voltage (default 0.00)", real(&DeviceState::supplyVoltage)},
        {"--current", "AMPS", "form B charge current (default 0.00)", real(&DeviceState::chargeCurrent)},
        {"--mode", "mobile|wifi", "connection mode (default mobile)",
         [](DeviceRequest &d, const QString &v) {
             return oneOf<ConnectionMode>(v, {{"mobile", ConnectionMode::Mobile}, {"wifi", ConnectionMode::Wifi}},
                                          d.state.mode);
         }},
        {"--cellular", "uc20|tc63i|none", "cellular modem fitted (default uc20)",
         [](DeviceRequest &d, const QString &v) {
             return oneOf<Cellular>(v, {{"uc20", Cellular::UC20}, {"tc63i", Cellular::TC63i}, {"none", Cellular::None}},
                                    d.state.cellular);
         }},
        {"--no-wifi", nullptr, "no Wi-Fi module fitted", flag(&DeviceState::wifiModule, false)},
        {"--radio-boot", "N", "status queries answered 'waking up' after power-on (default 1)",
         number(&DeviceState::radioBootQueries)},
        {"--csq", "RSSI,BER", "cellular signal (default 18,0)",
         [](DeviceRequest &d, const QString &v) {
             // Exactly two comma-separated fields: "20,1" gives RSSI 20 and BER 1, while "20" or
             // "20,1,0" is rejected. RSSI may already be stored when the BER fails to parse.
             const QStringList p = v.split(QLatin1Char(','));
             return p.size() == 2 && toInt(p[0], d.state.csqRssi) && toInt(p[1], d.state.csqBer);
         }},
        {"--wifi-rssi", "DBM", "Wi-Fi signal (default -45)", number(&DeviceState::wifiRssi)},
        {"--wifi-assoc", "OK|FAIL", "Wi-Fi association status (default OK)", text(&DeviceState::wifiAssoc)},
        {"--wifi-auth", "OK|FAIL", "Wi-Fi authentication status (default OK)", text(&DeviceState::wifiAuth)},
        {"--sim", "ready|pin|puk|absent|dead", "SIM state (default pin; ready also switches the PIN lock off)",
         [](DeviceRequest &d, const QString &v) {
             // Any other word leaves simStatus unchanged and returns false.
             const bool ok = oneOf<SimStatus>(v,
                                              {{"ready", SimStatus::Ready}, {"pin", SimStatus::PinRequired},
                                               {"puk", SimStatus::PukRequired}, {"absent", SimStatus::Absent},
                                               {"dead", SimStatus::Dead}},
                                              d.state.simStatus);
             // A SIM that starts ready has no PIN request to come back with.
             if (ok && d.state.simStatus == SimStatus::Ready)
                 d.state.simLockEnabled = false;
             return ok;
         }},
        {"--sim-lock", "on|off", "SIM asks for its PIN at modem power-on (default on)",
         [](DeviceRequest &d, const QString &v) { return onOff(v, d.state.simLockEnabled); }},
        {"--pin", "CODE", "SIM PIN (default 1234)", text(&DeviceState::simPin)},
        {"--puk", "CODE", "SIM PUK (default 12345678)", text(&DeviceState::simPuk)},
        {"--pin-attempts", "N", "PIN attempts left (default 3)", number(&DeviceState::pinAttempts)},
        {"--imsi", "DIGITS", "SIM subscriber identity (default 222013456789012)", text(&DeviceState::imsi)},
        {"--latency", "MS", "from a command to its reply (default 2)", number(&DeviceState::replyLatencyMs)},
        {"--reboot-delay", "MS", "how long the port is away during a restart (default 3000)",
         number(&DeviceState::rebootDelayMs)},
        {"--reboot-never-returns", nullptr, "the port does not come back after a restart",
         flag(&DeviceState::rebootNeverReturns, true)},
        {"--ftp-code-ms", "MS", "pause between two progress codes of the first connection (default 400)",
         number(&DeviceState::ftpCodeMs)},
        {"--ftp-codes-at-once", nullptr, "the first connection writes all its progress codes in one go at its end",
         flag(&DeviceState::ftpCodesAtOnce, true)},
        {"--ftp-hang", "1-5", "the first connection walks that hang sequence and goes quiet",
         [](DeviceRequest &d, const QString &v) {
             // Stored first and range-checked afterwards; 0 or 6 returns false and becomes a usage
             // error.
             return toInt(v, d.state.ftpHangSequence) && d.state.ftpHangSequence >= 1 && d.state.ftpHangSequence <= 5;
         }},
        {"--flash-start-ms", "MS", "end of upload to the first dot (default 1000)", number(&DeviceState::flashStartMs)},
        {"--flash-dot-ms", "MS", "between two dots while flashing (default 15)", number(&DeviceState::flashDotMs)},
        {"--flash-shortfall", "N", "print N dots fewer than the image has blocks",
         number(&DeviceState::flashDotShortfall)},
        {"--flash-silent", nullptr, "flash without printing dots", flag(&DeviceState::flashSilent, true)},
        {"--flash-version", "X.Y", "firmware version after flashing (default: read from the image)",
         text(&DeviceState::flashVersion)},
        {"--head-missing", nullptr, "measuring head missing from the start ('Check Probe')",
         flag(&DeviceState::headPresent, false)},
        {"--lose-head-after", "MS", "measuring head lost MS after start",
         [](DeviceRequest &d, const QString &v) { return toInt(v, d.loseHeadAfterMs); }},
    };
    return table;
}

void printHelp()
{
    // The %-34s padding lines the left column up with the table rows printed below.
    std::printf("Usage: devsim --link PATH [options] [--link PATH [options] ...]\n\n"
                "Simulated area monitors on pseudo-terminals. Each --link makes a device whose\n"
                "port is linked at PATH; the options after it describe that device. Prints each\n"
                "device's pseudo-terminal and link, then runs until SIGINT or SIGTERM, which\n"
                "remove the links.\n\n"
                "  %-34s %s\n  %-34s %s\n",
                "--link PATH", "start a device, its port linked at PATH", "--help", "show this text");
    for (const Option &o : options()) {
        // The left column is the name plus its value placeholder, for example "--gpr N=VALUE";
        // switches show the name alone.
        const QByteArray left = QByteArray(o.name) + (o.value ? QByteArray(" ") + o.value : QByteArray());
        std::printf("  %-34s %s\n", left.constData(), o.help);
    }
}

// Exit status 2 marks a command-line error. main returns 1 when a device fails to start and 0
// after a normal stop.
int usageError(const QString &message)
{
    std::fprintf(stderr, "devsim: %s (see devsim --help)\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // The signals are taken by sigwait below; every thread started from here
    // on inherits the blocked mask.
    sigset_t stopSignals;
    // SIGHUP stops the program as well, though the help names only SIGINT and SIGTERM. Blocking
    // must come before any device is created so their threads inherit the mask.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::vector<DeviceRequest> requests;
    // Options attach to the most recent --link. Parsing stops at the first error, before any
    // device is created.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // --help or -h anywhere before an error prints the help and exits 0, whatever else was
        // given.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            printHelp();
            return 0;
        }
        const bool isLink = arg == QLatin1String("--link");
        const Option *option = nullptr;
        // Searched in full for every argument.
        for (const Option &o : options())
            if (arg == QLatin1String(o.name))
                option = &o;
        if (!isLink && !option)
            return usageError(QStringLiteral("unknown option %1").arg(arg));
        QString value;
        // --link and every option with a value consume the next argument, so "--latency" given
        // last is an error.
        if (isLink || option->value) {
            if (++i >= argc)
                return usageError(QStringLiteral("%1 needs a value").arg(arg));
            value = QString::fromLocal8Bit(argv[i]);
        }
        if (isLink) {
            // Each link starts from a default DeviceState, so no settings carry over from the
            // previous device.
            requests.push_back(DeviceRequest {value, DeviceState(), -1});
            continue;
        }
        // For example, "devsim --letter S --link /tmp/a" fails here.
        if (requests.empty())
            return usageError(QStringLiteral("%1 before the first --link").arg(arg));
        if (!option->apply(requests.back(), value))
            return usageError(QStringLiteral("bad value for %1: %2").arg(arg, value));
    }
    if (requests.empty())
        return usageError(QStringLiteral("no --link given"));

    // Held by pointer so SimDevice objects are never moved or copied. Clearing the vector destroys
    // them all before "stopped" is printed.
    std::vector<std::unique_ptr<SimDevice>> devices;
    for (const DeviceRequest &request : requests) {
        devices.push_back(std::make_unique<SimDevice>(request.state, request.link));
        SimDevice &dev = *devices.back();
        // On the first device that fails, the program returns 1; devices already made are
        // destroyed with the vector on the way out.
        if (!dev.isValid()) {
            std::fprintf(stderr, "devsim: %s: %s\n", qPrintable(request.link), qPrintable(dev.errorString()));
            return 1;
        }
        if (request.loseHeadAfterMs >= 0)
            dev.loseHead(request.loseHeadAfterMs);
        std::printf("devsim: %s -> %s (letter %c, %s, serial %s, firmware %s)\n", qPrintable(dev.linkPath()),
                    qPrintable(dev.ptyPath()), request.state.letter, qPrintable(request.state.model),
                    qPrintable(request.state.serial), qPrintable(request.state.firmware));
    }
    // Flushed so a parent reading stdout through a pipe, where output is block-buffered, sees
    // every device line and "ready" at once.
    std::printf("devsim: ready\n");
    std::fflush(stdout);

    int signal = 0;
    // Waits for any of the three blocked signals; which one arrived does not matter.
    sigwait(&stopSignals, &signal);
    devices.clear();
    std::printf("devsim: stopped\n");
    return 0;
}
