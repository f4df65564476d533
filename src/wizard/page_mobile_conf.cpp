/*
 * Drives a device's modem through its mobile set-up with three Qt state machines that are rebuilt
 * on each visit and deleted by end_visit. The init machine switches the device to mobile mode,
 * reboots it, checks and unlocks the SIM with a PIN or PUK, stores an optional SMS number,
 * re-enables the modem and measures the signal. Its success state starts the read machine, which
 * queries APN, operator, username and password and fills the fields and the operator proposals.
 * The Send button starts the write machine, which writes the three values and, for the UC20, sets
 * up the data context. Commands go out through gate->send, and the device's answers arrive as
 * Probe signals that fire the transitions; only the end of a write marks the page complete, unless
 * the wizard allows skipping.
 */
#include "wizard/page_mobile_conf.h"

#include "custom_final_state.h"
#include "custom_state.h"
#include "operators/operator_table.h"
#include "ui_page_mobile_conf.h"
#include "wizard/orvel_wizard.h"

#include <QAbstractButton>
#include <QDebug>
#include <QMessageBox>
#include <QRegExp>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalTransition>
#include <QStateMachine>
#include <QSysInfo>

#include <algorithm>
#include <utility>

namespace {

// Modem timings: the first status query after the modem was re-enabled, the
// queries after an answer that it is still booting, and the waits between a
// SIM status refresh and the query that reads it.
constexpr int kFirstBootQueryMs = 35000;
constexpr int kNextBootQueryMs = 15000;
constexpr int kCpinSettleMs = 10000;
// Wait of timer_recheck after a SIM status refresh that follows the PIN lock being turned off,
// before the SIM checks run again from conn_mode_checked.
constexpr int kRecheckMs = 1000;
// Used twice after each code is submitted: 4 s before the SIM status refresh, then another 4 s
// before the PIN query, so the outcome is read about 8 s after the modem acknowledges the code,
// plus the time the commands themselves take.
constexpr int kPinSettleMs = 4000;
// Wait between the "PIN lock deactivated" answer and the SIM status refresh it schedules.
constexpr int kPinLockSettleMs = 1000;
// Number of "still booting" answers tolerated: with 4, queries go out 35 s after enabling and 15 s
// after each of the first three wake-up answers, and the fourth wake-up answer emits no_sim
// instead of a new query.
constexpr int kBootAnswersAccepted = 4;

// Grey background marks a credential field as read-only and white as editable;
// set_credentials_editable switches between the two.
const QString kReadOnlyStyle =
    QStringLiteral("QLineEdit { background: rgb(225, 225, 225); selection-background-color: rgb(233, 99, 0); }");
const QString kEditableStyle =
    QStringLiteral("QLineEdit { background: rgb(255, 255, 255); selection-background-color: rgb(233, 99, 0); }");

// Compared for exact equality with the name the device reports, to pick the connection steps in
// start_connection.
const QString kTc63iName = QStringLiteral("Cinterion TC63i");
const QString kUc20Name = QStringLiteral("Quectel UC20");

} // namespace

// The ui object is owned by the page and deleted in the destructor.
PageMobileConf::PageMobileConf(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageMobileConf)
{
    ui->setupUi(this);
    returnStaysInPage = true;

    // Single-shot timers: timer_boot and timer_cpin get their interval from each start(ms) call,
    // while timer_recheck always runs for kRecheckMs.
    timer_boot.setSingleShot(true);
    timer_cpin.setSingleShot(true);
    timer_recheck.setSingleShot(true);
    timer_recheck.setInterval(kRecheckMs);
    // Each expiry of timer_boot sends one modem status query; boot_counter_step rearms it after a
    // "still booting" answer.
    connect(&timer_boot, &QTimer::timeout, this, &PageMobileConf::check_modem_status);
    // no_sim is also the trigger of modem_wakeup's transition to failure_no_sim; this connection
    // only logs it.
    connect(this, &PageMobileConf::no_sim, this, [] { qInfo() << "No sim"; });
    // The Load button is wired outside any machine: its answer is what moves SMS_ask_number on.
    connect(ui->button_Load_Number, &QPushButton::clicked, this, &PageMobileConf::write_sms_number);

    // The codes: four PIN digits, eight PUK digits; each unlock button only
    // while its fields hold a whole code.
    const QRegExp pinCode(QStringLiteral("[0-9]{4}"));
    // The validator accepts partial input such as "12" while typing, but hasAcceptableInput is
    // true only for exactly four digits, e.g. "123" keeps the unlock button off and "1234" turns
    // it on.
    ui->field_pin_code->setValidator(new QRegExpValidator(pinCode, this));
    ui->field_new_pin_code->setValidator(new QRegExpValidator(pinCode, this));
    ui->field_puk_code->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{8}")), this));
    connect(ui->field_pin_code, &QLineEdit::textChanged, this,
            [this] { ui->button_unlock_sim->setEnabled(ui->field_pin_code->hasAcceptableInput()); });
    // One rule shared by both PUK-panel fields, so editing either re-checks both: eight PUK digits
    // and four new-PIN digits are needed.
    const auto pukRule = [this] {
        ui->button_unlock_puk->setEnabled(ui->field_puk_code->hasAcceptableInput()
                                          && ui->field_new_pin_code->hasAcceptableInput());
    };
    connect(ui->field_puk_code, &QLineEdit::textChanged, this, pukRule);
    connect(ui->field_new_pin_code, &QLineEdit::textChanged, this, pukRule);

    // Return moves on through each panel.
    connect(ui->field_pin_code, &QLineEdit::returnPressed, ui->button_unlock_sim, &QAbstractButton::click);
    // The target field is the connection's context, so the focus hop goes away with that field.
    connect(ui->field_puk_code, &QLineEdit::returnPressed, ui->field_new_pin_code,
            [this] { ui->field_new_pin_code->setFocus(); });
    connect(ui->field_new_pin_code, &QLineEdit::returnPressed, ui->button_unlock_puk, &QAbstractButton::click);
    connect(ui->field_apn, &QLineEdit::returnPressed, ui->field_username, [this] { ui->field_username->setFocus(); });
    connect(ui->field_username, &QLineEdit::returnPressed, ui->field_password,
            [this] { ui->field_password->setFocus(); });
    connect(ui->field_password, &QLineEdit::returnPressed, ui->button_apn_credentials, &QAbstractButton::click);

    // Texts that go into device commands. The access-point values also stand
    // between double quotes in the UC20's data-context command, so a quote
    // cannot be typed there either.
    ui->Sms_line_edit->setValidator(deviceTextValidator(this));
    // QRegularExpressionValidator checks the whole text, so a single '*', '#', double quote, CR or
    // LF anywhere is refused, e.g. typing internet"x stops at the quote; each validator is
    // parented to its own field.
    static const QRegularExpression quotedValue(QStringLiteral("[^*#\"\\r\\n]*"));
    for (QLineEdit *field : {ui->field_apn, ui->field_username, ui->field_password})
        field->setValidator(new QRegularExpressionValidator(quotedValue, field));

    // Every text change, including those made by setText from the device or a proposal, passes
    // through apn_changed and updates the Send button.
    connect(ui->field_apn, &QLineEdit::textChanged, this, &PageMobileConf::apn_changed);
    // The index, not the text: two proposals may carry the same name.
    connect(ui->APNComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageMobileConf::proposal_chosen);
}

