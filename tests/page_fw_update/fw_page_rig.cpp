/*
 * Builds the firmware page test rig. A simulated device is selected through a stub search page
 * that leads to page 3, and the rig records what the page shows while it runs. StepLog replaces
 * the Qt message handler for its lifetime and chains to the previous one. Each time a state is
 * left, it notes the status label and whether Back is enabled. FwPageRig's constructor must run in
 * order: device, optional lost port, selection, monitor and recorder, page switch, then bar and
 * step recording. If the port never goes down or the selection fails, it returns early and ready()
 * reports false.
 */
#include "fw_page_rig.h"

#include "bundle.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// Every thread logs through the handler; only the GUI thread touches the
// step log, which lives and dies there.
StepLog *activeStepLog = nullptr;
// Atomic because handle can run on any thread while the constructor and destructor swap it.
std::atomic<QtMessageHandler> chained{nullptr};

// Stands for the search page once it has selected a device that needs an
// update: it leads to the firmware page.
class SearchDone : public QWizardPage
{
public:
    // Id 3 is the page the constructor then fetches as PageFWUpdate, so next() from here lands on
    // the firmware page.
    int nextId() const override { return 3; }
};

} // namespace

StepLog::StepLog(QLabel *status, QAbstractButton *back) : status(status), back(back)
{
    activeStepLog = this;
    // The previous handler is kept so that handle can pass every message on to it, such as the
    // rig's log file.
    chained = qInstallMessageHandler(handle);
}

StepLog::~StepLog()
{
    qInstallMessageHandler(chained);
    activeStepLog = nullptr;
}

void StepLog::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only a message that is exactly the quoted text matches, for example "\"Exited state:
    // start\"", which gives texts entry "start: " followed by the label text.
    static const QRegularExpression left(QStringLiteral("^\"Exited state: (\\w+)\"$"));
    // The label and button are read only on the GUI thread and only while a StepLog is alive;
    // messages from other threads are just forwarded.
    if (QThread::currentThread() == QCoreApplication::instance()->thread() && activeStepLog) {
        const QRegularExpressionMatch m = left.match(message);
        if (m.hasMatch()) {
            activeStepLog->texts << m.captured(1) + QStringLiteral(": ") + activeStepLog->status->text();
            activeStepLog->backEnabled << activeStepLog->back->isEnabled();
        }
    }
    if (const QtMessageHandler next = chained)
        next(type, context, message);
}

FwPageRig::FwPageRig(const devsim::DeviceState &state, Port port) : dev(rig.addDevice(state))
{
    OrvelWizard &wizard = rig.wizard();
    if (port == Port::Gone) {
        // A reboot that never returns leaves the port closed after restart(). If it is not down
        // within 5 s, the constructor stops with probe null.
        dev.modify([](devsim::DeviceState &s) { s.rebootNeverReturns = true; });
        dev.restart();
        if (!dev.waitUntilDown(5000))
            return;
    }
    probe = rig.select(dev);
    if (!probe)
        return;
    monitor.reset(new SeenMonitor);
    probe->add_monitor(monitor);
    heard = std::make_unique<SignalRecorder>(probe.data(), &QThread::staticMetaObject);

    // The real search page is replaced by the stub so that showing page 2 and pressing next
    // reaches page 3 without a search.
    wizard.removePage(2);
    wizard.setPage(2, new SearchDone);
    rig.showPage(2);
    wizard.next();
    page = rig.page<PageFWUpdate>(3);
    QObject::connect(page->findChild<QProgressBar *>(QStringLiteral("progress_fw")), &QProgressBar::valueChanged,
                     [this](int value) { barValues << value; });
    steps = std::make_unique<StepLog>(page->findChild<QLabel *>(QStringLiteral("label_progress")),
                                      wizard.button(QWizard::BackButton));
}

bool FwPageRig::writeBundle(const QString &name, const QByteArray &image)
{
    return bundle::write(rig.folderPath() + QStringLiteral("/firmwares"), name, image);
}

QByteArray FwPageRig::image(const QString &model, const QString &version)
{
    QByteArray payload = bundle::pattern(4076);
    const QByteArray identity = QStringLiteral("Ovek,%1; %2 ").arg(model, version).toLatin1();
    // The identity text overwrites bytes of the same length starting at offset 100, so the payload
    // stays 4076 bytes; for example "Ovek,QTR-4417; 2.04 ".
    payload.replace(100, identity.size(), identity);
    return bundle::image(payload);
}

void FwPageRig::pressUpgrade()
{
    QTest::mouseClick(upgradeButton(), Qt::LeftButton);
}

QString FwPageRig::status() const
{
    return page->findChild<QLabel *>(QStringLiteral("label_progress"))->text();
}

QColor FwPageRig::statusColour() const
{
    return page->findChild<QLabel *>(QStringLiteral("label_progress"))->palette().color(QPalette::WindowText);
}

int FwPageRig::bar() const
{
    return page->findChild<QProgressBar *>(QStringLiteral("progress_fw"))->value();
}

QAbstractButton *FwPageRig::upgradeButton() const
{
    return page->findChild<QAbstractButton *>(QStringLiteral("button_update"));
}

QStringList FwPageRig::enteredStates() const
{
    // The optional "final " matches both kinds of entry, and globalMatch returns the names in log
    // order, from the rig's start.
    static const QRegularExpression entered(QStringLiteral("\"Entered (?:final )?state: (\\w+)\""));
    QStringList names;
    auto it = entered.globalMatch(rig.log());
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}
