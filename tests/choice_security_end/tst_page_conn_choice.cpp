/*
 * Tests the connection-choice page against a simulated device. On each entry the page queries the
 * connection mode once and checks the matching radio button. A click overrides or replaces that
 * report. Refused or garbled replies leave both buttons unchecked and Next disabled. Repeated
 * entries do not multiply reactions, and an answer arriving after the page was left changes
 * nothing. Each test builds its own WizardRig and selects a fresh device; Next leads to page 6 for
 * the modem and to page 7 for Wi-Fi.
 */
#include "page_support.h"

#include "wizard/page_conn_choice.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include <memory>

namespace {

// The wizard id of the choice page; radio looks up its buttons there by object name.
const int kChoicePage = 5;
// The upper bound in milliseconds for each wait; a wait ends as soon as its condition holds.
const int kWait = 10000;

QRadioButton *radio(WizardRig &rig, const char *name)
{
    return rig.wizard().page(kChoicePage)->findChild<QRadioButton *>(QLatin1String(name));
}

QAbstractButton *nextButton(WizardRig &rig)
{
    return rig.wizard().button(QWizard::NextButton);
}

} // namespace

class TestPageConnChoice : public QObject
{
    Q_OBJECT

private slots:
    void reported_mode_checks_button_data();
    void reported_mode_checks_button();
    void click_overrides_report();
    void no_report_waits_for_click_data();
    void no_report_waits_for_click();
    void one_reaction_per_report_however_often_entered();
    void late_report_after_leaving_is_ignored();
};

void TestPageConnChoice::reported_mode_checks_button_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<bool>("wifi");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("unchecked");
    QTest::addColumn<int>("next_page");
    // The rows cover both modes and a second device letter, and the letter shows up in the
    // expected query frame.
    QTest::newRow("modem") << 'B' << false << "radio_mobile" << "radio_wifi" << 6;
    QTest::newRow("wifi") << 'B' << true << "radio_wifi" << "radio_mobile" << 7;
    QTest::newRow("wifi, letter S") << 'S' << true << "radio_wifi" << "radio_mobile" << 7;
}

void TestPageConnChoice::reported_mode_checks_button()
{
    QFETCH(char, letter);
    QFETCH(bool, wifi);
    QFETCH(QString, checked);
    QFETCH(QString, unchecked);
    QFETCH(int, next_page);

    WizardRig rig;
    devsim::DeviceState state;
    state.letter = letter;
    state.mode = wifi ? devsim::ConnectionMode::Wifi : devsim::ConnectionMode::Mobile;
    QVERIFY(selectNew(rig, state));
    rig.showPage(kChoicePage);

    QTRY_VERIFY_WITH_TIMEOUT(nextButton(rig)->isEnabled(), kWait);
    QVERIFY(radio(rig, qPrintable(checked))->isChecked());
    QVERIFY(!radio(rig, qPrintable(unchecked))->isChecked());
    QVERIFY(rig.wizard().page(kChoicePage)->findChild<QGroupBox *>(QStringLiteral("groupBox"))->isEnabled());
    // For letter 'B' the expected frame is #BM?COM*, and exactly one such frame proves a single
    // query for the entry.
    const QByteArray query = QByteArray("#") + letter + "M?COM*";
    QCOMPARE(framesWith(rig.device(), {"?COM"}), QByteArrayList({query}));

    QTest::mouseClick(nextButton(rig), Qt::LeftButton);
    QCOMPARE(rig.wizard().currentId(), next_page);
}

void TestPageConnChoice::click_overrides_report()
{
    WizardRig rig;
    QVERIFY(selectNew(rig));   // the device reports the modem
    rig.showPage(kChoicePage);
    QTRY_VERIFY_WITH_TIMEOUT(radio(rig, "radio_mobile")->isChecked(), kWait);

    // Next must be enabled right after the click, with no wait, because a click alone completes
    // the page.
    clickIndicator(radio(rig, "radio_wifi"));
    QVERIFY(radio(rig, "radio_wifi")->isChecked());
    QVERIFY(nextButton(rig)->isEnabled());
    QTest::mouseClick(nextButton(rig), Qt::LeftButton);
    QCOMPARE(rig.wizard().currentId(), 7);
}

