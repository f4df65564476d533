#include "wizard_rig.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QtTest>

class TestWizardWindow : public QObject
{
    Q_OBJECT

private slots:
    void page_titles_data();
    void page_titles();
    void page_change_logged();
    void close_on_search_page_aborts_device();
};

void TestWizardWindow::page_titles_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("object_name");
    QTest::addColumn<QString>("title");
    QTest::newRow("1") << 1 << "page_intro" << "Orvel Vek QTR4417/QTK4419 area monitor installer";
    QTest::newRow("2") << 2 << "page_probe_search" << "Area monitor selection";
    QTest::newRow("3") << 3 << "page_fw_update" << "Firmware Update";
    QTest::newRow("4") << 4 << "page_set_date_time" << "On-board clock configuration";
    QTest::newRow("5") << 5 << "page_conn_choice" << "Choice of the connection mode";
    QTest::newRow("6") << 6 << "page_mobile_conf" << "Modem connection configuration";
    QTest::newRow("7") << 7 << "page_wifi_conf" << "WiFi connection configuration";
    QTest::newRow("8") << 8 << "page_ftp_conf" << "Ftp configuration";
    QTest::newRow("9") << 9 << "page_security_conf" << "Security settings";
    QTest::newRow("10") << 10 << "page_end" << "Congratulations!";
}

void TestWizardWindow::page_titles()
{
    QFETCH(int, id);
    QFETCH(QString, object_name);
    QFETCH(QString, title);
    WizardRig rig;
    QWizardPage *page = rig.wizard().page(id);
    QVERIFY(page);
    QCOMPARE(page->objectName(), object_name);
    QCOMPARE(page->title(), title);
}

void TestWizardWindow::page_change_logged()
{
    WizardRig rig;
    rig.showPage(2);
    rig.wizard().next();
    // Without a selected device the search page leads to the clock page.
    QCOMPARE(rig.wizard().currentId(), 4);
    QVERIFY2(rig.log().contains(QStringLiteral("PAGE  4\n")), qPrintable(rig.log()));
    QCOMPARE(rig.wizard().windowTitle(), QStringLiteral("OrvelKQInstaller"));
}

void TestWizardWindow::close_on_search_page_aborts_device()
{
    WizardRig rig;
    devsim::SimDevice &dev = rig.addDevice();
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    rig.showPage(2);
    const QSharedPointer<Probe> probe = rig.select(dev);
    QVERIFY(probe);
    QVERIFY(probe->is_connected());
    QVERIFY(rig.wizard().close());
    // The abort stopped the worker; its reaction removed the connections.
    QVERIFY(probe->isFinished());
    QVERIFY(!QObject::disconnect(probe.data(), &Probe::connection_aborted, nullptr, nullptr));
}

QTEST_MAIN(TestWizardWindow)
#include "tst_wizard_window.moc"
