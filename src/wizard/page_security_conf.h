#ifndef PAGE_SECURITY_CONF_H
#define PAGE_SECURITY_CONF_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageSecurityConf;
}

class PageSecurityConf : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageSecurityConf(QWidget *parent = nullptr);
    ~PageSecurityConf() override;

    bool isComplete() const override;

private:
    Ui::PageSecurityConf *ui;
};

#endif // PAGE_SECURITY_CONF_H
