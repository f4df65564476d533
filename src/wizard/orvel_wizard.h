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

    Ui::OrvelWizard *ui;
};

#endif // ORVEL_WIZARD_H
