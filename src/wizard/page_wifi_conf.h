#ifndef PAGE_WIFI_CONF_H
#define PAGE_WIFI_CONF_H

#include "wizard/orvel_wizard_page.h"

#include <QMetaMethod>
#include <QStateMachine>
#include <QTimer>

#include <memory>
#include <vector>

namespace Ui {
class PageWifiConf;
}

class QAbstractState;
class QState;

// Configures the device's Wi-Fi module. On arrival the device is switched to
// its Wi-Fi mode, rebooted and its four Wi-Fi settings are read into the
// form; the button writes them back and restarts the module until it is on.
class PageWifiConf : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageWifiConf(QWidget *parent = nullptr);
    ~PageWifiConf() override;

    void initializePage() override;
    void cleanupPage() override;
    bool isComplete() const override;
    int nextId() const override;

public slots:
    // Steps of machine_read.
    void switch_conn_mode();
    void reboot_machine();
    void read_ssid();
    void read_password();
    void read_address();
    void read_port();
    void end_machine_read();
    void mode_switch_fail();

    // Steps of machine_write.
    void disable_modem();
    void write_ssid();
    void write_password();
    void write_address();
    void write_port();
    void enable_modem();
    void check_modem_status();
    void end_machine_write();
    void report_failure();

    // Association and authentication checks; kept for a write that would
    // look past "module on", no step reaches them yet.
    void require_credentials();
    void check_connection_status();
    void check_signal();
    void check_conn_mode();

private:
    // One step of a machine: `entry` runs when the step is entered (or, with
    // a delay, that long after), the probe's `ack` moves on to the next step.
    struct Step
    {
        const char *name;
        void (PageWifiConf::*entry)();
        QMetaMethod ack;
        int delay = 0;
    };

    void setup_machine_read();
    void setup_machine_write();
    // Builds `steps` under `parent`, each acknowledged into the next and the
    // last into `end`; returns the states in order.
    std::vector<QState *> buildSteps(QState *parent, const std::vector<Step> &steps, QAbstractState *end);
    // A transition of `from` to `to` on the device's `signal`, running `run` as it is taken.
    void transitionOn(QState *from, const QMetaMethod &signal, QAbstractState *to,
                      void (PageWifiConf::*run)() = nullptr);

    // Shows one step: progress before the device call, the status text, the
    // call on the selected device, progress after it.
    template <typename... Params, typename... Args>
    void step(int before, const QString &text, int after, void (Probe::*call)(Params...), Args &&...args);
    void showStep(int progress, const QString &text);
    // Clears the page's verdict and locks the fields while a machine runs.
    void beginProcedure();
    void wait_for_boot();
    void query_mode_later();
    void query_mode();
    void update_button();
    void show_correction();
    // Each time the page is shown: the usual text, unless this visit is the
    // return after a failed first connection.
    void show_top(int id);
    // Stops both machines and every timer of the visit.
    void stopVisit();
    void stopWork() override;

    Ui::PageWifiConf *ui;
    std::unique_ptr<QStateMachine> machine_read;
    std::unique_ptr<QStateMachine> machine_write;
    QTimer timer_boot;
    // The wait between the reboot and the mode query; cleanupPage cancels it.
    QTimer timer_mode_query;
    // The correction text is up for the return that a failed first
    // connection is about to make.
    bool correctionPending = false;
    QString usualTop;
};

#endif // PAGE_WIFI_CONF_H
