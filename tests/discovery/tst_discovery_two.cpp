/*
 * Puts two simulated area monitors on files named ttyB and ttyA and lists ttyB first. It then
 * checks that the search returns two probes whose serials and ports follow that list order, that
 * each port's "with" signal comes before the single "result", and that each device's entry is
 * logged right after its own port line.
 */
#include "log_capture.h"
#include "search_rig.h"

#include "sim_device.h"

#include <QTemporaryDir>
#include <QtTest>

// Two area monitors on two links: two probes in the order of the port list,
// not of the names.
class TestDiscoveryTwo : public QObject
{
    Q_OBJECT

private slots:
    void two_devices_in_list_order();
};

void TestDiscoveryTwo::two_devices_in_list_order()
{
    QTemporaryDir dir;
    devsim::DeviceState first;
    first.serial = QStringLiteral("1417000001");
    // Only the second device gets a model; the first keeps the default, which the log check below
    // expects as "QTR-4417".
    devsim::DeviceState second;
    second.serial = QStringLiteral("1417000002");
    second.model = QStringLiteral("QTK-4419");
    // The file names run against list order (B listed before A), so results ordered by name would
    // swap the two probes and fail every check below.
    devsim::SimDevice a(first, dir.filePath(QStringLiteral("ttyB")));
    devsim::SimDevice b(second, dir.filePath(QStringLiteral("ttyA")));
    QVERIFY(a.isValid() && b.isValid());

    LogCapture log;
    const SearchRun run = run_search(port_list({a.portName(), b.portName()}));
    QVERIFY(run.finished);
    QCOMPARE(run.result.size(), 2);
    QCOMPARE(run.result[0]->serial(), first.serial);
    QCOMPARE(run.result[0]->port_name(), a.portName());
    QCOMPARE(run.result[1]->serial(), second.serial);
    QCOMPARE(run.result[1]->port_name(), b.portName());
    QCOMPARE(run.heard, QStringList({"with " + a.portName(), "with " + b.portName(), "result"}));

    QCOMPARE(log.starting_with(QStringLiteral("Found")),
             QStringList({"Found 2 serial devices", "Found serial device on port \"" + a.portName() + "\"",
                          "Found \"QTR-4417\" area monitor on port \"" + a.portName() + "\"",
                          "Found serial device on port \"" + b.portName() + "\"",
                          "Found \"QTK-4419\" area monitor on port \"" + b.portName() + "\"",
                          "Found 2 Orvel area monitors"}));
}

QTEST_GUILESS_MAIN(TestDiscoveryTwo)
#include "tst_discovery_two.moc"
