#include "wizard/orvel_wizard_page.h"

#include "monitor_head.h"
#include "wizard/orvel_wizard.h"

#include <QAbstractTransition>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

QSharedPointer<Probe> OrvelWizardPage::probe;

OrvelWizardPage::OrvelWizardPage(QWidget *parent) : QWizardPage(parent), gate(new DeviceGate(this)) {}

QSharedPointer<Probe> OrvelWizardPage::getProbe()
{
    return probe;
}

void OrvelWizardPage::setProbe(const QSharedPointer<Probe> &p)
{
    probe = p;
    // The selecting page's visit goes on with the new device.
    gate->beginVisit(p);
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

void OrvelWizardPage::beginVisit()
{
    gate->beginVisit(probe);
}

void OrvelWizardPage::renewVisit()
{
    // On another device than the visit before, the page starts afresh.
    if (gate->probe() == probe.data())
        gate->renewVisit();
    else
        gate->beginVisit(probe);
}

void OrvelWizardPage::endVisit()
{
    gate->endVisit();
}

namespace {

// The two ways a device ends a wait without the answer awaited.
const struct
{
    void (Probe::*signal)();
    QString (*text)();
} kDeviceFailures[] = {
    {&Probe::no_reply, &OrvelWizardPage::noAnswerText},
    {&Probe::unexpected_reply, &OrvelWizardPage::wrongAnswerText},
};

} // namespace

void OrvelWizardPage::onDeviceFailure(const std::function<void(const QString &)> &report)
{
    for (const auto &failure : kDeviceFailures) {
        QString (*text)() = failure.text;
        gate->on(failure.signal, [report, text] { report(text()); });
    }
}

void OrvelWizardPage::failOnDeviceFailure(QState *from, QAbstractState *to,
                                          const std::function<void(const QString &)> &report)
{
    for (const auto &failure : kDeviceFailures) {
        QString (*text)() = failure.text;
        connect(gate->transition(from, failure.signal, to), &QAbstractTransition::triggered, this,
                [report, text] { report(text()); });
    }
}

QString OrvelWizardPage::noAnswerText()
{
    return tr("The area monitor does not answer. Check its USB cable, then try again.");
}

QString OrvelWizardPage::wrongAnswerText()
{
    return tr("The area monitor gave an unexpected answer. Please try again.");
}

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