PageMobileConf::~PageMobileConf()
{
    delete ui;
}

// True unless the OS product version contains "8.1" or "10"; e.g. "7" gives true and "10" gives
// false.
bool PageMobileConf::replugNeeded(const QString &productVersion)
{
    return !productVersion.contains(QLatin1String("8.1")) && !productVersion.contains(QLatin1String("10"));
}

// An empty number is accepted; otherwise an optional leading '+' must be followed by at least one
// character, all digits, so "+3912" passes while "+", "12a" and "+39 12" fail; QChar::isDigit also
// accepts decimal digits of other scripts.
bool PageMobileConf::smsNumberAcceptable(const QString &number)
{
    if (number.isEmpty())
        return true;
    const QStringRef digits = number.startsWith(QLatin1Char('+')) ? number.midRef(1) : number.midRef(0);
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
}

// --- life cycle ---

void PageMobileConf::initializePage()
{
    // A revisit first stops and deletes what the last visit left, so no old machine, timer or
    // delayed command outlives it.
    end_visit();
    OrvelWizard *wizard = getWizard();

    ui->label_top->setText(tr("We're doing the necessary setup of the modem. If required, please provide the correct "
                              "PIN code to unlock the SIM card."));
    // initializePage runs on every visit, but the wizard connection and the message box are
    // created only once per page object.
    if (!wizard_wired) {
        wizard_wired = true;
        connect(wizard, &OrvelWizard::need_conn_param_correction, this, &PageMobileConf::correct_parameters);
        message_box = new QMessageBox(this);
        message_box->setStandardButtons(QMessageBox::Ok);
        message_box->setModal(true);
    }
    wizard->connPageId = wizard->currentId();

    // The read and write machines are built before the init machine because setup_machine_init
    // captures machine_read as it is at that moment; built afterwards, it would capture a null
    // pointer.
    if (gate->visiting()) {
        setup_machine_read();
        setup_machine_write();
        setup_machine_init();
        start_setup();
    } else {
        hide_panels();
        qWarning() << "No device selected: the modem set-up does not start";
    }
}

void PageMobileConf::hide_panels()
{
    // Put every set-up panel away and lock the credential fields, leaving only the progress
    // display.
    for (QWidget *w : QList<QWidget *>{ui->panel_sms, ui->button_Load_Number, ui->label_3, ui->label_channeFTP, ui->panel_pin, ui->panel_puk, ui->panel_credentials})
        w->hide();
    set_credentials_editable(false);
}

void PageMobileConf::start_setup()
{
    // Also the way back into a set-up that Next cut short: from its start,
    // with the panels of the run before put away.
    hide_panels();
    // The page passes itself as the restart action, so a restart repeats hide_panels before the
    // init machine runs again.
    startWork(machine_init, [this] { start_setup(); });
}

void PageMobileConf::cleanupPage()
{
    // Backing out of the page stops and deletes this visit's machines before the base class cleans
    // up.
    end_visit();
    OrvelWizardPage::cleanupPage();
}

void PageMobileConf::stopWork()
{
    // Destroying the old delays object cancels every QTimer::singleShot that used it as context,
    // so delayed commands scheduled by call_later never fire after this point; the message box
    // does not exist yet on the very first call, from initializePage, hence the null check.
    timer_boot.stop();
    timer_cpin.stop();
    timer_recheck.stop();
    // The delayed commands of the visit go with it.
    delays = std::make_unique<QObject>();
    if (message_box)
        message_box->hide();
}

void PageMobileConf::end_visit()
{
    stopWork();
    // Drops the Send button connection of the write machine about to be deleted;
    // setup_machine_write makes a fresh one on each build.
    disconnect(send_button);
    // The states go with their machine, and with them their pending delays;
    // the delayed device commands are bound to the set-up machine as well.
    for (QStateMachine **machine : {&machine_write, &machine_read, &machine_init}) {
        // Null on the first visit, or when the last visit built no machines; deleting a machine
        // also deletes its states and their transitions.
        if (*machine) {
            (*machine)->stop();
            delete *machine;
            *machine = nullptr;
        }
    }
}

