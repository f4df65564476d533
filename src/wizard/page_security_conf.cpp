#include "wizard/page_security_conf.h"

#include "settings.h"
#include "ui_page_security_conf.h"

#include <QKeyEvent>

PageSecurityConf::PageSecurityConf(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageSecurityConf)
{
    ui->setupUi(this);
    ui->field_pwd->setValidator(deviceTextValidator(ui->field_pwd));
    ui->field_pwd->setText(Settings::devicePassword());
    // Enabled after the preset: a clear button present while the text is set
    // starts a fade-in animation that outlives a wizard closed at once.
    ui->field_pwd->setClearButtonEnabled(true);
    ui->field_pwd->installEventFilter(this);

    // Once for the page's life: one press and each acknowledgement run one
    // step however often the page is entered, and on whichever device.
    connect(ui->button_protect, &QPushButton::clicked, this, &PageSecurityConf::security_step_1);
    connect(gate->relay(&Probe::security__password_changed), &DeviceRelay::heard, this,
            &PageSecurityConf::security_step_2);
    connect(gate->relay(&Probe::security__gpr_hidden_set), &DeviceRelay::heard, this,
            &PageSecurityConf::security_step_3);
}

PageSecurityConf::~PageSecurityConf()
{
    delete ui;
}

void PageSecurityConf::initializePage()
{
    ui->label_status->clear();
    onDeviceFailure([this](const QString &text) { chainFailed(text); });
}

void PageSecurityConf::stopWork()
{
    // Leaving ends the visit: no answer of its chain reaches the page.
    setChainRunning(false);
}

bool PageSecurityConf::isComplete() const
{
    return complete;
}

void PageSecurityConf::security_step_1()
{
    setComplete(false);
    ui->label_status->clear();
    if (!getProbe())
        return;
    setChainRunning(true);
    gate->send(&Probe::security__change_pwd, ui->field_pwd->text());
}

void PageSecurityConf::security_step_2()
{
    if (!chainRunning)
        return;
    gate->send(&Probe::security__hide_gpr, ui->check_hide_params->isChecked());
}

void PageSecurityConf::security_step_3()
{
    if (!chainRunning)
        return;
    setChainRunning(false);
    setComplete(true);
}

void PageSecurityConf::chainFailed(const QString &text)
{
    if (!chainRunning)
        return;
    setChainRunning(false);
    ui->label_status->setText(text);
}

void PageSecurityConf::setChainRunning(bool running)
{
    chainRunning = running;
    ui->button_protect->setEnabled(!running);
}

bool PageSecurityConf::eventFilter(QObject *watched, QEvent *event)
{
    // Return in the password field only moves on to the check box: it
    // neither sends nor reaches the wizard's default button.
    if (watched == ui->field_pwd && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui->check_hide_params->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return OrvelWizardPage::eventFilter(watched, event);
}
