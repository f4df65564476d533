#include "search_page.h"

#include <QElapsedTimer>
#include <QtTest>

#include <chrono>
#include <thread>

// Search pressed while a chain runs drops the device; an acknowledgement
// that was already on its way changes nothing.
class TestSearchRestart : public QObject
{
    Q_OBJECT

private slots:
    void search_during_chain();
};

void TestSearchRestart::search_during_chain()
{
    WizardRig rig;
    devsim::SimDevice &dev = rig.addDevice();
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    SearchPage search(rig);
    QVERIFY(search.waitForSearchEnd());
    const quint32 mask = dev.state().alarmMask;

    // A slow answer leaves time to catch the mask read on its way.
    dev.modify([](devsim::DeviceState &s) { s.replyLatencyMs = 1000; });
    search.clickRow(0);
    const QSharedPointer<Probe> probe = OrvelWizardPage::getProbe();
    QVERIFY(probe);
    QTRY_VERIFY_WITH_TIMEOUT(dev.received().contains("#BM?MSK*"), 10000);

    // Hold the GUI thread until the worker has handed the mask over: its
    // notification then waits in the queue when Search is pressed.
    QElapsedTimer held;
    held.start();
    while (!rig.log().contains(QStringLiteral("Executing callback... good.")) && held.elapsed() < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QVERIFY(rig.log().contains(QStringLiteral("Executing callback... good.")));
    search.search->click();

    QVERIFY(probe->isFinished());
    QVERIFY(!OrvelWizardPage::getProbe());
    QVERIFY(search.waitForSearchEnd());
    QCOMPARE(search.table->model()->rowCount(), 1);
    // The late notification saved nothing and switched nothing off.
    QCOMPARE(rig.wizard().savedAlarmMask, AlarmMask());
    QCOMPARE(dev.state().alarmMask, mask);
    for (const QByteArray &command : dev.commands())
        QVERIFY2(!command.contains("SMSK"), command.constData());
    QVERIFY(!search.page->isComplete());
    QVERIFY(search.warning->text().isEmpty());
    QCOMPARE(search.selected->text(), QStringLiteral("No area monitor selected."));
}

QTEST_MAIN(TestSearchRestart)
#include "tst_search_restart.moc"