bool PageMobileConf::isComplete() const
{
    // qobject_cast yields null when the page is not inside an OrvelWizard, so then only the page's
    // own flag counts.
    const auto *w = qobject_cast<const OrvelWizard *>(wizard());
    return (w && w->allowSkip) || complete;
}

// Returns the page id plus two, e.g. 3 gives 5, and -1 without a wizard, which QWizard reads as
// "no next page".
int PageMobileConf::nextId() const
{
    // The FTP page: the Wi-Fi page is skipped.
    return wizard() ? wizard()->currentId() + 2 : -1;
}

// --- machine building ---

QState *PageMobileConf::step_group(QStateMachine *&machine)
{
    // Every non-final step goes inside one compound state, so a transition added to it applies
    // whichever step is active; final states are added straight under the machine, so entering one
    // finishes it.
    machine = new QStateMachine(this);
    auto *steps = new QState(machine);
    machine->setInitialState(steps);
    return steps;
}

// The entry action runs on each entry, including re-entries caused by a transition from a state to
// itself.
QState *PageMobileConf::step(const char *name, QState *parent, Step entry)
{
    auto *state = new CustomState(QString::fromLatin1(name), parent);
    if (entry)
        connect(state, &QState::entered, this, entry);
    return state;
}

// entry runs on QState::entered and delayed on the state's own entered_delayed signal; either may
// be null.
QState *PageMobileConf::delay_step(const char *name, int delay, QState *parent, Step entry, Step delayed)
{
    auto *state = new DelayState(QString::fromLatin1(name), delay, parent);
    if (entry)
        connect(state, &QState::entered, this, entry);
    if (delayed)
        connect(state, &DelayState::entered_delayed, this, delayed);
    return state;
}

// Entering any final state made here stops its machine, so entry is that machine's last action.
QAbstractState *PageMobileConf::final_step(const char *name, QStateMachine *machine, Step entry)
{
    auto *state = new CustomFinalState(QString::fromLatin1(name), machine);
    if (entry)
        connect(state, &QAbstractState::entered, this, entry);
    return state;
}

// The reaction is connected to triggered, which Qt emits after leaving the source and before
// entering the target, so a reaction can prepare state that the target's entry action reads.
template <typename... Args>
void PageMobileConf::go(QState *from, void (Probe::*signal)(Args...), QAbstractState *to, Step reaction)
{
    QSignalTransition *transition = gate->transition(from, signal, to);
    if (reaction)
        connect(transition, &QAbstractTransition::triggered, this, reaction);
}

// Same as above, for signals of any QObject, such as timers, buttons or this page.
template <typename Sender, typename Signal>
void PageMobileConf::go(QState *from, const Sender *sender, Signal signal, QAbstractState *to, Step reaction)
{
    QSignalTransition *transition = from->addTransition(sender, signal, to);
    if (reaction)
        connect(transition, &QAbstractTransition::triggered, this, reaction);
}

// A targetless transition neither leaves nor re-enters its state, so the state's entry action does
// not run again.
template <typename... Args, typename Reaction>
void PageMobileConf::react(QState *in, void (Probe::*signal)(Args...), Reaction reaction)
{
    // Without a target the transition runs its reaction and stays.
    connect(gate->transition(in, signal, nullptr), &QAbstractTransition::triggered, this, reaction);
}

template <typename Sender, typename Signal, typename Reaction>
void PageMobileConf::react(QState *in, const Sender *sender, Signal signal, Reaction reaction)
{
    // The transition is parented to the state, so it is deleted with its machine.
    connect(new QSignalTransition(sender, signal, in), &QAbstractTransition::triggered, this, reaction);
}

// A lost or failed device exchange ends the given machine in the failure state and shows its text
// through exchange_failed.
void PageMobileConf::fail_on_lost_answer(QState *steps, QAbstractState *failed)
{
    failOnDeviceFailure(steps, failed, [this](const QString &text) { exchange_failed(text); });
}

void PageMobileConf::call_later(int ms, void (Probe::*slot)())
{
    // The command is bound to the init machine of this visit, and the check skips it once that
    // machine has finished or stopped.
    QStateMachine *machine = machine_init;
    // The delays object is the timer's context, so stopWork cancels it; end_visit calls stopWork
    // before deleting the machines, so the captured pointer is never used after deletion.
    QTimer::singleShot(ms, delays.get(), [this, machine, slot] {
        if (machine->isRunning())
            gate->send(slot);
    });
}

