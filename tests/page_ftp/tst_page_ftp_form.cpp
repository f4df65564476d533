// The FTP page before a run: what it reads from the device on entry, what the
// technician can type, the demo credentials and the skip option.
#include "ftp_page_rig.h"

#include <QSettings>
#include <QValidator>
#include <QtTest>

class TestPageFtpForm : public QObject
{
    Q_OBJECT

private slots:
    void read_on_entry();
    void send_button_follows_address_data();
    void send_button_follows_address();
    void device_markers_cannot_be_typed_data();
    void device_markers_cannot_be_typed();
    void demo_credentials_data();
    void demo_credentials();
    void return_moves_through_the_fields();
    void allow_skip_keeps_next_enabled();
};

void TestPageFtpForm::read_on_entry()
{
    // Defaults: readyDevice() and connection page 7.
    FtpPageRig r;
    QVERIFY(r.goToPage());
    // Until the read has ended, Next stays disabled and the code panel and warning stay hidden.
    QVERIFY(!r.rig.wizard().button(QWizard::NextButton)->isEnabled());
    QVERIFY(!r.widget<QWidget>("panel_code")->isVisible());
    QVERIFY(!r.widget<QWidget>("label_warning")->isVisible());
    QVERIFY(r.waitRead());
    // Registers 5, 3 and 4 hold the address, user and password, read in that order, one command
    // each.
    QCOMPARE(r.bodies(), (QStringList{"?GPR5", "?GPR3", "?GPR4"}));
    QCOMPARE(r.field("field_ip")->text(), QStringLiteral("10.9.8.7"));
    QCOMPARE(r.field("field_username")->text(), QStringLiteral("olduser"));
    QCOMPARE(r.field("field_password")->text(), QStringLiteral("oldpass"));
    QCOMPARE(r.field("field_password")->echoMode(), QLineEdit::Password);
    QCOMPARE(r.status()->text(), QStringLiteral("Current configuration read."));
    QVERIFY(r.widget<QWidget>("box_ftp_credentials")->isEnabled());
    QVERIFY(r.sendButton()->isEnabled());
    QCOMPARE(r.rig.wizard().focusWidget(), r.field("field_ip"));
    QVERIFY(!r.page()->isComplete());
    // The password read from the device must never appear in the log.
    QVERIFY(!r.rig.log().contains("oldpass"));
}

void TestPageFtpForm::send_button_follows_address_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    // Send is enabled only when the address holds a non-blank character: "   " leaves it off and "
    // a " turns it on.
    QTest::newRow("empty in the device") << "" << "" << "" << false;
    QTest::newRow("blanks typed") << "" << "   " << "   " << false;
    QTest::newRow("one letter between blanks") << "" << " a " << " a " << true;
    QTest::newRow("cleared by hand") << "10.0.0.1" << "" << "" << false;
    // The field keeps 16 characters, so the 17th typed character, "2", is dropped.
    QTest::newRow("17 characters typed") << "" << "192.168.100.200:2" << "192.168.100.200:" << true;
}

void TestPageFtpForm::send_button_follows_address()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    devsim::DeviceState s = FtpPageRig::readyDevice();
    s.gpr[5] = stored;
    FtpPageRig r(s);
    QVERIFY(r.enterPage());
    QLineEdit *ip = r.field("field_ip");
    // Cleared only when the device had an address, so the typed text replaces it rather than being
    // appended.
    if (!stored.isEmpty())
        ip->clear();
    QTest::keyClicks(ip, typed);
    QCOMPARE(ip->text(), shown);
    QCOMPARE(r.sendButton()->isEnabled(), enabled);
}

void TestPageFtpForm::device_markers_cannot_be_typed_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("address") << "field_ip";
    QTest::newRow("user") << "field_username";
    QTest::newRow("password") << "field_password";
}

void TestPageFtpForm::device_markers_cannot_be_typed()
{
    QFETCH(QString, name);
    FtpPageRig r;
    QVERIFY(r.enterPage());
    // The temporary QByteArray lives until the end of the full expression, which outlasts the call
    // to findChild.
    QLineEdit *field = r.field(name.toLatin1().constData());
    field->clear();
    // '*' and '#' are dropped as they are typed, so "a*b#c" shows "abc".
    QTest::keyClicks(field, QStringLiteral("a*b#c"));
    QCOMPARE(field->text(), QStringLiteral("abc"));
    QString withBreak = QStringLiteral("a\nb");
    int at = 0;
    // A line break is checked through the validator directly; validate needs a modifiable string
    // and a position.
    QCOMPARE(field->validator()->validate(withBreak, at), QValidator::Invalid);
}

