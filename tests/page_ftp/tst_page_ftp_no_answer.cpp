// A device that stops answering, or answers something else, while the FTP
// page waits outside its step group: the wait ends with a text that says so,
// the technician gets Back and the send button again, and a new press runs
// once the device answers again.
#include "ftp_page_rig.h"

#include <QtTest>

#include <atomic>
#include <functional>

class TestPageFtpNoAnswer : public QObject
{
    Q_OBJECT

private slots:
    void wait_ends_and_retry_runs_data();
    void wait_ends_and_retry_runs();
};

namespace {

// Sets the device's fault once, called straight from the probe's worker as it
// reports the answer before the faulty step: the page has not posted the
// step's command yet.
class FaultTrigger : public QObject
{
    Q_OBJECT

public:
    explicit FaultTrigger(std::function<void()> fault) : fault(std::move(fault)) {}

public slots:
    void fire()
    {
        if (!fired.exchange(true))
            fault();
    }

private:
    std::function<void()> fault;
    std::atomic<bool> fired{false};
};

} // namespace

void TestPageFtpNoAnswer::wait_ends_and_retry_runs_data()
{
    QTest::addColumn<bool>("wifiRefused");  // the first connection fails
    QTest::addColumn<QByteArray>("after");  // the report that arms the fault; empty: before entry
    QTest::addColumn<bool>("silent");       // silent, else refusing
    QTest::addColumn<QString>("body");      // the command left without its answer

    QTest::newRow("read, silent") << false << QByteArray() << true << "?GPR5";
    QTest::newRow("read, refusing") << false << QByteArray() << false << "?GPR5";
    QTest::newRow("battery check, silent") << false << QByteArray("battery__got_status(bool,float)") << true
                                           << "$MDM0";
    QTest::newRow("battery check, refusing") << false << QByteArray("battery__got_status(bool,float)") << false
                                             << "$MDM0";
    QTest::newRow("switch-off after success, silent") << false << QByteArray("ftp__sequence_success()") << true
                                                      << "$MDM0";
    QTest::newRow("switch-off after failure, silent") << true << QByteArray("ftp__sequence_fail()") << true
                                                      << "$MDM0";
}

void TestPageFtpNoAnswer::wait_ends_and_retry_runs()
{
    QFETCH(bool, wifiRefused);
    QFETCH(QByteArray, after);
    QFETCH(bool, silent);
    QFETCH(QString, body);

    FtpPageRig r(wifiRefused ? FtpPageRig::refusedWifiDevice() : FtpPageRig::readyDevice());
    OrvelWizard &w = r.rig.wizard();
    r.rig.page(7)->setComplete(true);
    devsim::SimDevice &dev = r.dev;
    const int sends = silent ? Probe::kDefaultSends : 3;
    FaultTrigger trigger([&dev, silent, sends] { silent ? dev.silenceNext(sends) : dev.rejectNext(sends); });
    // Counted in this thread: the probe emits from its worker.
    int failures = 0;
    QObject counter;
    QObject::connect(r.probe.data(), silent ? &Probe::no_reply : &Probe::unexpected_reply, &counter,
                     [&failures] { ++failures; });

    if (after.isEmpty()) {
        trigger.fire();
        QVERIFY(r.goToPage());
    } else {
        const int signal = Probe::staticMetaObject.indexOfSignal(QMetaObject::normalizedSignature(after));
        QVERIFY(signal >= 0);
        QObject::connect(r.probe.data(), Probe::staticMetaObject.method(signal), &trigger,
                         trigger.metaObject()->method(trigger.metaObject()->indexOfSlot("fire()")),
                         Qt::DirectConnection);
        QVERIFY(r.enterPage());
        r.fillServer();
        r.press();
    }

    // Within the probe's own tries and a second, the page says what happened.
    QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 90000);
    const QString expected = silent ? OrvelWizardPage::noAnswerText() : OrvelWizardPage::wrongAnswerText();
    QTRY_COMPARE_WITH_TIMEOUT(r.status()->text(), expected, 1000);
    QVERIFY(r.statusPainted(Qt::red, QPalette::WindowText));
    QCOMPARE(r.progress(), 0);
    QCOMPARE(w.currentId(), 8);
    QVERIFY(w.button(QWizard::BackButton)->isEnabled());
    QVERIFY(r.widget<QWidget>("panel_ftp_credentials")->isEnabled());
    QVERIFY(r.field("field_ip")->isEnabled());
    QVERIFY(!r.widget<QWidget>("panel_code")->isVisible());
    QVERIFY(!r.page()->isComplete());
    QVERIFY(r.rig.log().contains(silent ? "Entered final state: no_answer" : "Entered final state: wrong_answer"));
    // The command was tried as often as the probe tries, and nothing followed it.
    const QStringList heard = r.bodies();
    QCOMPARE(heard.mid(heard.size() - sends), QStringList(QVector<QString>(sends, body).toList()));
    QTest::qWait(300);
    QCOMPARE(r.bodies().size(), heard.size());

    // The device answers again: a press runs, and its writes arrive whole.
    const int batteryChecks = r.count("?BATC");
    r.fillServer();
    QVERIFY(r.sendButton()->isEnabled());
    r.press();
    QVERIFY(QTest::qWaitFor([&] { return r.count("?BATC") == batteryChecks + 1; }, 20000));
    const devsim::DeviceState s = r.dev.state();
    QCOMPARE(s.gpr[5], r.server.address());
    QCOMPARE(s.gpr[3], r.server.user());
    QCOMPARE(s.gpr[4], r.server.password());
    QVERIFY(r.statusPainted(Qt::black, QPalette::WindowText));
}

QTEST_MAIN(TestPageFtpNoAnswer)
#include "tst_page_ftp_no_answer.moc"
