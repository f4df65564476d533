#ifndef TESTS_ROAD_RIG_H
#define TESTS_ROAD_RIG_H

// A whole road through the wizard, as a technician walks it: the program's
// log file started as the program starts it, the real wizard from the
// welcome page to Finish, simulated area monitors, firmware bundles in the
// working folder and a real FTP server. Each page has a step that does what
// the technician does there and waits on the product's own timings; a road
// strings the steps together, then the end checks look at what the device
// holds, the server's files and the log.
//
//     RoadRig road;
//     devsim::SimDevice &dev = road.addDevice(RoadRig::road1Device());
//     QVERIFY2(road.road1(dev), qPrintable(road.failure));
//     road.checkDevice(dev, expected);   // QtTest checks; then the others
//
// A step returns false when the wizard does not get where the technician
// would; `failure` then says which step waited for what.

#include "ftp_server.h"
#include "wizard_rig.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>
#include <QTranslator>

#include <functional>

class RoadRig
{
    // The catalogues, installed as the program installs them; they outlive
    // the wizard, as in the program.
    QTranslator baseTranslator;
    QTranslator ownTranslator;

public:
    enum PageId { Welcome = 1, Search, Firmware, Clock, Choice, Mobile, Wifi, Ftp, Security, End };

    // The SIM and modem part of the mobile page. With a PUK the PUK panel is
    // expected and `newPin` set with it; otherwise the PIN panel and `pin`.
    struct MobileInput
    {
        QString pin;
        QString puk;
        QString newPin;
        QString sms;          // empty: no number
        QString apn, apnUser, apnPassword;
    };

    // The Wi-Fi page's four fields.
    struct WifiInput
    {
        QString ssid, password, ip, port;
    };

    RoadRig();
    ~RoadRig();
    RoadRig(const RoadRig &) = delete;
    RoadRig &operator=(const RoadRig &) = delete;

    // Called with the page's id once per step, at the moment the technician
    // acts on the page (the screenshots are taken there).
    std::function<void(int page)> onPage;

    // --- set-up ---
    // A device of the rig; what it holds in secret (its password, the access
    // point's, the FTP account's and the Wi-Fi password) must stay out of the log.
    devsim::SimDevice &addDevice(const devsim::DeviceState &state);
    // A bundle of `model` that brings a device to `version`, in firmwares/ of
    // the working folder, made by the same tool as the demo's.
    bool addBundle(const QString &model, const QString &version);

    // --- steps: each starts on its page and ends on the next one ---
    bool welcome();
    // Search pressed, the device's row clicked, the selection chain waited
    // for; notes the alarm mask read at selection.
    bool search(const devsim::SimDevice &dev);
    bool firmware();
    // "Apply" with the PC's clock, then the read that follows.
    bool clock();
    bool choice(bool mobile);
    // Answers the reboot's box, the SIM code, the SMS number, the access point.
    bool mobile(const MobileInput &in);
    // The page's read waited for (the device switched to Wi-Fi and rebooted).
    bool wifiRead();
    // The four values typed and sent, the module's restart waited for.
    bool wifiWrite(const WifiInput &in);
    bool wifi(const WifiInput &in) { return wifiRead() && wifiWrite(in); }
    // The server's address (the rig's server's unless given) and account
    // typed and the run started, once the page has read the device.
    bool ftpStart(const QString &address = QString());
    // ftpStart(), the run waited for.
    bool ftp();
    // ftpStart(), then the wizard's walk back to `connPage` after the
    // device's first connection failed.
    bool ftpFails(int connPage);
    // Next pressed before the page's procedure has ended (allowSkip); the
    // wizard shows `page`.
    bool skip(int page);
    bool security(const QString &password, bool hide);
    // Finish once the alarms are back.
    bool end();

    // --- roads ---
    // QTR-4417 with firmware 2.03, Wi-Fi mode, SIM asking for its PIN.
    static devsim::DeviceState road1Device();
    static MobileInput road1Mobile();
    static const QString road1Password;
    // The whole of road 1 on `dev` (a road1Device()), its bundle included.
    bool road1(const devsim::SimDevice &dev);

    // The registers after a mobile page given `in` and an FTP page given
    // this rig's server (GPR0 to GPR5); the Wi-Fi registers stay.
    void expectMobileAndFtp(devsim::DeviceState &expected, const MobileInput &in) const;

    // --- end checks (QtTest checks: a failure ends the calling test) ---
    // Registers, password and hiding as `expected`, the alarm mask the one
    // read at selection, the clock within seconds of the PC's.
    void checkDevice(const devsim::SimDevice &dev, const devsim::DeviceState &expected) const;
    // The configuration and time files on the server are the ones the device
    // fetched at its first connection.
    void checkServerFiles(const devsim::SimDevice &dev) const;
    // The banner first, the page changes in `pages` order, every state named,
    // no secret typed on the road (nor the device's own password) in the
    // log or in the FTP worker's trace.
    void checkLog(const QList<int> &pages, const QStringList &states) const;
    // Prints the road's duration and its longest GUI gap, and every gap over
    // 100 ms; a figure, not a check.
    void report(const QString &road) const;

    // The page changes the log shows, in order.
    QList<int> pageChanges() const;
    // A text typed on the road that must never be logged.
    void addSecret(const QString &secret);

    WizardRig rig;
    FtpTestServer server;
    QString failure;
    quint32 selectedMask = 0;
    QStringList secrets;
    QElapsedTimer since;

    // The page's widget named `name`.
    template <class W = QWidget> W *widget(int page, const char *name)
    {
        return rig.wizard().page(page)->findChild<W *>(QLatin1String(name));
    }

private:
    bool atPage(int page);
    bool waitFor(const std::function<bool()> &ready, int ms, const QString &what);
    bool waitForLog(const QString &text, int ms, int count = 1);
    // Next pressed; the wizard shows `page`.
    bool next(int page);
    void type(int page, const char *field, const QString &text);
    void click(int page, const char *button);
    void shoot(int page);
};

#endif // TESTS_ROAD_RIG_H
