// With "g" the FTP page lets the technician go on before its run has ended.
// Next while the run waits for the device's module to switch off: the device
// hears nothing more of the page, and Back starts the run again from its
// beginning, which then ends as a run does.
#include "ftp_page_rig.h"

#include <QtTest>

class TestPageFtpLeftByNext : public QObject
{
    Q_OBJECT

private slots:
    void left_mid_run();
};

namespace {

constexpr int kFtpPageId = 8;
constexpr int kSecurityPageId = 9;
// The module's 10 s off and 15 s wake-up, and the driver's 3 s for a command.
constexpr int kRunWaitsMs = 10000 + 15000 + 3000;

} // namespace

void TestPageFtpLeftByNext::left_mid_run()
{
    FtpPageRig r;
    r.rig.wizard().allowSkip = true;
    QVERIFY(r.enterPage());
    r.fillServer();
    r.press();
    QTRY_VERIFY_WITH_TIMEOUT(r.count(QStringLiteral("$MDM0")) == 1, 15000);
    // Its acknowledgement reaches the page: the module's 10 s wait runs.
    QTest::qWait(500);

    const int before = r.bodies().size();
    r.rig.wizard().next();
    QCOMPARE(r.rig.wizard().currentId(), kSecurityPageId);
    QTest::qWait(kRunWaitsMs);
    QCOMPARE(r.bodies().mid(before).join(QLatin1Char(' ')), QString());

    r.rig.wizard().back();
    QCOMPARE(r.rig.wizard().currentId(), kFtpPageId);
    QTRY_COMPARE_WITH_TIMEOUT(r.status()->text(), QStringLiteral("First connection established correctly."),
                              kRunWaitsMs + 20000);
    const QString written = QStringLiteral("SGPR5 ") + r.server.address();
    QCOMPARE(r.count(written), 2);
    QCOMPARE(r.count(QStringLiteral("$MDM0")), 3);
    QCOMPARE(r.dev.state().gpr[5], r.server.address());
    QVERIFY(r.widget<QWidget>("panel_ftp_credentials")->isEnabled());
}

QTEST_MAIN(TestPageFtpLeftByNext)
#include "tst_page_ftp_left_by_next.moc"
