#include "wizard/page_end.h"

#include "ui_page_end.h"

PageEnd::PageEnd(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageEnd)
{
    ui->setupUi(this);
}

PageEnd::~PageEnd()
{
    delete ui;
}

bool PageEnd::isComplete() const
{
    return complete;
}
