/*
 * Runs one Wi-Fi page visit through test functions that build on each other's state. initTestCase
 * enters the page against a device whose registers hold values longer than the fields accept, and
 * every later slot inspects or edits that same page. QtTest runs private slots in declaration
 * order, so values_read_cut sees the fresh read and return_chain_writes_values_cut records
 * afterWrite for the disabled-button slot. correction_request relies on the page still being
 * complete after the edits made by button_rule. Truncation is checked in the widgets, in the
 * frames the device hears and in its registers.
 */
#include "wifi_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Longer than the fields: 40, 70, 19 and 7 characters.
const QString kLongSsid = QStringLiteral("Warehouse-North-Building-7-Floor-2-Guest");
// Sixty 'p' characters and ten digits: the first 20 characters are all 'p', which the log check
// below relies on.
const QString kLongPassword = QString(60, QLatin1Char('p')) + QStringLiteral("0123456789");
const QString kLongIp = QStringLiteral("192.168.100.200.123");
// The port field keeps 5 characters, so "50001" is what the read shows and what the write sends.
const QString kLongPort = QStringLiteral("5000123");

} // namespace

// One visit to a device whose values do not fit the fields; the test
// functions run in order on it: the read, a write started with Return, the
// button rule, Return on a disabled button, the correction request.
class TestPageWifiFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void values_read_cut();
    void return_chain_writes_values_cut();
    void button_rule_data();
    void button_rule();
    void return_with_button_disabled_sends_nothing();
    void correction_request();
    void cleanupTestCase();

private:
    // Held by pointer so the fixture is built in initTestCase and ended in cleanupTestCase, with
    // every slot in between using the same page and device.
    std::unique_ptr<WifiFixture> fx;
    // Size of the command list once the write has ended. It stays 0 if that slot stops early, and
    // then the later comparison sees every command heard.
    int afterWrite = 0;
};

void TestPageWifiFields::initTestCase()
{
    devsim::DeviceState state = WifiFixture::device(kLongSsid, kLongPassword, kLongIp, kLongPort);
    state.radioBootQueries = 0; // on at the first status query
    fx = std::make_unique<WifiFixture>(state);
    // A failed check in initTestCase makes QtTest skip every other slot, since none of them has a
    // page to work on.
    QVERIFY(fx->enter());
    QVERIFY(fx->waitForRead());
}

void TestPageWifiFields::values_read_cut()
{
    // The read stores each register cut to its field's length: 32, 64, 15 and 5 characters.
    QCOMPARE(fx->field("field_ssid")->text(), kLongSsid.left(32));
    QCOMPARE(fx->field("field_pwd")->text(), kLongPassword.left(64));
    QCOMPARE(fx->field("field_ip_addr")->text(), kLongIp.left(15));
    QCOMPARE(fx->field("field_tcp_port")->text(), kLongPort.left(5));
    // Read values enable the button without any typing.
    QVERIFY(fx->widget<QPushButton>("button_wifi_params")->isEnabled());
    QCOMPARE(fx->rig.wizard().focusWidget(), fx->field("field_ssid"));
    QCOMPARE(fx->field("field_pwd")->echoMode(), QLineEdit::Password);
}

void TestPageWifiFields::return_chain_writes_values_cut()
{
    const int read = fx->commands().size();
    // Return in each of the first three fields moves focus on to the next one. Return in the port
    // field starts the write, because the read values left the button enabled.
    const char *chain[] = {"field_ssid", "field_pwd", "field_ip_addr", "field_tcp_port"};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(fx->field(chain[i]), Qt::Key_Return);
        QCOMPARE(fx->rig.wizard().focusWidget(), fx->field(chain[i + 1]));
    }
    QTest::keyClick(fx->field("field_tcp_port"), Qt::Key_Return);

    // 20 s for the wait after the module switch-off, 15 s for the single status query, and 10 s to
    // spare.
    QTRY_VERIFY_WITH_TIMEOUT(fx->page->isComplete(), 20000 + 15000 + 10000);
    // A single status query ends the list, because radioBootQueries is 0 and the module reports on
    // at once.
    QCOMPARE(fx->commands(read), QList<QByteArray>({"#BM$MDM0*", "#BMSGPR6 " + kLongSsid.left(32).toUtf8() + "*",
                                                    "#BMSGPR7 " + kLongPassword.left(64).toUtf8() + "*",
                                                    "#BMSGPR8 " + kLongIp.left(15).toUtf8() + "*",
                                                    "#BMSGPR9 " + kLongPort.left(5).toUtf8() + "*", "#BMSWIFI*",
                                                    "#BM?MDM*"}));
    const devsim::DeviceState s = fx->dev.state();
    QCOMPARE(s.gpr[6], kLongSsid.left(32));
    QCOMPARE(s.gpr[7], kLongPassword.left(64));
    QCOMPARE(s.gpr[8], kLongIp.left(15));
    QCOMPARE(s.gpr[9], kLongPort.left(5));

    // Neither the password read nor the one written is in the log in clear.
    const QString log = fx->rig.log();
    // The written password appears masked. None of the first 20 characters, all 'p', may appear,
    // which excludes a clear copy of the read password and of the written one, since both begin
    // with them.
    QVERIFY2(log.contains(QStringLiteral("SGPR7 ***")), qPrintable(log));
    QVERIFY(!log.contains(kLongPassword.left(20)));
    afterWrite = fx->commands().size();
}

