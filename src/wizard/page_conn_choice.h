#ifndef PAGE_CONN_CHOICE_H
#define PAGE_CONN_CHOICE_H

#include "wizard/orvel_wizard_page.h"

class QButtonGroup;

namespace Ui {
class PageConnChoice;
}

// The technician chooses between the device's cellular modem and its Wi-Fi
// module; the mode the device reports is preselected. The choice decides the
// next page: the mobile page or the Wi-Fi page.
class PageConnChoice : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageConnChoice(QWidget *parent = nullptr);
    ~PageConnChoice() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

public slots:
    void make_choice(int choice);
    void go_on();

private:
    // The device's report clicks the matching button, as the technician would.
    void modeReported(Probe::ModemType type);
    void query_mode();
    void resumeWork() override;

    Ui::PageConnChoice *ui;
    QButtonGroup *buttons = nullptr;
    int choice = 0;
    int nextPageId = 0;
    // The mode query of the visit awaits its report.
    bool querying = false;
};

#endif // PAGE_CONN_CHOICE_H
