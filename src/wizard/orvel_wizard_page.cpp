#include "wizard/orvel_wizard_page.h"

#include "monitor_head.h"
#include "wizard/orvel_wizard.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

QSharedPointer<Probe> OrvelWizardPage::probe;

OrvelWizardPage::OrvelWizardPage(QWidget *parent) : QWizardPage(parent) {}

QSharedPointer<Probe> OrvelWizardPage::getProbe()
{
    return probe;
}

void OrvelWizardPage::setProbe(const QSharedPointer<Probe> &p)
{
    probe = p;
    if (!p)
        return;

    QSharedPointer<MonitorHead> monitor(new MonitorHead());
    // The monitor is called in the device's worker; the end runs in the GUI thread.
    connect(monitor.data(), &MonitorHead::probeDetatched, getWizard(), &OrvelWizard::abort_popup,
            Qt::QueuedConnection);
    p->add_monitor(monitor);

    // The reaction holds the device until it has run, so the device's
    // destruction never reaches it; running it removes it with the rest.
    QSharedPointer<Probe> held = p;
    connect(p.data(), &Probe::connection_aborted, this, [held]() { held->disconnect(); });
}

void OrvelWizardPage::clearProbe()
{
    probe.clear();
}

OrvelWizard *OrvelWizardPage::getWizard() const
{
    auto *ptr = qobject_cast<OrvelWizard *>(wizard());
    Q_ASSERT(ptr != nullptr);
    return ptr;
}

QValidator *OrvelWizardPage::deviceTextValidator(QObject *parent)
{
    static const QRegularExpression allowed(QStringLiteral("[^*#\\r\\n]*"));
    return new QRegularExpressionValidator(allowed, parent);
}

void OrvelWizardPage::reset() {}

void OrvelWizardPage::setComplete(bool value)
{
    complete = value;
    emit completeChanged();
}

void OrvelWizardPage::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnStaysInPage && enter)
        event->accept();
    else
        QWizardPage::keyPressEvent(event);
}
