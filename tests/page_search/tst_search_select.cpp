#include "search_page.h"

#include <QtTest>

// A selection runs the whole chain; Back from the clock page searches again,
// and the device chosen again keeps the mask of its first selection. The
// page is entered twice first: its reactions still run once each.
class TestSearchSelect : public QObject
{
    Q_OBJECT

private slots:
    void chain_back_and_select_again();
};

void TestSearchSelect::chain_back_and_select_again()
{
    WizardRig rig;
    devsim::DeviceState s;
    s.alarmMask = 0x2A53;
    s.registersHidden = true;
    devsim::SimDevice &dev = rig.addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));

    SearchPage search(rig);
    // Back to the welcome page and in again while the first scan runs: the
    // new search follows it.
    search.press(QWizard::BackButton);
    QCOMPARE(rig.wizard().currentId(), 1);
    search.press(QWizard::NextButton);
    QCOMPARE(rig.wizard().currentId(), 2);
    QVERIFY(search.waitForSearchEnd());
    QCOMPARE(search.table->model()->rowCount(), 1);
    dev.clearLogs();

    search.clickRow(0);
    QVERIFY(search.waitForComplete());
    // Alarms saved and switched off, then bare commands from the version check on.
    QCOMPARE(dev.commands(), QList<QByteArray>({"#BM?IDNF TOMBRAX*", "#BM?MSK*", "#BM?IDNF TOMBRAX*",
                                                "#BMSMSK *", "#BM?BATC*", "#BMSHFTP0*"}));
    QCOMPARE(rig.wizard().savedAlarmMask, AlarmMask(0x2A53));
    QCOMPARE(dev.state().alarmMask, 0u);
    QVERIFY(!dev.state().registersHidden);
    QVERIFY(search.table->isEnabled());
    QCOMPARE(search.warning->text(), QStringLiteral("Now you can proceed with the configuration."));
    QCOMPARE(search.warning->styleSheet(), QStringLiteral("color:rgb(0, 180, 0);"));

    const QSharedPointer<Probe> firstProbe = OrvelWizardPage::getProbe();
    search.press(QWizard::NextButton);
    QCOMPARE(rig.wizard().currentId(), 4);

    // Back from the clock page: the device is dropped and the ports scanned again.
    search.press(QWizard::BackButton);
    QCOMPARE(rig.wizard().currentId(), 2);
    QVERIFY(firstProbe->isFinished());
    QVERIFY(!OrvelWizardPage::getProbe());
    QVERIFY(!search.page->isComplete());
    QVERIFY(!rig.wizard().button(QWizard::NextButton)->isEnabled());
    QCOMPARE(search.table->model()->rowCount(), 0);
    QCOMPARE(search.selected->text(), QStringLiteral("No area monitor selected."));
    QVERIFY(search.waitForSearchEnd());
    QCOMPARE(search.table->model()->rowCount(), 1);

    // Chosen again: its chain reads the all-off mask the first one left; the
    // end page still gets the technician's alarms.
    dev.clearLogs();
    search.clickRow(0);
    QVERIFY(search.waitForComplete());
    QVERIFY(dev.commands().contains("#BM?MSK*"));
    QVERIFY(OrvelWizardPage::getProbe() != firstProbe);
    QCOMPARE(rig.wizard().savedAlarmMask, AlarmMask(0x2A53));
    QCOMPARE(dev.state().alarmMask, 0u);

    const QString selected = QStringLiteral("Selected probe:  \"1417000042\"");
    QCOMPARE(pageMessages(rig.log()),
             QStringList({"Area monitor search start", "Area monitor search start", "Adding area monitor",
                          "Area monitor search end", selected, "Area monitor search start",
                          "Adding area monitor", "Area monitor search end", selected}));
}

QTEST_MAIN(TestSearchSelect)
#include "tst_search_select.moc"
