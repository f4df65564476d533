#include "device_fault.h"
#include "page_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

const int kSecurityPage = 9;
const int kWait = 10000;
const QString kNoAnswer = QStringLiteral("The area monitor does not answer. Check its USB cable, then try again.");
const QString kWrongAnswer = QStringLiteral("The area monitor gave an unexpected answer. Please try again.");
// One wait of 2 to 3 s for an answer; a refused answer is retried at once.
const int kAnswerWaitMs = 3000;
const int kMarginMs = 1000;

template <class Widget>
Widget *widget(WizardRig &rig, const char *name)
{
    return rig.wizard().page(kSecurityPage)->findChild<Widget *>(QLatin1String(name));
}

} // namespace

// The device stops answering, or refuses, at one step of Send's chain: the
// page says so within the driver's own retry time and gives Send back;
// pressed again once the device answers, Send sets both.
class TestPageSecurityStalls : public QObject
{
    Q_OBJECT

private slots:
    void stalled_step_data();
    void stalled_step();
};

void TestPageSecurityStalls::stalled_step_data()
{
    QTest::addColumn<QByteArray>("armOn"); // the device's answer after which the fault begins; empty: at once
    QTest::addColumn<bool>("silent");      // no answer at all, or a refusal
    QTest::addColumn<int>("sends");        // how often the driver sends the step's command
    QTest::addColumn<QString>("password"); // what the device holds after the stall

    QTest::newRow("password silent") << QByteArray() << true << 1 << "OLD-PASSWORD";
    QTest::newRow("hiding silent") << QByteArray("security__password_changed()") << true << 5 << "Nuova 42";
    QTest::newRow("password refused") << QByteArray() << false << 3 << "OLD-PASSWORD";
    QTest::newRow("hiding refused") << QByteArray("security__password_changed()") << false << 3 << "Nuova 42";
}

void TestPageSecurityStalls::stalled_step()
{
    QFETCH(QByteArray, armOn);
    QFETCH(bool, silent);
    QFETCH(int, sends);
    QFETCH(QString, password);

    WizardRig rig;
    devsim::DeviceState state;
    state.password = QStringLiteral("OLD-PASSWORD");
    state.registersHidden = false;
    const QSharedPointer<Probe> probe = selectNew(rig, state);
    QVERIFY(probe);
    // Reached with Next, so that Back leads somewhere.
    rig.showPageBefore(kSecurityPage);
    rig.wizard().next();
    QCOMPARE(rig.wizard().currentId(), kSecurityPage);

    auto *field = widget<QLineEdit>(rig, "field_pwd");
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QStringLiteral("Nuova 42"));
    clickIndicator(widget<QCheckBox>(rig, "check_hide_params"));

    const std::function<void()> fault = [&rig, silent, sends] {
        if (silent)
            rig.device().silenceNext(sends);
        else
            rig.device().rejectNext(sends);
    };
    std::unique_ptr<DeviceFaultTrigger> trigger;
    if (armOn.isEmpty()) {
        fault();
    } else {
        trigger = std::make_unique<DeviceFaultTrigger>(*probe, armOn, fault);
        QVERIFY(trigger->isArmed());
    }
    auto *send = widget<QPushButton>(rig, "button_protect");
    auto *status = widget<QLabel>(rig, "label_status");
    QVERIFY(status);
    const QByteArrayList before = framesWith(rig.device(), {"SPSW", "SHFTP"});
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(!send->isEnabled());

    QTRY_COMPARE_WITH_TIMEOUT(status->text(), silent ? kNoAnswer : kWrongAnswer,
                              (silent ? sends * kAnswerWaitMs : 0) + kMarginMs);
    QVERIFY(send->isEnabled());
    QVERIFY(rig.wizard().button(QWizard::BackButton)->isEnabled());
    QVERIFY(!rig.wizard().button(QWizard::NextButton)->isEnabled());
    QCOMPARE(rig.device().state().password, password);
    QCOMPARE(rig.device().state().registersHidden, false);
    QCOMPARE(framesWith(rig.device(), {"SPSW", "SHFTP"}).size() - before.size(),
             armOn.isEmpty() ? sends : 1 + sends);

    // The device answers again: Send sets both.
    const int chains = framesWith(rig.device(), {"SPSW", "SHFTP"}).size();
    QTest::mouseClick(send, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rig.wizard().button(QWizard::NextButton)->isEnabled(), kWait);
    QCOMPARE(status->text(), QString());
    QVERIFY(send->isEnabled());
    QCOMPARE(rig.device().state().password, QStringLiteral("Nuova 42"));
    QCOMPARE(rig.device().state().registersHidden, true);
    QCOMPARE(framesWith(rig.device(), {"SPSW", "SHFTP"}).mid(chains),
             QByteArrayList({"#BM SPSW Nuova 42*", "#BMSHFTP1*"}));
}

QTEST_MAIN(TestPageSecurityStalls)
#include "tst_page_security_stalls.moc"
