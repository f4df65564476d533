#include "wizard/page_mobile_conf.h"

#include "ui_page_mobile_conf.h"

PageMobileConf::PageMobileConf(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageMobileConf)
{
    ui->setupUi(this);
}

PageMobileConf::~PageMobileConf()
{
    delete ui;
}

bool PageMobileConf::isComplete() const
{
    return complete;
}
