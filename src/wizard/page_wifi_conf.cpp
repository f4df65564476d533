/*
 * Runs the device's Wi-Fi setup through two Qt state machines that are rebuilt on every visit.
 * machine_read switches the device to Wi-Fi mode, reboots it, waits for it to settle and checks
 * the mode. It then reads the SSID, password, IP address and TCP port into the form. The button
 * starts machine_write, which switches the module off, writes the four fields, enables the module
 * and polls its status until it reports on. Each step's slot sends one command through gate and
 * moves the progress bar; the probe's acknowledging signal moves the machine on, and a failure
 * state ends it.
 */
#include "wizard/page_wifi_conf.h"

#include "custom_final_state.h"
#include "custom_state.h"
#include "ui_page_wifi_conf.h"
#include "wizard/orvel_wizard.h"

#include <QAbstractButton>
#include <QSignalTransition>

namespace {

// Used by timer_boot, which wait_for_boot arms on each entry to modem_wakeup; its timeout sends
// one status query.
const int kBootPollMs = 15000;     // between two status queries of a booting module
// Used by timer_mode_query: the rebooted step only starts this wait, and the connection-mode query
// goes out when the wait ends.
const int kRebootSettleMs = 20000; // the device needs this after its reboot
// The delay of the modem_off step, so write_ssid runs this long after modem__disabled arrives.
const int kModuleOffMs = 20000;    // the module needs this after being switched off

} // namespace

PageWifiConf::PageWifiConf(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageWifiConf)
{
    ui->setupUi(this);
    returnStaysInPage = true;

    // Every field is framed into a device command.
    for (QLineEdit *field : {ui->field_ssid, ui->field_pwd, ui->field_ip_addr, ui->field_tcp_port})
        field->setValidator(deviceTextValidator(field));

    // Return walks through the form and sends from the last field.
    connect(ui->field_ssid, &QLineEdit::returnPressed, ui->field_pwd, [this] { ui->field_pwd->setFocus(); });
    connect(ui->field_pwd, &QLineEdit::returnPressed, ui->field_ip_addr,
            [this] { ui->field_ip_addr->setFocus(); });
    connect(ui->field_ip_addr, &QLineEdit::returnPressed, ui->field_tcp_port,
            [this] { ui->field_tcp_port->setFocus(); });
    // From the port field, Return clicks the write button, and click() does nothing while
    // update_button keeps the button disabled.
    connect(ui->field_tcp_port, &QLineEdit::returnPressed, ui->button_wifi_params, &QAbstractButton::click);
    // The password is left out, so an empty password never blocks the write.
    for (QLineEdit *field : {ui->field_ssid, ui->field_ip_addr, ui->field_tcp_port})
        connect(field, &QLineEdit::textChanged, this, &PageWifiConf::update_button);
    // The form's own text is kept so that show_top can put it back after show_correction has
    // replaced it.
    usualTop = ui->label_top->text();

    // Both timers are single-shot, so each wait yields exactly one query, and a new start restarts
    // the countdown.
    timer_boot.setSingleShot(true);
    timer_boot.setInterval(kBootPollMs);
    timer_mode_query.setSingleShot(true);
    timer_mode_query.setInterval(kRebootSettleMs);
    connect(&timer_boot, &QTimer::timeout, this, &PageWifiConf::check_modem_status);
    connect(&timer_mode_query, &QTimer::timeout, this, &PageWifiConf::query_mode);
    // A click starts whichever write machine the current visit built, because initializePage
    // replaces it on every entry.
    connect(ui->button_wifi_params, &QAbstractButton::clicked, this, [this] {
        if (machine_write)
            startWork(machine_write.get());
    });

    // Empty machines exist from construction, so stopVisit and the button can use them before the
    // first initializePage builds the real ones.
    machine_read = std::make_unique<QStateMachine>();
    machine_write = std::make_unique<QStateMachine>();
}

PageWifiConf::~PageWifiConf()
{
    delete ui;
}

// --- Page operations ---

