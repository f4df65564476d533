/*
 * Runs the search over port lists that hold no area monitor and checks four things: it finishes
 * with no probe, it signals only its result, it returns within two seconds, and it logs the count,
 * one "Found serial device" line per port tried in list order, and then a zero total.
 */
#include "log_capture.h"
#include "search_rig.h"

#include <QtTest>

// The port list and the ports that are no device at all; no device is
// needed, so this runs fast.
class TestDiscoveryPorts : public QObject
{
    Q_OBJECT

private slots:
    void named_ports_data();
    void named_ports();
};

void TestDiscoveryPorts::named_ports_data()
{
    QTest::addColumn<QString>("ports");
    QTest::addColumn<QStringList>("tried");

    // An empty string given as the list means a list with no port, so nothing is tried and the
    // count logged is 0.
    QTest::newRow("set but empty: no port") << QString("") << QStringList();
    // Two empty names are not counted or tried either; the log still reads "Found 0 serial
    // devices".
    QTest::newRow("empty names skipped") << port_list({"", ""}) << QStringList();
    QTest::newRow("ports that cannot be opened, in list order")
        << port_list({"/nonexistent/ttyB", "/nonexistent/ttyA"})
        << QStringList({"/nonexistent/ttyB", "/nonexistent/ttyA"});
}

void TestDiscoveryPorts::named_ports()
{
    QFETCH(QString, ports);
    QFETCH(QStringList, tried);

    LogCapture log;
    const SearchRun run = run_search(ports);
    QVERIFY(run.finished);
    QVERIFY(run.result.isEmpty());
    QCOMPARE(run.heard, QStringList({"result"}));
    // Unopenable ports are skipped at once.
    QVERIFY2(run.elapsed_ms < 2000, qPrintable(QString::number(run.elapsed_ms)));

    // Builds the exact lines. For the third row that is "Found 2 serial devices", one line per
    // path in the given order, then "Found 0 Orvel area monitors".
    QStringList expected{QStringLiteral("Found %1 serial devices").arg(tried.size())};
    for (const QString &port : tried)
        expected << QStringLiteral("Found serial device on port \"%1\"").arg(port);
    expected << QStringLiteral("Found 0 Orvel area monitors");
    QCOMPARE(log.starting_with(QStringLiteral("Found")), expected);
}

QTEST_GUILESS_MAIN(TestDiscoveryPorts)
#include "tst_discovery_ports.moc"
