#include "wizard/page_fw_update.h"

#include "ui_page_fw_update.h"

PageFWUpdate::PageFWUpdate(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageFWUpdate)
{
    ui->setupUi(this);
}

PageFWUpdate::~PageFWUpdate()
{
    delete ui;
}

bool PageFWUpdate::isComplete() const
{
    return complete;
}
