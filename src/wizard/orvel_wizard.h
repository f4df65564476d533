#ifndef ORVEL_WIZARD_H
#define ORVEL_WIZARD_H

#include "driver/alarm_mask.h"
#include "startup.h"

#include <QWizard>

namespace Ui {
class OrvelWizard;
}

// The program's one window: ten pages from the welcome page to the end page.
// It keeps the values the pages share and ends the run on a lost head.
class OrvelWizard : public QWizard
{
    Q_OBJECT

public:
    explicit OrvelWizard(QWidget *parent = nullptr);
    ~OrvelWizard() override;

    // Id of the page that configured the connection; the FTP page returns to
    // it when the device's first connection fails.
    int connPageId = -1;
    // Whether the option "g" was given: the mobile, Wi-Fi and FTP pages then
    // count as complete before their procedure ends.
    bool allowSkip = false;
    // The alarm mask read at selection, written back by the end page.
    AlarmMask savedAlarmMask;

    // A page's visit begins as it is set up, and ends as it is left.
    void initializePage(int id) override;
    void cleanupPage(int id) override;
    // Finish (or the dialog's end otherwise): the last page's visit ends.
    void done(int result) override;

signals:
    void need_conn_param_correction();

public slots:
    void handlePageChange(int page_id);
    void closeEvent(QCloseEvent *event) override;
    void showInfo();
    void require_conn_param_connection();
    void abort_popup();

private:
    // Aborts the selected device's connection when a device page is shown.
    void abortSelectedDevice();

    // Set once the head-loss end has begun: every head monitor of the device
    // reports the same loss, and one message box ends the run.
    bool ending = false;
    // The page whose visit is under way.
    class OrvelWizardPage *visiting = nullptr;
    void visit(int id, bool fresh);
    // The page being shown is left without another being shown (the window
    // closing, the run ending).
    void leaveVisit();

    Ui::OrvelWizard *ui;
};

#endif // ORVEL_WIZARD_H
