#ifndef DEVSIM_DEVICE_LOGIC_H
#define DEVSIM_DEVICE_LOGIC_H

#include "boot_loader.h"
#include "device_state.h"
#include "radio_module.h"

#include <QByteArray>
#include <QList>

#include <map>
#include <vector>

namespace devsim {

// What the device does in answer to what it heard, for its port and timers
// to carry out (SimDevice).
struct Effect
{
    enum class Kind {
        Reply,            // bytes: an answer, in the order of the commands
        Restart,          // the device restarts: its port goes away
        FirstConnection,  // connect to the FTP server; report: codes on the line
        Flash,            // the upload is complete: flash it, `blocks` dots
        UploadActive,     // the boot loader took bytes: watch it for idleness
    };
    explicit Effect(Kind k, QByteArray b = QByteArray()) : kind(k), bytes(std::move(b)) {}

    Kind kind;
    QByteArray bytes;
    bool report = false;
    quint32 blocks = 0;
    int delayMs = 0;      // UploadActive: idle time after which to call dropIdleUpload
    quint64 token = 0;    // UploadActive: what to hand to dropIdleUpload
};
using Effects = std::vector<Effect>;

// The device's side of the protocol, without any input or output of its own:
// it splits what arrives into framed commands ("#", a letter, "M", a body up
// to "*"), answers those with its own address letter, and hands the firmware
// upload to its boot loader. Not thread-safe: SimDevice serialises every call.
class DeviceLogic
{
public:
    explicit DeviceLogic(const DeviceState &initial);
    DeviceLogic(const DeviceLogic &) = delete;
    DeviceLogic &operator=(const DeviceLogic &) = delete;

    Effects feed(const QByteArray &bytes);
    // A (re)start: the line, the boot loader and the radio start afresh.
    void powerOn();
    // Drops the upload when nothing arrived since the UploadActive effect
    // that carried `token`; true if it did.
    bool dropIdleUpload(quint64 token);

    DeviceState &state() { return m_state; }
    const DeviceState &state() const { return m_state; }
    RadioModule &radio() { return m_radio; }
    bool flashing() const { return m_mode == Mode::Flashing; }
    const BootLoader &bootLoader() const { return m_loader; }
    QList<QByteArray> commands() const { return m_commands; }
    void clearCommands() { m_commands.clear(); }

    // One-shot faults, each counted down per command of this device.
    int silence = 0;
    int garble = 0;
    int reject = 0;
    QByteArray garbage;
    std::map<int, PageOverride> pageOverrides;  // by page index, for every upload

    // The device's framing of an answer: "#", letter, "M ", text, "*".
    QByteArray frame(const QString &text) const;
    static QString maskText(quint32 mask);

private:
    enum class Mode { Commands, Upload, Flashing };
    struct Command {
        const char *word;
        void (DeviceLogic::*handle)(const QString &arg);
        bool takesArgument;
    };
    static const Command Table[];

    void handleFrame(char letter, const QByteArray &body);
    void feedUpload(const QByteArray &bytes);
    void reply(const QString &text) { m_effects.emplace_back(Effect::Kind::Reply, frame(text)); }
    void replyRaw(const QByteArray &bytes) { m_effects.emplace_back(Effect::Kind::Reply, bytes); }

    void identify(const QString &arg);
    void wifiOn(const QString &);
    void wifiOff(const QString &);
    void modemOn(const QString &);
    void modemOff(const QString &);
    void modemStatus(const QString &);
    void signalQuality(const QString &);
    void passThrough(const QString &arg);
    void connectionMode(const QString &);
    void setConnectionMode(const QString &arg);
    void restart(const QString &);
    void battery(const QString &);
    void hideRegisters(const QString &arg);
    void setPassword(const QString &arg);
    void alarmMask(const QString &);
    void setAlarmMask(const QString &arg);
    void clock(const QString &);
    void setClockDate(const QString &arg);
    void setClockTime(const QString &arg);
    void autoTime(const QString &);
    void setAutoTime(const QString &arg);
    void readRegister(const QString &arg);
    void writeRegister(const QString &arg);
    void enableFtp(const QString &);
    void firstConnectionReported(const QString &);
    void firstConnection(const QString &);
    void simStatus(const QString &);
    void subscriberIdentity(const QString &);
    void smsNumber(const QString &arg);
    void reportsOn(const QString &);
    void reportsOff(const QString &);
    void handOver(const QString &);
    void unknown(const QString &);

    DeviceState m_state;
    RadioModule m_radio;
    BootLoader m_loader;
    Mode m_mode = Mode::Commands;
    quint64 m_uploadToken = 0;
    QByteArray m_line;
    QList<QByteArray> m_commands;
    Effects m_effects;
};

} // namespace devsim

#endif // DEVSIM_DEVICE_LOGIC_H
