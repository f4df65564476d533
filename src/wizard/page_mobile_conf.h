#ifndef PAGE_MOBILE_CONF_H
#define PAGE_MOBILE_CONF_H

#include "wizard/orvel_wizard_page.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class QAbstractState;
class QMessageBox;
class QState;
class QStateMachine;

namespace Ui {
class PageMobileConf;
}

// The cellular modem: as soon as the page is shown it switches the device to
// the mobile connection, reboots it, unlocks the SIM (PIN or PUK, then the
// PIN lock is removed), takes an optional SMS number, starts the modem and
// checks its signal; then it reads the device's access point and proposes
// the access points of the SIM's operator. "Send parameters" writes them
// and, on a UC20, sets up the modem's data context.
class PageMobileConf : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageMobileConf(QWidget *parent = nullptr);
    ~PageMobileConf() override;

    void initializePage() override;
    void cleanupPage() override;
    bool isComplete() const override;
    int nextId() const override;

    // Whether the technician is asked to plug the USB cable in again after
    // the reboot: on every system whose version names neither 8.1 nor 10.
    static bool replugNeeded(const QString &productVersion);
    // An SMS number the device may take: empty (no number), or digits with
    // an optional leading "+".
    static bool smsNumberAcceptable(const QString &number);

signals:
    void connect_UC20();
    void connect_TC63i();
    // The modem kept booting: taken as a missing SIM.
    void no_sim();

public slots:
    // Steps of the set-up machine.
    void switch_conn_mode();
    void reboot_machine();
    void trigger_cpin();
    void check_sim_presence();
    void check_sim_pin_presence();
    void pin_present_callback();
    void puk_present_callback();
    void send_pin();
    void send_puk();
    void wrong_pin_callback();
    void wrong_puk_callback();
    void sim_dead_callback();
    void disable_pin();
    void load_number();
    void write_sms_number();
    void enable_sms_number();
    void enable_modem();
    void check_modem_status();
    void check_signal_lvl();
    void end_machine_init();
    void failure_callback();
    void failure_no_sim_callback();
    void mode_switch_fail_callback();
    void startup_fail_callback();

    // Steps of the read and write machines.
    void read_apn();
    void read_operator();
    void read_username();
    void read_password();
    void end_machine_read();
    void write_apn();
    void write_username();
    void write_password();
    void start_connection();
    void UC20_disable_pdp();
    void UC20_set_pdp();
    void UC20_enable_pdp();
    void write_end();

private:
    using Step = void (PageMobileConf::*)();

    // A visit's machines and reactions; ending a visit removes them all,
    // with every delayed step still pending.
    void setup_machine_init();
    void setup_machine_read();
    void setup_machine_write();
    void end_visit();
    void hide_panels();
    // Starts the set-up machine.
    void start_setup();
    void stopWork() override;

    // A new machine whose steps are grouped under one unnamed state, the
    // machine's initial state; the group is returned.
    QState *step_group(QStateMachine *&machine);
    QState *step(const char *name, QState *parent, Step entry = nullptr);
    QState *delay_step(const char *name, int delay, QState *parent, Step entry, Step delayed);
    QAbstractState *final_step(const char *name, QStateMachine *machine, Step entry);
    // A transition that leaves `from`, optionally running `reaction` on its
    // way: on a device signal (through the page's gate), or on one of the
    // page's own timers, buttons and signals.
    template <typename... Args>
    void go(QState *from, void (Probe::*signal)(Args...), QAbstractState *to, Step reaction = nullptr);
    template <typename Sender, typename Signal>
    void go(QState *from, const Sender *sender, Signal signal, QAbstractState *to, Step reaction = nullptr);
    // A reaction of `in` that does not leave it, likewise.
    template <typename... Args, typename Reaction>
    void react(QState *in, void (Probe::*signal)(Args...), Reaction reaction);
    template <typename Sender, typename Signal, typename Reaction>
    void react(QState *in, const Sender *sender, Signal signal, Reaction reaction);
    // The way out of a read or a write that the device leaves without the
    // answer it waits for: `failed`, with a text that says why.
    void fail_on_lost_answer(QState *steps, QAbstractState *failed);
    // A device command `ms` from now, unless the visit or its set-up has ended.
    void call_later(int ms, void (Probe::*command)());

    void show_step(int progress, const QString &text);
    // A step's usual course: its progress and text, its device command,
    // then its second progress value.
    template <typename... Args, typename... Values>
    void run_step(int first, const QString &text, int second, void (Probe::*slot)(Args...), Values &&...values);
    void show_failure(const QString &text);
    // A read or write that the device did not answer: the technician gets
    // the fields and "Send parameters" back to try again.
    void exchange_failed(const QString &text);
    void set_credentials_editable(bool editable);

    // Reactions to the device's answers and to the form.
    void show_pin_lock_deactivated();
    void boot_counter_step();
    void show_low_signal_warning();
    void got_apn(const QString &apn);
    void lookup_operator(const QString &OPparam);
    void propose_operators(const QString &code, bool countryOnly);
    void got_no_operator();
    void proposal_chosen(int index);
    void apn_changed(const QString &text);
    void correct_parameters();

    Ui::PageMobileConf *ui;

    QTimer timer_boot;
    QTimer timer_cpin;
    QTimer timer_recheck;
    // The context of the visit's delayed commands: replaced, and with it
    // every delay still pending dropped, when the visit ends.
    std::unique_ptr<QObject> delays = std::make_unique<QObject>();
    QString pin;
    QStateMachine *machine_init = nullptr;
    QStateMachine *machine_read = nullptr;
    QStateMachine *machine_write = nullptr;
    QString modem_name;
    int boot_counter = 4;

    QMessageBox *message_box = nullptr;
    QStringList apn_list;
    QStringList password_list;
    QStringList username_list;
    bool first_apn_change = true;

    // Why the set-up failed, when a step knew better than the failure text.
    QString failure_cause;
    bool wizard_wired = false;
    // The failure text of the last read or write, until the next write.
    QString exchange_failure;
    QMetaObject::Connection send_button;
};

#endif // PAGE_MOBILE_CONF_H