void PageWifiConf::initializePage()
{
    // What an earlier visit started goes first; the wizard's signals have
    // one reaction each however often the page is entered.
    stopVisit();
    OrvelWizard *wiz = getWizard();
    connect(wiz, &OrvelWizard::need_conn_param_correction, this, &PageWifiConf::show_correction,
            Qt::UniqueConnection);
    connect(wiz, &QWizard::currentIdChanged, this, &PageWifiConf::show_top, Qt::UniqueConnection);
    // A failed first connection returns here with Back, never through a
    // visit set up afresh.
    correctionPending = false;

    // Records this page as the one whose parameters the first connection uses; show_correction
    // compares against it.
    wiz->connPageId = wiz->currentId();

    // Both machines are rebuilt from the current probe before the read starts, so no state stays
    // wired to an earlier device.
    setup_machine_read();
    setup_machine_write();
    startWork(machine_read.get());
}

void PageWifiConf::cleanupPage()
{
    stopVisit();
    QWizardPage::cleanupPage();
}

bool PageWifiConf::isComplete() const
{
    // Apart from allowSkip, only end_machine_write sets complete; beginProcedure and
    // show_correction clear it again.
    return getWizard()->allowSkip || complete;
}

int PageWifiConf::nextId() const
{
    // The next page is the following id whatever the machines reached.
    return getWizard()->currentId() + 1;
}

void PageWifiConf::stopVisit()
{
    // The timers stop first, so a pending boot poll or mode query cannot send a command once the
    // machines are stopped.
    stopWork();
    machine_write->stop();
    machine_read->stop();
}

void PageWifiConf::stopWork()
{
    // Only the timers stop here; stopVisit adds stopping both machines.
    timer_boot.stop();
    timer_mode_query.stop();
}

// --- Machines ---

std::vector<QState *> PageWifiConf::buildSteps(QState *parent, const std::vector<Step> &steps,
                                               QAbstractState *end)
{
    std::vector<QState *> states;
    for (const Step &s : steps) {
        const QString name = QString::fromLatin1(s.name);
        // A positive delay makes a DelayState whose entered_delayed runs the entry slot later;
        // otherwise the slot runs on QState::entered.
        if (s.delay > 0) {
            auto *state = new DelayState(name, s.delay, parent);
            connect(state, &DelayState::entered_delayed, this, s.entry);
            states.push_back(state);
        } else {
            auto *state = new CustomState(name, parent);
            connect(state, &QState::entered, this, s.entry);
            states.push_back(state);
        }
    }
    // Transitions are added once every state exists so each one can point at its successor. With
    // three steps they run 0 to 1, 1 to 2 and 2 to end.
    for (size_t i = 0; i < steps.size(); ++i)
        transitionOn(states[i], steps[i].ack, i + 1 < states.size() ? states[i + 1] : end);
    return states;
}

void PageWifiConf::transitionOn(QState *from, const QMetaMethod &signal, QAbstractState *to,
                                void (PageWifiConf::*run)())
{
    // run is tied to triggered, so it fires each time this transition is taken, before the target
    // state is entered.
    QSignalTransition *transition = gate->transition(from, signal, to);
    if (run)
        connect(transition, &QAbstractTransition::triggered, this, run);
}

