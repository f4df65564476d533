#include "search_page.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// What the device does from the failing step on.
enum class Fault { Silent, Refused, PortGone };

// The driver gives up on a silent device after its five sends, each ended by
// 2 to 3 s of silence noticed within one 200 ms wait.
constexpr int kRetryMs = Probe::kDefaultSends * 3200;
// A reply this slow leaves the test time to set the fault before the chain
// moves on to the next step.
constexpr int kHeldReplyMs = 800;
constexpr int kQuickReplyMs = 2;
constexpr quint32 kTechnicianMask = 0x2A53;
const char kNoAnswer[] = "The area monitor does not answer. Check its USB cable, then try again.";
const char kWrongAnswer[] = "The area monitor gave an unexpected answer. Please try again.";
const char kFailureStyle[] = "color:rgb(238, 0, 0);";
const char kReadyStyle[] = "color:rgb(0, 180, 0);";

void setFault(devsim::SimDevice &dev, Fault fault, int commands)
{
    if (fault == Fault::Silent)
        dev.silenceNext(commands);
    else if (fault == Fault::Refused)
        dev.rejectNext(commands);
}

} // namespace

Q_DECLARE_METATYPE(Fault)

// A device that stops answering, or answers something else, at a step of
// the selection chain: the chain ends with a red text and the technician
// gets the table back; once the device answers again, a retry selects it.
// The ready text shows only once the chain has ended.
class TestSearchFailures : public QObject
{
    Q_OBJECT

private slots:
    void step_fails_data();
    void step_fails();
    void ready_text_once_complete();
};

void TestSearchFailures::step_fails_data()
{
    QTest::addColumn<QByteArray>("after");   // the fault begins once the device heard it; empty: from the click
    QTest::addColumn<QByteArray>("failing"); // the command that goes unanswered or refused
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("search_again");  // the retry searches first, else it selects the row again
    QTest::addColumn<QString>("text");

    QTest::newRow("alarm read, silent") << QByteArray() << QByteArray("?MSK*") << Fault::Silent << false
                                        << kNoAnswer;
    QTest::newRow("alarms off, silent") << QByteArray("?MSK*") << QByteArray("SMSK") << Fault::Silent << true
                                        << kNoAnswer;
    QTest::newRow("battery, silent") << QByteArray("SMSK") << QByteArray("?BATC*") << Fault::Silent << false
                                     << kNoAnswer;
    QTest::newRow("hiding off, silent") << QByteArray("?BATC*") << QByteArray("SHFTP0*") << Fault::Silent << false
                                        << kNoAnswer;
    QTest::newRow("battery, refused") << QByteArray("SMSK") << QByteArray("?BATC*") << Fault::Refused << true
                                      << kWrongAnswer;
    QTest::newRow("hiding off, refused") << QByteArray("?BATC*") << QByteArray("SHFTP0*") << Fault::Refused
                                         << false << kWrongAnswer;
    QTest::newRow("port gone at the start") << QByteArray() << QByteArray() << Fault::PortGone << false
                                            << kNoAnswer;
}

