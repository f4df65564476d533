#include "wizard/page_end.h"

#include "ui_page_end.h"
#include "wizard/orvel_wizard.h"

PageEnd::PageEnd(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageEnd)
{
    ui->setupUi(this);
    // Once for the page's life: each acknowledgement runs it once however
    // often the page is entered.
    connect(gate->relay(&Probe::alarms__mask_set), &DeviceRelay::heard, this, &PageEnd::maskRestored);
}

PageEnd::~PageEnd()
{
    delete ui;
}

void PageEnd::initializePage()
{
    gate->send(&Probe::alarms__set_mask, getWizard()->savedAlarmMask);
}

bool PageEnd::isComplete() const
{
    return complete;
}

void PageEnd::maskRestored()
{
    setComplete(true);
}
