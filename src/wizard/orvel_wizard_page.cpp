#include "wizard/orvel_wizard_page.h"

#include "monitor_head.h"
#include "wizard/orvel_wizard.h"

#include <QAbstractTransition>
#include <QDebug>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <utility>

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
    // Set up anew: what an earlier visit left running stops first.
    endVisit();
    cutShort.clear();
    ++setUps;
    inVisit = true;
    gate->beginVisit(probe);
}

void OrvelWizardPage::renewVisit()
{
    inVisit = true;
    // On another device than the visit before, the page starts afresh.
    if (gate->probe() != probe.data()) {
        cutShort.clear();
        gate->beginVisit(probe);
        return;
    }
    gate->renewVisit();
    resumeWork();
}

void OrvelWizardPage::endVisit()
{
    if (!inVisit)
        return;
    inVisit = false;
    gate->endVisit();
    const QList<Work> stopping = std::exchange(atWork, {});
    for (const Work &work : stopping) {
        if (!work.machine)
            continue;
        qInfo() << "Page left: its work stops";
        cutShort << work;
        work.machine->stop();
    }
    stopWork();
}

void OrvelWizardPage::startWork(QStateMachine *machine, const std::function<void()> &restart)
{
    if (!inVisit) {
        cutShort << Work{machine, restart};
        return;
    }
    for (const Work &work : qAsConst(atWork))
        if (work.machine == machine)
            return;
    connect(machine, &QStateMachine::finished, this, &OrvelWizardPage::workEnded, Qt::UniqueConnection);
    connect(machine, &QStateMachine::stopped, this, &OrvelWizardPage::workEnded, Qt::UniqueConnection);
    atWork << Work{machine, restart};
    machine->start();
}

void OrvelWizardPage::workEnded()
{
    const QObject *machine = sender();
    atWork.erase(std::remove_if(atWork.begin(), atWork.end(),
                                [machine](const Work &work) { return !work.machine || work.machine == machine; }),
                 atWork.end());
}

void OrvelWizardPage::resumeWork()
{
    const QList<Work> resumed = std::exchange(cutShort, {});
    const int setUp = setUps;
    for (const Work &work : resumed) {
        // From the event loop: a machine just stopped, or whose start was
        // still pending, finishes that first and cannot start before.
        QMetaObject::invokeMethod(
            this,
            [this, work, setUp] {
                // A page set up anew meanwhile has begun its work afresh.
                if (!work.machine || setUp != setUps)
                    return;
                qInfo() << "Page shown again: its work starts again";
                if (!inVisit)
                    cutShort << work;
                else if (work.restart)
                    work.restart();
                else
                    startWork(work.machine);
            },
            Qt::QueuedConnection);
    }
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