void PageWifiConf::setup_machine_read()
{
    const QSharedPointer<Probe> probe = getProbe();
    machine_read = std::make_unique<QStateMachine>();
    // Without a selected device the machine stays empty and no step is built.
    if (!probe)
        return;

    // The device's answers fill the form beside the machine's own steps.
    const struct
    {
        void (Probe::*signal)(QString);
        QLineEdit *field;
    } fills[] = {
        {&Probe::wifi__got_ssid, ui->field_ssid},
        {&Probe::wifi__got_password, ui->field_pwd},
        {&Probe::wifi__got_ip, ui->field_ip_addr},
        {&Probe::wifi__got_port, ui->field_tcp_port},
    };
    // These connections only copy each answer into its field. The same signals also serve as the
    // step acknowledgements, so a field fills as its step advances.
    for (const auto &fill : fills) {
        QLineEdit *field = fill.field;
        gate->on(fill.signal, [field](const QString &value) { field->setText(value); });
    }

    QStateMachine *m = machine_read.get();
    // Reaching port_read means all four values arrived. failure has no entry slot, so its text is
    // whatever mode_switch_fail or the device-failure handler wrote.
    auto *port_read = new CustomFinalState(QStringLiteral("port_read"), m);
    auto *failure = new CustomFinalState(QStringLiteral("failure"), m);
    connect(port_read, &QState::entered, this, &PageWifiConf::end_machine_read);

    // Each state's slot sends the command whose answer leaves it. Entering conn_mode_switched
    // calls reboot_machine, and device__reboot_issued leads to rebooted, whose slot only starts
    // the settle wait before the mode query.
    const std::vector<QState *> states = buildSteps(
        m,
        {
            {"read_start", &PageWifiConf::switch_conn_mode,
             QMetaMethod::fromSignal(&Probe::device__connection_mode_set)},
            {"conn_mode_switched", &PageWifiConf::reboot_machine,
             QMetaMethod::fromSignal(&Probe::device__reboot_issued)},
            {"rebooted", &PageWifiConf::query_mode_later, QMetaMethod::fromSignal(&Probe::device__wifi_mode)},
            {"conn_mode_checked", &PageWifiConf::read_ssid, QMetaMethod::fromSignal(&Probe::wifi__got_ssid)},
            {"ssid_read", &PageWifiConf::read_password, QMetaMethod::fromSignal(&Probe::wifi__got_password)},
            {"password_read", &PageWifiConf::read_address, QMetaMethod::fromSignal(&Probe::wifi__got_ip)},
            {"address_read", &PageWifiConf::read_port, QMetaMethod::fromSignal(&Probe::wifi__got_port)},
        },
        port_read);
    // The index follows the list above, so reordering the steps changes it. While rebooted waits,
    // a device__mobile_mode answer to the mode query means the switch did not take.
    QState *rebooted = states[2];
    transitionOn(rebooted, QMetaMethod::fromSignal(&Probe::device__mobile_mode), failure,
                 &PageWifiConf::mode_switch_fail);
    // A device that stops answering, or answers something else, ends the
    // read like a mode that did not take: the way on is Back, and the next
    // visit reads afresh.
    for (QState *state : states)
        failOnDeviceFailure(state, failure, [this](const QString &text) { ui->label_progress->setText(text); });
    m->setInitialState(states.front());
}

void PageWifiConf::setup_machine_write()
{
    const QSharedPointer<Probe> probe = getProbe();
    machine_write = std::make_unique<QStateMachine>();
    if (!probe)
        return;

    QStateMachine *m = machine_write.get();
    // The six steps and modem_wakeup are children of steps, so one transition from steps per
    // give-up signal covers every one of them.
    auto *steps = new QState(m);
    // modem_wakeup is the end passed to buildSteps, so enable_modem's acknowledgement
    // wifi__enabled lands here.
    auto *modem_wakeup = new CustomState(QStringLiteral("modem_wakeup"), steps);
    auto *signal_checked = new CustomFinalState(QStringLiteral("signal_checked"), m);
    auto *failure = new CustomFinalState(QStringLiteral("failure"), m);
    // Not reached: the write ends as soon as the module reports on.
    auto *auth_failed = new CustomFinalState(QStringLiteral("auth_failed"), m);
    auto *assoc_failed = new CustomFinalState(QStringLiteral("assoc_failed"), m);
    connect(signal_checked, &QState::entered, this, &PageWifiConf::end_machine_write);
    connect(failure, &QState::entered, this, &PageWifiConf::report_failure);
    connect(auth_failed, &QState::entered, this, &PageWifiConf::require_credentials);
    connect(assoc_failed, &QState::entered, this, &PageWifiConf::require_credentials);

    // Progress runs 0 to 5 while disabling, 20 to 55 over the four writes, 60 to 70 while
    // enabling, 80 to 85 while polling, and reaches 100 at the end.
    const std::vector<QState *> states = buildSteps(
        steps,
        {
            {"start", &PageWifiConf::disable_modem, QMetaMethod::fromSignal(&Probe::modem__disabled)},
            {"modem_off", &PageWifiConf::write_ssid, QMetaMethod::fromSignal(&Probe::wifi__ssid_set), kModuleOffMs},
            {"ssid_written", &PageWifiConf::write_password, QMetaMethod::fromSignal(&Probe::wifi__password_set)},
            {"password_written", &PageWifiConf::write_address, QMetaMethod::fromSignal(&Probe::wifi__ip_set)},
            {"address_written", &PageWifiConf::write_port, QMetaMethod::fromSignal(&Probe::wifi__port_set)},
            {"port_written", &PageWifiConf::enable_modem, QMetaMethod::fromSignal(&Probe::wifi__enabled)},
        },
        modem_wakeup);
    steps->setInitialState(states.front());

    // Every entry into modem_wakeup, including a re-entry after modem__wake_up, restarts
    // timer_boot. Its timeout sends the status query whose answer picks the transition.
    connect(modem_wakeup, &QState::entered, this, &PageWifiConf::wait_for_boot);
    // A module still booting is asked again after a full wait.
    transitionOn(modem_wakeup, QMetaMethod::fromSignal(&Probe::modem__wake_up), modem_wakeup);
    transitionOn(modem_wakeup, QMetaMethod::fromSignal(&Probe::modem__on), signal_checked);
    // A module reporting off after being enabled ends the write in failure, which shows the retry
    // text and unlocks the form.
    transitionOn(modem_wakeup, QMetaMethod::fromSignal(&Probe::modem__off), failure);

    // These leave whichever child is active, so a refused, missing or timed-out answer stops the
    // write at any step.
    for (const QMetaMethod &giveUp : {QMetaMethod::fromSignal(&Probe::unexpected_reply),
                                      QMetaMethod::fromSignal(&Probe::no_reply),
                                      QMetaMethod::fromSignal(&Probe::wait_timeout)})
        transitionOn(steps, giveUp, failure);
    m->setInitialState(steps);
}

