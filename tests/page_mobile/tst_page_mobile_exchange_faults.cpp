#include "mobile_road.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

// A device that stops answering, or answers something else, during the read
// of the access point and during each step of "Send parameters" (UC20): the
// page says so within the driver's own retries plus a second, gives back
// Back and "Send parameters", and the next press, answered again, stores
// what the fields hold. One set-up serves every row.

using namespace road;

class TestPageMobileExchangeFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void read_unanswered();
    void write_fault_data();
    void write_fault();
    void cleanupTestCase();

private:
    void check_failure_shown(const QString &text);

    std::unique_ptr<WizardRig> rig;
    PageMobileConf *page = nullptr;
};

namespace {

// The device's answers come late enough for a fault to be armed between
// two commands of the page.
constexpr int kLatencyMs = 300;
// The driver's retries: an unanswered command is sent five times, each
// given up after two to three seconds of silence; a refused one is tried
// three times.
constexpr int kSends = 5;
constexpr int kTries = 3;
constexpr int kUnansweredMinMs = kSends * 2000 - 1000;
constexpr int kUnansweredMaxMs = kSends * 3000 + 1000;
constexpr int kRefusedMaxMs = kTries * (kLatencyMs + 200) + 1000;

// The write's commands for these values, in order (UC20).
QList<QByteArray> writeBodies(const QStringList &v)
{
    return {QStringLiteral("SGPR0 %1*").arg(v[0]).toUtf8(),
            QStringLiteral("SGPR1 %1*").arg(v[1]).toUtf8(),
            QStringLiteral("SGPR2 %1*").arg(v[2]).toUtf8(),
            "$ATTAT+QIDEACT=1*",
            QStringLiteral("$ATTAT+QICSGP=1,1,\"%1\",\"%2\",\"%3\",1*").arg(v[0], v[1], v[2]).toUtf8(),
            "$ATTAT+QIACT=1*"};
}

} // namespace

void TestPageMobileExchangeFaults::initTestCase()
{
    rig = std::make_unique<WizardRig>();
    devsim::DeviceState s;
    s.cellular = devsim::Cellular::UC20;
    s.simStatus = devsim::SimStatus::Ready;
    s.simLockEnabled = false;
    s.imsi = QStringLiteral("294013456789012");
    s.replyLatencyMs = kLatencyMs;
    devsim::SimDevice &dev = rig->addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    QVERIFY(openChoice(*rig, dev));
    rig->wizard().next();
    QCOMPARE(rig->wizard().currentId(), 6);
    page = rig->page<PageMobileConf>(6);
    QVERIFY2(waitForLog(*rig, entered("SMS_ask_number"), kToSimChecksMs), qPrintable(rig->log()));
    click(page, "button_Load_Number");
    // The signal check is the set-up's last command; the read comes next.
    QVERIFY2(QTest::qWaitFor([&] { return heard(dev, "?CSQ*") > 0; }, kToSignalMs), qPrintable(rig->log()));
    dev.silenceNext(kSends);
}

void TestPageMobileExchangeFaults::check_failure_shown(const QString &text)
{
    QCOMPARE(progressText(page), text);
    QVERIFY(rig->wizard().button(QWizard::BackButton)->isVisible());
    QVERIFY(rig->wizard().button(QWizard::BackButton)->isEnabled());
    QVERIFY(widget(page, "panel_credentials")->isEnabled());
    for (const char *field : {"field_apn", "field_username", "field_password"})
        QVERIFY2(!widget<QLineEdit>(page, field)->isReadOnly(), field);
    QVERIFY(!page->isComplete());
    QVERIFY(!rig->wizard().button(QWizard::NextButton)->isEnabled());
}

