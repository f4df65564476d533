#include "mobile_road.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

// A UC20 device whose SIM asks for its PIN: a wrong PIN, the right one, an
// SMS number, the modem started and its signal checked, the operator's
// access point proposed, written and set up as the modem's data context;
// then the correction asked for after a failed first connection.

using namespace road;

class TestPageMobilePin : public QObject
{
    Q_OBJECT

private slots:
    void wrong_then_right_pin_to_data_context();
};

void TestPageMobilePin::wrong_then_right_pin_to_data_context()
{
    WizardRig rig;
    devsim::DeviceState s;
    s.cellular = devsim::Cellular::UC20;
    s.simStatus = devsim::SimStatus::PinRequired;
    s.simPin = QStringLiteral("7391");
    s.imsi = QStringLiteral("294013456789012");   // two proposals of one name
    s.gpr[0] = QStringLiteral("stored.apn");
    s.gpr[1] = QStringLiteral("stored.user");
    devsim::SimDevice &dev = rig.addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    rig.answerNextBox(QMessageBox::Ok);
    QElapsedTimer road;
    road.start();
    PageMobileConf *page = open(rig, dev);
    QVERIFY(page);

    QVERIFY2(waitForLog(rig, entered("first_pin"), kToSimChecksMs), qPrintable(rig.log()));
    qInfo() << "PIN asked after" << road.elapsed() << "ms";
    // The box of a system that needs the cable plugged in again (this one).
    QCOMPARE(rig.lastBoxText, QStringLiteral("Please unplug and replug the USB cable"));
    QCOMPARE(bodies(dev), (QList<QByteArray>{"SCOMM*", "SREBOOT*", "?COM*", "$ATTAT+CPIN?*", "?CPIN*", "?CPIN*"}));
    QVERIFY(widget(page, "panel_pin")->isVisible());
    QVERIFY(!widget(page, "panel_puk")->isVisible());
    QCOMPARE(widget<QProgressBar>(page, "progress_modem_restart")->value(), 40);

    type(page, "field_pin_code", QStringLiteral("5862"));
    click(page, "button_unlock_sim");
    QVERIFY(!widget<QPushButton>(page, "button_unlock_sim")->isEnabled());
    QVERIFY2(waitForLog(rig, entered("wrong_pin"), kCodeAnswerMs), qPrintable(rig.log()));
    QCOMPARE(dev.state().pinAttempts, 2);
    QCOMPARE(progressText(page), QStringLiteral("Wrong PIN. Please insert the right PIN to unlock."));
    QVERIFY(widget<QPushButton>(page, "button_unlock_sim")->isEnabled());

    type(page, "field_pin_code", QStringLiteral("7391"));
    click(page, "button_unlock_sim");
    QVERIFY2(waitForLog(rig, entered("pin_sent"), kCodeAnswerMs), qPrintable(rig.log()));
    QVERIFY2(waitForLog(rig, entered("SMS_ask_number"), kToSmsStepMs), qPrintable(rig.log()));
    // The lock is removed with the PIN, then the SIM checks run again.
    QCOMPARE(heard(dev, "$ATTAT+CLCK=\"SC\",0,\"7391\"*"), 1);
    QVERIFY(!dev.state().simLockEnabled);
    QCOMPARE(dev.state().simStatus, devsim::SimStatus::Ready);
    QCOMPARE(rig.log().count(entered("conn_mode_checked")), 2);
    QVERIFY(widget(page, "Sms_line_edit")->isVisible());

    type(page, "Sms_line_edit", QStringLiteral("+393331234567"));
    click(page, "button_Load_Number");
    QVERIFY2(waitForLog(rig, enteredFinal("signal_checked"), kToSignalMs), qPrintable(rig.log()));
    qInfo() << "Modem ready after" << road.elapsed() << "ms";
    QCOMPARE(dev.state().smsNumber, QStringLiteral("+393331234567"));
    QVERIFY(dev.state().reportsEnabled);
    for (const char *body : {"SENR*", "$MDM1*", "?MDM*", "$ATTAT+CSQ*", "?CSQ*"})
        QCOMPARE(heard(dev, body), 1);
    QCOMPARE(progressText(page), QStringLiteral("The modem is ready and configured."));
    QCOMPARE(widget<QLabel>(page, "label_signal_warning")->text(), QString());

    // The read: the proposals of the SIM's operator replace the stored APN
    // (and its note); the stored user name and password come after them.
    QVERIFY2(waitForLog(rig, enteredFinal("password_read"), 10000), qPrintable(rig.log()));
    auto *combo = widget<QComboBox>(page, "APNComboBox");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("T-Mobile MK Internet"));
    QCOMPARE(widget<QLineEdit>(page, "field_apn")->text(), QString());
    QCOMPARE(widget<QLineEdit>(page, "field_username")->text(), QStringLiteral("stored.user"));
    QCOMPARE(widget<QLabel>(page, "label_3")->text(), QString());
    QVERIFY(widget(page, "panel_credentials")->isEnabled());
    QVERIFY(!page->isComplete());

    // The second proposal of the same name, then "Send parameters".
    combo->setCurrentIndex(1);
    click(page, "button_apn_credentials");
    QVERIFY2(waitForLog(rig, enteredFinal("connection_tested"), 20000), qPrintable(rig.log()));
    QVERIFY(page->isComplete());
    const devsim::DeviceState after = dev.state();
    QCOMPARE(after.gpr[0], QStringLiteral("internet"));
    QCOMPARE(after.gpr[1], QStringLiteral("internet"));
    QCOMPARE(after.gpr[2], QStringLiteral("t-mobile"));
    QCOMPARE(after.pdpApn, QStringLiteral("internet"));
    QCOMPARE(after.pdpUser, QStringLiteral("internet"));
    QCOMPARE(after.pdpPassword, QStringLiteral("t-mobile"));
    QVERIFY(after.pdpActive);
    const QList<QByteArray> wire = bodies(dev);
    const int written = wire.indexOf("SGPR2 t-mobile*");
    QVERIFY(written > 0);
    QCOMPARE(wire.mid(written - 2),
             (QList<QByteArray>{"SGPR0 internet*", "SGPR1 internet*", "SGPR2 t-mobile*", "$ATTAT+QIDEACT=1*",
                                "$ATTAT+QICSGP=1,1,\"internet\",\"internet\",\"t-mobile\",1*", "$ATTAT+QIACT=1*"}));

    // Sent back after a failed first connection: the correction text, and
    // Next waits for the parameters to be sent again.
    rig.wizard().require_conn_param_connection();
    QCOMPARE(widget<QLabel>(page, "label_top")->text(),
             QStringLiteral("It seems that you have provided incorrect parameters for mobile network access. Please "
                            "check and try again, contact your SIM provider if the problem persists."));
    QCOMPARE(progressText(page), QString());
    QVERIFY(!page->isComplete());
    QVERIFY(!rig.wizard().button(QWizard::NextButton)->isEnabled());
    type(page, "field_apn", QStringLiteral("other.apn"));
    click(page, "button_apn_credentials");
    QVERIFY2(waitForLog(rig, enteredFinal("connection_tested"), 20000, 2), qPrintable(rig.log()));
    QVERIFY(rig.wizard().button(QWizard::NextButton)->isEnabled());
    QCOMPARE(dev.state().pdpApn, QStringLiteral("other.apn"));

    // Codes and passwords went over the wire but never into the log.
    const QString log = rig.log();
    for (const char *secret : {"7391", "5862", "t-mobile"})
        QVERIFY2(!log.contains(QLatin1String(secret)), secret);
    QVERIFY(dev.received().contains("7391"));
}

QTEST_MAIN(TestPageMobilePin)
#include "tst_page_mobile_pin.moc"
