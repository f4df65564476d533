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
#include <functional>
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
    // Validates the bundle in `folder` for the target version major.minor,
    // uploads it and follows the flashing; the outcome comes as fw_ signals.
    void firmware__update(QString folder, int major, int minor);

public:
    // Checks an image file against its checksum file; calls `progress` with
    // the fraction checked after every block. Returns 0 when the bundle is
    // valid, else the code of the first failing test (1 to 5).
    static int validate_firmware(const QString &image, const QString &sums,
                                 const std::function<void(float)> &progress);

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
    void fw_valid();
    void fw_invalid();
    void fw_validation_begin();
    // `percent` carries a fraction from 0 to 1, as do the other progress signals.
    void fw_validation_progress(float percent);
    void fw_validation_end();
    void fw_upload_begin();
    void fw_upload_progress(float percent);
    void fw_upload_failure();
    void fw_upload_success();
    void fw_upload_end();
    void fw_flash_begin();
    void fw_flash_progress(float percent);
    void fw_flash_failure();
    void fw_flash_success();
    void fw_flash_end();
    void fw_upgraded();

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
    // The steps of the UPGRADE operation, in the worker thread.
    bool fw_validate(const QString &image, const QString &sums);
    // Hand-over and pages; the block count, or 0 on failure.
    unsigned int fw_upload(const QString &image);
    // End marker, flashing and, after a time-out, the version re-check; true
    // when the counted dots reached the block count.
    bool fw_finalize(unsigned int blocks, int major, int minor);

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