void PageMobileConf::setup_machine_init()
{
    QState *steps = step_group(machine_init);
    QStateMachine *m = machine_init;

    // From here the machine runs mode switch, reboot, mode check, SIM checks, SMS number, modem
    // enable and signal check; the three final states end it.
    QState *start = step("start", steps, &PageMobileConf::switch_conn_mode);
    QState *conn_mode_switched = step("conn_mode_switched", steps, &PageMobileConf::reboot_machine);
    // After the delay, the connection mode is asked for (see the connection below); only a
    // mobile-mode answer continues.
    QState *rebooted = delay_step("rebooted", 20000, steps, nullptr, nullptr);
    QState *conn_mode_checked = delay_step("conn_mode_checked", 10000, steps, &PageMobileConf::trigger_cpin, nullptr);
    QState *cpin_triggered = step("cpin_triggered", steps, &PageMobileConf::check_sim_presence);
    QState *sim_present = step("sim_present", steps, &PageMobileConf::check_sim_pin_presence);
    QState *sim_pin_present = step("sim_pin_present", steps);
    // A compound state: the first entry shows the PIN panel, and each further "PIN required"
    // answer re-enters wrong_pin, which re-enables the unlock button.
    QState *first_pin = step("first_pin", sim_pin_present, &PageMobileConf::pin_present_callback);
    QState *wrong_pin = step("wrong_pin", sim_pin_present, &PageMobileConf::wrong_pin_callback);
    QState *sim_puk_present = step("sim_puk_present", steps);
    QState *first_puk = step("first_puk", sim_puk_present, &PageMobileConf::puk_present_callback);
    QState *wrong_puk = step("wrong_puk", sim_puk_present, &PageMobileConf::wrong_puk_callback);
    QState *sim_dead = step("sim_dead", steps, &PageMobileConf::sim_dead_callback);
    QState *pin_sent = step("pin_sent", steps, &PageMobileConf::disable_pin);
    QState *sim_unlocked = delay_step("sim_unlocked", 1000, steps, &PageMobileConf::load_number, nullptr);
    QState *SMS_ask_number = step("SMS_ask_number", steps);
    QState *SMS_issue_enable_report = step("SMS_issue_enable_report", steps, &PageMobileConf::enable_sms_number);
    QState *modem_off = delay_step("modem_off", 20000, steps, nullptr, &PageMobileConf::enable_modem);
    QState *modem_wakeup = step("modem_wakeup", steps);
    QState *modem_on = step("modem_on", steps);
    QState *csq_triggered = delay_step("csq_triggered", 5000, steps, nullptr, &PageMobileConf::check_signal_lvl);
    QAbstractState *signal_checked = final_step("signal_checked", m, &PageMobileConf::end_machine_init);
    QAbstractState *failure = final_step("failure", m, &PageMobileConf::failure_callback);
    QAbstractState *failure_no_sim = final_step("failure_no_sim", m, &PageMobileConf::failure_no_sim_callback);
    steps->setInitialState(start);
    sim_pin_present->setInitialState(first_pin);
    sim_puk_present->setInitialState(first_puk);

    // Placed on the enclosing group, so any unexpected reply, missing reply or timeout in any step
    // ends the run in failure.
    go(steps, &Probe::unexpected_reply, failure);
    go(steps, &Probe::no_reply, failure);
    go(steps, &Probe::wait_timeout, failure);

    go(start, &Probe::device__connection_mode_set, conn_mode_switched);
    go(conn_mode_switched, &Probe::device__reboot_issued, rebooted);

    connect(static_cast<DelayState *>(rebooted), &DelayState::entered_delayed, this,
            [this] { gate->send(&Probe::device__get_connection_mode); });
    go(rebooted, &Probe::device__mobile_mode, conn_mode_checked);
    // The reaction runs before failure is entered, so its failure_cause is already set when
    // failure_callback builds the message.
    go(rebooted, &Probe::device__wifi_mode, failure, &PageMobileConf::mode_switch_fail_callback);

    // The refresh acknowledgement only starts a 10 s wait; the SIM presence query goes out when
    // the wait ends and moves the machine to cpin_triggered.
    react(conn_mode_checked, &Probe::mobile__cpin_triggered, [this] { timer_cpin.start(kCpinSettleMs); });
    go(conn_mode_checked, &timer_cpin, &QTimer::timeout, cpin_triggered);

    go(cpin_triggered, &Probe::mobile__sim_present, sim_present);
    go(cpin_triggered, &Probe::mobile__sim_not_present, failure_no_sim);

    go(sim_present, &Probe::mobile__pin_required, sim_pin_present);
    go(sim_present, &Probe::mobile__puk_required, sim_puk_present);
    go(sim_present, &Probe::mobile__pin_ready, sim_unlocked);

    // Both code panels: the code goes out on the button; its outcome is read
    // back from the SIM once the modem has settled.
    const auto settle_after_code = [this](QState *panel) {
        react(panel, &Probe::mobile__pin_submitted,
              [this] { call_later(kPinSettleMs, &Probe::mobile__trigger_cpin_update); });
        react(panel, &Probe::mobile__cpin_triggered,
              [this] { call_later(kPinSettleMs, &Probe::mobile__check_sim_pin_presence); });
    };
    // The button is a transition of the panel state, so a click sends the code only while that
    // panel's state is active; the answers, read back after the two settle delays, then choose
    // between success, the PUK panel and a new attempt.
    react(sim_pin_present, ui->button_unlock_sim, &QAbstractButton::clicked, &PageMobileConf::send_pin);
    settle_after_code(sim_pin_present);
    go(sim_pin_present, &Probe::mobile__pin_ready, pin_sent);
    go(sim_pin_present, &Probe::mobile__puk_required, sim_puk_present);
    go(sim_pin_present, &Probe::mobile__pin_required, wrong_pin);

    react(sim_puk_present, ui->button_unlock_puk, &QAbstractButton::clicked, &PageMobileConf::send_puk);
    settle_after_code(sim_puk_present);
    go(sim_puk_present, &Probe::mobile__pin_ready, pin_sent);
    go(sim_puk_present, &Probe::mobile__sim_dead, sim_dead);
    go(sim_puk_present, &Probe::mobile__puk_required, wrong_puk);

    // After the lock is off: refresh SIM status after 1 s, wait kRecheckMs after its
    // acknowledgement, then go back to conn_mode_checked and run the whole SIM check again, which
    // now reports the PIN as ready.
    react(pin_sent, &Probe::mobile__pin_disabled, &PageMobileConf::show_pin_lock_deactivated);
    react(pin_sent, &Probe::mobile__cpin_triggered, [this] { timer_recheck.start(); });
    go(pin_sent, &timer_recheck, &QTimer::timeout, conn_mode_checked);

    // An eventless transition, taken right after entry once load_number has shown the SMS panel;
    // SMS_ask_number then waits for the answer to the number sent by the Load button.
    sim_unlocked->addTransition(SMS_ask_number);
    go(SMS_ask_number, &Probe::mobile__sms_set, SMS_issue_enable_report);
    go(SMS_ask_number, &Probe::mobile__sms_set_void, modem_off);
    go(SMS_issue_enable_report, &Probe::mobile__report_enabled, modem_off);

    // The first status query waits for the modem that was just enabled; a
    // failure on the way there leaves no query behind.
    QSignalTransition *enabled = gate->transition(modem_off, &Probe::modem__enabled, modem_wakeup);
    // Trace: modem enabled leads to a query at 35 s; each wake-up answer lowers boot_counter and,
    // while it is above zero, rearms the timer for 15 s; an "on" answer leaves the state and
    // continues.
    connect(enabled, &QAbstractTransition::triggered, this, [this] { timer_boot.start(kFirstBootQueryMs); });
    react(modem_wakeup, &Probe::modem__wake_up, &PageMobileConf::boot_counter_step);
    go(modem_wakeup, this, &PageMobileConf::no_sim, failure_no_sim);
    go(modem_wakeup, &Probe::modem__off, failure, &PageMobileConf::startup_fail_callback);
    go(modem_wakeup, &Probe::modem__on, modem_on);
    // Leaving modem_wakeup by any route stops the pending status query.
    connect(modem_wakeup, &QState::exited, &timer_boot, &QTimer::stop);

    connect(modem_on, &QState::entered, this, [this] { gate->send(&Probe::mobile__trigger_signal_update); });
    go(modem_on, &Probe::mobile__signal_update_triggered, csq_triggered);

    go(csq_triggered, &Probe::mobile__good_signal, signal_checked);
    // A weak signal still ends in success; the reaction only shows a warning.
    go(csq_triggered, &Probe::mobile__bad_signal, signal_checked, &PageMobileConf::show_low_signal_warning);
    // Wi-Fi signal answers mean the device is not in mobile mode, so they count as failure.
    go(csq_triggered, &Probe::wifi__good_signal, failure);
    go(csq_triggered, &Probe::wifi__bad_signal, failure);

    QStateMachine *read = machine_read;
    // The read machine is the connection's context, so this start goes away when that machine is
    // deleted.
    connect(signal_checked, &QAbstractState::entered, read, [this, read] { startWork(read); });
}

