#ifndef PAGE_MOBILE_CONF_H
#define PAGE_MOBILE_CONF_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageMobileConf;
}

class PageMobileConf : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageMobileConf(QWidget *parent = nullptr);
    ~PageMobileConf() override;

    bool isComplete() const override;

private:
    Ui::PageMobileConf *ui;
};

#endif // PAGE_MOBILE_CONF_H