void TestPageMobileExchangeFaults::read_unanswered()
{
    QVERIFY(page);
    devsim::SimDevice &dev = rig->device();
    QVERIFY(QTest::qWaitFor([&] { return heard(dev, "?GPR0*") > 0; }, 10000));
    QElapsedTimer since;
    since.start();
    QTRY_COMPARE_WITH_TIMEOUT(progressText(page), OrvelWizardPage::noAnswerText(), kUnansweredMaxMs + 2000);
    qInfo() << "Read given up after" << since.elapsed() << "ms";
    QVERIFY(since.elapsed() >= kUnansweredMinMs && since.elapsed() <= kUnansweredMaxMs);
    QVERIFY(rig->log().contains(enteredFinal("read_failed")));
    QCOMPARE(heard(dev, "?GPR0*"), kSends);
    QCOMPARE(heard(dev, "?CIMI*"), 0);
    check_failure_shown(OrvelWizardPage::noAnswerText());
    // Nothing was read: without an access point there is nothing to send.
    QVERIFY(!widget<QPushButton>(page, "button_apn_credentials")->isEnabled());

    sendCredentials(*rig, page, {QStringLiteral("typed.apn"), QStringLiteral("typed.user"), QStringLiteral("typed.pw")});
    QCOMPARE(progressText(page), QString());
}

void TestPageMobileExchangeFaults::write_fault_data()
{
    QTest::addColumn<int>("step");        // the command of writeBodies() that fails
    QTest::addColumn<bool>("unanswered"); // else refused
    // The modem's data-context steps take any answer: only silence ends them.
    QTest::newRow("access point unanswered") << 0 << true;
    QTest::newRow("user name refused") << 1 << false;
    QTest::newRow("password refused") << 2 << false;
    QTest::newRow("data context down unanswered") << 3 << true;
    QTest::newRow("data context settings unanswered") << 4 << true;
    QTest::newRow("data context up unanswered") << 5 << true;
}

void TestPageMobileExchangeFaults::write_fault()
{
    QFETCH(int, step);
    QFETCH(bool, unanswered);
    QVERIFY(page);
    devsim::SimDevice &dev = rig->device();
    dev.clearLogs();
    const QString n = QString::number(step);
    const QStringList values = {QStringLiteral("apn.") + n, QStringLiteral("user.") + n, QStringLiteral("pw.") + n};
    const QList<QByteArray> wire = writeBodies(values);
    const int failed = rig->log().count(enteredFinal("write_failed"));

    typeCredentials(page, values);
    const auto arm = [&] { unanswered ? dev.silenceNext(kSends) : dev.rejectNext(kTries); };
    if (step == 0)
        arm();
    click(page, "button_apn_credentials");
    if (step > 0) {
        QVERIFY(QTest::qWaitFor([&] { return heard(dev, wire[step - 1]) > 0; }, 10000));
        arm();
    }
    QElapsedTimer since;
    since.start();
    const QString text = unanswered ? OrvelWizardPage::noAnswerText() : OrvelWizardPage::wrongAnswerText();
    QTRY_COMPARE_WITH_TIMEOUT(progressText(page), text, kUnansweredMaxMs + 2000);
    qInfo() << "Write given up after" << since.elapsed() << "ms";
    QVERIFY(since.elapsed() <= (unanswered ? kUnansweredMaxMs : kRefusedMaxMs));
    QCOMPARE(rig->log().count(enteredFinal("write_failed")), failed + 1);
    QCOMPARE(heard(dev, wire[step]), unanswered ? kSends : kTries);
    if (step + 1 < wire.size())
        QCOMPARE(heard(dev, wire[step + 1]), 0);
    check_failure_shown(text);
    QVERIFY(widget<QPushButton>(page, "button_apn_credentials")->isEnabled());

    // Pressed again, with the device answering: the whole write goes through.
    sendCredentials(*rig, page, values);
    QCOMPARE(progressText(page), QString());
    QCOMPARE(bodies(dev).mid(bodies(dev).size() - wire.size()), wire);
}

void TestPageMobileExchangeFaults::cleanupTestCase()
{
    rig.reset();
}

QTEST_MAIN(TestPageMobileExchangeFaults)
#include "tst_page_mobile_exchange_faults.moc"
