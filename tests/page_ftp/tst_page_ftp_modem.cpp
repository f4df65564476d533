// The module restart's two loops on the page's own timings: a module still
// waking up is asked again 15 s later, one found off is enabled again 10 s
// later; a status answer the probe gives up on ends the run.
#include "ftp_page_rig.h"

#include <QElapsedTimer>
#include <QtTest>

class TestPageFtpModem : public QObject
{
    Q_OBJECT

private slots:
    void restart_loops_then_rejected_status();
};

namespace {

struct Heard
{
    FtpPageRig &r;
    QElapsedTimer clock;

    // When the device had heard `body` for the `times`-th time, in ms since
    // the press; -1 when it did not within `limitMs`.
    qint64 at(const QString &body, int times, int limitMs)
    {
        return QTest::qWaitFor([&] { return r.count(body) >= times; }, limitMs) ? clock.elapsed() : -1;
    }
};

#define VERIFY_GAP(from, to, low, high) \
    QVERIFY2((from) >= 0 && (to) - (from) >= (low) && (to) - (from) <= (high), \
             qPrintable(QStringLiteral("%1 ms").arg((to) - (from))))

} // namespace

void TestPageFtpModem::restart_loops_then_rejected_status()
{
    devsim::DeviceState s = FtpPageRig::readyDevice();
    s.radioBootQueries = 1;   // the first status after power-on says "waking up"
    FtpPageRig r(s);
    QVERIFY(r.enterPage());
    r.fillServer();
    Heard heard{r, {}};
    heard.clock.start();
    r.press();

    const qint64 off = heard.at("$MDM0", 1, 15000);
    const qint64 on1 = heard.at("$MDM1", 1, 15000);
    VERIFY_GAP(off, on1, 9500, 11500);
    const qint64 waking = heard.at("?MDM", 1, 20000);
    VERIFY_GAP(on1, waking, 14250, 16500);
    // Off at the next question: back to enabling it.
    r.dev.modify([](devsim::DeviceState &st) {
        st.radioPower = devsim::RadioPower::Off;
        st.radioBootQueries = 0;
    });
    const qint64 found_off = heard.at("?MDM", 2, 20000);
    VERIFY_GAP(waking, found_off, 14250, 16500);
    const qint64 on2 = heard.at("$MDM1", 2, 15000);
    VERIFY_GAP(found_off, on2, 9500, 11500);
    // The next status answer is refused until the probe gives up.
    r.dev.rejectNext(3);
    const qint64 refused = heard.at("?MDM", 3, 20000);
    VERIFY_GAP(on2, refused, 14250, 16500);

    QTRY_COMPARE_WITH_TIMEOUT(r.status()->text(), QStringLiteral("Fatal error."), 10000);
    QCOMPARE(r.count("?MDM"), 5);
    QCOMPARE(r.count("SNETE"), 0);
    QCOMPARE(r.progress(), 0);
    QVERIFY(r.widget<QWidget>("panel_ftp_credentials")->isEnabled());
    QVERIFY(!r.page()->isComplete());
    QCOMPARE(r.rig.log().count("Entered state: modem_wakeup"), 3);
    QCOMPARE(r.rig.log().count("Entered state: modem_off"), 2);
    QVERIFY(r.rig.log().contains("Entered final state: failure"));
}

QTEST_MAIN(TestPageFtpModem)
#include "tst_page_ftp_modem.moc"
