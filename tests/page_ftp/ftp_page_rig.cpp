/*
 * Rig for the FTP page tests. It adds a simulated device to a WizardRig, selects it, and walks the
 * wizard to page 8 through a placeholder connection page, so no connection procedure runs.
 * readyDevice and refusedWifiDevice build the starting states. goToPage must succeed before
 * waitRead, fill and press mean anything, and reenterPage repeats the visit. Each visit installs a
 * fresh recorder that captures the code label and panel at every status code.
 */
#include "ftp_page_rig.h"

#include <QtTest>

devsim::DeviceState FtpPageRig::readyDevice()
{
    devsim::DeviceState s;
    s.simStatus = devsim::SimStatus::Ready;
    s.simLockEnabled = false;
    s.radioBootQueries = 0;
    // Slots 3 to 5 hold old user, password and address values.
    s.gpr[3] = QStringLiteral("olduser");
    s.gpr[4] = QStringLiteral("oldpass");
    s.gpr[5] = QStringLiteral("10.9.8.7");
    return s;
}

devsim::DeviceState FtpPageRig::refusedWifiDevice()
{
    devsim::DeviceState s = readyDevice();
    s.mode = devsim::ConnectionMode::Wifi;
    s.gpr[6] = QStringLiteral("lab-net");
    // A Wi-Fi device whose authentication answer is FAIL.
    s.wifiAuth = QStringLiteral("FAIL");
    return s;
}

FtpPageRig::FtpPageRig(const devsim::DeviceState &state, int connPage)
    : dev(rig.addDevice(state)), connPage(connPage)
{
    // The probe is null when selection fails, and goToPage checks it.
    probe = rig.select(dev);
}

namespace {

// Stands in for the connection page, whose own procedure would talk to the
// device on entry; like the mobile and Wi-Fi pages it leads to the FTP page.
class ConnectionPageStandIn : public OrvelWizardPage
{
public:
    bool isComplete() const override { return complete; }
    // Next always leads to the FTP page, id 8.
    int nextId() const override { return 8; }
};

} // namespace

bool FtpPageRig::goToPage()
{
    // Fails early without a selected device or a running server.
    if (!probe || !server.isRunning())
        return false;
    OrvelWizard &w = rig.wizard();
    // The real page is replaced only once; on later calls the placeholder is already there.
    if (!dynamic_cast<ConnectionPageStandIn *>(w.page(connPage))) {
        // The wizard keeps the removed page among its children.
        w.removePage(connPage);
        w.setPage(connPage, new ConnectionPageStandIn);
    }
    w.connPageId = connPage;
    rig.showPage(connPage);
    // Steps forward until page 8. If Next does not move the wizard, the walk returns false instead
    // of looping.
    while (w.currentId() != 8) {
        const int before = w.currentId();
        w.next();
        if (w.currentId() == before)
            return false;
    }
    recordCodes();
    return true;
}

void FtpPageRig::recordCodes()
{
    // Connected after the page's own reaction of this visit, so it sees what
    // the page shows.
    recorder = std::make_unique<QObject>();
    // The recorder is the receiver, so replacing it on the next visit disconnects the old lambda,
    // and each code is recorded once.
    QObject::connect(probe.data(), &Probe::ftp__got_status_code, recorder.get(), [this](int) {
        codeTexts << widget<QLabel>("label_code")->text();
        codePanelShown << widget<QWidget>("panel_code")->isVisible();
    });
}

bool FtpPageRig::waitRead()
{
    // Done when progress reaches 100 and the address field is unlocked, waiting up to 20 s.
    return QTest::qWaitFor([this] { return progress() == 100 && field("field_ip")->isEnabled(); }, 20000);
}

bool FtpPageRig::reenterPage()
{
    OrvelWizard &w = rig.wizard();
    while (w.currentId() != connPage)
        w.back();
    while (w.currentId() != 8)
        w.next();
    recordCodes();
    return waitRead();
}

bool FtpPageRig::statusPainted(Qt::GlobalColor colour, QPalette::ColorRole role)
{
    const QPalette palette = status()->palette();
    // The colour must match in all three groups, so it holds whether or not the window is active
    // or the label is enabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (palette.color(group, role) != QColor(colour))
            return false;
    return true;
}

void FtpPageRig::fill(const QString &ip, const QString &user, const QString &password)
{
    field("field_ip")->setText(ip);
    field("field_username")->setText(user);
    field("field_password")->setText(password);
}

void FtpPageRig::press()
{
    QTest::mouseClick(sendButton(), Qt::LeftButton);
}

QStringList FtpPageRig::bodies() const
{
    QStringList list;
    for (const QByteArray &frame : dev.commands())
        list << QString::fromUtf8(frame.mid(3, frame.size() - 4));
    return list;
}
