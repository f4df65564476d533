/*
 * Checks the security page (id 9): pressing the Send button runs a chain that first sets the
 * device password (an SPSW frame) and then sets register hiding (an SHFTP frame). Next stays
 * disabled until both steps are acknowledged. The tests cover presets, typed passwords, masking of
 * the password in the log, Return key behaviour, a refused step, and moving back and forward.
 * Because a stored password setting would change the field's preset, cleanup removes that setting
 * after every test.
 */
#include "page_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace {

const int kSecurityPage = 9;
const int kWait = 10000;

// Widgets are looked up by object name on the security page only.
template <class Widget>
Widget *widget(WizardRig &rig, const char *name)
{
    return rig.wizard().page(kSecurityPage)->findChild<Widget *>(QLatin1String(name));
}

QAbstractButton *nextButton(WizardRig &rig)
{
    return rig.wizard().button(QWizard::NextButton);
}

void pressSend(WizardRig &rig)
{
    QTest::mouseClick(widget<QPushButton>(rig, "button_protect"), Qt::LeftButton);
}

// The frame words of the two chain steps, used to pick the chain's frames out of everything the
// device received.
const QByteArrayList kChainWords = {"SPSW", "SHFTP"};

} // namespace

class TestPageSecurityConf : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void send_sets_password_then_hiding_data();
    void send_sets_password_then_hiding();
    void return_moves_focus_only();
    void refused_password_stops_chain();
    void back_and_forward_sends_once();
    void leaving_mid_chain_sends_nothing_more();
};

// Qt runs this after every data row, so a password stored by one row cannot preset the field of
// the next.
void TestPageSecurityConf::cleanup()
{
    QSettings(QStringLiteral("OrvelSafety"), QStringLiteral("OrvelKQInstaller")).remove(QStringLiteral("device_password"));
}

void TestPageSecurityConf::send_sets_password_then_hiding_data()
{
    QTest::addColumn<QString>("setting");    // device_password; empty: none
    QTest::addColumn<bool>("retype");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<QString>("password");   // what the device holds afterwards

    // Without a setting and without retyping, the field's own preset "TOMBRAX" is sent. The second
    // row shows that a stored setting replaces that preset. The fourth row shows that '*' and '#',
    // the characters that end and start a frame, are dropped as they are typed. An empty field
    // still sends SPSW with no password.
    QTest::newRow("preset, shown") << QString() << false << QString() << false << "TOMBRAX";
    QTest::newRow("preset from the setting, hidden") << "Vetta-2024" << false << QString() << true << "Vetta-2024";
    QTest::newRow("typed with a blank, hidden") << QString() << true << "Quarzo 7319" << true << "Quarzo 7319";
    QTest::newRow("markers cannot be typed") << QString() << true << "Ve*tt#a1" << false << "Vetta1";
    QTest::newRow("empty") << QString() << true << QString() << false << QString();
}

void TestPageSecurityConf::send_sets_password_then_hiding()
{
    QFETCH(QString, setting);
    QFETCH(bool, retype);
    QFETCH(QString, typed);
    QFETCH(bool, hide);
    QFETCH(QString, password);

    if (!setting.isEmpty())
        QSettings(QStringLiteral("OrvelSafety"), QStringLiteral("OrvelKQInstaller"))
            .setValue(QStringLiteral("device_password"), setting);
    WizardRig rig;
    devsim::DeviceState state;
    state.password = QStringLiteral("OLD-PASSWORD");
    // The device starts with the opposite of the wanted hiding state, so the SHFTP write always
    // changes it.
    state.registersHidden = !hide;
    QVERIFY(selectNew(rig, state));
    rig.showPage(kSecurityPage);
    QVERIFY(!nextButton(rig)->isEnabled());

    auto *field = widget<QLineEdit>(rig, "field_pwd");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QVERIFY(field->isClearButtonEnabled());
    // The whole field is cleared before typing, so the preset does not stay in front of the new
    // text.
    if (retype) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
    }
    if (hide)
        clickIndicator(widget<QCheckBox>(rig, "check_hide_params"));
    pressSend(rig);

    QTRY_VERIFY_WITH_TIMEOUT(nextButton(rig)->isEnabled(), kWait);
    QCOMPARE(rig.device().state().password, password);
    QCOMPARE(rig.device().state().registersHidden, hide);
    // For example, "Quarzo 7319" with hiding on gives "#BM SPSW Quarzo 7319*" and then
    // "#BMSHFTP1*", in that order.
    const QByteArrayList expected = {"#BM SPSW " + password.toUtf8() + "*",
                                     QByteArray("#BMSHFTP") + (hide ? "1" : "0") + "*"};
    QCOMPARE(framesWith(rig.device(), kChainWords), expected);

    const QString log = rig.log();
    QVERIFY(log.contains(QStringLiteral("SPSW ***")));
    // This is skipped for an empty password, since every string contains the empty string.
    if (!password.isEmpty())
        QVERIFY2(!log.contains(password), "the password is in the log in clear");
}

