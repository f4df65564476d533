/*
 * Simulates a device's command interpreter on a serial line. In command mode, feed() cuts
 * "#<letter>M...*" frames out of the incoming bytes and dispatches each one by prefix through the
 * command table to a handler. The handler changes the DeviceState, answers through reply() or
 * replyRaw(), and may queue Effects. The hand-over command switches to upload mode, where bytes go
 * to the BootLoader. After a complete upload the device is flashing and ignores its input until
 * powerOn(). The silence, garble and reject counters take precedence over every command for this
 * device. Idle effects carry tokens, so dropIdleUpload() acts only on the newest one.
 */
#include "device_logic.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace devsim {

namespace {

// The twelve positions of the device's mask text and the bit each shows.
const char MaskLetters[] = "AWLVPTCawlvp";
// Position i shows bit MaskBits[i]: a mask holding only bit 2 reads "A-----------".
const int MaskBits[12] = {2, 0, 8, 6, 4, 10, 11, 3, 1, 9, 7, 5};
// The command letters, one per bit from 0 to 13.
const QString CommandLetters = QStringLiteral("WwAaPpVvLlTCSM");
const quint32 SmsBit = 1u << 12;
const quint32 NetBit = 1u << 13;

// The device keeps its clock as plain wall-clock fields: arithmetic on them
// must not move with the host's time zone.
QDateTime wallClock(const QDateTime &dt)
{
    // Relabelling the fields as UTC keeps addSecs and secsTo clear of daylight-saving jumps.
    return QDateTime(dt.date(), dt.time(), Qt::UTC);
}

QDateTime handSetClock(const DeviceState &s)
{
    // The hand-set clock is the host's local wall time plus a stored offset, so it keeps running.
    return wallClock(QDateTime::currentDateTime()).addSecs(s.clockOffsetSeconds);
}

QDateTime deviceClock(const DeviceState &s)
{
    // The offset is rounded to whole seconds: 5.5 hours adds 19800 s to UTC.
    if (s.autoTime)
        return wallClock(QDateTime::currentDateTimeUtc()).addSecs(qint64(std::lround(s.autoTimeOffsetHours * 3600)));
    return handSetClock(s);
}

void setHandClock(DeviceState &s, const QDateTime &wall)
{
    // Stores whatever offset makes handSetClock() return `wall` at this moment.
    s.clockOffsetSeconds = wallClock(QDateTime::currentDateTime()).secsTo(wall);
}

// " dd.MM.yy" and " hh.mm.ss": a blank and three two-digit fields.
bool threeFields(const QString &arg, int &a, int &b, int &c)
{
    // " 07.03.24" gives 7, 3 and 24. A missing blank or a one-digit field fails.
    static const QRegularExpression form(QStringLiteral("^ ([0-9]{2})\\.([0-9]{2})\\.([0-9]{2})$"));
    const QRegularExpressionMatch m = form.match(arg);
    if (!m.hasMatch())
        return false;
    a = m.captured(1).toInt();
    b = m.captured(2).toInt();
    c = m.captured(3).toInt();
    return true;
}

QString okOrErr(const char *word, bool ok)
{
    // okOrErr("COM", true) gives "COM=OK".
    return QLatin1String(word) + (ok ? QLatin1String("=OK") : QLatin1String("=ERR"));
}

} // namespace

// Command words, longest first where one begins another. A command without
// argument that arrives with one is unknown to the device.
const DeviceLogic::Command DeviceLogic::Table[] = {
    {"?IDNF", &DeviceLogic::identify, true},
    {"SWIFI", &DeviceLogic::wifiOn, false},
    {"SWIFO", &DeviceLogic::wifiOff, false},
    {"$MDM1", &DeviceLogic::modemOn, false},
    {"$MDM0", &DeviceLogic::modemOff, false},
    {"?MDM", &DeviceLogic::modemStatus, false},
    {"?CSQ", &DeviceLogic::signalQuality, false},
    {"$ATT", &DeviceLogic::passThrough, true},
    {"?COM", &DeviceLogic::connectionMode, false},
    {"SCOM", &DeviceLogic::setConnectionMode, true},
    {"SREBOOT", &DeviceLogic::restart, false},
    {"?BATC", &DeviceLogic::battery, false},
    {"SHFTP", &DeviceLogic::hideRegisters, true},
    {" SPSW ", &DeviceLogic::setPassword, true},
    {"?MSK", &DeviceLogic::alarmMask, false},
    {"SMSK", &DeviceLogic::setAlarmMask, true},
    {"?CLK", &DeviceLogic::clock, false},
    {"SCLD", &DeviceLogic::setClockDate, true},
    {"SCLT", &DeviceLogic::setClockTime, true},
    {"?GCS", &DeviceLogic::autoTime, false},
    {"SGCS", &DeviceLogic::setAutoTime, true},
    {"?GPR", &DeviceLogic::readRegister, true},
    {"SGPR", &DeviceLogic::writeRegister, true},
    {"SNETE", &DeviceLogic::enableFtp, false},
    {"SCGNUSBVER", &DeviceLogic::firstConnectionReported, false},
    {"SCGN", &DeviceLogic::firstConnection, false},
    {"?CPIN", &DeviceLogic::simStatus, false},
    {"?CIMI", &DeviceLogic::subscriberIdentity, false},
    {"STDS0", &DeviceLogic::smsNumber, true},
    {"SENR", &DeviceLogic::reportsOn, false},
    {"SDIR", &DeviceLogic::reportsOff, false},
    {"$STN", &DeviceLogic::handOver, false},
};

