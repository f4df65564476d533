#ifndef PROBE_H
#define PROBE_H

#include "monitor_head.h"
#include "serial_interface.h"

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <string>

// A counting semaphore on the standard library's primitives, so that the
// mailbox's hand-overs are visible to ThreadSanitizer.
class CountingSemaphore
{
public:
    void acquire();
    void release();
    int available() const;

private:
    mutable std::mutex lock;
    std::condition_variable changed;
    int count = 0;
};

// The driver of one area monitor. The object is used from the GUI thread;
// its own run() is the worker that owns the port and executes one posted
// command at a time. Command slots only frame and post; the reply check runs
// in the worker and emits the slot's result signal.
class Probe : public QThread
{
    Q_OBJECT

public:
    enum class ModemType : int { Mobile = 1, Wifi = 2 };
    Q_ENUM(ModemType)

    // Reply check of a TALK command: reads `raw`, emits, returns whether the
    // reply was as expected.
    using TalkCallback = bool (Probe::*)();
    // Check of a LISTEN command: called with true before the send (reset),
    // then with false after every read; returns whether to keep listening.
    using ListenCallback = bool (Probe::*)(bool first);

    struct TalkCommand
    {
        QString command;
        TalkCallback callback = nullptr;
        QString reply_prefix = QStringLiteral("#[BS]M ");
        QString reply_suffix = QStringLiteral("\\*");
        bool empty_ok = false;
        int max_empty_tries = 5;
    };

    struct ListenCommand
    {
        QString command;
        ListenCallback callback = nullptr;
    };

    struct UpgradeCommand
    {
        QString folder;
        int major = 0;
        int minor = 0;
    };

    // Mailbox operations.
    enum Operation { NOOP = 0, TALK = 1, LISTEN = 2, UPGRADE = 3 };

    Probe(QObject *parent, QSharedPointer<BaseInterface> transport, char address, QString name,
          QString serial, QString model, QString fw_version);
    ~Probe() override;

    QString name() const;
    QString serial() const;
    QString model() const;
    QString fw_version() const;
    QString port_name() const;
    bool is_connected() const;

    void set_auto_unlock(bool enabled);
    void enable_auto_unlock();
    void disable_auto_unlock();
    void set_monitoring(bool enabled);
    void disable_monitoring();

    void add_monitor(QSharedPointer<BufMonitor> monitor);
    void clear_monitors();

    // The header ("#", address letter, "M") followed by `body`.
    QString frame_command(const QString &body) const;

    // Post a command; true when posted, false when dropped (port closed).
    // Blocks while the worker is busy with the previous command.
    bool queue_talk(const TalkCommand &command);
    bool queue_listen(const ListenCommand &command);
    bool queue_upgrade(const UpgradeCommand &command);

    // Ends the worker and closes the port. Never call it from the worker.
    void stop();
    // stop() and connection_aborted() for a running, connected probe.
    void abort_connection();

public slots:
    // One slot per device command, grouped by area.

    // device, battery, security

    // alarms

    // clock

    // wifi

    // ftp

    // modem

    // mobile

    // firmware

signals:
    void connection_established();
    void connection_aborted();
    void no_reply();
    void unexpected_reply();
    void wait_timeout();

    // device, battery, security

    // alarms

    // clock

    // wifi

    // ftp

    // modem

    // mobile

    // firmware

protected:
    void run() override;

    // The shape of every command slot: frame `body`, fill a record with the
    // defaults and the reply check, post it. make_talk() gives the record for
    // a command that changes a default before queue_talk().
    TalkCommand make_talk(const QString &body, TalkCallback callback) const;
    void post_talk(const QString &body, TalkCallback callback);
    void post_listen(const QString &body, ListenCallback callback);

    // Helpers of the reply checks, on `raw` and `reply_match`.
    bool reply_search(const std::regex &pattern);
    bool reply_contains(const char *word) const;
    QString reply_group(int group) const;

    // Shared reply-check shapes. A check is a member function without
    // arguments, so each command's check is one line on one of these.
    using Notify = void (Probe::*)();
    using NotifyText = void (Probe::*)(QString);

    // The ECMAScript pattern of `text`, compiled on first use and shared by
    // every probe for the rest of the program (thread-safe).
    static const std::regex &shared_pattern(const std::string &text);
    // reply_search() with the shared pattern of `pattern`.
    bool reply_search(const std::string &pattern);
    // Group `group` of reply_match as a number in the C locale: leading
    // digits only for integers ("0.90" gives 0), floating-point numbers as
    // written. False when there is no number or it does not fit the type.
    bool reply_int(int group, int &value) const;
    bool reply_float(int group, float &value) const;
    static bool parse_int(const std::string &text, int &value);
    static bool parse_float(const std::string &text, float &value);

    // Register read: "#[BS]M GPR<digit>=(.*)\*" found: emit the value, accept;
    // else reject.
    bool check_register_read(int digit, NotifyText signal);
    // Emit and accept whatever reply came.
    bool check_accept(Notify signal);
    // Accept, after emitting, when the raw reply contains `word` anywhere;
    // else reject.
    bool check_contains(const char *word, Notify signal);
    // Accept, after emitting, when the raw reply holds the ECMAScript
    // `pattern`; else reject.
    bool check_matches(const std::string &pattern, Notify signal);

    // Stores a heard text in reply, raw and history and shows the history to
    // the monitors while monitoring is on.
    void store_reply(const QString &text);
    void set_fw_version(const QString &version);

    // Worker side of the mailbox operations.
    void op_talk();
    void op_listen();
    void op_upgrade();

    // Reply checks, grouped by area.

    // device, battery, security

    // alarms

    // clock

    // wifi

    // ftp

    // modem

    // mobile

    // firmware

    QSharedPointer<BaseInterface> transport;
    const QString name_;
    const QString serial_;
    const QString model_;
    QString fw_version_;
    const QString header;
    std::atomic<bool> connect_pending{true};
    std::atomic<bool> auto_unlock{true};
    std::atomic<bool> monitoring{true};
    std::smatch reply_match;
    CountingSemaphore slot_free;
    CountingSemaphore slot_ready;
    std::mutex queue_lock;
    std::mutex talk_lock;
    int op = NOOP;
    TalkCommand talk_command;
    ListenCommand listen_command;
    UpgradeCommand upgrade_command;
    QString reply;
    QString history;
    std::string raw;
    QList<QSharedPointer<BufMonitor>> monitors;
    // Guards fw_version_ (the worker replaces it after flashing) and monitors.
    mutable std::mutex state_lock;

private:
    template <typename Record>
    bool post(int operation, Record &slot, const Record &record);

    // Released as the worker's last step: QThread::wait() orders nothing
    // that ThreadSanitizer can see, this does.
    CountingSemaphore worker_ended;
};

Q_DECLARE_METATYPE(QSharedPointer<Probe>)
Q_DECLARE_METATYPE(QVector<QSharedPointer<Probe>>)

#endif // PROBE_H