void PageMobileConf::setup_machine_read()
{
    // These handlers fill the page from the answers; the transitions below only move to the next
    // query.
    gate->on(&Probe::modem__name, [this](const QString &name) { modem_name = name; });
    gate->on(&Probe::mobile__got_gprs_apn, [this](const QString &apn) { got_apn(apn); });
    gate->on(&Probe::mobile__got_operator, [this](const QString &code) { lookup_operator(code); });
    gate->on(&Probe::mobile__got_no_operator, [this] { got_no_operator(); });
    gate->on(&Probe::mobile__got_gprs_username,
             [this](const QString &username) { ui->field_username->setText(username); });
    gate->on(&Probe::mobile__got_gprs_password,
             [this](const QString &password) { ui->field_password->setText(password); });

    QState *steps = step_group(machine_read);
    QStateMachine *m = machine_read;
    QState *read_start = step("read_start", steps, &PageMobileConf::read_apn);
    QState *apn_read = step("apn_read", steps, &PageMobileConf::read_operator);
    QState *Operator_param_read = step("Operator_param_read", steps, &PageMobileConf::read_username);
    QState *username_read = step("username_read", steps, &PageMobileConf::read_password);
    QAbstractState *password_read = final_step("password_read", m, &PageMobileConf::end_machine_read);
    steps->setInitialState(read_start);
    // The failure state has no entry action; exchange_failed shows the reason and opens the
    // fields.
    fail_on_lost_answer(steps, final_step("read_failed", m, nullptr));

    go(read_start, &Probe::mobile__got_gprs_apn, apn_read);
    go(apn_read, &Probe::mobile__got_operator, Operator_param_read);
    // Whether or not an operator is found, the read goes on to the username.
    go(apn_read, &Probe::mobile__got_no_operator, Operator_param_read);
    go(Operator_param_read, &Probe::mobile__got_gprs_username, username_read);
    go(username_read, &Probe::mobile__got_gprs_password, password_read);
}

void PageMobileConf::setup_machine_write()
{
    QState *steps = step_group(machine_write);
    QStateMachine *m = machine_write;

    QState *write_start = step("write_start", steps, &PageMobileConf::write_apn);
    QState *apn_written = step("apn_written", steps, &PageMobileConf::write_username);
    QState *username_written = step("username_written", steps, &PageMobileConf::write_password);
    QState *password_written = step("password_written", steps, &PageMobileConf::start_connection);
    QState *TC63i_connect = step("TC63i_connect", steps);
    QState *UC20_connect = step("UC20_connect", steps, &PageMobileConf::UC20_disable_pdp);
    QState *UC20_pdp_disabled = step("UC20_pdp_disabled", steps, &PageMobileConf::UC20_set_pdp);
    QState *UC20_pdp_set = step("UC20_pdp_set", steps, &PageMobileConf::UC20_enable_pdp);
    QState *UC20_pdp_enabled = step("UC20_pdp_enabled", steps);
    QAbstractState *connection_tested = final_step("connection_tested", m, &PageMobileConf::write_end);
    steps->setInitialState(write_start);
    fail_on_lost_answer(steps, final_step("write_failed", m, nullptr));

    go(write_start, &Probe::mobile__apn_set, apn_written);
    go(apn_written, &Probe::mobile__username_set, username_written);
    go(username_written, &Probe::mobile__password_set, password_written);
    // start_connection emits one of these page signals from the modem's reported name, and that
    // signal picks the branch.
    go(password_written, this, &PageMobileConf::connect_TC63i, TC63i_connect);
    go(password_written, this, &PageMobileConf::connect_UC20, UC20_connect);
    // The TC63i needs no further command: an eventless transition ends the write.
    TC63i_connect->addTransition(connection_tested);
    // UC20: turn the data context off, configure it with the three values, turn it on, then end.
    go(UC20_connect, &Probe::mobile__UC20__pdp_disabled, UC20_pdp_disabled);
    go(UC20_pdp_disabled, &Probe::mobile__UC20__pdp_configurated, UC20_pdp_set);
    go(UC20_pdp_set, &Probe::mobile__UC20__pdp_enabled, UC20_pdp_enabled);
    UC20_pdp_enabled->addTransition(connection_tested);

    // A click while the machine runs is ignored; after it has finished, a click runs the whole
    // write again from write_start.
    send_button = connect(ui->button_apn_credentials, &QAbstractButton::clicked, m, [this, m] {
        if (!m->isRunning())
            startWork(m);
    });
}