// The radio model is handed this object's own copy of the state, not `initial`.
DeviceLogic::DeviceLogic(const DeviceState &initial) : m_state(initial), m_radio(m_state)
{
    // The device starts as described, its module's answers included.
    m_radio.adopt();
}

void DeviceLogic::powerOn()
{
    // Powering on ends any upload or flashing, drops a partial frame and restarts the radio.
    m_mode = Mode::Commands;
    m_line.clear();
    m_radio.restart();
}

QByteArray DeviceLogic::frame(const QString &text) const
{
    // Letter 'B' and "MDM=1" give "#BM MDM=1*\r\n".
    return QByteArray("#") + m_state.letter + "M " + text.toUtf8() + "*\r\n";
}

QString DeviceLogic::maskText(quint32 mask)
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += (mask & (1u << MaskBits[i])) ? QLatin1Char(MaskLetters[i]) : QLatin1Char('-');
    // SMS and NET have no position in the text, so they are appended as words.
    if (mask & SmsBit)
        text += QLatin1String(" SMS");
    if (mask & NetBit)
        text += QLatin1String(" NET");
    return text;
}

Effects DeviceLogic::feed(const QByteArray &bytes)
{
    m_effects.clear();
    // While flashing, input is swallowed and no effect is reported.
    if (m_mode == Mode::Flashing)
        return {};
    if (m_mode == Mode::Upload) {
        feedUpload(bytes);
        // m_effects is cleared at the start of every feed(), so the moved-from vector is never
        // read as it is.
        return std::move(m_effects);
    }
    m_line += bytes;
    for (;;) {
        // Bytes before a '#' are dropped, and with no '#' at all the whole buffer is dropped.
        const int start = m_line.indexOf('#');
        if (start < 0) {
            m_line.clear();
            break;
        }
        m_line.remove(0, start);
        // A frame can only be judged once '#', the letter and 'M' are all in.
        if (m_line.size() < 3)
            break;
        // This '#' does not start a frame, so it is dropped and the search moves on to the next
        // one.
        if (m_line[2] != 'M') {
            m_line.remove(0, 1);
            continue;
        }
        // For "#AM?CLK*" end is 7, so the body handed on is "?CLK".
        const int end = m_line.indexOf('*', 3);
        if (end < 0) {
            // A frame that never ends is line noise, not a command to wait for.
            if (m_line.size() > 4096)
                m_line.clear();
            break;
        }
        const QByteArray frameText = m_line.left(end + 1);
        m_line.remove(0, end + 1);
        // Every frame is logged, including those for other letters and those a fault swallows.
        m_commands.append(frameText);
        handleFrame(frameText[1], frameText.mid(3, end - 3));
        // Only the hand-over command switches modes, so this stops the frame loop right after it.
        if (m_mode == Mode::Upload) {
            // What follows the hand-over in the same write is upload data.
            const QByteArray rest = m_line;
            m_line.clear();
            if (!rest.isEmpty())
                feedUpload(rest);
            break;
        }
    }
    return std::move(m_effects);
}

void DeviceLogic::handleFrame(char letter, const QByteArray &body)
{
    // Frames for another letter are ignored without spending a fault count.
    if (letter != m_state.letter)
        return;
    // The identification query counts as a command for the faults too.
    if (silence > 0) {
        --silence;
        return;
    }
    if (garble > 0) {
        --garble;
        // Without bytes set by the test, a fixed eight-byte string goes out. The explicit length
        // keeps its zero byte.
        replyRaw(garbage.isEmpty() ? QByteArray("\x0f\xfe~%\x00\x7f!?", 8) : garbage);
        return;
    }
    if (reject > 0) {
        --reject;
        reply(QStringLiteral("ERR"));
        return;
    }
    // The first prefix that matches wins, so "SCGNUSBVER" must come before "SCGN".
    for (const Command &c : Table) {
        if (!body.startsWith(c.word))
            continue;
        const QString arg = QString::fromUtf8(body.mid(int(qstrlen(c.word))));
        // An argument on a command that takes none ends the search, and "?CLK1" answers "ERR".
        if (!c.takesArgument && !arg.isEmpty())
            break;
        (this->*c.handle)(arg);
        return;
    }
    // Anything unmatched answers "ERR".
    unknown(QString());
}

