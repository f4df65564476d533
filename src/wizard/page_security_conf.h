#ifndef PAGE_SECURITY_CONF_H
#define PAGE_SECURITY_CONF_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageSecurityConf;
}

// The device password and the hiding of the device's connection parameters:
// "Send" writes the password, then the hiding; the page is complete once the
// device has acknowledged both.
class PageSecurityConf : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageSecurityConf(QWidget *parent = nullptr);
    ~PageSecurityConf() override;

    void initializePage() override;
    bool isComplete() const override;

public slots:
    void security_step_1();
    void security_step_2();
    void security_step_3();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void stopWork() override;

private:
    // The device did not answer a step, or answered something else: the
    // chain ends with `text` and Send can start it again.
    void chainFailed(const QString &text);
    // Send is pressed again only once the chain has ended.
    void setChainRunning(bool running);

    Ui::PageSecurityConf *ui;
    bool chainRunning = false;
};

#endif // PAGE_SECURITY_CONF_H