// --- display helpers ---

void PageMobileConf::show_step(int progress, const QString &text)
{
    ui->progress_modem_restart->setValue(progress);
    ui->label_progress->setText(text);
}

template <typename... Args, typename... Values>
void PageMobileConf::run_step(int first, const QString &text, int second, void (Probe::*slot)(Args...),
                              Values &&...values)
{
    // The bar shows the first value before the command is sent and the second after, e.g. 92 then
    // 96 for the signal check.
    show_step(first, text);
    gate->send(slot, std::forward<Values>(values)...);
    ui->progress_modem_restart->setValue(second);
}

void PageMobileConf::show_failure(const QString &text)
{
    // A step that knew what went wrong keeps its word above the failure text.
    ui->label_progress->setText(failure_cause.isEmpty() ? text : failure_cause + QLatin1Char('\n') + text);
    // Cleared so that a later failure does not reuse a cause that no longer applies; e.g. "Failed
    // to activate modem" followed by a newline and the general text.
    failure_cause.clear();
    ui->panel_pin->hide();
    ui->panel_puk->hide();
    QPalette palette = ui->progress_modem_restart->palette();
    // A red highlight and a full bar mark the failed run.
    palette.setColor(QPalette::All, QPalette::Highlight, QColor(255, 0, 0));
    ui->progress_modem_restart->setPalette(palette);
    ui->progress_modem_restart->setValue(100);
}

void PageMobileConf::exchange_failed(const QString &text)
{
    // Remembered so that write_apn clears the progress text only while it still shows this
    // message.
    exchange_failure = text;
    ui->label_progress->setText(text);
    // A read cut short may have left the access point empty: the technician
    // types what is missing, and Send follows its usual rule.
    set_credentials_editable(true);
    ui->panel_credentials->setEnabled(true);
}

void PageMobileConf::set_credentials_editable(bool editable)
{
    // Read-only and style change together, so the grey background always matches a field that
    // cannot be edited.
    for (QLineEdit *field : {ui->field_apn, ui->field_password, ui->field_username}) {
        field->setReadOnly(!editable);
        field->setStyleSheet(editable ? kEditableStyle : kReadOnlyStyle);
    }
}

// --- the set-up machine's steps ---

void PageMobileConf::switch_conn_mode()
{
    // Reset on each run, so a restarted set-up again allows four "still booting" answers and shows
    // no cause from the last failure.
    boot_counter = kBootAnswersAccepted;
    failure_cause.clear();
    // Next stays disabled until a later write ends, unless the wizard allows skipping.
    setComplete(false);
    run_step(0, tr("Switching to mobile connection mode..."), 4, &Probe::device__set_connection_mode,
             Probe::ModemType::Mobile);
}

void PageMobileConf::reboot_machine()
{
    show_step(8, tr("Rebooting machine. Please wait..."));
    gate->send(&Probe::device__reboot);
    // On the OS versions that replugNeeded selects, a modal box asks for the USB cable to be
    // reconnected; trigger_cpin or mode_switch_fail_callback closes it.
    if (replugNeeded(QSysInfo::productVersion())) {
        message_box->setText(tr("Please unplug and replug the USB cable"));
        message_box->show();
        ui->label_progress->setText(tr("Waiting to restablish USB connection..."));
    }
    ui->progress_modem_restart->setValue(12);
}

void PageMobileConf::trigger_cpin()
{
    // Reached only after the device has reported mobile mode, so the replug request is no longer
    // needed.
    message_box->close();
    run_step(24, tr("Refreshing signal strength measure..."), 28, &Probe::mobile__trigger_cpin_update);
}

void PageMobileConf::check_sim_presence()
{
    show_step(30, tr("Checking SIM presence..."));
    ui->progress_modem_restart->setValue(32);
    gate->send(&Probe::mobile__check_sim_presence);
}

void PageMobileConf::check_sim_pin_presence()
{
    run_step(36, tr("Checking if the SIM is protected by PIN..."), 38, &Probe::mobile__check_sim_pin_presence);
}

void PageMobileConf::pin_present_callback()
{
    ui->panel_puk->hide();
    // Clearing a typed code also disables the unlock button through the textChanged rule, so a
    // stale code cannot be sent again.
    ui->field_pin_code->clear();
    ui->panel_pin->show();
    show_step(40, tr("PIN not detected. Please insert the PIN to unlock."));
}

void PageMobileConf::puk_present_callback()
{
    ui->panel_pin->hide();
    ui->field_puk_code->clear();
    ui->field_new_pin_code->clear();
    ui->panel_puk->show();
    ui->label_progress->setText(
        tr("No more PIN attempts allowed. Please provide the correct PUK code to setup a new PIN."));
}

void PageMobileConf::send_pin()
{
    // Kept for disable_pin, which needs the working PIN to turn the lock off.
    pin = ui->field_pin_code->text();
    ui->label_progress->setText(tr("Sending PIN..."));
    gate->send(&Probe::mobile__send_sim_pin, pin);
    // Disabled until a "wrong PIN" answer re-enables it or the field is edited.
    ui->button_unlock_sim->setEnabled(false);
}

