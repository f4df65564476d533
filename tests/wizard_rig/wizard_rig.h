#ifndef TESTS_WIZARD_RIG_H
#define TESTS_WIZARD_RIG_H

#include "driver/probe.h"
#include "gui_watchdog.h"
#include "sim_device.h"
#include "wizard/orvel_wizard.h"
#include "wizard/orvel_wizard_page.h"

#include <QMessageBox>
#include <QSharedPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// The real wizard under the offscreen platform, talking to simulated area
// monitors that are linked in a folder of the rig's own and named, in order,
// in ORVEL_SERIAL_PORTS. The run logs through the program's message handler
// into a log file of the rig's. The working directory is the rig's folder
// while the rig lives (the firmware and FTP pages use it).
//
//     WizardRig rig;
//     devsim::SimDevice &dev = rig.addDevice();     // before wizard()
//     rig.select(dev);                              // as the search page would
//     rig.showPage(4);
//     QTRY_VERIFY_WITH_TIMEOUT(rig.page(4)->isComplete(), 10000);
//     QCOMPARE(dev.state().autoTime, true);
class WizardRig
{
public:
    WizardRig();
    ~WizardRig();
    WizardRig(const WizardRig &) = delete;
    WizardRig &operator=(const WizardRig &) = delete;

    // A device linked at <folder>/ttyAM<n>, added to ORVEL_SERIAL_PORTS.
    devsim::SimDevice &addDevice(const devsim::DeviceState &state = devsim::DeviceState());
    devsim::SimDevice &device(int index = 0) { return *devices.at(size_t(index)); }

    // The wizard, built and shown on first use.
    OrvelWizard &wizard();
    // Destroys the wizard, as main does once its event loop has ended. The
    // rig's wizard() would build a new one after this.
    void endWizard() { wizard_.reset(); }
    OrvelWizardPage *page(int id) { return qobject_cast<OrvelWizardPage *>(wizard().page(id)); }
    template <class Page> Page *page(int id) { return qobject_cast<Page *>(wizard().page(id)); }

    // Selects `dev` as the search page does after a search, without its
    // chain: a probe on the device's port becomes the shared device (with its
    // head monitor), is started and sends bare commands. Returns it once
    // connected, or an empty pointer.
    QSharedPointer<Probe> select(devsim::SimDevice &dev);

    // Shows page `id` as if the technician had just reached it from the page
    // before (the wizard is restarted there, so Back leads nowhere).
    void showPage(int id);
    // Shows a plain page of the rig's (id kRoadPageId, no device traffic)
    // whose Next leads to page `id`: the page is then reached as the
    // technician reaches it, and Back leads out of it.
    static const int kRoadPageId = 70;
    void showPageBefore(int id);

    // Answers the next modal message box with `button` as soon as it shows
    // (within `ms`); its text is kept in lastBoxText.
    void answerNextBox(QMessageBox::StandardButton button, int ms = 60000);
    QString lastBoxText;

    // The log file written so far.
    QString log() const;
    QString folderPath() const { return folder.path(); }

    // How responsive the GUI thread stayed since the rig was made; the
    // longest gap is also printed when the rig goes.
    const GuiWatchdog &watchdog() const { return watchdog_; }

private:
    QTemporaryDir folder;
    QString previousDir;
    std::vector<std::unique_ptr<devsim::SimDevice>> devices;
    std::unique_ptr<OrvelWizard> wizard_;
    GuiWatchdog watchdog_;
};

#endif // TESTS_WIZARD_RIG_H