void TestSearchFailures::step_fails()
{
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, failing);
    QFETCH(Fault, fault);
    QFETCH(bool, search_again);
    QFETCH(QString, text);

    devsim::DeviceState s;
    s.alarmMask = kTechnicianMask;
    s.registersHidden = true;
    WizardRig rig;
    devsim::SimDevice &dev = rig.addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    SearchPage search(rig);
    QVERIFY(search.waitForSearchEnd());
    QCOMPARE(search.table->model()->rowCount(), 1);

    QElapsedTimer failing_for;
    if (fault == Fault::PortGone) {
        // Away for longer than the selection takes to open the port.
        dev.modify([](devsim::DeviceState &d) { d.rebootDelayMs = 4000; });
        dev.restart();
        QVERIFY(dev.waitUntilDown(5000));
        search.clickRow(0);
        failing_for.start();
    } else {
        dev.modify([](devsim::DeviceState &d) { d.replyLatencyMs = kHeldReplyMs; });
        dev.clearLogs();
        if (after.isEmpty())
            setFault(dev, fault, 1000);
        search.clickRow(0);
        if (!after.isEmpty()) {
            QVERIFY(search.waitWatching([&]() { return dev.received().contains(after); }, 10000));
            // The step's reply is still on its way: the next command meets the fault.
            dev.clearLogs();
            setFault(dev, fault, 1000);
        }
        dev.modify([](devsim::DeviceState &d) { d.replyLatencyMs = kQuickReplyMs; });
        QVERIFY(search.waitWatching([&]() { return dev.received().contains(failing); }, 10000));
        failing_for.start();
    }

    // Within the driver's own retry time and a second, the chain ends there.
    const bool ended = search.waitWatching([&]() { return search.warning->text() == text; }, kRetryMs + 1000);
    QVERIFY2(ended, qPrintable(search.warning->text()));
    qInfo("failure shown %lld ms after the failing command", static_cast<long long>(failing_for.elapsed()));
    QCOMPARE(search.warning->styleSheet(), QString::fromLatin1(kFailureStyle));
    QVERIFY(rig.wizard().button(QWizard::BackButton)->isEnabled());
    QVERIFY(search.table->isEnabled());
    QVERIFY(search.search->isEnabled());
    QVERIFY(!search.page->isComplete());
    QVERIFY(!rig.wizard().button(QWizard::NextButton)->isEnabled());
    // The chain went no further: the last step never took effect.
    QVERIFY(dev.state().registersHidden);

    // The device answers again; the retry runs the whole chain.
    setFault(dev, fault, 0);
    QVERIFY(dev.waitUntilUp(10000));
    dev.clearLogs();
    if (search_again) {
        search.search->click();
        QVERIFY(search.waitForSearchEnd());
        QCOMPARE(search.table->model()->rowCount(), 1);
        dev.clearLogs();
    }
    search.clickRow(0);
    QVERIFY(search.waitWatching([&]() { return search.page->isComplete(); }, 15000));
    QVERIFY(rig.wizard().button(QWizard::NextButton)->isEnabled());
    QCOMPARE(dev.commands(), QList<QByteArray>({"#BM?IDNF TOMBRAX*", "#BM?MSK*", "#BM?IDNF TOMBRAX*",
                                                "#BMSMSK *", "#BM?BATC*", "#BMSHFTP0*"}));
    QCOMPARE(dev.state().alarmMask, 0u);
    QVERIFY(!dev.state().registersHidden);
    QCOMPARE(rig.wizard().savedAlarmMask, AlarmMask(kTechnicianMask));
    QCOMPARE(search.warning->text(), QString::fromLatin1(kReadyText));
    QCOMPARE(search.warning->styleSheet(), QString::fromLatin1(kReadyStyle));
    QVERIFY(!search.readyTooEarly);

    search.press(QWizard::NextButton);
    QCOMPARE(rig.wizard().currentId(), 4);
}

void TestSearchFailures::ready_text_once_complete()
{
    // Slow replies: the chain's last step takes a second to be acknowledged.
    devsim::DeviceState s;
    s.replyLatencyMs = 1000;
    WizardRig rig;
    devsim::SimDevice &dev = rig.addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    SearchPage search(rig);
    QVERIFY(search.waitForSearchEnd());

    search.clickRow(0);
    QVERIFY(search.waitWatching([&]() { return dev.received().contains("SHFTP0*"); }, 20000));
    QVERIFY(!search.readyTooEarly);
    QVERIFY2(search.warning->text() != QLatin1String(kReadyText), "shown before the last acknowledgement");
    QVERIFY(search.waitWatching([&]() { return search.page->isComplete(); }, 10000));
    QCOMPARE(search.warning->text(), QString::fromLatin1(kReadyText));
    QCOMPARE(search.warning->styleSheet(), QString::fromLatin1(kReadyStyle));
    QVERIFY(!search.readyTooEarly);
}

QTEST_MAIN(TestSearchFailures)
#include "tst_search_failures.moc"
