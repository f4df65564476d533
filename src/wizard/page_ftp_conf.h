#ifndef PAGE_FTP_CONF_H
#define PAGE_FTP_CONF_H

#include "wizard/orvel_wizard_page.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QThread>

#include <functional>
#include <initializer_list>
#include <mutex>

class FtpWorker;
class QState;
class QStateMachine;

namespace Ui {
class PageFtpConf;
}

// The FTP server page: reads the server address and account stored in the
// device, prepares the server (the device's folder and its two files) through
// the FTP worker, writes the three values into the device, restarts its radio
// module and follows the device's first connection to the server code by code.
// A failed first connection sends the technician back to the connection page.
class PageFtpConf : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageFtpConf(QWidget *parent = nullptr);
    ~PageFtpConf() override;

    void initializePage() override;
    void cleanupPage() override;
    bool isComplete() const override;

public slots:
    QString translateFtpCodeToString(int code);
    void set_demo_credentials();
    void read_ip();
    void read_username();
    void read_password();
    void end_machine_read();
    void setup_machine_read();
    void setup_machine_init();
    void shutdown_modem_ok();
    void shutdown_modem_fail();
    void write_ip();
    void write_username();
    void write_password();
    void prepare_ftp_server();
    void enable_ftp();
    void force_ftp_connection();
    void end_machine_init();
    void enable_modem();
    void disable_modem();
    void check_modem_status();
    void checkFtp();
    void check_charge(bool charging, float lvl);

private slots:
    void show_status_code(int code);
    void update_credentials_button(const QString &ip);
    void update_demo_button();
    void start_run();
    void start_machine_init_after_upload();
    void run_failed();
    void upload_failed();
    void device_failed(const QString &text);
    void return_to_connection_page();

private:
    static constexpr int kKeep = -1;

    // One step: progress before (kKeep leaves it), the status text (none when
    // null), the device command, and the progress once it is posted.
    void step(int progress, const char *text, const std::function<void(Probe &)> &command,
              int progressAfter = kKeep);
    void paintStatus(Qt::GlobalColor colour, std::initializer_list<QPalette::ColorRole> roles);
    // Discards what an earlier visit built and gives a new, empty machine.
    QStateMachine *freshMachine(QStateMachine *&machine);
    template <typename Slot> QState *addStep(QState *state, Slot slot);
    // Ends a wait of `silent` when the device does not answer, and of `wrong`
    // when it answers something else, with a text that says so.
    void endOnDeviceFailure(QStateMachine *m, std::initializer_list<QState *> silent,
                            std::initializer_list<QState *> wrong);
    // A run or read that ends unfinished: the page goes back to the technician.
    void end_run(const QString &text);
    void start_machine_init();
    void stopWork() override;

    Ui::PageFtpConf *ui;
    QThread worker_thread;
    FtpWorker *worker;
    // Taken by worker_thread as it ends and by this thread before it touches
    // the worker again: Qt orders the two with locks ThreadSanitizer cannot
    // see, this one it can.
    std::mutex worker_handover;
    QStateMachine *machine_read = nullptr;
    QStateMachine *machine_init = nullptr;
    QString modem_name;
};

#endif // PAGE_FTP_CONF_H
