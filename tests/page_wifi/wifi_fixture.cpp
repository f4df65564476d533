/*
 * Builds the simulated device state, brings the wizard to the Wi-Fi page and reads back what the
 * page and the device show. arrive() clears the device logs and starts both the clock and a 10 ms
 * poll, so indices from commands() and times from arrivalMs() count from the same moment.
 * note_arrivals stamps each newly heard command with the elapsed time, so a stamp can lag the true
 * arrival by one tick plus any event-loop delay.
 */
#include "wifi_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

const int kWifiPageId = 7;

} // namespace

devsim::DeviceState WifiFixture::device(const QString &ssid, const QString &password, const QString &ip,
                                        const QString &port)
{
    devsim::DeviceState s;
    s.gpr[6] = ssid;
    s.gpr[7] = password;
    s.gpr[8] = ip;
    s.gpr[9] = port;
    return s;
}

// dev binds to the device rig owns. This works because rig is declared before dev and members
// initialise in declaration order.
WifiFixture::WifiFixture(const devsim::DeviceState &state) : dev(rig.addDevice(state))
{
    // The device's wire log, timed as it grows, for the waits between commands.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [this] { note_arrivals(); });
}

bool WifiFixture::arrive()
{
    // On false, page stays null, so widget(), field() and status() must not be called afterwards.
    if (!dev.isValid() || !rig.select(dev))
        return false;
    page = rig.page<PageWifiConf>(kWifiPageId);
    rig.showPageBefore(kWifiPageId);
    dev.clearLogs();
    clock.start();
    poll.start();
    return true;
}

bool WifiFixture::enter()
{
    if (!arrive())
        return false;
    next();
    return rig.wizard().currentId() == kWifiPageId;
}

bool WifiFixture::waitForRead(int ms)
{
    return QTest::qWaitFor(
        [this] {
            // Both conditions are needed: the bar reaches 100 and the parameter box is enabled
            // again.
            return widget<QProgressBar>("progress_wifi")->value() == 100 && widget("box_wifi_params")->isEnabled();
        },
        ms);
}

QString WifiFixture::status() const
{
    return widget<QLabel>("label_progress")->text();
}

bool WifiFixture::nextEnabled()
{
    return rig.wizard().button(QWizard::NextButton)->isEnabled();
}

QList<QByteArray> WifiFixture::commands(int from) const
{
    return dev.commands().mid(from);
}

int WifiFixture::count(const QByteArray &frame) const
{
    return dev.commands().count(frame);
}

qint64 WifiFixture::arrivalMs(int index) const
{
    return index < arrivals.size() ? arrivals.at(index) : -1;
}

void WifiFixture::note_arrivals()
{
    const int heard = dev.commands().size();
    // Commands heard within the same tick all get the same stamp.
    while (arrivals.size() < heard)
        arrivals << clock.elapsed();
}
