#include "wizard/page_ftp_conf.h"

#include "ui_page_ftp_conf.h"

PageFtpConf::PageFtpConf(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageFtpConf)
{
    ui->setupUi(this);
}

PageFtpConf::~PageFtpConf()
{
    delete ui;
}

bool PageFtpConf::isComplete() const
{
    return complete;
}
