#include "wizard/page_end.h"

#include "ui_page_end.h"
#include "wizard/orvel_wizard.h"

PageEnd::PageEnd(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageEnd)
{
    ui->setupUi(this);
}

PageEnd::~PageEnd()
{
    delete ui;
}

void PageEnd::initializePage()
{
    const QSharedPointer<Probe> probe = getProbe();
    if (!probe)
        return;
    // One reaction however often the page is entered.
    connect(probe.data(), &Probe::alarms__mask_set, this, &PageEnd::maskRestored, Qt::UniqueConnection);
    probe->alarms__set_mask(getWizard()->savedAlarmMask);
}

bool PageEnd::isComplete() const
{
    return complete;
}

void PageEnd::maskRestored()
{
    setComplete(true);
}
