#include "wizard_rig.h"

#include "log_handler.h"
#include "serial_interface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <cstdio>

WizardRig::WizardRig()
    : previousDir(QDir::currentPath()),
      // The time, as the log writes it, matches a gap with the log's entries
      // and with the gaps of other processes (a stall of the whole machine).
      watchdog_([this]() {
          const QString now = QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"));
          return wizard_ ? QStringLiteral("page %1 (%2)").arg(wizard_->currentId()).arg(now)
                         : QStringLiteral("no wizard (%1)").arg(now);
      })
{
    QDir::setCurrent(folder.path());
    qputenv("ORVEL_SERIAL_PORTS", QByteArray());
    logFile.setFileName(folder.filePath(QStringLiteral("run.log")));
    logFile.open(QIODevice::WriteOnly);
    qInstallMessageHandler(messageHandler);
}

WizardRig::~WizardRig()
{
    // The pages go first: with them go their connections to the device, the
    // abort reaction (and the reference it holds) included.
    const QSharedPointer<Probe> probe = OrvelWizardPage::getProbe();
    std::fprintf(stderr, "GUI watchdog: longest gap %lld ms at %s\n", static_cast<long long>(watchdog_.longestGapMs()),
                 qPrintable(watchdog_.longestGapWhere()));
    wizard_.reset();
    // A widget's animation (a line edit's clear button fades in and out)
    // stops and frees itself on the event loop once its widget is gone.
    QTest::qWait(50);
    if (probe) {
        probe->stop();
        probe->disconnect();
    }
    OrvelWizardPage::clearProbe();
    qInstallMessageHandler(nullptr);
    logFile.close();
    devices.clear();
    QDir::setCurrent(previousDir);
}

devsim::SimDevice &WizardRig::addDevice(const devsim::DeviceState &state)
{
    const QString link = folder.filePath(QStringLiteral("ttyAM%1").arg(devices.size()));
    devices.push_back(std::make_unique<devsim::SimDevice>(state, link));
    QStringList ports;
    for (const auto &dev : devices)
        ports << dev->linkPath();
    qputenv("ORVEL_SERIAL_PORTS", ports.join(QDir::listSeparator()).toLocal8Bit());
    return *devices.back();
}

OrvelWizard &WizardRig::wizard()
{
    if (!wizard_) {
        wizard_ = std::make_unique<OrvelWizard>();
        wizard_->show();
    }
    return *wizard_;
}

QSharedPointer<Probe> WizardRig::select(devsim::SimDevice &dev)
{
    const devsim::DeviceState s = dev.state();
    const QSharedPointer<BaseInterface> port(new SerialInterface(dev.portName()));
    QSharedPointer<Probe> probe =
        QSharedPointer<Probe>::create(nullptr, port, s.letter, s.name, s.serial, s.model, s.firmware);
    page(2)->setProbe(probe);
    probe->set_auto_unlock(false);
    probe->start();
    // Not a QSignalSpy: connection_established is emitted in the worker, and
    // a spy's direct slot there races with its wait() here.
    if (!QTest::qWaitFor([&probe]() { return probe->is_connected(); }, 5000))
        return QSharedPointer<Probe>();
    return probe;
}

void WizardRig::showPage(int id)
{
    wizard().setStartId(id);
    wizard().restart();
}

namespace {

class RoadPage : public QWizardPage
{
public:
    int next = -1;
    int nextId() const override { return next; }
};

} // namespace

void WizardRig::showPageBefore(int id)
{
    auto *road = dynamic_cast<RoadPage *>(wizard().page(kRoadPageId));
    if (!road) {
        road = new RoadPage;
        wizard().setPage(kRoadPageId, road);
    }
    road->next = id;
    showPage(kRoadPageId);
}

void WizardRig::answerNextBox(QMessageBox::StandardButton button, int ms)
{
    auto *poll = new QTimer(qApp);
    auto left = std::make_shared<int>(ms / 20);
    QObject::connect(poll, &QTimer::timeout, [this, poll, button, left]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Only a box that offers the answer: a page may show another box meanwhile.
        QAbstractButton *b = box && box->isVisible() ? box->button(button) : nullptr;
        if (b) {
            lastBoxText = box->text();
            b->click();
            poll->deleteLater();
        } else if (--*left <= 0) {
            poll->deleteLater();
        }
    });
    poll->start(20);
}

QString WizardRig::log() const
{
    QFile file(logFile.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
