#include "search_rig.h"

#include "sim_device.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDiscoveryHandover : public QObject
{
    Q_OBJECT

private slots:
    void found_probe_takes_queued_calls_data();
    void found_probe_takes_queued_calls();
};

void TestDiscoveryHandover::found_probe_takes_queued_calls_data()
{
    QTest::addColumn<bool>("head");

    QTest::newRow("found with its head") << true;
    QTest::newRow("found without its head") << false;
}

// A probe made in the searcher thread lives in this (the GUI) thread once
// handed over, so a queued call into it is delivered after the searcher
// thread has ended.
void TestDiscoveryHandover::found_probe_takes_queued_calls()
{
    QFETCH(bool, head);

    QTemporaryDir dir;
    devsim::DeviceState state;
    state.headPresent = head;
    devsim::SimDevice device(state, dir.filePath(QStringLiteral("ttyAM0")));
    QVERIFY(device.isValid());
    const SearchRun run = run_search(port_list({device.portName()}));
    QVERIFY(run.finished);
    QCOMPARE(run.result.size(), 1);
    QCOMPARE(run.heard.first(), (head ? "with " : "without ") + device.portName());

    const QSharedPointer<Probe> probe = run.result.first();
    QCOMPARE(probe->thread(), QThread::currentThread());
    bool delivered = false;
    QVERIFY(QMetaObject::invokeMethod(probe.data(), [&delivered] { delivered = true; }, Qt::QueuedConnection));
    QTRY_VERIFY_WITH_TIMEOUT(delivered, 2000);
}

QTEST_GUILESS_MAIN(TestDiscoveryHandover)
#include "tst_discovery_handover.moc"
