#include "wizard/page_set_date_time.h"

#include "ui_page_set_date_time.h"

PageSetDateTime::PageSetDateTime(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageSetDateTime)
{
    ui->setupUi(this);
}

PageSetDateTime::~PageSetDateTime()
{
    delete ui;
}

bool PageSetDateTime::isComplete() const
{
    return complete;
}