void TestPageSecurityConf::return_moves_focus_only()
{
    WizardRig rig;
    QVERIFY(selectNew(rig));
    rig.showPage(kSecurityPage);
    // The window must be active for the focus checks to hold.
    rig.wizard().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.wizard()));
    auto *field = widget<QLineEdit>(rig, "field_pwd");
    auto *check = widget<QCheckBox>(rig, "check_hide_params");

    field->setFocus();
    // Return in the field only moves the focus to the hide checkbox; it does not start the chain.
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(check->hasFocus());
    QVERIFY(framesWith(rig.device(), kChainWords).isEmpty());

    // Once the page is complete, Return still only moves the focus.
    pressSend(rig);
    QTRY_VERIFY_WITH_TIMEOUT(nextButton(rig)->isEnabled(), kWait);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(check->hasFocus());
    QCOMPARE(rig.wizard().currentId(), kSecurityPage);
    // Still a single SPSW, the one sent by the press.
    QCOMPARE(framesWith(rig.device(), {"SPSW"}).size(), 1);
}

void TestPageSecurityConf::refused_password_stops_chain()
{
    WizardRig rig;
    const QSharedPointer<Probe> probe = selectNew(rig);
    QVERIFY(probe);
    rig.showPage(kSecurityPage);
    // Refusing the next three answers makes the password step give up before SHFTP is ever sent.
    rig.device().rejectNext(3);
    // Connected before the press, so the give-up signal is not missed.
    DeviceSignal given_up(*probe, &Probe::unexpected_reply);
    pressSend(rig);
    QVERIFY(given_up.wait(kWait));
    QVERIFY(settle(*probe));
    QVERIFY(framesWith(rig.device(), {"SHFTP"}).isEmpty());
    QVERIFY(!nextButton(rig)->isEnabled());

    // Another press runs the whole chain.
    pressSend(rig);
    QTRY_VERIFY_WITH_TIMEOUT(nextButton(rig)->isEnabled(), kWait);
    QCOMPARE(framesWith(rig.device(), {"SHFTP"}).size(), 1);
}

void TestPageSecurityConf::back_and_forward_sends_once()
{
    WizardRig rig;
    const QSharedPointer<Probe> probe = selectNew(rig);
    QVERIFY(probe);
    rig.showPage(8);
    // The page is entered twice (Next, Back, Next); entering it sends nothing, so only the later
    // press produces frames.
    for (int i = 0; i < 2; ++i) {
        rig.wizard().next();
        QCOMPARE(rig.wizard().currentId(), kSecurityPage);
        if (i == 0)
            rig.wizard().back();
    }
    pressSend(rig);
    QTRY_VERIFY_WITH_TIMEOUT(nextButton(rig)->isEnabled(), kWait);
    QVERIFY(settle(*probe));
    // One SPSW and one SHFTP.
    QCOMPARE(framesWith(rig.device(), kChainWords).size(), 2);
}

void TestPageSecurityConf::leaving_mid_chain_sends_nothing_more()
{
    WizardRig rig;
    devsim::DeviceState state;
    // A one-second reply delay leaves time to leave the page between the send and the answer.
    state.replyLatencyMs = 1000;
    const QSharedPointer<Probe> probe = selectNew(rig, state);
    QVERIFY(probe);
    rig.showPage(8);
    rig.wizard().next();
    // Connected before the press, so the acknowledgement is caught even though it arrives after
    // the page is left.
    DeviceSignal acknowledged(*probe, &Probe::security__password_changed);
    pressSend(rig);
    // Left while the device holds the password and has not answered yet (a
    // command still queued is dropped as the page is left).
    QVERIFY(rig.device().waitForReceived("SPSW", kWait));
    rig.wizard().back();
    QVERIFY(acknowledged.wait(kWait));
    QVERIFY(settle(*probe));
    // Only the SPSW frame; SHFTP is never sent once the page is left.
    QCOMPARE(framesWith(rig.device(), kChainWords).size(), 1);
}

QTEST_MAIN(TestPageSecurityConf)
#include "tst_page_security_conf.moc"