void DeviceLogic::feedUpload(const QByteArray &bytes)
{
    QByteArray answers;
    const BootLoader::Status status = m_loader.feed(bytes, pageOverrides, answers);
    // All the answers from one write go out in a single raw write.
    if (!answers.isEmpty())
        replyRaw(answers);
    if (status == BootLoader::Status::Complete) {
        m_mode = Mode::Flashing;
        Effect flash(Effect::Kind::Flash);
        // The flash effect carries one dot for each 32 bytes of the image's length field.
        flash.blocks = m_loader.blocks();
        m_effects.push_back(flash);
        return;
    }
    // A failed upload is dropped; what is still on its way is discarded
    // until the line has been quiet for a moment.
    Effect idle(Effect::Kind::UploadActive);
    // Every feed renews the token, so only the timer from the latest bytes can drop the upload. A
    // failure waits 500 ms of quiet.
    idle.delayMs = status == BootLoader::Status::Failed ? 500 : m_state.bootLoaderIdleMs;
    idle.token = ++m_uploadToken;
    m_effects.push_back(idle);
}

bool DeviceLogic::dropIdleUpload(quint64 token)
{
    // A stale token, or a device no longer uploading, changes nothing and returns false.
    if (m_mode != Mode::Upload || token != m_uploadToken)
        return false;
    m_mode = Mode::Commands;
    m_line.clear();
    return true;
}

// --- identification ---

void DeviceLogic::identify(const QString &arg)
{
    // The bare query is the one a restarted device gets after flashing; only
    // a query carrying a wrong password stays unanswered.
    if (!arg.isEmpty() && arg != QLatin1Char(' ') + m_state.password)
        return;
    // The reply is made of the name, the model, the firmware and its date, and the serial.
    const QString text = QStringLiteral("IDN=%1;Ovek,%2; %3 %4;%5;")
                             .arg(m_state.name, m_state.model, m_state.firmware, m_state.firmwareDate, m_state.serial);
    // This answer ends with "*\r" and has no LF, so frame() is not used.
    replyRaw(QByteArray("#") + m_state.letter + "M " + text.toUtf8() + "*\r");
}

// --- radio module ---

void DeviceLogic::wifiOn(const QString &)
{
    // The answer is "WIF=OK" only in Wi-Fi mode and when the radio did power on.
    reply(okOrErr("WIF", m_state.mode == ConnectionMode::Wifi && m_radio.powerOn()));
}

void DeviceLogic::wifiOff(const QString &)
{
    // In mobile mode the radio stays on, yet the answer is still OK.
    if (m_state.mode == ConnectionMode::Wifi)
        m_radio.powerOff();
    reply(QStringLiteral("WIF=OK"));
}

void DeviceLogic::modemOn(const QString &)
{
    reply(okOrErr("MDM", m_radio.powerOn()));
}

void DeviceLogic::modemOff(const QString &)
{
    m_radio.powerOff();
    reply(QStringLiteral("MDM=OK"));
}

void DeviceLogic::modemStatus(const QString &)
{
    reply(QStringLiteral("MDM=%1").arg(m_radio.statusDigit()));
}

void DeviceLogic::signalQuality(const QString &)
{
    reply(m_radio.heldSignal());
}

void DeviceLogic::passThrough(const QString &arg)
{
    // Text reaches the module only while the radio is on.
    if (m_state.radioPower != RadioPower::On)
        reply(QStringLiteral("ATT=*** OFF"));
    else
        reply(QStringLiteral("ATT=") + m_radio.passThrough(arg));
}

void DeviceLogic::simStatus(const QString &)
{
    reply(QStringLiteral("CPIN=") + m_radio.heldSimStatus());
}

void DeviceLogic::subscriberIdentity(const QString &)
{
    // The modem's own answer, passed on as it comes: the identity and "OK".
    const bool readable = m_state.mode == ConnectionMode::Mobile && m_state.radioPower == RadioPower::On
                          && m_state.simStatus == SimStatus::Ready;
    // The answer is sent raw, without framing. It is "ERROR" unless the device is in mobile mode,
    // powered on and has a ready SIM.
    replyRaw(readable ? m_state.imsi.toUtf8() + "\r\nOK\r\n" : QByteArray("ERROR\r\n"));
}