void TestPageFtpForm::demo_credentials_data()
{
    QTest::addColumn<QString>("address");  // demo_ftp_address; null: not set
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("offered");
    // The address the test types, then the user and password read from the device, which is what
    // the fields hold when no demo server fills them.
    const QStringList typed{"198.51.100.7", "olduser", "oldpass"};
    QTest::newRow("demo server set") << "192.0.2.10" << QStringList{"192.0.2.10", "demo", "demo!pw"} << true;
    QTest::newRow("no demo server") << QString() << typed << false;
    // An address of blanks counts as not set.
    QTest::newRow("blank demo address") << "  " << typed << false;
}

// The demo button fills the three fields from the settings; without a demo
// server it is disabled, says which setting it needs, and the address typed
// stays.
void TestPageFtpForm::demo_credentials()
{
    QFETCH(QString, address);
    QFETCH(QStringList, expected);
    QFETCH(bool, offered);
    QSettings settings(QStringLiteral("OrvelSafety"), QStringLiteral("OrvelKQInstaller"));
    settings.clear();
    if (!address.isNull()) {
        settings.setValue("demo_ftp_address", address);
        settings.setValue("demo_ftp_user", "demo");
        settings.setValue("demo_ftp_password", "demo!pw");
    }
    settings.sync();
    FtpPageRig r;
    QVERIFY(r.enterPage());
    QLineEdit *ip = r.field("field_ip");
    ip->clear();
    QTest::keyClicks(ip, QStringLiteral("198.51.100.7"));
    auto *demo = r.widget<QPushButton>("button_ftp_demo");
    QCOMPARE(demo->isEnabled(), offered);
    // The tooltip names the setting only when the button is disabled.
    QCOMPARE(demo->toolTip().contains(QLatin1String("demo_ftp_address")), !offered);
    // A click on a disabled button does nothing, so the direct call below tests the method itself.
    QTest::mouseClick(demo, Qt::LeftButton);
    // Called however it is reached, it clears nothing either.
    if (!offered)
        r.page()->set_demo_credentials();
    settings.clear();
    QCOMPARE(r.field("field_ip")->text(), expected[0]);
    QCOMPARE(r.field("field_username")->text(), expected[1]);
    QCOMPARE(r.field("field_password")->text(), expected[2]);
    // Every row leaves a non-blank address in the field, so send stays enabled either way.
    QVERIFY(r.sendButton()->isEnabled());
    if (offered)
        QCOMPARE(r.rig.wizard().focusWidget(), r.sendButton());
}

void TestPageFtpForm::return_moves_through_the_fields()
{
    FtpPageRig r;
    QVERIFY(r.enterPage());
    QTest::keyClick(r.field("field_ip"), Qt::Key_Return);
    QCOMPARE(r.rig.wizard().focusWidget(), r.field("field_username"));
    QTest::keyClick(r.field("field_username"), Qt::Key_Return);
    QCOMPARE(r.rig.wizard().focusWidget(), r.field("field_password"));
    // Return in the password field presses the send button.
    QTest::keyClick(r.field("field_password"), Qt::Key_Return);
    // The run's first state must be logged exactly once, so a single Return starts a single run.
    QVERIFY(QTest::qWaitFor([&] { return r.logCount("Entered state: ftp_start_prepare") == 1; }, 5000));
}

void TestPageFtpForm::allow_skip_keeps_next_enabled()
{
    FtpPageRig r;
    // Set before the page is entered, so Next is already enabled during the read.
    r.rig.wizard().allowSkip = true;
    QVERIFY(r.goToPage());
    QAbstractButton *next = r.rig.wizard().button(QWizard::NextButton);
    QVERIFY(next->isEnabled());
    QVERIFY(r.waitRead());
    // The wrong password "guess" makes the run end in ftp_failure.
    r.fill(r.server.address(), r.server.user(), QStringLiteral("guess"));
    r.press();
    QVERIFY(QTest::qWaitFor([&] { return r.rig.log().contains("Entered final state: ftp_failure"); }, 15000));
    // A failed run paints the status red and still leaves Next enabled.
    QVERIFY(r.statusPainted(Qt::red, QPalette::WindowText));
    QVERIFY(next->isEnabled());
}

QTEST_MAIN(TestPageFtpForm)
#include "tst_page_ftp_form.moc"
