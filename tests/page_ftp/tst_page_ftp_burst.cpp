// A device whose progress codes reach the probe in one read: the start and
// the end of its first connection are reported back to back, and the page
// still reaches the end they name.
#include "ftp_page_rig.h"

#include <QRegularExpression>
#include <QtTest>

class TestPageFtpBurst : public QObject
{
    Q_OBJECT

private slots:
    void codes_in_one_read_data();
    void codes_in_one_read();
};

void TestPageFtpBurst::codes_in_one_read_data()
{
    QTest::addColumn<bool>("wifiRefused");
    QTest::addColumn<int>("hang");
    QTest::addColumn<int>("lastCode");
    QTest::addColumn<QString>("lastText");
    QTest::addColumn<bool>("succeeds");  // else back to the connection page

    QTest::newRow("success") << false << 0 << 14 << "Log out and end sequence" << true;
    QTest::newRow("failure") << true << 0 << 4660 << "FTP code: 4660" << false;
    QTest::newRow("hang") << false << 4 << 27 << "FTP timeout" << false;
}

void TestPageFtpBurst::codes_in_one_read()
{
    QFETCH(bool, wifiRefused);
    QFETCH(int, hang);
    QFETCH(int, lastCode);
    QFETCH(QString, lastText);
    QFETCH(bool, succeeds);

    devsim::DeviceState s = wifiRefused ? FtpPageRig::refusedWifiDevice() : FtpPageRig::readyDevice();
    s.ftpCodesAtOnce = true;
    s.ftpCodeMs = 20;
    s.ftpHangSequence = hang;
    FtpPageRig r(s, 7);
    OrvelWizard &w = r.rig.wizard();
    QVERIFY(r.enterPage());
    r.rig.page(7)->setComplete(true);
    r.fillServer();
    r.press();

    if (succeeds) {
        QTRY_VERIFY_WITH_TIMEOUT(r.page()->isComplete(), 60000);
        QCOMPARE(r.status()->text(), QStringLiteral("First connection established correctly."));
        QCOMPARE(r.progress(), 100);
        QCOMPARE(r.dev.ftpResult(), devsim::FtpResult::Succeeded);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(w.currentId(), 7, 60000);
        QVERIFY(!r.rig.page(7)->isComplete());
        QCOMPARE(r.status()->text(), QStringLiteral("Connection issues detected. Trying to kill sync job..."));
        QVERIFY(!r.page()->isComplete());
    }
    // The whole sequence came in one read.
    const QList<int> codes = r.dev.ftpCodes();
    QCOMPARE(codes.first(), 2);
    QCOMPARE(codes.last(), lastCode);
    // A read is logged whole, line breaks and all.
    const QRegularExpression oneRead(
        QStringLiteral("Heard: \"[^\"]*FTP=2\\*[^\"]*FTP=%1\\*").arg(lastCode));
    QVERIFY2(oneRead.match(r.rig.log()).hasMatch(), "the codes did not arrive in one read");
    // The module was switched off once, after the connection, and the code
    // line showed the last code.
    QCOMPARE(r.bodies().mid(r.bodies().indexOf("SCGNUSBVER")), (QStringList{"SCGNUSBVER", "$MDM0"}));
    QCOMPARE(r.codeTexts.size(), codes.size());
    QCOMPARE(r.widget<QLabel>("label_code")->text(), lastText);
    QVERIFY(!r.widget<QWidget>("panel_code")->isVisible());
}

QTEST_MAIN(TestPageFtpBurst)
#include "tst_page_ftp_burst.moc"
