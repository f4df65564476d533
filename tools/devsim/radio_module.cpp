/*
 * Simulates the device's radio module, a Wi-Fi module or a UC20 or TC63i cellular modem chosen by
 * the connection mode, and answers passed-through commands with AT-style or Wi-Fi text replies.
 * Power runs from Off through Booting to On, and each status query while booting counts down the
 * remaining queries. Reaching On re-arms the SIM's PIN request and refreshes the held CPIN and
 * signal texts. The SIM follows a PIN/PUK state machine with attempt counters. Registration, PDP
 * activation and TC63i service opening all depend on a ready SIM and a usable signal.
 */
#include "radio_module.h"

#include <QRegularExpression>
#include <QStringList>

namespace devsim {

namespace {

// The Wi-Fi module's prompt, appended after every Wi-Fi reply.
const QString WifiPrompt = QStringLiteral("\r\n<4.41> ");

// AT reply framing: a bare "\r\nOK\r\n", or the info line, then an empty line, then OK.
QString ok(const QString &info = QString())
{
    return info.isEmpty() ? QStringLiteral("\r\nOK\r\n") : QStringLiteral("\r\n") + info + QStringLiteral("\r\n\r\nOK\r\n");
}

// Error replies carry the text framed by CRLFs, with no OK after it.
QString error(const QString &text = QStringLiteral("ERROR"))
{
    return QStringLiteral("\r\n") + text + QStringLiteral("\r\n");
}

// Splits on commas, trims each field and strips one pair of surrounding quotes, so "SC",1,"1234"
// gives SC, 1 and 1234. A comma inside quotes still splits.
QStringList unquotedFields(const QString &args)
{
    QStringList fields = args.split(QLatin1Char(','));
    for (QString &f : fields) {
        f = f.trimmed();
        if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
            f = f.mid(1, f.size() - 2);
    }
    return fields;
}

} // namespace

bool RadioModule::activeModuleFitted() const
{
    return m_state.mode == ConnectionMode::Wifi ? m_state.wifiModule : m_state.cellular != Cellular::None;
}

// Returns 0 when the module is off or not fitted, 1 while booting, 7 for Wi-Fi, 5 for a TC63i and
// 6 for a UC20. With radioBootQueries 2, the first query leaves 1 to go and returns 1. The second
// reaches 0, turns the module On and still returns 1. Only the third returns 6.
int RadioModule::statusDigit()
{
    if (!activeModuleFitted() || m_state.radioPower == RadioPower::Off)
        return 0;
    if (m_state.radioPower == RadioPower::Booting) {
        if (--m_state.radioBootLeft <= 0) {
            m_state.radioPower = RadioPower::On;
            becameOn();
        }
        return 1;
    }
    if (m_state.mode == ConnectionMode::Wifi)
        return 7;
    return m_state.cellular == Cellular::TC63i ? 5 : 6;
}

// False only when no module is fitted for the mode. An already booting or running module is left
// as it is. A radioBootQueries of zero or less skips Booting.
bool RadioModule::powerOn()
{
    if (!activeModuleFitted())
        return false;
    if (m_state.radioPower != RadioPower::Off)
        return true;
    if (m_state.radioBootQueries <= 0) {
        m_state.radioPower = RadioPower::On;
        becameOn();
    } else {
        m_state.radioPower = RadioPower::Booting;
        m_state.radioBootLeft = m_state.radioBootQueries;
    }
    return true;
}

// The SIM status is not touched here; becameOn re-arms the PIN request at the next power-up.
void RadioModule::powerOff()
{
    m_state.radioPower = RadioPower::Off;
    m_state.pdpActive = false;
    m_state.tc63iServiceOpen = false;
}

// Unlike powerOn, a restart comes straight back On without counting boot queries.
void RadioModule::restart()
{
    powerOff();
    if (activeModuleFitted()) {
        m_state.radioPower = RadioPower::On;
        becameOn();
    }
}

// A module caught booting with no queries left gets its full count again, so the next status query
// cannot find the counter already run out.
void RadioModule::adopt()
{
    if (m_state.radioPower == RadioPower::Booting && m_state.radioBootLeft <= 0)
        m_state.radioBootLeft = m_state.radioBootQueries;
    refreshSim();
    refreshSignal();
}

void RadioModule::becameOn()
{
    // A modem that powers up asks its SIM for the PIN again unless the lock
    // was switched off; a blocked or missing SIM stays so.
    if (m_state.mode == ConnectionMode::Mobile
        && (m_state.simStatus == SimStatus::Ready || m_state.simStatus == SimStatus::PinRequired))
        m_state.simStatus = m_state.simLockEnabled ? SimStatus::PinRequired : SimStatus::Ready;
    // The device asks its module once at start-up.
    refreshSim();
    refreshSignal();
}

// Wi-Fi mode holds a fixed CPIN placeholder instead of a SIM state.
void RadioModule::refreshSim()
{
    if (m_state.mode != ConnectionMode::Mobile) {
        m_heldCpin = QStringLiteral("+CPIN:---");
        return;
    }
    switch (m_state.simStatus) {
    case SimStatus::Ready: m_heldCpin = QStringLiteral("+CPIN: READY"); break;
    case SimStatus::PinRequired: m_heldCpin = QStringLiteral("+CPIN: SIM PIN"); break;
    case SimStatus::PukRequired: m_heldCpin = QStringLiteral("+CPIN: SIM PUK"); break;
    case SimStatus::Dead: m_heldCpin = QStringLiteral("+CME ERROR: 13"); break;
    case SimStatus::Absent: m_heldCpin = QStringLiteral("+CPIN: NOT INSERTED"); break;
    }
}

void RadioModule::refreshSignal()
{
    m_heldSignal = m_state.mode == ConnectionMode::Wifi
                       ? QStringLiteral("RSSI=(%1) dBm").arg(m_state.wifiRssi)
                       : QStringLiteral("CSQ= %1,%2").arg(m_state.csqRssi).arg(m_state.csqBer);
}

bool RadioModule::wifiAssociated() const
{
    // GPR6 serves as the SSID, as the "show net" reply shows; without it, association counts as
    // failed.
    return !m_state.gpr[6].isEmpty() && m_state.wifiAssoc == QLatin1String("OK") && m_state.wifiAuth == QLatin1String("OK");
}

bool RadioModule::cellularRegistered() const
{
    // RSSI 1-31 counts as a usable signal, so 0 or 99 prevents registration even with a ready SIM.
    return m_state.simStatus == SimStatus::Ready && m_state.csqRssi >= 1 && m_state.csqRssi <= 31;
}

QString RadioModule::passThrough(const QString &command)
{
    return m_state.mode == ConnectionMode::Wifi ? wifi(command.trimmed()) : cellular(command.trimmed());
}

QString RadioModule::cellular(const QString &command)
{
    // Matching uses the upper-cased command, but args come from the original, so PINs and APNs
    // keep their case.
    const QString upper = command.toUpper();
    const int eq = command.indexOf(QLatin1Char('='));
    const QString args = eq < 0 ? QString() : command.mid(eq + 1);
    const bool uc20 = m_state.cellular == Cellular::UC20;

    static const QStringList simErrors = {QStringLiteral("+CME ERROR: 10"), QStringLiteral("+CME ERROR: 11"),
                                          QStringLiteral("+CME ERROR: 12"), QString(), QStringLiteral("+CME ERROR: 13")};
    // Looked up by simStatus's numeric value; value() gives an empty string for an index outside
    // the list.
    const QString simError = simErrors.value(int(m_state.simStatus));

    if (upper == QLatin1String("AT"))
        return ok();
    if (upper == QLatin1String("AT+CPIN?")) {
        refreshSim();
        // An absent or dead SIM answers with its CME error instead of a CPIN line.
        if (m_state.simStatus == SimStatus::Absent || m_state.simStatus == SimStatus::Dead)
            return error(simError);
        return ok(m_heldCpin);
    }
    if (upper.startsWith(QLatin1String("AT+CPIN=")))
        return enterPin(args);
    if (upper.startsWith(QLatin1String("AT+CLCK=")))
        return lockSim(args);
    if (upper == QLatin1String("AT+CSQ")) {
        refreshSignal();
        return ok(QStringLiteral("+CSQ: %1,%2").arg(m_state.csqRssi).arg(m_state.csqBer));
    }
    if (upper == QLatin1String("AT+CPINC") || upper == QLatin1String("AT+CPINC?"))
        return ok(QStringLiteral("+CPINC: %1,3,%2,10").arg(m_state.pinAttempts).arg(m_state.pukAttempts));
    if (upper == QLatin1String("AT+CGREG?") || upper == QLatin1String("AT+CREG?")) {
        // 1 is registered, 2 means the SIM is ready but there is no usable signal, and 0 covers
        // everything else. The prefix is cut from the command, so "AT+CREG?" (with '?' at index 7)
        // gives "+CREG: 0,1".
        const int stat = cellularRegistered() ? 1 : m_state.simStatus == SimStatus::Ready ? 2 : 0;
        return ok(QStringLiteral("%1: 0,%2").arg(command.mid(2, upper.indexOf(QLatin1Char('?')) - 2)).arg(stat));
    }
    if (upper == QLatin1String("AT+CIMI"))
        return m_state.simStatus == SimStatus::Ready ? ok(m_state.imsi) : error(simError);
    if (uc20 && upper.startsWith(QLatin1String("AT+QICSGP=")))
        return configureContext(args);
    // Activation needs registration; deactivation always succeeds.
    if (uc20 && (upper == QLatin1String("AT+QIACT=1") || upper == QLatin1String("AT+QIDEACT=1"))) {
        const bool activate = upper == QLatin1String("AT+QIACT=1");
        if (activate && !cellularRegistered())
            return error();
        m_state.pdpActive = activate;
        return ok();
    }
    if (!uc20 && (upper.startsWith(QLatin1String("AT^SICS=0,")) || upper.startsWith(QLatin1String("AT^SISS=0,"))))
        return tc63iProfile(command.mid(3));
    if (!uc20 && upper == QLatin1String("AT^SISO=0")) {
        if (!cellularRegistered())
            return error();
        m_state.tc63iServiceOpen = true;
        return ok();
    }
    // Any command not matched above, including the other modem's commands, gets a plain ERROR.
    return error();
}

QString RadioModule::enterPin(const QString &args)
{
    const QStringList f = unquotedFields(args);
    // With a PIN request, the single field must equal the PIN. With a PUK request, the fields are
    // PUK and new PIN, and success resets both counters. A ready, absent or dead SIM refuses any
    // code.
    switch (m_state.simStatus) {
    case SimStatus::PinRequired:
        if (f.size() == 1 && f[0] == m_state.simPin) {
            m_state.simStatus = SimStatus::Ready;
            m_state.pinAttempts = 3;
            return ok();
        }
        return wrongCode(m_state.pinAttempts, SimStatus::PukRequired);
    case SimStatus::PukRequired:
        if (f.size() != 2)
            return error(QStringLiteral("+CME ERROR: 12"));
        if (f[0] == m_state.simPuk) {
            m_state.simPin = f[1];
            m_state.simStatus = SimStatus::Ready;
            m_state.pinAttempts = 3;
            m_state.pukAttempts = 10;
            return ok();
        }
        return wrongCode(m_state.pukAttempts, SimStatus::Dead);
    case SimStatus::Ready:
        return error(QStringLiteral("+CME ERROR: 3"));
    case SimStatus::Absent:
        return error(QStringLiteral("+CME ERROR: 10"));
    case SimStatus::Dead:
        return error(QStringLiteral("+CME ERROR: 13"));
    }
    return error();
}

QString RadioModule::wrongCode(int &attempts, SimStatus whenNoneLeft)
{
    // For example, with one PIN attempt left, a wrong PIN brings it to 0 and the SIM now asks for
    // its PUK. The reply is CME error 16 either way.
    if (--attempts <= 0) {
        attempts = 0;
        m_state.simStatus = whenNoneLeft;
    }
    return error(QStringLiteral("+CME ERROR: 16"));
}

QString RadioModule::lockSim(const QString &args)
{
    const QStringList f = unquotedFields(args);
    // Only the "SC" facility is handled. Mode 2 only queries; modes 0 and 1 need the PIN as a
    // third field and switch the lock off or on.
    if (f.size() < 2 || f[0].toUpper() != QLatin1String("SC"))
        return error();
    if (m_state.simStatus != SimStatus::Ready)
        return error(QStringLiteral("+CME ERROR: 11"));
    if (f[1] == QLatin1String("2"))
        return ok(QStringLiteral("+CLCK: %1").arg(m_state.simLockEnabled ? 1 : 0));
    if (f.size() != 3 || (f[1] != QLatin1String("0") && f[1] != QLatin1String("1")))
        return error();
    // A wrong PIN here costs an attempt, just as at AT+CPIN.
    if (f[2] != m_state.simPin)
        return wrongCode(m_state.pinAttempts, SimStatus::PukRequired);
    m_state.pinAttempts = 3;
    m_state.simLockEnabled = f[1] == QLatin1String("1");
    return ok();
}

QString RadioModule::configureContext(const QString &args)
{
    // Only context 1, type 1, three quoted fields and an authentication digit 0-3 are accepted,
    // for example 1,1,"internet","","",0.
    static const QRegularExpression form(QStringLiteral("^1,1,\"([^\"]*)\",\"([^\"]*)\",\"([^\"]*)\",[0-3]$"));
    const QRegularExpressionMatch m = form.match(args);
    if (!m.hasMatch())
        return error();
    m_state.pdpApn = m.captured(1);
    m_state.pdpUser = m.captured(2);
    m_state.pdpPassword = m.captured(3);
    return ok();
}

QString RadioModule::tc63iProfile(const QString &args)
{
    // Each profile line is appended with a ';' separator.
    m_state.tc63iProfile += args + QLatin1Char(';');
    return ok();
}

QString RadioModule::wifi(const QString &command)
{
    if (command == QLatin1String("show net")) {
        // Without an SSID, both association and authentication report FAIL, whatever was
        // configured.
        const QString assoc = m_state.gpr[6].isEmpty() ? QStringLiteral("FAIL") : m_state.wifiAssoc;
        const QString auth = assoc == QLatin1String("FAIL") ? QStringLiteral("FAIL") : m_state.wifiAuth;
        return QStringLiteral("SSID=%1\r\nChan=6\r\nAssoc=%2\r\nRate=12, 24 Mb\r\nAuth=%3\r\nMode=WPA2\r\n"
                              "DHCP=FAIL\r\nBoot=1023\r\nTime=FAIL\r\nMAC=00:06:66:71:2b:4e")
                   .arg(m_state.gpr[6], assoc, auth)
               + WifiPrompt;
    }
    if (command == QLatin1String("show rssi")) {
        refreshSignal();
        return m_heldSignal + WifiPrompt;
    }
    // Commands are matched exactly after trimming, so any other spelling gets the error reply.
    return QStringLiteral("ERR: ?-Cmd") + WifiPrompt;
}

} // namespace devsim
