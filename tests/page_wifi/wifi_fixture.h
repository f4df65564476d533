#ifndef TESTS_WIFI_FIXTURE_H
#define TESTS_WIFI_FIXTURE_H

#include "wizard/page_wifi_conf.h"
#include "wizard_rig.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QList>
#include <QProgressBar>
#include <QTimer>

// The Wi-Fi page of the real wizard against one simulated device, entered
// with Next from a page before it, so that Back leaves it as the technician
// would. The device starts in mobile mode with its module on and holds
// `ssid`, `password`, `ip` and `port` in its Wi-Fi registers.
//
//     WifiFixture fx(WifiFixture::device("Lab", "pw", "10.0.0.9", "5000"));
//     QVERIFY(fx.enter());
//     QVERIFY(fx.waitForRead());
class WifiFixture
{
public:
    static const int kReadMs = 45000;  // reboot, 20 s settle and four reads, with room

    static devsim::DeviceState device(const QString &ssid, const QString &password, const QString &ip,
                                      const QString &port);

    explicit WifiFixture(const devsim::DeviceState &state);

    // Selects the device and shows the page before the Wi-Fi page. False
    // when the device or the probe could not be started.
    bool arrive();
    // arrive(), then Next to the Wi-Fi page.
    bool enter();
    void back() { rig.wizard().back(); }
    void next() { rig.wizard().next(); }

    // True once the read ended and the fields can be edited.
    bool waitForRead(int ms = kReadMs);

    template <class W = QWidget> W *widget(const char *name) const
    {
        return page->findChild<W *>(QString::fromLatin1(name));
    }
    QLineEdit *field(const char *name) const { return widget<QLineEdit>(name); }
    QString status() const;
    bool nextEnabled();

    // The commands the device heard, from `from` on, and how often one came.
    QList<QByteArray> commands(int from = 0) const;
    int count(const QByteArray &frame) const;
    // When command `index` arrived, in ms since enter(); -1 while it has not.
    qint64 arrivalMs(int index) const;

    WizardRig rig;
    devsim::SimDevice &dev;
    PageWifiConf *page = nullptr;

private:
    void note_arrivals();

    QElapsedTimer clock;
    QTimer poll;
    QList<qint64> arrivals;
};

#endif // TESTS_WIFI_FIXTURE_H
