// A first connection that fails for a fault of the connection itself: the
// wizard goes back to the connection page, and once the fault is put right
// there, coming forward runs again and succeeds.
#include "ftp_page_rig.h"

#include <QSignalSpy>
#include <QtTest>

class TestPageFtpRetry : public QObject
{
    Q_OBJECT

private slots:
    void corrected_on_the_connection_page();
};

void TestPageFtpRetry::corrected_on_the_connection_page()
{
    FtpPageRig r(FtpPageRig::refusedWifiDevice(), 7);
    QVERIFY(r.enterPage());
    OrvelWizard &w = r.rig.wizard();
    r.rig.page(7)->setComplete(true);
    int pageAtRequest = -1;
    QObject::connect(&w, &OrvelWizard::need_conn_param_correction, &w, [&] { pageAtRequest = w.currentId(); });
    QSignalSpy correction(&w, &OrvelWizard::need_conn_param_correction);

    r.fillServer();
    r.press();
    QTRY_COMPARE_WITH_TIMEOUT(w.currentId(), 7, 60000);
    QCOMPARE(correction.count(), 1);
    QCOMPARE(pageAtRequest, 8);
    QVERIFY(!r.rig.page(7)->isComplete());
    QVERIFY(!w.button(QWizard::NextButton)->isEnabled());

    QCOMPARE(r.dev.ftpResult(), devsim::FtpResult::Failed);
    QCOMPARE(r.dev.ftpCodes().last(), 4660);
    QCOMPARE(r.bodies().mid(r.bodies().indexOf("SCGNUSBVER")), (QStringList{"SCGNUSBVER", "$MDM0"}));
    QCOMPARE(r.status()->text(), QStringLiteral("Connection issues detected. Trying to kill sync job..."));
    QVERIFY(r.statusPainted(Qt::red, QPalette::WindowText));
    QCOMPARE(r.progress(), 75);
    QVERIFY(!r.page()->isComplete());
    // The Wi-Fi module reports no name, so the codes show by number.
    QCOMPARE(r.codeTexts.first(), QStringLiteral("FTP code: 2"));
    QCOMPARE(r.codeTexts.last(), QStringLiteral("FTP code: 4660"));

    // Put right on the connection page; forward again.
    r.dev.modify([](devsim::DeviceState &st) { st.wifiAuth = QStringLiteral("OK"); });
    r.codeTexts.clear();
    QVERIFY(r.reenterPage());
    QCOMPARE(r.field("field_ip")->text(), r.server.address());
    QCOMPARE(r.field("field_password")->text(), r.server.password());
    QVERIFY(r.statusPainted(Qt::black, QPalette::WindowText));
    r.press();
    QTRY_VERIFY_WITH_TIMEOUT(r.page()->isComplete(), 60000);
    QCOMPARE(r.status()->text(), QStringLiteral("First connection established correctly."));
    QCOMPARE(r.dev.ftpResult(), devsim::FtpResult::Succeeded);
    QCOMPARE(r.codeTexts.last(), QStringLiteral("FTP code: 14"));
    QCOMPARE(r.rig.log().count("Ftp: CFG file uploaded"), 2);
    QCOMPARE(r.count("SGPR5 " + r.server.address()), 2);
}

QTEST_MAIN(TestPageFtpRetry)
#include "tst_page_ftp_retry.moc"
