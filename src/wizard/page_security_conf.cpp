#include "wizard/page_security_conf.h"

#include "ui_page_security_conf.h"

PageSecurityConf::PageSecurityConf(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageSecurityConf)
{
    ui->setupUi(this);
}

PageSecurityConf::~PageSecurityConf()
{
    delete ui;
}

bool PageSecurityConf::isComplete() const
{
    return complete;
}
