#include "log_capture.h"
#include "search_rig.h"

#include "sim_device.h"

#include <QTemporaryDir>
#include <QtTest>

#include <thread>

// The head check after the identification: exactly "Check Probe" means the
// measuring head is missing; the device is listed either way.
class TestDiscoveryHead : public QObject
{
    Q_OBJECT

private slots:
    void head_check_data();
    void head_check();
};

void TestDiscoveryHead::head_check_data()
{
    QTest::addColumn<QByteArray>("said");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<bool>("warned");

    QTest::newRow("Check Probe once") << QByteArray("Check Probe\r\n") << "without" << true;
    QTest::newRow("Check Probe twice in one chunk")
        << QByteArray("Check Probe\r\nCheck Probe\r\n") << "with" << false;
    QTest::newRow("nothing heard") << QByteArray() << "with" << false;
}

void TestDiscoveryHead::head_check()
{
    QFETCH(QByteArray, said);
    QFETCH(QString, signal);
    QFETCH(bool, warned);

    QTemporaryDir dir;
    devsim::SimDevice device(devsim::DeviceState(), dir.filePath(QStringLiteral("ttyAM0")));
    QVERIFY(device.isValid());

    // Spoken once the burst's last answer is out and its exchange has ended.
    std::thread speaker([&device, said] {
        if (!said.isEmpty() && device.waitForSent("MDM=OK", 10000)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            device.send(said);
        }
    });
    LogCapture log;
    const SearchRun run = run_search(device.portName());
    speaker.join();

    QVERIFY(run.finished);
    QCOMPARE(run.result.size(), 1);
    QCOMPARE(run.heard, QStringList({signal + QLatin1Char(' ') + device.portName(), "result"}));
    QCOMPARE(log.count(QStringLiteral("Warning: no probe detected on the area monitor")), warned ? 1 : 0);
    if (warned) {
        // The warning follows the device's entry.
        const QStringList messages = log.messages();
        QVERIFY(messages.indexOf(QStringLiteral("Warning: no probe detected on the area monitor"))
                > messages.indexOf(QRegularExpression(QStringLiteral("^Found \".*\" area monitor on port"))));
    }
}

QTEST_GUILESS_MAIN(TestDiscoveryHead)
#include "tst_discovery_head.moc"
