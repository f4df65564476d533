#include "clock_rig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QtTest>

namespace {

// The device's clock is this far off: Next waits for a good write.
constexpr qint64 kTwoDays = 2 * 86400;
// The driver gives up on a silent device after its five sends, each ended by
// 2 to 3 s of silence noticed within one 200 ms wait. The write's commands
// take any answer, so silence is the one way to lose one.
constexpr int kRetryMs = Probe::kDefaultSends * 3200;
// A reply this slow leaves the test time to set the fault before the page
// sends the next step.
constexpr int kHeldReplyMs = 800;
constexpr int kQuickReplyMs = 2;
const char kNoAnswer[] = "The area monitor does not answer. Check its USB cable, then try again.";

} // namespace

// A write whose acknowledgement is lost: Apply comes back with a failure
// text, and a second Apply writes the clock; leaving the page during a
// write and entering it again gives Apply back too.
class TestPageClockLost : public QObject
{
    Q_OBJECT

private slots:
    void write_step_fails_data();
    void write_step_fails();
    void reentry_during_write();
};

void TestPageClockLost::write_step_fails_data()
{
    QTest::addColumn<QByteArray>("after");   // the fault begins once the device heard it; empty: with Apply
    QTest::addColumn<QByteArray>("failing"); // the write's command that fails

    QTest::newRow("date") << QByteArray() << QByteArray("SCLD");
    QTest::newRow("time") << QByteArray("SCLD") << QByteArray("SCLT");
    QTest::newRow("zone") << QByteArray("SCLT") << QByteArray("SGCS");
}

void TestPageClockLost::write_step_fails()
{
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, failing);

    devsim::DeviceState state;
    state.clockOffsetSeconds = kTwoDays;
    ClockRig r(state);
    QVERIFY(r.probe);
    QVERIFY(r.enter());
    QVERIFY(!r.page->isComplete());

    // Silent for exactly the failing command's sends: the read after it is answered.
    const auto fault = [&r]() { r.dev.silenceNext(Probe::kDefaultSends); };
    r.dev.modify([](devsim::DeviceState &s) { s.replyLatencyMs = kHeldReplyMs; });
    r.dev.clearLogs();
    const int announced = r.announced.count();
    r.rig.answerNextBox(QMessageBox::Ok, kRetryMs + 10000);
    if (after.isEmpty())
        fault();
    QTest::mouseClick(r.applyButton(), Qt::LeftButton);
    QVERIFY(!r.widget<QWidget>("datetime_box")->isEnabled());
    if (!after.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(r.dev.received().contains(after), 10000);
        fault();
    }
    r.dev.modify([](devsim::DeviceState &s) { s.replyLatencyMs = kQuickReplyMs; });
    QTRY_VERIFY_WITH_TIMEOUT(r.dev.received().contains(failing), 10000);
    QElapsedTimer failing_for;
    failing_for.start();

    // Within the driver's own retry time and a second: Apply is back, with the text.
    QTRY_COMPARE_WITH_TIMEOUT(r.rig.lastBoxText, QString::fromLatin1(kNoAnswer), kRetryMs + 1000);
    qInfo("failure shown %lld ms after the failing command", static_cast<long long>(failing_for.elapsed()));
    QVERIFY(r.widget<QWidget>("datetime_box")->isEnabled());
    QVERIFY(r.applyButton()->isEnabled());
    // The clock is read again after the failed write: Next follows what the
    // device holds (its date is right once the date was written).
    QVERIFY(r.announcedTimes(announced + 2));
    QCOMPARE(r.page->isComplete(), failing != "SCLD");
    QCOMPARE(qAbs(r.dev.state().clockOffsetSeconds) < 86400, failing != "SCLD");

    QVERIFY(r.apply());
    QVERIFY2(qAbs(r.dev.state().clockOffsetSeconds) <= 2, qPrintable(QString::number(r.dev.state().clockOffsetSeconds)));
    QVERIFY(r.page->isComplete());
    QVERIFY(r.rig.wizard().button(QWizard::NextButton)->isEnabled());
    QVERIFY(r.widget<QWidget>("datetime_box")->isEnabled());
}

void TestPageClockLost::reentry_during_write()
{
    devsim::DeviceState state;
    state.clockOffsetSeconds = kTwoDays;
    ClockRig r(state);
    QVERIFY(r.probe);
    r.rig.showPage(3);
    r.rig.wizard().next();
    QCOMPARE(r.rig.wizard().currentId(), 4);
    QVERIFY(r.announcedTimes(1));

    r.dev.silenceNext(Probe::kDefaultSends);
    r.dev.clearLogs();
    QTest::mouseClick(r.applyButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(r.dev.received().contains("SCLD"), 10000);
    QVERIFY(!r.widget<QWidget>("datetime_box")->isEnabled());

    // Back and in again while the device is silent: Apply is back at once.
    r.rig.wizard().back();
    r.rig.wizard().next();
    QCOMPARE(r.rig.wizard().currentId(), 4);
    QVERIFY(r.widget<QWidget>("datetime_box")->isEnabled());
    QVERIFY(r.applyButton()->isEnabled());

    // The write left behind ends unanswered without a word on this visit
    // (a message box would hold this wait); then the page's read comes.
    const int announced = r.announced.count();
    QVERIFY(r.announcedTimes(announced + 1, kRetryMs + 5000));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(r.apply());
    QVERIFY2(qAbs(r.dev.state().clockOffsetSeconds) <= 2, qPrintable(QString::number(r.dev.state().clockOffsetSeconds)));
    QVERIFY(r.page->isComplete());
}

QTEST_MAIN(TestPageClockLost)
#include "tst_page_clock_lost.moc"
