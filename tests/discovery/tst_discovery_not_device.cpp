#include "log_capture.h"
#include "pty_device.h"
#include "search_rig.h"

#include "sim_device.h"

#include <QTemporaryDir>
#include <QtTest>

// A port that is no area monitor gets both bursts, each unanswered for one
// idle limit, and is skipped; the scan goes on with the next port.
class TestDiscoveryNotDevice : public QObject
{
    Q_OBJECT

private slots:
    void silent_port_skipped();
};

void TestDiscoveryNotDevice::silent_port_skipped()
{
    PtyDevice silent;
    QVERIFY(silent.is_valid());
    QTemporaryDir dir;
    devsim::SimDevice device(devsim::DeviceState(), dir.filePath(QStringLiteral("ttyAM0")));
    QVERIFY(device.isValid());

    LogCapture log;
    const SearchRun run = run_search(port_list({silent.path(), device.portName()}));
    QVERIFY(run.finished);
    QCOMPARE(run.result.size(), 1);
    QCOMPARE(run.result.first()->port_name(), device.portName());
    QCOMPARE(run.heard, QStringList({"with " + device.portName(), "result"}));

    QCOMPARE(silent.received(),
             QByteArray("#BM?IDNF TOMBRAX*#BMSWIFO*#BM$MDM0*#SM?IDNF TOMBRAX*#SMSWIFO*#SM$MDM0*"));
    QCOMPARE(log.count(QStringLiteral("WARNING: no match")), 3);
    // Two idle limits on the silent port, the device's head check a third.
    QVERIFY2(run.elapsed_ms >= 6000 && run.elapsed_ms < 10500, qPrintable(QString::number(run.elapsed_ms)));
}

QTEST_GUILESS_MAIN(TestDiscoveryNotDevice)
#include "tst_discovery_not_device.moc"
