/*
 * Runs one ProbeSearcher pass over the ports named in ORVEL_SERIAL_PORTS and records its signals
 * in arrival order. The searcher is each lambda's context object and lives in this thread, so its
 * signals are handled here; the wait loop must therefore keep the event loop turning.
 */
#include "search_rig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

SearchRun run_search(const QString &ports, int limit_ms)
{
    if (ports.isNull())
        qunsetenv("ORVEL_SERIAL_PORTS");
    else
        qputenv("ORVEL_SERIAL_PORTS", ports.toLocal8Bit());

    SearchRun run;
    ProbeSearcher searcher;
    QObject::connect(&searcher, &ProbeSearcher::found_device_with_probe, &searcher,
                     [&run](QSharedPointer<Probe> p) { run.heard << QStringLiteral("with ") + p->port_name(); });
    QObject::connect(&searcher, &ProbeSearcher::found_device_but_no_probe, &searcher,
                     [&run](QSharedPointer<Probe> p) { run.heard << QStringLiteral("without ") + p->port_name(); });
    QObject::connect(&searcher, &ProbeSearcher::resultReady, &searcher,
                     [&run](QVector<QSharedPointer<Probe>> res) {
                         run.result = res;
                         run.heard << QStringLiteral("result");
                         run.finished = true;
                     });
    QElapsedTimer clock;
    clock.start();
    searcher.start();
    // Polls in 10 ms steps until the result arrives or limit_ms passes; elapsed_ms then holds the
    // time taken.
    while (!run.finished && clock.elapsed() < limit_ms)
        QTest::qWait(10);
    run.elapsed_ms = clock.elapsed();
    searcher.wait();
    // Signals queued behind the result.
    QTest::qWait(10);
    return run;
}

QString port_list(const QStringList &ports)
{
    return ports.join(QDir::listSeparator());
}
