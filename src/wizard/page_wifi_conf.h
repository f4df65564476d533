#ifndef PAGE_WIFI_CONF_H
#define PAGE_WIFI_CONF_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageWifiConf;
}

class PageWifiConf : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageWifiConf(QWidget *parent = nullptr);
    ~PageWifiConf() override;

    bool isComplete() const override;

private:
    Ui::PageWifiConf *ui;
};

#endif // PAGE_WIFI_CONF_H