void PageMobileConf::send_puk()
{
    // After a PUK the new PIN is the working one, so disable_pin later uses it.
    pin = ui->field_new_pin_code->text();
    ui->label_progress->setText(tr("Sending PUK and new PIN..."));
    gate->send(&Probe::mobile__send_sim_puk, ui->field_puk_code->text(), pin);
    ui->button_unlock_puk->setEnabled(false);
}

void PageMobileConf::wrong_pin_callback()
{
    ui->label_progress->setText(tr("Wrong PIN. Please insert the right PIN to unlock."));
    ui->button_unlock_sim->setEnabled(true);
}

void PageMobileConf::wrong_puk_callback()
{
    ui->label_progress->setText(tr("Wrong PUK. Please insert the right PUK to unlock."));
    ui->button_unlock_puk->setEnabled(true);
}

void PageMobileConf::sim_dead_callback()
{
    ui->panel_puk->hide();
    ui->label_progress->setText(tr("Wrong PUK. The SIM is out of order and must be replaced by a new one."));
}

void PageMobileConf::disable_pin()
{
    ui->panel_pin->hide();
    ui->panel_puk->hide();
    ui->label_progress->setText(tr("Deactivating PIN lock..."));
    // Uses the PIN from send_pin, or the new PIN from send_puk, whichever unlocked the SIM.
    gate->send(&Probe::mobile__disable_pin, pin);
}

void PageMobileConf::show_pin_lock_deactivated()
{
    ui->label_progress->setText(tr("PIN lock deactivated."));
    // The acknowledgement of this refresh starts timer_recheck in pin_sent.
    call_later(kPinLockSettleMs, &Probe::mobile__trigger_cpin_update);
}

void PageMobileConf::load_number()
{
    ui->panel_sms->show();
    // Re-enabled here because write_sms_number disabled these widgets in an earlier run.
    for (QWidget *w : QList<QWidget *>{ui->SMS_Label, ui->Sms_line_edit, ui->button_Load_Number}) {
        w->show();
        w->setEnabled(true);
    }
    ui->ErrorSMS_Label->hide();
    ui->label_progress->clear();
}

void PageMobileConf::write_sms_number()
{
    const QString number = ui->Sms_line_edit->text();
    // A rejected number only shows the error and leaves the field editable; an empty one is sent
    // as it is.
    if (!smsNumberAcceptable(number)) {
        ui->ErrorSMS_Label->show();
        return;
    }
    // Locked and hidden before sending, so the number goes out only once per run.
    for (QWidget *w : QList<QWidget *>{ui->SMS_Label, ui->Sms_line_edit, ui->button_Load_Number})
        w->setEnabled(false);
    for (QWidget *w : QList<QWidget *>{ui->SMS_Label, ui->Sms_line_edit, ui->ErrorSMS_Label, ui->button_Load_Number})
        w->hide();
    gate->send(&Probe::mobile__set_sms, number);
}

void PageMobileConf::enable_sms_number()
{
    gate->send(&Probe::mobile__enable_report);
}

void PageMobileConf::enable_modem()
{
    run_step(52, tr("Re-enabling modem. This step can require some minutes..."), 56, &Probe::modem__enable);
}

void PageMobileConf::check_modem_status()
{
    qInfo() << "Boot timeout";
    // Runs on each timer_boot expiry; the answer is wake-up, on or off.
    run_step(60, tr("Checking the modem status..."), 64, &Probe::modem__get_status);
}

void PageMobileConf::boot_counter_step()
{
    // Trace from 4: answers bring it to 3, 2 and 1 with a rearm each time; the fourth answer
    // reaches 0 and emits no_sim.
    --boot_counter;
    qInfo() << "Boot counter:" << boot_counter;
    if (boot_counter != 0)
        timer_boot.start(kNextBootQueryMs);
    else
        emit no_sim();
}

void PageMobileConf::check_signal_lvl()
{
    run_step(92, tr("Checking signal strength..."), 96, &Probe::modem__get_signal_quality);
}

void PageMobileConf::show_low_signal_warning()
{
    // Runs as a transition reaction just before signal_checked is entered, so the run still
    // succeeds.
    ui->label_signal_warning->setText(
        tr("Detected low signal strength. If you proceed, the FTP communication could fail."));
}

void PageMobileConf::end_machine_init()
{
    // Entering this state finishes the init machine and starts the read machine.
    show_step(100, tr("The modem is ready and configured."));
}

void PageMobileConf::failure_callback()
{
    // Shown after any cause that a reaction set just before.
    show_failure(tr("The procedure has entered a failure state. Please retry and contact the support service if the "
                    "problem persists."));
}

void PageMobileConf::failure_no_sim_callback()
{
    show_failure(tr("SIM not inserted. Please ensure you have correctly inserted the SIM and try again."));
}

void PageMobileConf::mode_switch_fail_callback()
{
    // Closes the replug request that is still open when the mode switch fails.
    message_box->close();
    // Kept for show_failure, which runs when failure is entered right after this reaction.
    failure_cause = tr("Failed to switch to mobile connection mode.");
    ui->label_progress->setText(failure_cause);
}

void PageMobileConf::startup_fail_callback()
{
    // Like the mode-switch cause, this is read by failure_callback on entry to failure.
    failure_cause = tr("Failed to activate modem");
    ui->label_progress->setText(failure_cause);
}

// --- the read machine's steps and the proposals ---

void PageMobileConf::read_apn()
{
    // Next stays off while the credentials are read and until they are written.
    setComplete(false);
    ui->panel_credentials->show();
    // Disabled during the read; end_machine_read or exchange_failed enables it again.
    ui->panel_credentials->setEnabled(false);
    gate->send(&Probe::mobile__get_apn);
    ui->label_3->show();
    ui->label_channeFTP->show();
}

void PageMobileConf::read_operator()
{
    ui->Label_Operator_name->show();
    // The answer, or a "no operator" answer, drives the proposals through lookup_operator or
    // got_no_operator.
    gate->send(&Probe::mobile__get_operator);
}

