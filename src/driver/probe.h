#ifndef PROBE_H
#define PROBE_H

#include "driver/alarm_mask.h"
#include "monitor_head.h"
#include "serial_interface.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTime>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

// A counting semaphore on the standard library's primitives, so that the
// worker's end is visible to ThreadSanitizer.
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

    // How many times a command is sent while its reply stays empty.
    static constexpr int kDefaultSends = 5;

    struct TalkCommand
    {
        QString command;
        TalkCallback callback = nullptr;
        QString reply_prefix = QStringLiteral("#[BS]M ");
        QString reply_suffix = QStringLiteral("\\*");
        bool empty_ok = false;
        int max_empty_tries = kDefaultSends;
        // A command refused before it was sent (a value that would break
        // the framing): the worker only answers it with unexpected_reply().
        bool refused = false;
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

    // A posted command as it waits in the queue: its operation and record.
    struct Posted
    {
        int operation = NOOP;
        // The page visit during which it was posted (see begin_visit()).
        int visit = 0;
        TalkCommand talk;
        ListenCommand listen;
        UpgradeCommand upgrade;
    };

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
    // Whether a value may go into a command: false when it holds "*", "#",
    // a carriage return or a line feed, which would end the command and
    // start another on the wire. The command slots refuse such values; the
    // pages' fields refuse the same characters as they are typed.
    static bool is_safe_value(const QString &value);

    // Post a command; true when posted. Returns at once: the command waits in
    // the queue behind those posted before it, so a page's window never
    // freezes while the worker is busy. A command never leaves its caller
    // waiting: one that reaches the worker while the port is closed is
    // answered with no_reply(), and one that cannot be posted at all (no
    // worker, or the probe being stopped) returns false and is answered with
    // no_reply() from the event loop.
    bool queue_talk(const TalkCommand &command);
    bool queue_listen(const ListenCommand &command);
    bool queue_upgrade(const UpgradeCommand &command);

    // A page's visit begins (or ends): the commands still waiting in the
    // queue belong to the page before and are dropped, and every command
    // posted from now on carries the returned number, which exchange_began()
    // names again when the worker takes it up.
    int begin_visit();
    // Whether `visit` is the current one: a page posts only during its own
    // visit.
    bool is_current_visit(int visit) const;

    // Ends the worker and closes the port. Never call it from the worker.
    void stop();
    // stop() and connection_aborted() for a running, connected probe.
    void abort_connection();

public slots:
    // One slot per device command, grouped by area.

    // device, battery, security
    void security__hide_gpr(bool hidden);
    void security__change_pwd(QString new_pwd);
    void battery__get_status();
    void device__get_connection_mode();
    void device__set_connection_mode(Probe::ModemType conn_type);
    // Sent once; the check closes the port and reopens it once the device is
    // back, so the next command waits for the reboot.
    void device__reboot();

    // alarms
    void alarms__get_mask();
    void alarms__set_mask(AlarmMask m);

    // clock
    void clock__get_datetime();
    void clock__set_date(QDate date);
    void clock__set_time(QTime time);
    void clock__get_auto_datetime();
    // Sends nothing for an offset outside -12 to 12 hours.
    void clock__set_auto_datetime(bool enabled, float offset);

    // wifi
    void wifi__enable();
    void wifi__disable();
    void wifi__get_ssid();
    void wifi__set_ssid(QString ssid);
    void wifi__get_password();
    void wifi__set_password(QString password);
    void wifi__get_ip();
    void wifi__set_ip(QString ip);
    void wifi__get_port();
    void wifi__set_port(QString port);
    void wifi__check_connection_status();
    void wifi__trigger_signal_update();

    // ftp
    void ftp__enable();
    void ftp__connect_now();
    void ftp__get_username();
    void ftp__set_username(QString username);
    void ftp__get_password();
    void ftp__set_password(QString password);
    void ftp__get_ip();
    void ftp__set_ip(QString ftp_ip);
    // The device's first connection to its server, followed by its progress
    // codes until success, failure or a known hang.
    void ftp__follow_sync_sequence();

    // modem
    void modem__enable();
    void modem__disable();
    void modem__get_status();
    void modem__get_signal_quality();

    // mobile
    void mobile__check_sim_presence();
    void mobile__check_sim_pin_presence();
    void mobile__send_sim_pin(QString pin);
    void mobile__send_sim_puk(QString puk, QString new_pin);
    void mobile__enable_pin(QString pin);
    void mobile__disable_pin(QString pin);
    void mobile__trigger_cpin_update();
    void mobile__trigger_signal_update();
    void _mobile__get_pin_remaining_attempts();
    void _mobile__get_registration_status();
    void mobile__get_operator();
    void mobile__get_apn();
    void mobile__set_apn(QString apn_uri);
    void mobile__get_username();
    void mobile__set_username(QString username);
    void mobile__get_password();
    void mobile__set_password(QString password);
    void mobile__set_sms(QString SMS_num);
    void mobile__enable_report();
    void mobile__disable_report();
    // Data connection, one set per modem type.
    void mobile__UC20__configure_pdp(QString apn, QString username, QString pwd);
    void mobile__UC20__enable_pdp();
    void mobile__UC20__disable_pdp();
    void mobile__TC63i__init_gprs();
    void mobile__TC63i__set_apn(QString apn);
    void mobile__TC63i__set_user(QString user);
    void mobile__TC63i__set_pwd(QString pwd);
    void mobile__TC63i__init_socket_listener();
    void mobile__TC63i__link_socket_listener();
    void mobile__TC63i__bind_socket_listener();
    void mobile__TC63i__enable_service();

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
    // The worker takes up a command posted during visit `visit` (for the
    // port's opening, the visit current then); the notifications that follow,
    // up to the next exchange_began(), answer it. Emitted by the worker, or
    // from the event loop for a command that could not be posted.
    void exchange_began(int visit);
    void connection_established();
    void connection_aborted();
    void no_reply();
    void unexpected_reply();
    void wait_timeout();

    // device, battery, security
    void security__gpr_hidden_set();
    void security__password_changed();
    void battery__got_status(bool charging, float lvl);
    void device__mobile_mode();
    void device__wifi_mode();
    void device__got_connection_mode(Probe::ModemType type);
    void device__connection_mode_set();
    void device__reboot_issued();

    // alarms
    void alarms__mask_received(AlarmMask m);
    void alarms__mask_set();

    // clock
    void clock__got_datetime(QDateTime dt);
    void clock__date_set();
    void clock__time_set();
    void clock__got_auto_datetime(bool enabled, float offset);
    void clock__auto_datetime_set();

    // wifi
    void wifi__enabled();
    void wifi__disabled();
    void wifi__got_ssid(QString ssid);
    void wifi__ssid_set();
    void wifi__got_password(QString password);
    void wifi__password_set();
    void wifi__got_ip(QString ip);
    void wifi__ip_set();
    void wifi__got_port(QString port);
    void wifi__port_set();
    void wifi__assoc_failed();
    void wifi__auth_failed();
    void wifi__connected();
    void wifi__signal_update_triggered();
    // Emitted by modem__get_signal_quality on a Wi-Fi module.
    void wifi__got_signal_strength(int rssi);
    void wifi__good_signal();
    void wifi__bad_signal();

    // ftp
    void ftp__enabled();
    void ftp__connection_triggered();
    void ftp__got_username(QString username);
    void ftp__username_set();
    void ftp__got_password(QString password);
    void ftp__password_set();
    void ftp__got_ip(QString ip);
    void ftp__ip_set();
    void ftp__got_status_code(int code);
    void ftp__sequence_start();
    void ftp__sequence_success();
    void ftp__sequence_fail();
    void ftp__sequence_hang();
    void ftp__sequence_end();
    // Declared for the pages' interface; no reply leads to it.
    void ftp__sequence_lo_bat();

    // modem
    void modem__enabled();
    void modem__disabled();
    void modem__on();
    void modem__off();
    void modem__wake_up();
    void modem__name(QString name);
    void modem__type_mobile();
    void modem__type_wifi();
    void modem__type(Probe::ModemType type);

    // mobile
    void mobile__sim_present();
    void mobile__sim_not_present();
    void mobile__sim_lock(bool locked);
    void mobile__pin_ready();
    void mobile__pin_required();
    void mobile__puk_required();
    // Declared for listeners; the SIM state check reports PIN2 and PUK2 as
    // PIN and PUK.
    void mobile__pin2_required();
    void mobile__puk2_required();
    void mobile__sim_dead();
    void mobile__pin_submitted();
    void mobile__pin_disabled();
    void mobile__cpin_triggered();
    void mobile__signal_update_triggered();
    void mobile__remaining_pin_attempts(int n);
    void mobile__remaining_puk_attempts(int n);
    void mobile__remaining_pin2_attempts(int n);
    void mobile__remaining_puk2_attempts(int n);
    void mobile__pin_attempt_available();
    void mobile__puk_attempt_available();
    void mobile__pin2_attempt_available();
    void mobile__puk2_attempt_available();
    void mobile__no_pin_attempts();
    void mobile__no_puk_attempts();
    void mobile__no_pin2_attempts();
    void mobile__no_puk2_attempts();
    void mobile__gsm_registration_pending();
    void mobile__gsm_registered();
    void mobile__gsm_registration_denied();
    void mobile__got_operator(QString OPparam);
    void mobile__got_no_operator();
    void mobile__got_gprs_apn(QString apn);
    void mobile__got_gprs_username(QString username);
    void mobile__got_gprs_password(QString password);
    void mobile__apn_set();
    void mobile__username_set();
    void mobile__password_set();
    void mobile__sms_set();
    void mobile__sms_set_void();
    void mobile__report_enabled();
    void mobile__report_disabled();
    // Declared for listeners; no command emits them.
    void mobile__set_SMS_number(QString PhoneNumber);
    void mobile__got_sim_presence(bool present);
    // Emitted by modem__get_signal_quality on a cellular modem.
    void mobile__got_signal_quality(int rssi, int ber);
    void mobile__good_signal();
    void mobile__bad_signal();
    // Data connection.
    void mobile__UC20__pdp_configurated();
    void mobile__UC20__pdp_enabled();
    void mobile__UC20__pdp_disabled();
    void mobile__TC63i__gprs_initiated();
    void mobile__TC63i__apn_set();
    void mobile__TC63i__user_set();
    void mobile__TC63i__pwd_set();
    void mobile__TC63i__socket_listener_initiated();
    void mobile__TC63i__socket_listener_linked();
    void mobile__TC63i__socket_listener_binded();
    void mobile__TC63i__service_enabled();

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
    // The device did not come back after flashing (its port did not reopen
    // in time): the update is not confirmed, and the port stays closed.
    void fw_restart_failure();

protected:
    void run() override;

    // The shape of every command slot: frame `body`, fill a record with the
    // defaults and the reply check, post it. make_talk() gives the record for
    // a command that changes a default before queue_talk().
    TalkCommand make_talk(const QString &body, TalkCallback callback) const;
    // `body` may hold the places %1 to %9 for `values`, the texts a caller
    // gives (a network name, a PIN). A value holding "*", "#" or a line break
    // would end the command and start another on the wire: then nothing is
    // sent, a warning without the value is logged, and unexpected_reply()
    // comes as for a refused reply. `sends` is the number of sends while the
    // reply stays empty.
    void post_talk(const QString &body, TalkCallback callback, const QStringList &values = QStringList(),
                   int sends = kDefaultSends);
    void post_listen(const QString &body, ListenCallback callback);
    // The general-purpose registers: "?GPR<digit>*" and "SGPR<digit> <value>*".
    void post_register_read(int digit, TalkCallback callback);
    void post_register_write(int digit, const QString &value, TalkCallback callback);
    // For commands that must reach the device at most once, whatever comes
    // back: a PIN or PUK spends one of the SIM's attempts at every send.
    static constexpr int kSendOnce = 1;

    // Helpers of the reply checks, on `raw` and `reply_match`. A search that
    // the engine gives up on counts as "not found".
    bool reply_search(const QRegularExpression &pattern);
    bool reply_contains(const char *word) const;
    QString reply_group(int group) const;

    // Shared reply-check shapes. A check is a member function without
    // arguments, so each command's check is one line on one of these.
    using Notify = void (Probe::*)();
    using NotifyText = void (Probe::*)(QString);

    // The pattern of `text`, compiled on first use and shared by every probe
    // for the rest of the program (thread-safe). "." stops at a carriage
    // return or a line feed, and every search has a bounded cost: a reply
    // that would need more is "not found" rather than a frozen worker.
    static const QRegularExpression &shared_pattern(const std::string &text);
    // reply_search() with the shared pattern of `pattern`.
    bool reply_search(const std::string &pattern);
    // A pattern for the letters of `letters` in this order on one line, with
    // anything but a line break between them. Written so that a search takes
    // time in proportion to the reply: only the first place on a line where
    // each letter can stand is tried, which finds them if anything does.
    static std::string letters_in_order(const char *letters);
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
    // Accept, after emitting, when the raw reply holds `pattern`; else
    // reject.
    bool check_matches(const std::string &pattern, Notify signal);

    // The worker's pauses: sleeps `ms`, but ends within a fraction of a
    // second once the worker is being stopped, or with `whilePageStays` once
    // the page that posted the running command is left; false then.
    bool rest(unsigned long ms, bool whilePageStays = false);
    // The page whose visit posted the running command has been left.
    bool page_left();
    // After the device's restart: opens the port again, trying until it
    // opens or the time a restart may take has passed; false also when the
    // worker is being stopped. The port stays closed on false.
    bool reopen_after_restart();

    // Stores a heard text in reply, raw and history and shows the history to
    // the monitors while monitoring is on.
    void store_reply(const QString &text);
    void set_fw_version(const QString &version);

    // Worker side of the mailbox operations.
    // The worker waits for a command and none is queued.
    bool worker_idle() const;
    void op_talk();
    void op_listen();
    void op_upgrade();

    // Reply checks, grouped by area.

    // device, battery, security
    bool security__hide_gpr__callback();
    bool security__change_pwd__callback();
    bool battery__get_status__callback();
    bool device__get_connection_mode__callback();
    bool device__set_connection_mode__callback();
    bool device__reboot__callback();

    // alarms
    bool alarms__get_mask__callback();
    bool alarms__set_mask__callback();

    // clock
    bool clock__get_datetime__callback();
    bool clock__set_date__callback();
    bool clock__set_time__callback();
    bool clock__get_auto_datetime__callback();
    bool clock__set_auto_datetime__callback();

    // wifi
    bool wifi__enable__callback();
    bool wifi__disable__callback();
    bool wifi__get_ssid__callback();
    bool wifi__set_ssid__callback();
    bool wifi__get_password__callback();
    bool wifi__set_password__callback();
    bool wifi__get_ip__callback();
    bool wifi__set_ip__callback();
    bool wifi__get_port__callback();
    bool wifi__set_port__callback();
    bool wifi__check_connection_status__callback();
    bool wifi__trigger_signal_update__callback();

    // ftp
    bool ftp__enable__callback();
    bool ftp__connect_now__callback();
    bool ftp__get_username__callback();
    bool ftp__set_username__callback();
    bool ftp__get_password__callback();
    bool ftp__set_password__callback();
    bool ftp__get_ip__callback();
    bool ftp__set_ip__callback();
    bool ftp__follow_sync_sequence__callback(bool first);

    // modem
    bool modem__enable__callback();
    bool modem__disable__callback();
    bool modem__get_status__callback();
    bool modem__get_signal_quality__callback();

    // mobile
    bool mobile__check_sim_presence__callback();
    bool mobile__check_sim_pin_presence__callback();
    bool mobile__send_sim_pin__callback();
    bool mobile__send_sim_puk__callback();
    bool mobile__enable_pin__callback();
    bool mobile__disable_pin__callback();
    bool mobile__trigger_cpin_update__callback();
    bool mobile__trigger_signal_update__callback();
    bool _mobile__get_pin_remaining_attempts__callback();
    bool _mobile__get_registration_status__callback();
    bool mobile__get_operator__callback();
    bool mobile__get_apn__callback();
    bool mobile__set_apn__callback();
    bool mobile__get_username__callback();
    bool mobile__set_username__callback();
    bool mobile__get_password__callback();
    bool mobile__set_password__callback();
    bool mobile__set_sms__callback();
    bool mobile__enable_report__callback();
    bool mobile__disable_report__callback();
    bool mobile__UC20__configure_pdp__callback();
    bool mobile__UC20__enable_pdp__callback();
    bool mobile__UC20__disable_pdp__callback();
    bool mobile__TC63i__init_gprs__callback();
    bool mobile__TC63i__set_apn__callback();
    bool mobile__TC63i__set_user__callback();
    bool mobile__TC63i__set_pwd__callback();
    bool mobile__TC63i__init_socket_listener__callback();
    bool mobile__TC63i__link_socket_listener__callback();
    bool mobile__TC63i__bind_socket_listener__callback();
    bool mobile__TC63i__enable_service__callback();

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
    QRegularExpressionMatch reply_match;
    // The mailbox: posted commands in order, taken one at a time by the
    // worker. queue_lock guards the queue, the flags below, `op` and the
    // records of the command the worker runs.
    mutable std::mutex queue_lock;
    std::condition_variable queue_changed;
    std::deque<Posted> queue;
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
    bool post(int operation, Record Posted::*slot, const Record &record);
    // The answer to a command that was not sent: exchange_began(visit), then
    // no_reply(), from the event loop.
    void answer_unsent(int visit);

    // Under queue_lock. Set by stop() until the worker has ended: the worker
    // takes no further command and posts are refused.
    bool stopping = false;
    // Under queue_lock. The worker is waiting for a command.
    bool waiting = false;
    // Under queue_lock. The current page visit, stamped on every post.
    int visit = 0;
    // The visit of the command the worker runs; the worker's own.
    int running_visit = 0;
    // Released as the worker's last step: QThread::wait() orders nothing
    // that ThreadSanitizer can see, this does.
    CountingSemaphore worker_ended;
};

Q_DECLARE_METATYPE(QSharedPointer<Probe>)
Q_DECLARE_METATYPE(QVector<QSharedPointer<Probe>>)

#endif // PROBE_H