// --- Step slots ---

template <typename... Params, typename... Args>
void PageWifiConf::step(int before, const QString &text, int after, void (Probe::*call)(Params...),
                        Args &&...args)
{
    // The bar shows before, the command goes out, then after is shown at once, so the bar never
    // waits for the answer.
    showStep(before, text);
    gate->send(call, std::forward<Args>(args)...);
    ui->progress_wifi->setValue(after);
}

void PageWifiConf::showStep(int progress, const QString &text)
{
    ui->progress_wifi->setValue(progress);
    ui->label_progress->setText(text);
}

void PageWifiConf::beginProcedure()
{
    // The form stays locked until an end or failure slot unlocks it, so the fields read by later
    // write steps cannot change mid-procedure.
    setComplete(false);
    ui->label_signal_warning->clear();
    ui->box_wifi_params->setEnabled(false);
}

void PageWifiConf::switch_conn_mode()
{
    beginProcedure();
    step(0, tr("Switching to WiFi connection mode..."), 5, &Probe::device__set_connection_mode,
         Probe::ModemType::Wifi);
}

void PageWifiConf::reboot_machine()
{
    step(10, tr("Rebooting machine. Please wait..."), 15, &Probe::device__reboot);
}

void PageWifiConf::query_mode_later()
{
    // Only arms the wait; query_mode sends when it ends, and stopWork cancels it if the page is
    // left.
    timer_mode_query.start();
}

void PageWifiConf::query_mode()
{
    // Progress does not change here, so the bar stays at 15 until read_ssid sets 60.
    gate->send(&Probe::device__get_connection_mode);
}

void PageWifiConf::read_ssid()
{
    step(60, tr("Reading current SSID..."), 65, &Probe::wifi__get_ssid);
}

void PageWifiConf::read_password()
{
    step(70, tr("Reading current password..."), 75, &Probe::wifi__get_password);
}

void PageWifiConf::read_address()
{
    step(80, tr("Reading current IP address..."), 85, &Probe::wifi__get_ip);
}

void PageWifiConf::read_port()
{
    step(90, tr("Reading current TCP port..."), 95, &Probe::wifi__get_port);
}

void PageWifiConf::end_machine_read()
{
    showStep(100, tr("Current configuration read."));
    ui->box_wifi_params->setEnabled(true);
    ui->field_ssid->setFocus();
}

void PageWifiConf::mode_switch_fail()
{
    ui->label_progress->setText(tr("Failed to switch to wifi connection mode."));
}