void PageMobileConf::read_username()
{
    gate->send(&Probe::mobile__get_username);
}

void PageMobileConf::read_password()
{
    gate->send(&Probe::mobile__get_password);
}

void PageMobileConf::end_machine_read()
{
    ui->panel_credentials->setEnabled(true);
    ui->field_apn->setFocus();
}

void PageMobileConf::got_apn(const QString &apn)
{
    // An empty stored APN leaves the field and note untouched.
    if (apn.isEmpty())
        return;
    // setText runs apn_changed first, and the note is set afterwards, so the note holds even when
    // apn_changed cleared the label.
    ui->field_apn->setText(apn);
    ui->label_3->setText(tr("An APN was found in the probe memory, APN field updated accordingly"));
}

void PageMobileConf::lookup_operator(const QString &OPparam)
{
    // The combo is cleared together with the three lists, so a combo index always matches a list
    // index.
    ui->APNComboBox->clear();
    apn_list.clear();
    password_list.clear();
    username_list.clear();
    // What an earlier look-up of the run said no longer applies.
    ui->Label_Operator_name->setText(tr("Select your operator"));
    // Two passes: entries for the exact operator code first, and only if none are found, those of
    // the same country.
    propose_operators(OPparam, false);
    if (apn_list.isEmpty()) {
        ui->Label_Operator_name->setText(
            tr("Unkown SIM operator. Here is a list of operators available in your country."));
        propose_operators(OPparam, true);
    }
    // Nothing to choose from: the technician types the access point.
    if (apn_list.isEmpty())
        set_credentials_editable(true);
}

void PageMobileConf::propose_operators(const QString &code, bool countryOnly)
{
    quint16 pos = 0;
    // Reads rows for as long as findOperator reports 0; rows without a name add nothing, so the
    // three lists and the combo grow together.
    while (findOperator(code, pos, countryOnly) == 0) {
        OperatorEntry row;
        getOperator(pos, row);
        if (row.name.isEmpty())
            continue;
        // The values first: adding the first name makes it current, which
        // fills the fields from the lists.
        apn_list << row.apn;
        password_list << row.password;
        username_list << row.username;
        ui->APNComboBox->addItem(row.name);
    }
}

void PageMobileConf::got_no_operator()
{
    // Clears the proposals, so the combo's index becomes -1 and the fields keep their text.
    ui->APNComboBox->clear();
    ui->Label_Operator_name->setText(QStringLiteral("No operator Found."));
    set_credentials_editable(true);
}

void PageMobileConf::proposal_chosen(int index)
{
    set_credentials_editable(true);
    // Bounds check for -1, which a cleared combo reports, and for an index without a list entry.
    if (index < 0 || index >= apn_list.size())
        return;
    ui->field_apn->setText(apn_list.at(index));
    ui->field_password->setText(password_list.at(index));
    ui->field_username->setText(username_list.at(index));
}

void PageMobileConf::apn_changed(const QString &text)
{
    // The note about the device's stored APN holds until the APN changes,
    // but the very first change of the run is the stored APN itself.
    if (!first_apn_change)
        ui->label_3->clear();
    first_apn_change = false;
    // Send needs a non-blank APN: "  " keeps it off, and "web" turns it on.
    ui->button_apn_credentials->setEnabled(!text.trimmed().isEmpty());
}

// --- the write machine's steps ---

void PageMobileConf::write_apn()
{
    setComplete(false);
    // A retry: the last try's failure no longer applies.
    if (!exchange_failure.isEmpty() && ui->label_progress->text() == exchange_failure)
        ui->label_progress->clear();
    // Cleared on every write start, so only this try's failure counts.
    exchange_failure.clear();
    // Locked while the values are written; write_end or exchange_failed unlocks it.
    ui->panel_credentials->setEnabled(false);
    gate->send(&Probe::mobile__set_apn, ui->field_apn->text());
}

void PageMobileConf::write_username()
{
    gate->send(&Probe::mobile__set_username, ui->field_username->text());
}

void PageMobileConf::write_password()
{
    gate->send(&Probe::mobile__set_password, ui->field_password->text());
}

void PageMobileConf::start_connection()
{
    // Exact name match; the emitted signal chooses the write machine's branch.
    if (modem_name == kTc63iName)
        emit connect_TC63i();
    else if (modem_name == kUc20Name)
        emit connect_UC20();
}

void PageMobileConf::UC20_disable_pdp()
{
    gate->send(&Probe::mobile__UC20__disable_pdp);
}

void PageMobileConf::UC20_set_pdp()
{
    // These values reach the UC20 command with no quote in them, because of the field validators.
    gate->send(&Probe::mobile__UC20__configure_pdp, ui->field_apn->text(), ui->field_username->text(),
            ui->field_password->text());
}

void PageMobileConf::UC20_enable_pdp()
{
    gate->send(&Probe::mobile__UC20__enable_pdp);
}

void PageMobileConf::write_end()
{
    // Next is offered only once the write has ended.
    setComplete(true);
    ui->panel_credentials->setEnabled(true);
    // The button may be missing from the wizard, hence the check.
    if (QAbstractButton *next = wizard()->button(QWizard::NextButton))
        next->setFocus();
}

// Called on the wizard's need_conn_param_correction signal, connected once in initializePage.
void PageMobileConf::correct_parameters()
{
    ui->label_top->setText(tr("It seems that you have provided incorrect parameters for mobile network access. "
                              "Please check and try again, contact your SIM provider if the problem persists."));
    ui->label_progress->clear();
    // The fields are opened again so that corrected values can be sent with the Send button.
    ui->panel_credentials->setEnabled(true);
    // Next waits for the corrected parameters to be sent.
    setComplete(false);
}