// --- device, battery, security ---

void DeviceLogic::connectionMode(const QString &)
{
    reply(m_state.mode == ConnectionMode::Mobile ? QStringLiteral("COM=M") : QStringLiteral("COM=W"));
}

void DeviceLogic::setConnectionMode(const QString &arg)
{
    const bool known = arg == QLatin1String("M") || arg == QLatin1String("W");
    if (known) {
        const ConnectionMode mode = arg == QLatin1String("M") ? ConnectionMode::Mobile : ConnectionMode::Wifi;
        // Switching modes powers the radio off first. Naming the current mode leaves the radio as
        // it is.
        if (mode != m_state.mode) {
            m_radio.powerOff();
            m_state.mode = mode;
        }
    }
    // Any argument other than "M" or "W" answers "COM=ERR" and keeps the mode.
    reply(okOrErr("COM", known));
}

void DeviceLogic::restart(const QString &)
{
    // A restart sends no answer and only queues the effect.
    m_effects.emplace_back(Effect::Kind::Restart);
}

double batteryLevelOf(const QString &model)
{
    // Models whose healthy level is not a charged cell's.
    static const std::pair<const char *, double> levels[] = {
        {"QTK-4419", 12.40},
    };
    for (const auto &entry : levels)
        if (model == QLatin1String(entry.first))
            return entry.second;
    // This is the level of any model not listed above.
    return 3.95;
}

void DeviceLogic::battery(const QString &)
{
    const double level = batteryLevel(m_state);
    // The two forms are, for example, "BAT=3.95;1" and "BAT=3.95; (5.00) 0.12".
    if (m_state.batteryForm == BatteryForm::LevelAndFlag)
        reply(QString::asprintf("BAT=%.2f;%d", level, m_state.batteryCharging ? 1 : 0));
    else
        reply(QString::asprintf("BAT=%.2f; (%.2f) %.2f", level, m_state.supplyVoltage, m_state.chargeCurrent));
}

void DeviceLogic::hideRegisters(const QString &arg)
{
    // Only "1" or "0" is taken. Anything else answers ERR and leaves the registers as they are.
    const bool known = arg == QLatin1String("1") || arg == QLatin1String("0");
    if (known)
        m_state.registersHidden = arg == QLatin1String("1");
    reply(okOrErr("HFTP", known));
}

void DeviceLogic::setPassword(const QString &arg)
{
    // Stored exactly as given. identify() compares it after a leading blank.
    m_state.password = arg;
    // The new password is not repeated in the answer.
    reply(QStringLiteral("PSW0=OK"));
}

// --- registers ---

void DeviceLogic::readRegister(const QString &arg)
{
    // Only a single digit 0 to 9 is taken; anything else gets "ERR" through unknown().
    if (arg.size() != 1 || !arg[0].isDigit())
        return unknown(arg);
    const int n = arg[0].digitValue();
    // Hidden registers answer with an empty value, such as "GPR3=".
    reply(QStringLiteral("GPR%1=%2").arg(n).arg(m_state.registersHidden ? QString() : m_state.gpr[size_t(n)]));
}

void DeviceLogic::writeRegister(const QString &arg)
{
    // A digit and then a blank are required: "4 abc" stores "abc" in register 4.
    if (arg.size() < 2 || !arg[0].isDigit() || arg[1] != QLatin1Char(' '))
        return unknown(arg);
    const int n = arg[0].digitValue();
    m_state.gpr[size_t(n)] = arg.mid(2);
    reply(QStringLiteral("GPR%1=%2").arg(n).arg(m_state.registersHidden ? QString() : m_state.gpr[size_t(n)]));
}

// --- alarm mask ---

void DeviceLogic::alarmMask(const QString &)
{
    reply(QStringLiteral("MSK=") + maskText(m_state.alarmMask));
}

void DeviceLogic::setAlarmMask(const QString &arg)
{
    if (!arg.startsWith(QLatin1Char(' ')))
        return unknown(arg);
    quint32 mask = 0;
    // Each letter sets the bit of its index: " Aw" gives bits 2 and 1, which is 0x6.
    for (const QChar c : arg.mid(1)) {
        const int bit = CommandLetters.indexOf(c);
        // One unknown letter refuses the whole mask and leaves the stored one as it was.
        if (bit < 0)
            return reply(QStringLiteral("MSK=ERR"));
        mask |= 1u << bit;
    }
    m_state.alarmMask = mask;
    reply(QStringLiteral("MSK=") + maskText(mask));
}

