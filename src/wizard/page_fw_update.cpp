#include "wizard/page_fw_update.h"

#include "custom_final_state.h"
#include "custom_state.h"
#include "ui_page_fw_update.h"

#include <QAbstractButton>
#include <QSignalTransition>
#include <QWizard>

namespace {

// The firmware that comes with the program, per model number.
struct BundledFirmware
{
    const char *modelNumber;
    const char *folder;
    int major;
    int minor;
};

const BundledFirmware kBundled[] = {
    {"4417", "firmwares", 2, 4},
    {"4419", "firmwares", 1, 43},
};

const BundledFirmware *bundledFirmware(const QString &model)
{
    // The model number: four characters from the fifth on ("QTR-4417-01").
    const QString number = model.mid(4, 4);
    for (const BundledFirmware &row : kBundled)
        if (number == QLatin1String(row.modelNumber))
            return &row;
    return nullptr;
}

// How a step ends a run, if it does.
enum class Outcome { Working, Failed, Upgraded };
// What a step does to the head monitoring: the device goes silent and
// restarts while it flashes.
enum class Monitoring { Keep, Off, On };

struct Step
{
    const char *name;
    const char *status; // nullptr: the status line stays as it is
    Outcome outcome;
    bool barToZero;
    Monitoring monitoring;
};

const char kUploading[] = QT_TRANSLATE_NOOP("PageFWUpdate", "Uploading FW to the Area Monitor...");
const char kValidationFailure[] =
    QT_TRANSLATE_NOOP("PageFWUpdate", "Failure while validating bundle FW files. Please reinstall this software and "
                                      "ensure that no installation file is replaced.");

// The steps; the first is the run's first step, those from kFirstFinal on end a run.
const Step kSteps[] = {
    {"start", nullptr, Outcome::Working, false, Monitoring::Keep},
    {"validation_begin", QT_TRANSLATE_NOOP("PageFWUpdate", "Validating bundled FW files..."), Outcome::Working, true,
     Monitoring::Keep},
    {"validation_success", QT_TRANSLATE_NOOP("PageFWUpdate", "FW files correctly checksumed."), Outcome::Working,
     false, Monitoring::Keep},
    {"upload_begin", kUploading, Outcome::Working, false, Monitoring::Keep},
    {"upload_success", QT_TRANSLATE_NOOP("PageFWUpdate", "FW file correctly uploaded."), Outcome::Working, false,
     Monitoring::Keep},
    {"flash_begin", kUploading, Outcome::Working, false, Monitoring::Off},
    {"flash_success", QT_TRANSLATE_NOOP("PageFWUpdate", "FW file flashed correctly in memory."), Outcome::Working,
     false, Monitoring::Keep},
    {"validation_failure", kValidationFailure, Outcome::Failed, false, Monitoring::Keep},
    {"upload_failure",
     QT_TRANSLATE_NOOP("PageFWUpdate", "Failure while uploading FW files. Please try again,and if the problem "
                                       "persists, contact the support."),
     Outcome::Failed, false, Monitoring::Keep},
    {"flash_failure",
     QT_TRANSLATE_NOOP("PageFWUpdate", "Failure while copying FW files in the system memory. Please try again, and "
                                       "if the problem persists, contact the support."),
     Outcome::Failed, false, Monitoring::Keep},
    // The device's port did not come back after flashing.
    {"restart_failure",
     QT_TRANSLATE_NOOP("PageFWUpdate", "The Area Monitor did not restart after flashing, so the FW update is not "
                                       "confirmed. Please check its USB connection, then go back and search for it "
                                       "again. If the problem persists, contact the support."),
     Outcome::Failed, false, Monitoring::Keep},
    // The update could not be sent: the device's port is closed.
    {"no_answer",
     QT_TRANSLATE_NOOP("PageFWUpdate", "The Area Monitor cannot be reached. Please check its USB connection, then "
                                       "go back and search for it again."),
     Outcome::Failed, false, Monitoring::Keep},
    {"upgraded", nullptr, Outcome::Upgraded, false, Monitoring::On},
};
constexpr int kStepCount = int(sizeof kSteps / sizeof kSteps[0]);
constexpr int kFirstFinal = 7;

// The machine's transitions, each on a notification of the device.
struct Link
{
    const char *from;
    void (Probe::*signal)();
    const char *to;
};

const Link kLinks[] = {
    {"start", &Probe::fw_validation_begin, "validation_begin"},
    {"validation_begin", &Probe::fw_invalid, "validation_failure"},
    {"validation_begin", &Probe::fw_valid, "validation_success"},
    {"validation_success", &Probe::fw_upload_begin, "upload_begin"},
    {"upload_begin", &Probe::fw_upload_failure, "upload_failure"},
    {"upload_begin", &Probe::fw_upload_success, "upload_success"},
    {"upload_success", &Probe::fw_flash_begin, "flash_begin"},
    {"flash_begin", &Probe::fw_flash_failure, "flash_failure"},
    {"flash_begin", &Probe::fw_flash_success, "flash_success"},
    {"flash_success", &Probe::fw_upgraded, "upgraded"},
    {"flash_success", &Probe::fw_restart_failure, "restart_failure"},
};

int stepIndex(const char *name)
{
    for (int i = 0; i < kStepCount; ++i)
        if (qstrcmp(kSteps[i].name, name) == 0)
            return i;
    Q_UNREACHABLE();
    return -1;
}

// Each progress notification carries a fraction (not a percentage); its
// share of the bar.
struct ProgressShare
{
    void (Probe::*signal)(float);
    int factor;
    int base;
};

const ProgressShare kProgress[] = {
    {&Probe::fw_validation_progress, 5, 0},
    {&Probe::fw_upload_progress, 50, 5},
    {&Probe::fw_flash_progress, 35, 55},
};

const QColor kWorkingColour(0, 0, 0);
const QColor kFailureColour(255, 0, 0);

} // namespace