void TestPageConnChoice::no_report_waits_for_click_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("query refused") << true;
    QTest::newRow("unknown mode") << false;
}

void TestPageConnChoice::no_report_waits_for_click()
{
    QFETCH(bool, refused);
    WizardRig rig;
    const QSharedPointer<Probe> probe = selectNew(rig);
    QVERIFY(probe);
    // Three tries, each answered with something the check turns down.
    if (refused)
        rig.device().rejectNext(3);
    else
        rig.device().garbleNext(3, "#BM COM=X*\r\n");
    // unexpected_reply marks the page's query giving up after its tries.
    DeviceSignal given_up(*probe, &Probe::unexpected_reply);
    rig.showPage(kChoicePage);
    QVERIFY(given_up.wait(kWait));
    // settle lets every queued signal reach the GUI thread before the buttons are checked.
    QVERIFY(settle(*probe));

    QVERIFY(!radio(rig, "radio_mobile")->isChecked());
    QVERIFY(!radio(rig, "radio_wifi")->isChecked());
    QVERIFY(!nextButton(rig)->isEnabled());

    clickIndicator(radio(rig, "radio_wifi"));
    QVERIFY(nextButton(rig)->isEnabled());
    QTest::mouseClick(nextButton(rig), Qt::LeftButton);
    QCOMPARE(rig.wizard().currentId(), 7);
}

void TestPageConnChoice::one_reaction_per_report_however_often_entered()
{
    WizardRig rig;
    const QSharedPointer<Probe> probe = selectNew(rig);
    QVERIFY(probe);
    const int entries = 3;
    std::unique_ptr<QSignalSpy> clicks;
    for (int i = 0; i < entries; ++i) {
        rig.showPage(kChoicePage);
        // The spy is attached after the first entry, once the page's only group exists, and it
        // counts clicks across all later entries. A reaction connected again on each entry would
        // push the count above entries.
        if (!clicks) {
            const QList<QButtonGroup *> groups = rig.wizard().page(kChoicePage)->findChildren<QButtonGroup *>();
            QCOMPARE(groups.size(), 1);
            clicks = std::make_unique<QSignalSpy>(groups.first(),
                                                  QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked));
        }
        // Each visit's answer arrives before the next visit begins (a visit
        // drops what the one before left unanswered).
        QTRY_COMPARE_WITH_TIMEOUT(framesWith(rig.device(), {"?COM"}).size(), i + 1, kWait);
        QVERIFY(settle(*probe));
    }
    // Still one group after three entries, so re-entering creates no second one.
    QCOMPARE(rig.wizard().page(kChoicePage)->findChildren<QButtonGroup *>().size(), 1);
    // Each entry asked once; each answer clicked once.
    QCOMPARE(clicks->size(), entries);
    QVERIFY(radio(rig, "radio_mobile")->isChecked());
}

void TestPageConnChoice::late_report_after_leaving_is_ignored()
{
    WizardRig rig;
    devsim::DeviceState state;
    state.mode = devsim::ConnectionMode::Wifi;
    // A one-second latency leaves time to leave the page between the query and its answer.
    state.replyLatencyMs = 1000;
    const QSharedPointer<Probe> probe = selectNew(rig, state);
    QVERIFY(probe);
    rig.showPage(kChoicePage);
    QVERIFY(rig.device().waitForReceived("?COM", kWait));
    rig.showPage(9);   // left before the device answered
    // The answer to the page left behind chooses nothing.
    QTRY_VERIFY_WITH_TIMEOUT(rig.device().sent().contains("COM=W"), kWait);
    QVERIFY(settle(*probe));
    QVERIFY(!radio(rig, "radio_wifi")->isChecked());
    QVERIFY(!rig.page(kChoicePage)->isComplete());
    // With no button checked the page is incomplete and its nextId is 0.
    QCOMPARE(rig.wizard().page(kChoicePage)->nextId(), 0);
}

QTEST_MAIN(TestPageConnChoice)
#include "tst_page_conn_choice.moc"
