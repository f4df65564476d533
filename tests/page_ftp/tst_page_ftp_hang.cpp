// A first connection that hangs: the sync job is killed by switching the
// module off, as often as the device refuses that, and the wizard goes back
// to the connection page the run came from. One that never reports leaves
// the device free as soon as the technician leaves the page.
#include "ftp_page_rig.h"

#include <QElapsedTimer>
#include <QtTest>

class TestPageFtpHang : public QObject
{
    Q_OBJECT

private slots:
    void hang_kills_the_sync_job();
    void back_during_silent_first_connection();
};

void TestPageFtpHang::hang_kills_the_sync_job()
{
    devsim::DeviceState s = FtpPageRig::readyDevice();
    s.ftpHangSequence = 4;
    FtpPageRig r(s, 6);
    QVERIFY(r.enterPage());
    OrvelWizard &w = r.rig.wizard();
    r.rig.page(6)->setComplete(true);
    r.rig.page(7)->setComplete(true);

    r.fillServer();
    r.press();
    QVERIFY(QTest::qWaitFor([&] { return r.count("SCGNUSBVER") == 1; }, 40000));
    // The switch-off is refused until the probe gives up on it, once.
    r.dev.rejectNext(3);
    QTRY_COMPARE_WITH_TIMEOUT(w.currentId(), 6, 30000);
    QVERIFY(!r.rig.page(6)->isComplete());
    // The mobile page leads past the Wi-Fi page, which the walk back leaves alone.
    QVERIFY(r.rig.page(7)->isComplete());

    QCOMPARE(r.dev.ftpResult(), devsim::FtpResult::Hung);
    QCOMPARE(r.dev.ftpCodes(), (QList<int>{2, 17, 18, 20, 26, 21, 27}));
    const QStringList texts = {"Start sequence", "Running", "Successful mobile network service access",
                               "Start sequence", "Start sequence", "Running", "FTP timeout"};
    QCOMPARE(r.codeTexts, texts);
    // Three refused sends, the probe's unexpected reply, the state entered
    // again and one more switch-off that the device takes.
    const QStringList after = r.bodies().mid(r.bodies().indexOf("SCGNUSBVER") + 1);
    QCOMPARE(after, (QStringList{"$MDM0", "$MDM0", "$MDM0", "$MDM0"}));
    QCOMPARE(r.rig.log().count("Entered state: connection_failed"), 2);
    QCOMPARE(r.rig.log().count("Entered final state: modem_disabled"), 1);
    QCOMPARE(r.status()->text(), QStringLiteral("Connection issues detected. Trying to kill sync job..."));
    QVERIFY(r.statusPainted(Qt::red, QPalette::WindowText));
    QCOMPARE(r.progress(), 75);
    QVERIFY(!r.page()->isComplete());
}

void TestPageFtpHang::back_during_silent_first_connection()
{
    devsim::DeviceState s = FtpPageRig::readyDevice();
    s.ftpCodeMs = 600000;  // its first code would come ten minutes on
    FtpPageRig r(s);
    QVERIFY(r.enterPage());
    OrvelWizard &w = r.rig.wizard();
    r.fillServer();
    r.press();
    QVERIFY(QTest::qWaitFor([&] { return r.count("SCGNUSBVER") == 1; }, 40000));
    QVERIFY(QTest::qWaitFor([&] { return r.rig.log().contains("Entered state: ftp_enabled"); }, 1000));
    // Listening for a while: several reads without a code.
    QTest::qWait(1500);

    w.back();
    QCOMPARE(w.currentId(), 7);
    QElapsedTimer clock;
    clock.start();
    w.next();
    QCOMPARE(w.currentId(), 8);
    const bool heard = QTest::qWaitFor([&] { return r.count("?GPR5") == 2; }, 1000);
    QVERIFY2(heard, qPrintable(QStringLiteral("no read after %1 ms").arg(clock.elapsed())));
    qInfo("first command of the new visit heard after %lld ms", static_cast<long long>(clock.elapsed()));

    // The new visit reads what the run wrote; nothing of the old run follows.
    QVERIFY(r.waitRead());
    QCOMPARE(r.field("field_ip")->text(), r.server.address());
    QCOMPARE(r.status()->text(), QStringLiteral("Current configuration read."));
    QVERIFY(!r.widget<QWidget>("panel_code")->isVisible());
    QVERIFY(r.sendButton()->isEnabled());
    QTest::qWait(500);
    QCOMPARE(r.bodies().mid(r.bodies().indexOf("SCGNUSBVER")),
             (QStringList{"SCGNUSBVER", "?GPR5", "?GPR3", "?GPR4"}));
}

QTEST_MAIN(TestPageFtpHang)
#include "tst_page_ftp_hang.moc"