// --- clock ---

void DeviceLogic::clock(const QString &)
{
    // The answer reads like "CLK=14.05.09;31.12.24".
    reply(QStringLiteral("CLK=") + deviceClock(m_state).toString(QStringLiteral("hh.mm.ss;dd.MM.yy")));
}

void DeviceLogic::setClockDate(const QString &arg)
{
    int day = 0, month = 0, year = 0;
    // Years are taken as 2000 plus two digits. A date such as 31.02 fails QDate's check.
    const QDate date = threeFields(arg, day, month, year) ? QDate(2000 + year, month, day) : QDate();
    if (date.isValid())
        setHandClock(m_state, QDateTime(date, handSetClock(m_state).time(), Qt::UTC));
    reply(okOrErr("CLD", date.isValid()));
}

void DeviceLogic::setClockTime(const QString &arg)
{
    int h = 0, m = 0, s = 0;
    const QTime time = threeFields(arg, h, m, s) ? QTime(h, m, s) : QTime();
    // The date is kept and only the time changes.
    if (time.isValid())
        setHandClock(m_state, QDateTime(handSetClock(m_state).date(), time, Qt::UTC));
    reply(okOrErr("CLT", time.isValid()));
}

void DeviceLogic::autoTime(const QString &)
{
    if (!m_state.autoTime)
        return reply(QStringLiteral("GCS=M"));
    // QString::number gives "GCS=A:5.5" or "GCS=A:-3".
    reply(QStringLiteral("GCS=A:") + QString::number(m_state.autoTimeOffsetHours));
}

void DeviceLogic::setAutoTime(const QString &arg)
{
    // "M" turns automatic time off and keeps the stored offset for later.
    bool ok = arg == QLatin1String("M");
    if (ok) {
        m_state.autoTime = false;
    } else if (arg.startsWith(QLatin1Char('A'))) {
        const double offset = arg.mid(1).toDouble(&ok);
        // A number outside -12 to 12 hours, or no number at all, answers ERR and changes nothing.
        ok = ok && offset >= -12 && offset <= 12;
        if (ok) {
            m_state.autoTime = true;
            m_state.autoTimeOffsetHours = offset;
        }
    }
    reply(okOrErr("GCS", ok));
}

// --- FTP ---

void DeviceLogic::enableFtp(const QString &)
{
    m_state.ftpEnabled = true;
    reply(QStringLiteral("NETE=OK"));
}

void DeviceLogic::firstConnectionReported(const QString &)
{
    // The reported form answers nothing itself. It only queues the effect with its report flag
    // set.
    Effect e(Effect::Kind::FirstConnection);
    e.report = true;
    m_effects.push_back(e);
}

void DeviceLogic::firstConnection(const QString &)
{
    reply(QStringLiteral("CGN=OK"));
    m_effects.emplace_back(Effect::Kind::FirstConnection);
}

// --- SMS and reports ---

void DeviceLogic::smsNumber(const QString &arg)
{
    // A bare command counts as "no number", the same as an argument of seven zeros.
    if (!arg.isEmpty() && !arg.startsWith(QLatin1Char(' ')))
        return unknown(arg);
    const QString number = arg.mid(1);
    // Seven zeros is how the program says "no number".
    const bool none = number.isEmpty() || number == QLatin1String("0000000");
    m_state.smsNumber = none ? QString() : number;
    // A cleared number is answered as "VOID".
    reply(QStringLiteral("TDS0=") + (none ? QStringLiteral("VOID") : number));
}

void DeviceLogic::reportsOn(const QString &)
{
    m_state.reportsEnabled = true;
    reply(QStringLiteral("TSS=ON"));
}

void DeviceLogic::reportsOff(const QString &)
{
    m_state.reportsEnabled = false;
    reply(QStringLiteral("TSS=OFF"));
}

// --- firmware ---

void DeviceLogic::handOver(const QString &)
{
    // The loader is reset here, and feed() hands it whatever follows this frame in the same write.
    m_loader.start();
    m_mode = Mode::Upload;
    // The boot loader speaks plainly, without the device's framing.
    replyRaw("Ok\r\n");
    Effect idle(Effect::Kind::UploadActive);
    idle.delayMs = m_state.bootLoaderIdleMs;
    // A fresh token makes every earlier idle timer stale.
    idle.token = ++m_uploadToken;
    m_effects.push_back(idle);
}

void DeviceLogic::unknown(const QString &)
{
    // The argument is ignored: every unknown command answers "ERR".
    reply(QStringLiteral("ERR"));
}

} // namespace devsim
