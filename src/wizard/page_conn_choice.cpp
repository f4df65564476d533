#include "wizard/page_conn_choice.h"

#include "ui_page_conn_choice.h"

#include <QButtonGroup>
#include <QWizard>

namespace {

const int kModem = 1;
const int kWifi = 2;

} // namespace

PageConnChoice::PageConnChoice(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageConnChoice)
{
    ui->setupUi(this);
}

PageConnChoice::~PageConnChoice()
{
    delete ui;
}

void PageConnChoice::initializePage()
{
    if (!buttons) {
        buttons = new QButtonGroup(this);
        buttons->addButton(ui->radio_mobile, kModem);
        buttons->addButton(ui->radio_wifi, kWifi);
        // buttonClicked(int) is deprecated from Qt 5.15 on and idClicked is
        // missing before it; the button itself works with both.
        connect(buttons, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
                [this](QAbstractButton *button) { make_choice(buttons->id(button)); });
    }

    querying = false;
    if (!getProbe())
        return;
    // A reaction of this visit only: each report clicks once.
    gate->on(&Probe::device__got_connection_mode, [this](Probe::ModemType type) { modeReported(type); });
    query_mode();
}

void PageConnChoice::query_mode()
{
    querying = gate->send(&Probe::device__get_connection_mode);
}

void PageConnChoice::resumeWork()
{
    OrvelWizardPage::resumeWork();
    // Left with Next before the device reported its mode: asked again.
    if (querying)
        query_mode();
}

bool PageConnChoice::isComplete() const
{
    return complete;
}

int PageConnChoice::nextId() const
{
    return nextPageId;
}

void PageConnChoice::modeReported(Probe::ModemType type)
{
    querying = false;
    QAbstractButton *button = type == Probe::ModemType::Mobile ? ui->radio_mobile : ui->radio_wifi;
    button->click();
    ui->groupBox->setEnabled(true);
}

void PageConnChoice::make_choice(int chosen)
{
    setComplete(false);
    ui->groupBox->setEnabled(false);
    choice = chosen == kModem ? kModem : kWifi;
    // Only while the page is shown: a report reaches it during its own
    // visit only.
    nextPageId = wizard()->currentId() + choice;
    go_on();
}

void PageConnChoice::go_on()
{
    ui->groupBox->setEnabled(true);
    setComplete(true);
}
