#include "road_rig.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

// Road 3: a QTR-4417-01 goes from its clock straight to the Wi-Fi page. The
// technician types a wrong network password, so the device's first connection
// to the FTP server fails and the wizard sends the technician back to the
// Wi-Fi page; with the password put right there the second run succeeds, and
// the road ends with the password set, the registers hidden and the alarms the
// device had.
class TestRoad3 : public QObject
{
    Q_OBJECT

private slots:
    void wrong_wifi_password_corrected();
};

namespace {

const QString kSsid = QStringLiteral("Plant-AP");
const QString kRightKey = QStringLiteral("Wlan-Right-5521");
const QString kWrongKey = QStringLiteral("Wlan-Wrong-5512");
const QString kDevicePassword = QStringLiteral("Ghiaia-2290");

devsim::DeviceState road3Device()
{
    devsim::DeviceState s;
    s.model = QStringLiteral("QTR-4417-01");
    s.serial = QStringLiteral("1417003301");   // not 0: the clock page leads to Wi-Fi
    s.alarmMask = 0x1B6D;
    s.clockOffsetSeconds = 3 * 3600 + 17;
    s.mode = devsim::ConnectionMode::Mobile;    // the Wi-Fi page switches it
    s.radioBootQueries = 1;
    s.gpr = {QStringLiteral("apn.old"), QStringLiteral("apnuser"), QStringLiteral("apnpass"),
             QStringLiteral("olduser"), QStringLiteral("oldpass"), QStringLiteral("10.9.8.7"),
             QStringLiteral("Old-AP"), QStringLiteral("old-wlan-key"), QStringLiteral("10.0.0.5"),
             QStringLiteral("4000")};
    return s;
}

// The plant's access point: it lets the module in only with its own name and
// password, whatever the device's registers hold at the moment.
class AccessPoint
{
public:
    explicit AccessPoint(devsim::SimDevice &dev)
    {
        QObject::connect(&poll, &QTimer::timeout, [&dev] {
            dev.modify([](devsim::DeviceState &st) {
                st.wifiAssoc = st.gpr[6] == kSsid ? QStringLiteral("OK") : QStringLiteral("FAIL");
                st.wifiAuth = st.gpr[7] == kRightKey ? QStringLiteral("OK") : QStringLiteral("FAIL");
            });
        });
        poll.start(20);
    }

private:
    QTimer poll;
};

} // namespace

void TestRoad3::wrong_wifi_password_corrected()
{
    RoadRig road;
    QVERIFY2(road.server.isRunning(), qPrintable(road.server.errors()));
    devsim::SimDevice &dev = road.addDevice(road3Device());
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    AccessPoint plant(dev);
    const auto fail = [&road] { return road.failure + QStringLiteral("\n") + road.rig.log().right(3000); };

    RoadRig::WifiInput wifi{kSsid, kWrongKey, QStringLiteral("192.168.10.20"), QStringLiteral("5000")};
    QVERIFY2(road.welcome() && road.search(dev) && road.clock(), qPrintable(fail()));
    QCOMPARE(road.rig.wizard().currentId(), int(RoadRig::Wifi));
    QVERIFY2(road.wifi(wifi), qPrintable(fail()));

    // The run fails on the device's side and the technician is back on the Wi-Fi page.
    QVERIFY2(road.ftpFails(RoadRig::Wifi), qPrintable(fail()));
    QCOMPARE(dev.ftpResult(), devsim::FtpResult::Failed);
    QCOMPARE(dev.ftpCodes().last(), 4660);
    QCOMPARE(dev.state().gpr[7], kWrongKey);
    QVERIFY(!road.rig.page(RoadRig::Wifi)->isComplete());
    QVERIFY(!road.rig.wizard().button(QWizard::NextButton)->isEnabled());
    QVERIFY(road.widget<QLabel>(RoadRig::Wifi, "label_top")->text().startsWith(
        QStringLiteral("It seems that you have provided incorrect parameters for WiFi network access.")));

    // Put right where the wizard sent the technician; the run succeeds.
    wifi.password = kRightKey;
    QVERIFY2(road.wifiWrite(wifi) && road.ftp() && road.security(kDevicePassword, true) && road.end(),
             qPrintable(fail()));
    road.report(QStringLiteral("road 3"));

    devsim::DeviceState expected = road3Device();
    expected.gpr[3] = road.server.user();
    expected.gpr[4] = road.server.password();
    expected.gpr[5] = road.server.address();
    expected.gpr[6] = kSsid;
    expected.gpr[7] = kRightKey;
    expected.gpr[8] = wifi.ip;
    expected.gpr[9] = wifi.port;
    expected.password = kDevicePassword;
    expected.registersHidden = true;
    road.checkDevice(dev, expected);
    QCOMPARE(dev.state().mode, devsim::ConnectionMode::Wifi);
    road.checkServerFiles(dev);
    road.addSecret(kWrongKey);
    road.checkLog({1, 2, 4, 7, 8, 7, 8, 9, 10},
                  {"conn_mode_checked", "port_read", "modem_off", "port_written", "signal_checked", "password_read",
                   "connection_failed", "connection_succeded", "modem_disabled"});
}

QTEST_MAIN(TestRoad3)
#include "tst_road_3.moc"
