/*
 * Configures the device's FTP account and proves it with a first connection. On each setup,
 * machine_read asks the device for the stored server address, user name and password and fills the
 * fields. The button then starts machine_init: FtpWorker creates files and folders on the server
 * in worker_thread, the three values are written to the device, the battery is checked, the modem
 * is switched off and on, FTP is enabled and a first connection is forced while the module's
 * progress codes are shown, and finally the modem is switched off. Both machines are rebuilt on
 * every setup; each state's entry sends one command through the gate, and device notifications
 * move the machines on.
 */
#include "wizard/page_ftp_conf.h"

#include "custom_final_state.h"
#include "custom_state.h"
#include "ftp_worker.h"
#include "settings.h"
#include "ui_page_ftp_conf.h"
#include "wizard/ftp_code_texts.h"
#include "wizard/orvel_wizard.h"

#include <QAbstractButton>
#include <QSignalTransition>
#include <QStateMachine>

namespace {

// The radio module is given this long to switch off before it is enabled
// again, and this long to wake up before its status is asked.
constexpr int kModemOffMs = 10000;
constexpr int kModemWakeupMs = 15000;

const char kRedStyle[] = "color:rgb(238, 0, 0);";

// Battery levels below which a model line should be powered during the run.
struct BatteryRule
{
    // Up to two exact model names; nullptr fills a slot the rule does not use.
    const char *models[2];
    // A reading strictly below this value warns; an equal reading does not.
    float below;
    const char *text;
};

// The rules are checked in order and the first match wins. Example: model "QTR-4417-00" reading
// 2.9 hits the second rule, while reading 3.5 hits none; "QTR-4417" reading 3.5 hits the first
// rule, since 3.5 < 3.9.
const BatteryRule batteryRules[] = {
    {{"QTR-4417", "QTR-4417-01"}, 3.9f,
     QT_TRANSLATE_NOOP("PageFtpConf", "Low battery level. Please power the device thru the USB port.")},
    {{"QTR-4417-00", "QTR-4417-02"}, 3.0f,
     QT_TRANSLATE_NOOP("PageFtpConf", "Low battery level. Please power the device thru the USB port.")},
    {{"QTK-4419", nullptr}, 11.75f,
     QT_TRANSLATE_NOOP("PageFtpConf", "Low battery level. Please power the device thru the power supply.")},
};

bool appliesTo(const BatteryRule &rule, const QString &model)
{
    // The nullptr slot is skipped; an empty model, as when no device is selected, matches nothing.
    for (const char *name : rule.models)
        if (name && model == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// The worker gets no parent, because an object with a parent cannot be moved to another thread;
// the destructor deletes it itself.
PageFtpConf::PageFtpConf(QWidget *parent)
    : OrvelWizardPage(parent), ui(new Ui::PageFtpConf), worker(new FtpWorker)
{
    ui->setupUi(this);
    returnStaysInPage = true;
    // The three values are framed into device commands.
    for (QLineEdit *field : {ui->field_ip, ui->field_username, ui->field_password})
        field->setValidator(deviceTextValidator(field));
    // These are placeholders only; freshMachine replaces both on every setup.
    machine_read = new QStateMachine(this);
    machine_init = new QStateMachine(this);
    worker->moveToThread(&worker_thread);
    // QThread::finished is emitted from the ending thread itself, so with a direct connection the
    // lambda runs there. The thread therefore cannot finish while the GUI thread holds
    // worker_handover to hand over parameters.
    connect(
        &worker_thread, &QThread::finished, this, [this] { std::lock_guard<std::mutex> ended(worker_handover); },
        Qt::DirectConnection);
}

PageFtpConf::~PageFtpConf()
{
    // The machines are deleted first, while the ui and the worker they are connected to still
    // exist.
    delete machine_init;
    delete machine_read;
    // An upload under way finishes first: the worker is used until then.
    worker_thread.quit();
    worker_thread.wait();
    {
        std::lock_guard<std::mutex> ended(worker_handover);
    }
    delete worker;
    delete ui;
}

void PageFtpConf::initializePage()
{
    // UniqueConnection because the page can be set up many times. The worker lives in
    // worker_thread, so its start slot runs there when the thread starts.
    connect(&worker_thread, &QThread::started, worker, &FtpWorker::start, Qt::UniqueConnection);
    // The worker ends its own thread; worker_thread.isRunning(), which start_run checks, then
    // turns false.
    connect(worker, &FtpWorker::ftp_worker_quit, &worker_thread, &QThread::quit, Qt::UniqueConnection);
    ui->panel_code->hide();
    connect(ui->button_ftp_demo, &QPushButton::clicked, this, &PageFtpConf::set_demo_credentials,
            Qt::UniqueConnection);
    update_demo_button();
    // This reaction of the visit is active whether or not the code panel is shown.
    gate->on(&Probe::ftp__got_status_code, [this](int code) { show_status_code(code); });
    connect(ui->field_ip, &QLineEdit::textChanged, this, &PageFtpConf::update_credentials_button,
            Qt::UniqueConnection);
    ui->label_warning->hide();
    // With no device selected, the page only shows the fields; no machine is built or started.
    if (!getProbe())
        return;
    setup_machine_init();
    setup_machine_read();
    // Only the read runs on setup; machine_init waits for the credentials button.
    startWork(machine_read);
}

void PageFtpConf::cleanupPage()
{
    // A run that is waiting for an earlier upload must not start on a page that Back has left.
    disconnect(&worker_thread, &QThread::finished, this, &PageFtpConf::start_machine_init_after_upload);
    // quit() only asks the thread's event loop to end; a slot already running there finishes
    // first.
    worker_thread.quit();
    machine_init->stop();
    machine_read->stop();
}

// This runs from endVisit after the visit has ended, so startWork here starts nothing: it files
// machine_init as cut short, and a later Back restarts it through start_run. disconnect returns
// true only when such a wait was connected.
void PageFtpConf::stopWork()
{
    // A run still waiting for the upload of an earlier visit to end (Next
    // pressed meanwhile) starts from its beginning when Back returns here.
    if (disconnect(&worker_thread, &QThread::finished, this, &PageFtpConf::start_machine_init_after_upload))
        startWork(machine_init, [this] { start_run(); });
}

bool PageFtpConf::isComplete() const
{
    // qobject_cast yields null outside an OrvelWizard, and then only the flag counts.
    const auto *w = qobject_cast<const OrvelWizard *>(wizard());
    return (w && w->allowSkip) || complete;
}

QString PageFtpConf::translateFtpCodeToString(int code)
{
    // modem_name is filled by the modem__name reaction set in setup_machine_init. Example:
    // "Quectel UC20" with code 27 gives "FTP timeout".
    return ftpCodeText(modem_name, code);
}

void PageFtpConf::set_demo_credentials()
{
    const QString address = Settings::demoFtpAddress();
    // Without a demo server there is nothing to fill in: what was typed stays.
    if (address.trimmed().isEmpty())
        return;
    ui->field_ip->setText(address);
    ui->field_username->setText(Settings::demoFtpUser());
    ui->field_password->setText(Settings::demoFtpPassword());
}

// --- Steps ---

void PageFtpConf::step(int progress, const char *text, const std::function<void(Probe &)> &command,
                       int progressAfter)
{
    // kKeep leaves the bar at its current value.
    if (progress != kKeep)
        ui->progress_ftp->setValue(progress);
    // The callers only mark text with QT_TR_NOOP; it is translated here in this class's context. A
    // nullptr text leaves the label as it is.
    if (text)
        ui->label_progress->setText(tr(text));
    // When the gate gives no device, the command is skipped, but the bar and the label still
    // change.
    if (Probe *probe = gate->sendTo())
        command(*probe);
    // This is set right after sending, not on the reply. Example: write_ip shows 25, sends, then
    // shows 35 at once.
    if (progressAfter != kKeep)
        ui->progress_ftp->setValue(progressAfter);
}

void PageFtpConf::paintStatus(Qt::GlobalColor colour, std::initializer_list<QPalette::ColorRole> roles)
{
    // Only the given roles of the progress label's palette are recoloured; the other roles keep
    // their values.
    QPalette palette = ui->label_progress->palette();
    for (const QPalette::ColorRole role : roles)
        palette.setColor(role, colour);
    ui->label_progress->setPalette(palette);
}

void PageFtpConf::read_ip()
{
    // Both panels stay disabled until end_machine_read or device_failed gives them back.
    ui->box_ftp_credentials->setEnabled(false);
    ui->panel_ftp_credentials->setEnabled(false);
    step(0, QT_TR_NOOP("Reading current FTP server IP..."), [](Probe &p) { p.ftp__get_ip(); });
}

void PageFtpConf::read_username()
{
    // The bar goes 0, 33 and 66 across the three reads, and 100 once they end.
    step(33, QT_TR_NOOP("Reading current FTP username..."), [](Probe &p) { p.ftp__get_username(); });
}

void PageFtpConf::read_password()
{
    step(66, QT_TR_NOOP("Reading current FTP password..."), [](Probe &p) { p.ftp__get_password(); });
}

void PageFtpConf::end_machine_read()
{
    ui->progress_ftp->setValue(100);
    ui->label_progress->setText(tr("Current configuration read."));
    ui->box_ftp_credentials->setEnabled(true);
    ui->panel_ftp_credentials->setEnabled(true);
    ui->field_ip->setFocus();
}

void PageFtpConf::write_ip()
{
    // The panel stays locked for the whole run; end_run or end_machine_init reopens it.
    ui->panel_ftp_credentials->setEnabled(false);
    step(25, QT_TR_NOOP("Sending FTP server IP..."), [this](Probe &p) { p.ftp__set_ip(ui->field_ip->text()); },
         35);
}

void PageFtpConf::write_username()
{
    step(35, QT_TR_NOOP("Sending FTP username..."),
         [this](Probe &p) { p.ftp__set_username(ui->field_username->text()); }, 40);
}

void PageFtpConf::write_password()
{
    step(45, QT_TR_NOOP("Sending FTP password..."),
         [this](Probe &p) { p.ftp__set_password(ui->field_password->text()); }, 50);
}

void PageFtpConf::checkFtp()
{
    // The battery reply moves password_written on and, through the standing reaction, also runs
    // check_charge.
    step(kKeep, nullptr, [](Probe &p) { p.battery__get_status(); });
}

void PageFtpConf::disable_modem()
{
    step(kKeep, QT_TR_NOOP("Disabling modem..."), [](Probe &p) { p.modem__disable(); });
}

void PageFtpConf::enable_modem()
{
    step(kKeep, QT_TR_NOOP("Re-enabling modem. This step can require some minutes..."),
         [](Probe &p) { p.modem__enable(); });
}

void PageFtpConf::check_modem_status()
{
    // This request is sent when the modem_wakeup delay expires. The reply decides whether to wait
    // again, switch off again or go on.
    step(kKeep, nullptr, [](Probe &p) { p.modem__get_status(); });
}

void PageFtpConf::enable_ftp()
{
    step(55, QT_TR_NOOP("Enabling FTP..."), [](Probe &p) { p.ftp__enable(); }, 60);
}

void PageFtpConf::force_ftp_connection()
{
    // The device's ftp__sequence_start moves the machine to connection_forced, where the code
    // panel shows the module's progress codes.
    step(65,
         QT_TR_NOOP("Establishing first connection between area monitor and FTP server. Please wait..."),
         [](Probe &p) { p.ftp__follow_sync_sequence(); }, 70);
}

void PageFtpConf::shutdown_modem_ok()
{
    step(75, QT_TR_NOOP("Closing the connection with the network..."), [](Probe &p) { p.modem__disable(); });
}

void PageFtpConf::shutdown_modem_fail()
{
    // This sends the same command as shutdown_modem_ok; the red text and the transitions out of
    // connection_failed make the difference.
    paintStatus(Qt::red, {QPalette::WindowText});
    step(75, QT_TR_NOOP("Connection issues detected. Trying to kill sync job..."),
         [](Probe &p) { p.modem__disable(); });
}

// Reached from the switch-off after a successful first connection; Next is enabled and given the
// focus.
void PageFtpConf::end_machine_init()
{
    ui->progress_ftp->setValue(100);
    ui->label_progress->setText(tr("First connection established correctly."));
    ui->panel_ftp_credentials->setEnabled(true);
    setComplete(true);
    if (QAbstractButton *next = wizard()->button(QWizard::NextButton))
        next->setFocus();
}

void PageFtpConf::prepare_ftp_server()
{
    // Entry of the run's first step: the bar, text, colours and completion are reset before the
    // upload starts.
    ui->progress_ftp->setValue(0);
    ui->label_progress->clear();
    paintStatus(Qt::black, {QPalette::WindowText, QPalette::Text});
    setComplete(false);
    ui->label_progress->setText(tr("Creating required files and folders on the FTP server..."));
    const QSharedPointer<Probe> probe = getProbe();
    {
        // Not held over start(): a thread still ending takes it on its way out.
        std::lock_guard<std::mutex> ended(worker_handover);
        // The field values are read here, at the start of the run, and handed over as UTF-8 bytes
        // together with the device's name, model and serial.
        worker->set_parameters(ui->field_ip->text().toUtf8(), ui->field_username->text().toUtf8(),
                               ui->field_password->text().toUtf8(), probe->name().toUtf8(),
                               probe->model().toUtf8(), probe->serial().toUtf8());
    }
    // Starting the thread triggers FtpWorker::start; its ftp_success or generic_error signal then
    // moves ftp_start_prepare on.
    worker_thread.start();
    ui->progress_ftp->setValue(5);
}

void PageFtpConf::check_charge(bool charging, float lvl)
{
    ui->label_warning->show();
    ui->label_warning->setText(tr("Checking battery status..."));
    // A charging device skips the rule check. Example: a "QTK-4419" that is not charging, reading
    // 11.5, gets the power-supply warning.
    if (!charging) {
        const QSharedPointer<Probe> probe = getProbe();
        const QString model = probe ? probe->model() : QString();
        for (const BatteryRule &rule : batteryRules) {
            if (appliesTo(rule, model) && lvl < rule.below) {
                ui->label_warning->setStyleSheet(QLatin1String(kRedStyle));
                ui->label_warning->setText(tr(rule.text));
                return;
            }
        }
    }
    // The style is left alone: a warning of an earlier reading stays red.
    ui->label_warning->setText(tr("Battery level ok."));
}

// --- Machines ---

QStateMachine *PageFtpConf::freshMachine(QStateMachine *&machine)
{
    // Deleting the old machine also deletes its states and transitions, so reactions built in an
    // earlier setup cannot pile up. The parameter is a reference, so the member itself is
    // replaced, and startWork's QPointer to the old machine reads as null.
    delete machine;
    machine = new QStateMachine(this);
    return machine;
}

template <typename Slot> QState *PageFtpConf::addStep(QState *state, Slot slot)
{
    // The slot runs on every entry of the state, including re-entry through a self-transition.
    connect(state, &QAbstractState::entered, this, slot);
    return state;
}

void PageFtpConf::setup_machine_read()
{
    paintStatus(Qt::black, {QPalette::WindowText});
    ui->panel_ftp_credentials->setEnabled(false);
    // Each reply fills its field as a reaction of the visit, whatever state the machine is in.
    const std::pair<void (Probe::*)(QString), QLineEdit *> fills[] = {
        {&Probe::ftp__got_ip, ui->field_ip},
        {&Probe::ftp__got_username, ui->field_username},
        {&Probe::ftp__got_password, ui->field_password},
    };
    for (const auto &fill : fills) {
        QLineEdit *field = fill.second;
        gate->on(fill.first, [field](const QString &value) { field->setText(value); });
    }

    QStateMachine *m = freshMachine(machine_read);
    QState *read_start = addStep(new CustomState(QStringLiteral("read_start"), m), &PageFtpConf::read_ip);
    QState *ip_read = addStep(new CustomState(QStringLiteral("ip_read"), m), &PageFtpConf::read_username);
    QState *username_read = addStep(new CustomState(QStringLiteral("username_read"), m), &PageFtpConf::read_password);
    auto *password_read = new CustomFinalState(QStringLiteral("password_read"), m);
    connect(password_read, &QAbstractState::entered, this, &PageFtpConf::end_machine_read);
    m->setInitialState(read_start);

    // Entering read_start asks for the address. Each reply moves the machine one step on, and that
    // step's entry sends the next request.
    gate->transition(read_start, &Probe::ftp__got_ip, ip_read);
    gate->transition(ip_read, &Probe::ftp__got_username, username_read);
    gate->transition(username_read, &Probe::ftp__got_password, password_read);
    // Each of the three waits ends the machine on either failure.
    endOnDeviceFailure(m, {read_start, ip_read, username_read}, {read_start, ip_read, username_read});
}

void PageFtpConf::endOnDeviceFailure(QStateMachine *m, std::initializer_list<QState *> silent,
                                     std::initializer_list<QState *> wrong)
{
    // Entering either final state finishes the machine, which then drops out of the page's running
    // work.
    auto *no_answer = new CustomFinalState(QStringLiteral("no_answer"), m);
    connect(no_answer, &QAbstractState::entered, this, [this] { device_failed(noAnswerText()); });
    auto *wrong_answer = new CustomFinalState(QStringLiteral("wrong_answer"), m);
    connect(wrong_answer, &QAbstractState::entered, this, [this] { device_failed(wrongAnswerText()); });
    // The two lists are separate because some waits handle unexpected_reply themselves, such as
    // connection_failed and connection_succeded.
    for (QState *state : silent)
        gate->transition(state, &Probe::no_reply, no_answer);
    for (QState *state : wrong)
        gate->transition(state, &Probe::unexpected_reply, wrong_answer);
}

void PageFtpConf::setup_machine_init()
{
    // Stores the module name that later picks the code table.
    gate->on(&Probe::modem__name, [this](const QString &name) { modem_name = name; });
    gate->on(&Probe::battery__got_status, [this](bool charging, float lvl) { check_charge(charging, lvl); });
    // UniqueConnection because this runs on every setup.
    connect(ui->button_ftp_credentials, &QPushButton::clicked, this, &PageFtpConf::start_run, Qt::UniqueConnection);

    QStateMachine *m = freshMachine(machine_init);
    // Groups the steps up to the first connection; failure transitions added to the group apply
    // while any of its child states is active.
    auto *steps = new QState(m);
    m->setInitialState(steps);
    QState *ftp_start_prepare =
        addStep(new CustomState(QStringLiteral("ftp_start_prepare"), steps), &PageFtpConf::prepare_ftp_server);
    QState *write_start = addStep(new CustomState(QStringLiteral("write_start"), steps), &PageFtpConf::write_ip);
    QState *ip_written = addStep(new CustomState(QStringLiteral("ip_written"), steps), &PageFtpConf::write_username);
    QState *username_written =
        addStep(new CustomState(QStringLiteral("username_written"), steps), &PageFtpConf::write_password);
    QState *password_written =
        addStep(new CustomState(QStringLiteral("password_written"), steps), &PageFtpConf::checkFtp);
    // This state sits outside the group, like the connection states, so the group's failure
    // transitions do not reach it. Its entry switches the modem off.
    QState *checking_battery =
        addStep(new CustomState(QStringLiteral("checking battery level"), m), &PageFtpConf::disable_modem);
    // This state belongs to the group. enable_modem hangs on entered_delayed, not on entry, and
    // the delay given is kModemOffMs.
    auto *modem_off = new DelayState(QStringLiteral("modem_off"), kModemOffMs, steps);
    connect(modem_off, &DelayState::entered_delayed, this, &PageFtpConf::enable_modem);
    auto *modem_wakeup = new DelayState(QStringLiteral("modem_wakeup"), kModemWakeupMs, steps);
    connect(modem_wakeup, &DelayState::entered_delayed, this, &PageFtpConf::check_modem_status);
    QState *modem_on = addStep(new CustomState(QStringLiteral("modem_on"), steps), &PageFtpConf::enable_ftp);
    QState *ftp_enabled =
        addStep(new CustomState(QStringLiteral("ftp_enabled"), steps), &PageFtpConf::force_ftp_connection);
    auto *connection_forced = new CustomState(QStringLiteral("connection_forced"), m);
    // The code panel is visible only while the first connection is in progress.
    connect(connection_forced, &QAbstractState::entered, ui->panel_code, &QWidget::show);
    connect(connection_forced, &QAbstractState::exited, ui->panel_code, &QWidget::hide);
    QState *connection_failed =
        addStep(new CustomState(QStringLiteral("connection_failed"), m), &PageFtpConf::shutdown_modem_fail);
    QState *connection_succeded =
        addStep(new CustomState(QStringLiteral("connection_succeded"), m), &PageFtpConf::shutdown_modem_ok);
    auto *failure = new CustomFinalState(QStringLiteral("failure"), m);
    connect(failure, &QAbstractState::entered, this, &PageFtpConf::run_failed);
    // This state has no entry reaction; upload_failed runs from the transition into it.
    auto *ftp_failure = new CustomFinalState(QStringLiteral("ftp_failure"), m);
    // The shared end of both shutdowns; what follows is attached to the transitions that lead into
    // it.
    auto *modem_disabled = new CustomFinalState(QStringLiteral("modem_disabled"), m);
    steps->setInitialState(ftp_start_prepare);

    // Any failure or wait timeout during the grouped steps ends in failure, which shows "Fatal
    // error.".
    gate->transition(steps, &Probe::unexpected_reply, failure);
    gate->transition(steps, &Probe::no_reply, failure);
    gate->transition(steps, &Probe::wait_timeout, failure);
    // The waits outside the step group end on a device failure too; a
    // refused switch-off keeps its own way, to connection_failed.
    endOnDeviceFailure(m, {checking_battery, connection_forced, connection_failed, connection_succeded},
                       {checking_battery, connection_forced});

    // The upload's outcome decides whether the device is touched at all: only success goes on to
    // write_start.
    ftp_start_prepare->addTransition(worker, &FtpWorker::ftp_success, write_start);
    connect(ftp_start_prepare->addTransition(worker, &FtpWorker::generic_error, ftp_failure),
            &QAbstractTransition::triggered, this, &PageFtpConf::upload_failed);
    gate->transition(write_start, &Probe::ftp__ip_set, ip_written);
    gate->transition(ip_written, &Probe::ftp__username_set, username_written);
    gate->transition(username_written, &Probe::ftp__password_set, password_written);
    gate->transition(password_written, &Probe::battery__got_status, checking_battery);
    gate->transition(checking_battery, &Probe::modem__disabled, modem_off);
    gate->transition(modem_off, &Probe::modem__enabled, modem_wakeup);
    // Re-entering modem_wakeup runs its delayed status request again.
    gate->transition(modem_wakeup, &Probe::modem__wake_up, modem_wakeup);
    // A modem that is still off goes back to modem_off: wait, enable again, then wait for it to
    // wake up.
    gate->transition(modem_wakeup, &Probe::modem__off, modem_off);
    gate->transition(modem_wakeup, &Probe::modem__on, modem_on);
    gate->transition(modem_on, &Probe::ftp__enabled, ftp_enabled);
    gate->transition(ftp_enabled, &Probe::ftp__sequence_start, connection_forced);
    gate->transition(connection_forced, &Probe::ftp__sequence_hang, connection_failed);
    gate->transition(connection_forced, &Probe::ftp__sequence_fail, connection_failed);
    gate->transition(connection_forced, &Probe::ftp__sequence_success, connection_succeded);
    // Each re-entry of connection_failed sends the switch-off again.
    gate->transition(connection_failed, &Probe::unexpected_reply, connection_failed);
    // Queued: the walk back leaves the page, which stops this machine; that
    // happens once the machine has reached its final state.
    connect(gate->transition(connection_failed, &Probe::modem__disabled, modem_disabled),
            &QAbstractTransition::triggered, this, &PageFtpConf::return_to_connection_page, Qt::QueuedConnection);
    // An unexpected reply while switching off after success takes the failure path, which ends on
    // the connection page.
    gate->transition(connection_succeded, &Probe::unexpected_reply, connection_failed);
    connect(gate->transition(connection_succeded, &Probe::modem__disabled, modem_disabled),
            &QAbstractTransition::triggered, this, &PageFtpConf::end_machine_init);
}

// --- Standing reactions ---

void PageFtpConf::show_status_code(int code)
{
    ui->label_code->setText(translateFtpCodeToString(code));
}

void PageFtpConf::update_credentials_button(const QString &ip)
{
    // Example: an address made only of spaces keeps the button disabled.
    ui->button_ftp_credentials->setEnabled(!ip.trimmed().isEmpty());
}

void PageFtpConf::update_demo_button()
{
    const bool configured = !Settings::demoFtpAddress().trimmed().isEmpty();
    ui->button_ftp_demo->setEnabled(configured);
    ui->button_ftp_demo->setToolTip(configured ? QString()
                                               : tr("Set demo_ftp_address in the settings to use a demo server."));
}

void PageFtpConf::start_run()
{
    paintStatus(Qt::black, {QPalette::WindowText});
    ui->panel_ftp_credentials->setEnabled(false);
    ui->panel_code->hide();
    // An upload of an earlier visit may still be finishing (Back during the
    // upload): the worker is handed new parameters only once it has ended,
    // so that its result is not taken for this run's.
    if (worker_thread.isRunning()) {
        // UniqueConnection keeps repeated clicks during the upload down to one pending start.
        connect(&worker_thread, &QThread::finished, this, &PageFtpConf::start_machine_init_after_upload,
                Qt::UniqueConnection);
        return;
    }
    start_machine_init();
}

void PageFtpConf::start_machine_init_after_upload()
{
    // Disconnected first, so that one end of the thread starts exactly one run.
    disconnect(&worker_thread, &QThread::finished, this, &PageFtpConf::start_machine_init_after_upload);
    start_machine_init();
}

void PageFtpConf::start_machine_init()
{
    // A run cut short starts again as the button starts it.
    startWork(machine_init, [this] { start_run(); });
}

void PageFtpConf::end_run(const QString &text)
{
    // The shared end of the failure paths: the panel is given back, and Next stays disabled until
    // a run succeeds.
    ui->progress_ftp->setValue(0);
    ui->label_progress->setText(text);
    ui->panel_ftp_credentials->setEnabled(true);
    setComplete(false);
}

void PageFtpConf::run_failed()
{
    end_run(tr("Fatal error."));
}

void PageFtpConf::upload_failed()
{
    paintStatus(Qt::red, {QPalette::WindowText, QPalette::Text});
    end_run(tr("Error while trying to connect to FTP server. The host is reachable but the FTP server is not "
               "responding. Please report the issue to the FTP server admin."));
    ui->field_ip->setFocus();
}

void PageFtpConf::device_failed(const QString &text)
{
    paintStatus(Qt::red, {QPalette::WindowText});
    // A failed read gives the fields back too: the technician can type the
    // values and send them.
    ui->box_ftp_credentials->setEnabled(true);
    end_run(text);
    ui->field_ip->setFocus();
}

void PageFtpConf::return_to_connection_page()
{
    OrvelWizard *w = getWizard();
    // The call is queued and may arrive after the page has been left; in that case nothing
    // happens.
    if (w->currentPage() != this)
        return;
    w->require_conn_param_connection();
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
    // Qt 5.15 and later name this visitedIds(); earlier versions name it visitedPages(). Both give
    // the page ids in visiting order.
    const QList<int> history = w->visitedIds();
#else
    const QList<int> history = w->visitedPages();
#endif
    // The default connPageId of -1 is never in the history.
    if (!history.contains(w->connPageId)) {
        // No connection page behind this one: the run is over, another try
        // starts from here.
        ui->panel_ftp_credentials->setEnabled(true);
        return;
    }
    while (w->currentId() != w->connPageId) {
        // Each back() cleans up the page being left. Every page reached, the connection page last,
        // is marked incomplete, so its Next has to be earned again.
        w->back();
        if (auto *page = qobject_cast<OrvelWizardPage *>(w->currentPage()))
            page->setComplete(false);
    }
    cleanupPage();
}
