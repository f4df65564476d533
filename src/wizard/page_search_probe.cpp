#include "wizard/page_search_probe.h"

#include "ui_page_search_probe.h"

PageSearchProbe::PageSearchProbe(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageSearchProbe)
{
    ui->setupUi(this);
}

PageSearchProbe::~PageSearchProbe()
{
    delete ui;
}

bool PageSearchProbe::isComplete() const
{
    return complete;
}
