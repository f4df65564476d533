#include "wizard/page_conn_choice.h"

#include "ui_page_conn_choice.h"

PageConnChoice::PageConnChoice(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageConnChoice)
{
    ui->setupUi(this);
}

PageConnChoice::~PageConnChoice()
{
    delete ui;
}

bool PageConnChoice::isComplete() const
{
    return complete;
}