void PageWifiConf::disable_modem()
{
    beginProcedure();
    step(0, tr("Disabling WiFi..."), 5, &Probe::modem__disable);
}

void PageWifiConf::write_ssid()
{
    // The field is read when the step is entered, after the module is off, and the locked form
    // keeps it as it was clicked.
    step(20, tr("Sending WiFi SSID..."), 25, &Probe::wifi__set_ssid, ui->field_ssid->text());
}

void PageWifiConf::write_password()
{
    step(30, tr("Sending WiFi password..."), 35, &Probe::wifi__set_password, ui->field_pwd->text());
}

void PageWifiConf::write_address()
{
    step(40, tr("Sending IP address..."), 45, &Probe::wifi__set_ip, ui->field_ip_addr->text());
}

void PageWifiConf::write_port()
{
    step(50, tr("Sending TCP port..."), 55, &Probe::wifi__set_port, ui->field_tcp_port->text());
}

void PageWifiConf::enable_modem()
{
    step(60, tr("Enabling WiFi..."), 70, &Probe::wifi__enable);
}

void PageWifiConf::wait_for_boot()
{
    timer_boot.start();
    // The bar stays at 80 until the timer's status query moves it to 85.
    showStep(80, tr("Waiting for wifi card wakeup..."));
}

void PageWifiConf::check_modem_status()
{
    step(80, tr("WiFi module is booting..."), 85, &Probe::modem__get_status);
}

void PageWifiConf::end_machine_write()
{
    showStep(100, tr("WiFi configuration completed."));
    ui->box_wifi_params->setEnabled(true);
    setComplete(true);
    // When the wizard has no Next button, the focus stays where it was.
    if (QAbstractButton *next = wizard()->button(QWizard::NextButton))
        next->setFocus();
}

void PageWifiConf::report_failure()
{
    showStep(90, tr("The procedure has entered a failure state. Please retry and contact the support "
                    "service if the problem persists."));
    // Unlocking lets the technician edit the fields and press the button for a fresh write.
    ui->box_wifi_params->setEnabled(true);
}

void PageWifiConf::require_credentials()
{
    showStep(90, tr("WiFi authentication failed."));
    ui->box_wifi_params->setEnabled(true);
}

void PageWifiConf::check_connection_status()
{
    step(90, tr("Checking WiFi connection..."), 95, &Probe::wifi__check_connection_status);
}

void PageWifiConf::check_signal()
{
    showStep(90, tr("Checking signal strength..."));
    gate->send(&Probe::modem__get_signal_quality);
}

void PageWifiConf::check_conn_mode()
{
    step(50, tr("Double-checking connection mode..."), 55, &Probe::device__get_connection_mode);
}

// --- Handlers ---

void PageWifiConf::update_button()
{
    // The password may stay empty; the other three cannot be blank.
    const bool filled = !ui->field_ssid->text().trimmed().isEmpty()
                        && !ui->field_ip_addr->text().trimmed().isEmpty()
                        && !ui->field_tcp_port->text().trimmed().isEmpty();
    // This also runs on the setText calls of the read, so filling the form from the device enables
    // the button.
    ui->button_wifi_params->setEnabled(filled);
}

void PageWifiConf::show_correction()
{
    // Only when this page set up the connection that failed: the FTP page
    // goes back to it at once, and the text stays for that visit.
    OrvelWizard *wiz = getWizard();
    if (wiz->page(wiz->connPageId) != this)
        return;
    correctionPending = true;
    ui->label_top->setText(tr("It seems that you have provided incorrect parameters for WiFi network access. "
                              "Please check and try again, contact your network admin if the problem "
                              "persists."));
    ui->label_progress->clear();
    // The values the device holds did not work: the page is done only after
    // another write.
    setComplete(false);
}

void PageWifiConf::show_top(int id)
{
    // Page changes to other pages are ignored. The flag is cleared on the first showing after it
    // was set, so the correction text survives one return and later visits show the usual text.
    if (wizard()->page(id) != this)
        return;
    if (!correctionPending)
        ui->label_top->setText(usualTop);
    correctionPending = false;
}
