#include "wizard/page_wifi_conf.h"

#include "ui_page_wifi_conf.h"

PageWifiConf::PageWifiConf(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageWifiConf)
{
    ui->setupUi(this);
}

PageWifiConf::~PageWifiConf()
{
    delete ui;
}

bool PageWifiConf::isComplete() const
{
    return complete;
}
