#ifndef PAGE_FTP_CONF_H
#define PAGE_FTP_CONF_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageFtpConf;
}

class PageFtpConf : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageFtpConf(QWidget *parent = nullptr);
    ~PageFtpConf() override;

    bool isComplete() const override;

private:
    Ui::PageFtpConf *ui;
};

#endif // PAGE_FTP_CONF_H
