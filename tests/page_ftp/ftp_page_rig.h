#ifndef TESTS_FTP_PAGE_RIG_H
#define TESTS_FTP_PAGE_RIG_H

// The FTP page in the real wizard, offscreen, against one simulated area
// monitor and a real FTP server (pyftpdlib on 127.0.0.1), both started here
// and stopped with the rig.
//
//     FtpPageRig r(FtpPageRig::readyDevice());
//     QVERIFY(r.enterPage());                  // from the connection page, read done
//     r.fill(r.server.address(), r.server.user(), r.server.password());
//     r.press();
//     QTRY_VERIFY_WITH_TIMEOUT(r.page()->isComplete(), 60000);

#include "ftp_server.h"
#include "wizard/page_ftp_conf.h"
#include "wizard_rig.h"

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

#include <memory>

class FtpPageRig
{
public:
    // A device that can reach the server once its registers name it: UC20
    // modem, SIM ready without a PIN lock, module on at once after power-on;
    // its registers hold an older server and account.
    static devsim::DeviceState readyDevice();
    // The same device in Wi-Fi mode on a network that refuses it, as a wrong
    // network password written on the Wi-Fi page leaves it: its first
    // connection fails.
    static devsim::DeviceState refusedWifiDevice();

    // `connPage` is the connection page the FTP page is reached from (6 or 7).
    explicit FtpPageRig(const devsim::DeviceState &state = readyDevice(), int connPage = 7);

    // Shows the connection page and goes forward to the FTP page.
    bool goToPage();
    // Waits until the page has read the device's settings.
    bool waitRead();
    // Both; false when any of it fails.
    bool enterPage() { return goToPage() && waitRead(); }
    // Back to the connection page (where the rig stands already after a
    // return) and forward again, as the technician would; then the read.
    bool reenterPage();

    PageFtpConf *page() { return rig.page<PageFtpConf>(8); }
    template <class T> T *widget(const char *name) { return page()->findChild<T *>(QLatin1String(name)); }
    QLineEdit *field(const char *name) { return widget<QLineEdit>(name); }
    QLabel *status() { return widget<QLabel>("label_progress"); }
    int progress() { return widget<QProgressBar>("progress_ftp")->value(); }
    QPushButton *sendButton() { return widget<QPushButton>("button_ftp_credentials"); }
    // The status line's text colour in every colour group, for `role`.
    bool statusPainted(Qt::GlobalColor colour, QPalette::ColorRole role);

    void fill(const QString &ip, const QString &user, const QString &password);
    void fillServer() { fill(server.address(), server.user(), server.password()); }
    void press();

    // The commands the device heard, bodies only ("?GPR5", "SGPR3 tech").
    QStringList bodies() const;
    int count(const QString &body) const { return bodies().count(body); }
    // Log lines of the named state entries, as the machines logged them.
    int logCount(const QString &text) const { return rig.log().count(text); }

    WizardRig rig;
    FtpTestServer server;
    devsim::SimDevice &dev;
    QSharedPointer<Probe> probe;
    const int connPage;

    // What label_code showed after each progress code, and whether panel_code
    // was visible then; recorded from enterPage() on.
    QStringList codeTexts;
    QList<bool> codePanelShown;

private:
    void recordCodes();
    std::unique_ptr<QObject> recorder;
};

#endif // TESTS_FTP_PAGE_RIG_H