// Each row gives the four field texts and the expected button state. SSID, address and port must
// each hold more than blanks, the password may be empty, and padding around a value does not
// matter.
void TestPageWifiFields::button_rule_data()
{
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all given") << "Lab" << "pw" << "10.0.0.9" << "5000" << true;
    QTest::newRow("no password") << "Lab" << "" << "10.0.0.9" << "5000" << true;
    QTest::newRow("padded values") << " Lab " << "" << " 10.0.0.9" << "5000 " << true;
    QTest::newRow("no ssid") << "" << "pw" << "10.0.0.9" << "5000" << false;
    QTest::newRow("blank ssid") << "   " << "pw" << "10.0.0.9" << "5000" << false;
    QTest::newRow("blank ip") << "Lab" << "pw" << " " << "5000" << false;
    QTest::newRow("no port") << "Lab" << "pw" << "10.0.0.9" << "" << false;
    QTest::newRow("blank port") << "Lab" << "pw" << "10.0.0.9" << "  " << false;
}

void TestPageWifiFields::button_rule()
{
    QFETCH(QString, ssid);
    QFETCH(QString, password);
    QFETCH(QString, ip);
    QFETCH(QString, port);
    QFETCH(bool, enabled);
    // From the opposite state, so that each row has to change the button.
    const QString opposite = enabled ? QString() : QStringLiteral("x");
    for (const char *name : {"field_ssid", "field_pwd", "field_ip_addr", "field_tcp_port"})
        fx->field(name)->setText(opposite);
    QCOMPARE(fx->widget<QPushButton>("button_wifi_params")->isEnabled(), !enabled);
    fx->field("field_ssid")->setText(ssid);
    fx->field("field_pwd")->setText(password);
    fx->field("field_ip_addr")->setText(ip);
    fx->field("field_tcp_port")->setText(port);
    QCOMPARE(fx->widget<QPushButton>("button_wifi_params")->isEnabled(), enabled);
}

void TestPageWifiFields::return_with_button_disabled_sends_nothing()
{
    fx->field("field_tcp_port")->clear();
    QVERIFY(!fx->widget<QPushButton>("button_wifi_params")->isEnabled());
    QTest::keyClick(fx->field("field_tcp_port"), Qt::Key_Return);
    // Gives any write that wrongly started a second to reach the device before the command list is
    // compared.
    QTest::qWait(1000);
    QCOMPARE(fx->commands(afterWrite), QList<QByteArray>());
    // The status still comes from the earlier write: neither the setText edits of button_rule nor
    // this Return changed it.
    QCOMPARE(fx->status(), QStringLiteral("WiFi configuration completed."));
}

void TestPageWifiFields::correction_request()
{
    QVERIFY(fx->page->isComplete());
    // The request replaces the top label, clears the status and withdraws completion, so Next goes
    // disabled even though the write succeeded.
    fx->rig.wizard().require_conn_param_connection();
    QCOMPARE(fx->widget<QLabel>("label_top")->text(),
             QStringLiteral("It seems that you have provided incorrect parameters for WiFi network access. Please "
                            "check and try again, contact your network admin if the problem persists."));
    QCOMPARE(fx->status(), QString());
    QVERIFY(!fx->page->isComplete());
    QVERIFY(!fx->nextEnabled());
}

void TestPageWifiFields::cleanupTestCase()
{
    // Ends the shared visit after the last slot, so its teardown happens within the test run.
    fx.reset();
}

QTEST_MAIN(TestPageWifiFields)
#include "tst_page_wifi_fields.moc"
