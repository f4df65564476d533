#ifndef TESTS_FW_PAGE_RIG_H
#define TESTS_FW_PAGE_RIG_H

#include "signal_recorder.h"
#include "wizard_rig.h"

#include "wizard/page_fw_update.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QList>
#include <QStringList>

#include <atomic>

// Counts the texts a probe shows its head monitors: it stays put while the
// probe's monitoring is off.
class SeenMonitor : public BufMonitor
{
public:
    bool operator()(QString) override
    {
        ++seen;
        return true;
    }
    std::atomic<int> seen{0};
};

// Notes, whenever a step of a page machine is left, the status line and
// whether Back was enabled: by then the step's entry action has run. Chains
// to the message handler in place (the rig's log file).
class StepLog
{
public:
    StepLog(QLabel *status, QAbstractButton *back);
    ~StepLog();
    StepLog(const StepLog &) = delete;
    StepLog &operator=(const StepLog &) = delete;

    QStringList texts;       // "<state>: <status text>"
    QList<bool> backEnabled; // one per left step

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QLabel *const status;
    QAbstractButton *const back;
};

// The firmware page as the technician reaches it: a device selected on the
// search page, which leads here (Back goes there), the bundle in the folder
// "firmwares" of the working directory.
class FwPageRig
{
public:
    // Gone: the device's port went away for good before the probe could
    // open it (the probe then runs on a closed port).
    enum class Port { Open, Gone };
    explicit FwPageRig(const devsim::DeviceState &state, Port port = Port::Open);

    // The device was selected and the page is shown.
    bool ready() { return probe && rig.wizard().currentId() == 3; }

    // The two bundle files <model number>_<version> (as "4417_2.04").
    bool writeBundle(const QString &name, const QByteArray &image);
    // An image that brings `version` to a device of `model`: 4096 bytes,
    // 4 pages of upload, 128 blocks of flashing.
    static QByteArray image(const QString &model, const QString &version);

    void pressUpgrade();
    QString status() const;
    QColor statusColour() const;
    int bar() const;
    QAbstractButton *upgradeButton() const;
    QAbstractButton *button(QWizard::WizardButton which) { return rig.wizard().button(which); }
    // The states the log shows entered since the rig started, in order.
    QStringList enteredStates() const;

    WizardRig rig;
    devsim::SimDevice &dev;
    QSharedPointer<Probe> probe;
    PageFWUpdate *page = nullptr;
    QSharedPointer<SeenMonitor> monitor;
    // The device's signals as a page hears them (until a later page takes them over).
    std::unique_ptr<SignalRecorder> heard;
    std::unique_ptr<StepLog> steps;
    QList<int> barValues; // every change of the bar since the rig started
};

#endif // TESTS_FW_PAGE_RIG_H
