#include "mobile_road.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// A TC63i device whose SIM asks for its PUK, with a weak signal: PUK and a
// new PIN, the new PIN used to remove the lock, a refused SMS number and then
// none, the low-signal warning, and a write without data-context commands.

using namespace road;

class TestPageMobilePuk : public QObject
{
    Q_OBJECT

private slots:
    void puk_to_tc63i_write_with_low_signal();
};

void TestPageMobilePuk::puk_to_tc63i_write_with_low_signal()
{
    WizardRig rig;
    devsim::DeviceState s;
    s.cellular = devsim::Cellular::TC63i;
    s.simStatus = devsim::SimStatus::PukRequired;
    s.simPuk = QStringLiteral("80461537");
    s.csqRssi = 5;
    s.imsi = QStringLiteral("270771234567890");   // Tango, Luxembourg
    devsim::SimDevice &dev = rig.addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    PageMobileConf *page = open(rig, dev);
    QVERIFY(page);

    QVERIFY2(waitForLog(rig, entered("first_puk"), kToSimChecksMs), qPrintable(rig.log()));
    QVERIFY(widget(page, "panel_puk")->isVisible());
    QVERIFY(!widget(page, "panel_pin")->isVisible());
    QCOMPARE(progressText(page),
             QStringLiteral("No more PIN attempts allowed. Please provide the correct PUK code to setup a new PIN."));
    type(page, "field_puk_code", QStringLiteral("80461537"));
    QVERIFY(!widget<QPushButton>(page, "button_unlock_puk")->isEnabled());
    type(page, "field_new_pin_code", QStringLiteral("6284"));
    click(page, "button_unlock_puk");
    QVERIFY2(waitForLog(rig, entered("pin_sent"), kCodeAnswerMs), qPrintable(rig.log()));
    QVERIFY2(waitForLog(rig, entered("SMS_ask_number"), kToSmsStepMs), qPrintable(rig.log()));
    // The new PIN, not the PUK, removes the lock.
    QCOMPARE(heard(dev, "$ATTAT+CPIN=80461537,6284*"), 1);
    QCOMPARE(heard(dev, "$ATTAT+CLCK=\"SC\",0,\"6284\"*"), 1);
    QCOMPARE(dev.state().simPin, QStringLiteral("6284"));
    QVERIFY(!dev.state().simLockEnabled);

    // A garbled number stays with the technician; no number is sent as none.
    type(page, "Sms_line_edit", QStringLiteral("+39 333"));
    click(page, "button_Load_Number");
    QVERIFY(widget(page, "ErrorSMS_Label")->isVisible());
    QTest::qWait(500);
    QVERIFY(!bodies(dev).last().startsWith("STDS0"));
    type(page, "Sms_line_edit", QString());
    click(page, "button_Load_Number");
    QVERIFY2(waitForLog(rig, enteredFinal("signal_checked"), kToSignalMs), qPrintable(rig.log()));
    QCOMPARE(heard(dev, "STDS0 0000000*"), 1);
    QCOMPARE(heard(dev, "SENR*"), 0);
    QCOMPARE(dev.state().smsNumber, QString());
    const QString warning =
        QStringLiteral("Detected low signal strength. If you proceed, the FTP communication could fail.");
    QCOMPARE(widget<QLabel>(page, "label_signal_warning")->text(), warning);

    QVERIFY2(waitForLog(rig, enteredFinal("password_read"), 10000), qPrintable(rig.log()));
    auto *combo = widget<QComboBox>(page, "APNComboBox");
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), QStringLiteral("Tango WAP"));
    // The stored (empty) user name and password came after the proposal.
    QCOMPARE(widget<QLineEdit>(page, "field_apn")->text(), QStringLiteral("internet"));
    QCOMPARE(widget<QLineEdit>(page, "field_username")->text(), QString());
    type(page, "field_username", QStringLiteral("tango"));
    type(page, "field_password", QStringLiteral("tango-pw"));
    click(page, "button_apn_credentials");
    QVERIFY2(waitForLog(rig, enteredFinal("connection_tested"), 20000), qPrintable(rig.log()));
    QVERIFY(rig.log().contains(entered("TC63i_connect")));
    QVERIFY(page->isComplete());
    QCOMPARE(bodies(dev).mid(bodies(dev).indexOf("SGPR0 internet*")),
             (QList<QByteArray>{"SGPR0 internet*", "SGPR1 tango*", "SGPR2 tango-pw*"}));
    QCOMPARE(dev.state().gpr[2], QStringLiteral("tango-pw"));
    QCOMPARE(widget<QLabel>(page, "label_signal_warning")->text(), warning);

    const QString log = rig.log();
    for (const char *secret : {"80461537", "6284", "tango-pw"})
        QVERIFY2(!log.contains(QLatin1String(secret)), secret);
}

QTEST_MAIN(TestPageMobilePuk)
#include "tst_page_mobile_puk.moc"
