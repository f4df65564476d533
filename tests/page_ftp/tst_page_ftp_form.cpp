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
    void read_without_answer_waits();
};

void TestPageFtpForm::read_on_entry()
{
    FtpPageRig r;
    QVERIFY(r.goToPage());
    QVERIFY(!r.rig.wizard().button(QWizard::NextButton)->isEnabled());
    QVERIFY(!r.widget<QWidget>("panel_code")->isVisible());
    QVERIFY(!r.widget<QWidget>("label_warning")->isVisible());
    QVERIFY(r.waitRead());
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
    QVERIFY(!r.rig.log().contains("oldpass"));
}

void TestPageFtpForm::send_button_follows_address_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty in the device") << "" << "" << "" << false;
    QTest::newRow("blanks typed") << "" << "   " << "   " << false;
    QTest::newRow("one letter between blanks") << "" << " a " << " a " << true;
    QTest::newRow("cleared by hand") << "10.0.0.1" << "" << "" << false;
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
    QLineEdit *field = r.field(name.toLatin1().constData());
    field->clear();
    QTest::keyClicks(field, QStringLiteral("a*b#c"));
    QCOMPARE(field->text(), QStringLiteral("abc"));
    QString withBreak = QStringLiteral("a\nb");
    int at = 0;
    QCOMPARE(field->validator()->validate(withBreak, at), QValidator::Invalid);
}

void TestPageFtpForm::demo_credentials_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("settings") << true << QStringList{"192.0.2.10", "demo", "demo!pw"} << true;
    QTest::newRow("built-in defaults") << false << QStringList{"", "4415", "kvz3261"} << false;
}

void TestPageFtpForm::demo_credentials()
{
    QFETCH(bool, configured);
    QFETCH(QStringList, expected);
    QFETCH(bool, enabled);
    QSettings settings(QStringLiteral("OrvelSafety"), QStringLiteral("OrvelKQInstaller"));
    settings.clear();
    if (configured) {
        settings.setValue("demo_ftp_address", expected[0]);
        settings.setValue("demo_ftp_user", expected[1]);
        settings.setValue("demo_ftp_password", expected[2]);
    }
    settings.sync();
    FtpPageRig r;
    QVERIFY(r.enterPage());
    QVERIFY(r.sendButton()->isEnabled());
    QTest::mouseClick(r.widget<QPushButton>("button_ftp_demo"), Qt::LeftButton);
    settings.clear();
    QCOMPARE(r.field("field_ip")->text(), expected[0]);
    QCOMPARE(r.field("field_username")->text(), expected[1]);
    QCOMPARE(r.field("field_password")->text(), expected[2]);
    QCOMPARE(r.sendButton()->isEnabled(), enabled);
    if (enabled)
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
    QVERIFY(QTest::qWaitFor([&] { return r.logCount("Entered state: ftp_start_prepare") == 1; }, 5000));
}

void TestPageFtpForm::allow_skip_keeps_next_enabled()
{
    FtpPageRig r;
    r.rig.wizard().allowSkip = true;
    QVERIFY(r.goToPage());
    QAbstractButton *next = r.rig.wizard().button(QWizard::NextButton);
    QVERIFY(next->isEnabled());
    QVERIFY(r.waitRead());
    r.fill(r.server.address(), r.server.user(), QStringLiteral("guess"));
    r.press();
    QVERIFY(QTest::qWaitFor([&] { return r.rig.log().contains("Entered final state: ftp_failure"); }, 15000));
    QVERIFY(r.statusPainted(Qt::red, QPalette::WindowText));
    QVERIFY(next->isEnabled());
}

// The read has no failure road: it waits, and the fields stay locked.
void TestPageFtpForm::read_without_answer_waits()
{
    FtpPageRig r;
    // Counted in this thread: the probe emits from its worker.
    int noReplies = 0;
    QObject counter;
    QObject::connect(r.probe.data(), &Probe::no_reply, &counter, [&noReplies] { ++noReplies; });
    r.dev.silenceNext(5);
    QVERIFY(r.goToPage());
    QTRY_COMPARE_WITH_TIMEOUT(noReplies, 1, 25000);
    QTest::qWait(500);
    QCOMPARE(r.bodies().size(), 5);
    QCOMPARE(r.count("?GPR5"), 5);
    QCOMPARE(r.status()->text(), QStringLiteral("Reading current FTP server IP..."));
    QCOMPARE(r.progress(), 0);
    QVERIFY(!r.widget<QWidget>("box_ftp_credentials")->isEnabled());
    QVERIFY(!r.widget<QWidget>("panel_ftp_credentials")->isEnabled());
}

QTEST_MAIN(TestPageFtpForm)
#include "tst_page_ftp_form.moc"