PageFWUpdate::PageFWUpdate(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageFWUpdate)
{
    ui->setupUi(this);
    buildSteps();
    connect(ui->button_update, &QAbstractButton::clicked, this, [this] { startWork(&machine); });
}

PageFWUpdate::~PageFWUpdate()
{
    delete ui;
}

void PageFWUpdate::buildSteps()
{
    auto *group = new QState(&machine);
    machine.setInitialState(group);
    for (int i = 0; i < kStepCount; ++i) {
        const QString name = QString::fromLatin1(kSteps[i].name);
        QAbstractState *state = i < kFirstFinal ? static_cast<QAbstractState *>(new CustomState(name, group))
                                                : new CustomFinalState(name, &machine);
        connect(state, &QAbstractState::entered, this, [this, i]() { enterStep(i); });
        states << state;
    }
    group->setInitialState(qobject_cast<QState *>(states.first()));

    // Through the page's gate: the worker sends its notifications in bursts
    // (fw_valid and fw_upload_begin at once), and each must find the step
    // that waits for it.
    for (const Link &link : kLinks)
        gate->transition(qobject_cast<QState *>(states.at(stepIndex(link.from))), link.signal,
                         states.at(stepIndex(link.to)));
    // The update itself never answers no_reply(): it comes when the command
    // could not be sent at all, and nothing else would end the run.
    gate->transition(group, &Probe::no_reply, states.at(stepIndex("no_answer")));
}

void PageFWUpdate::initializePage()
{
    setComplete(false);
    ui->progress_fw->setValue(0);
    showStatus(QString(), kWorkingColour);
    ui->button_update->setEnabled(true);
    // The bar follows the device's progress during this visit.
    for (const ProgressShare &share : kProgress)
        gate->on(share.signal, [this, share](float fraction) { setProgress(fraction, share.factor, share.base); });
}

bool PageFWUpdate::isComplete() const
{
    return complete;
}

int PageFWUpdate::nextId() const
{
    // The clock page follows.
    return wizard() ? wizard()->currentId() + 1 : -1;
}

void PageFWUpdate::start_upgrade()
{
    setBackEnabled(false);
    ui->progress_fw->setValue(0);
    showStatus(QString(), kWorkingColour);
    ui->button_update->setEnabled(false);

    const QSharedPointer<Probe> probe = getProbe();
    const BundledFirmware *firmware = probe ? bundledFirmware(probe->model()) : nullptr;
    if (!firmware) {
        refuseRun();
        return;
    }
    gate->send(&Probe::firmware__update, QString::fromLatin1(firmware->folder), firmware->major, firmware->minor);
}

void PageFWUpdate::refuseRun()
{
    // No notification would ever end this run: end it here, so that the
    // technician is not left without Back and "Upgrade now".
    machine.stop();
    showStatus(tr(kValidationFailure), kFailureColour);
    ui->button_update->setEnabled(true);
    setBackEnabled(true);
}

void PageFWUpdate::enterStep(int index)
{
    const Step &step = kSteps[index];
    if (index == 0) {
        start_upgrade();
        return;
    }
    const QSharedPointer<Probe> probe = getProbe();
    if (probe && step.monitoring == Monitoring::Off)
        probe->disable_monitoring();
    if (probe && step.monitoring == Monitoring::On)
        probe->set_monitoring(true);
    if (step.barToZero)
        ui->progress_fw->setValue(0);

    switch (step.outcome) {
    case Outcome::Working:
        break;
    case Outcome::Failed:
        showStatus(tr(step.status), kFailureColour);
        ui->button_update->setEnabled(true);
        setBackEnabled(true);
        return;
    case Outcome::Upgraded:
        ui->progress_fw->setValue(ui->progress_fw->maximum());
        setBackEnabled(true);
        setComplete(true);
        return;
    }
    if (step.status)
        ui->label_progress->setText(tr(step.status));
}

void PageFWUpdate::setProgress(float fraction, int factor, int base)
{
    if (!machine.isRunning())
        return;
    // Cut toward zero. The flashing fraction is not capped at 1: a value
    // past the end of the bar leaves it as it is.
    const int value = static_cast<int>(static_cast<float>(factor) * fraction) + base;
    if (value >= ui->progress_fw->minimum() && value <= ui->progress_fw->maximum())
        ui->progress_fw->setValue(value);
}

void PageFWUpdate::showStatus(const QString &text, const QColor &colour)
{
    QPalette palette = ui->label_progress->palette();
    palette.setColor(QPalette::WindowText, colour);
    ui->label_progress->setPalette(palette);
    ui->label_progress->setText(text);
}

void PageFWUpdate::setBackEnabled(bool enabled)
{
    if (QWizard *w = wizard())
        if (QAbstractButton *back = w->button(QWizard::BackButton))
            back->setEnabled(enabled);
}
