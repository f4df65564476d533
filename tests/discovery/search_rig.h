#ifndef TESTS_DISCOVERY_SEARCH_RIG_H
#define TESTS_DISCOVERY_SEARCH_RIG_H

#include "serial_discovery.h"

#include <QStringList>
#include <QVector>

// One search the way the search page runs it: a ProbeSearcher thread over
// the ports named in ORVEL_SERIAL_PORTS, its signals heard in this thread.
struct SearchRun
{
    bool finished = false;
    qint64 elapsed_ms = 0;
    QVector<QSharedPointer<Probe>> result;
    // Signals in arrival order: "with <port>", "without <port>", "result".
    QStringList heard;
};

// Sets ORVEL_SERIAL_PORTS to `ports` (unset when null) and runs one search.
SearchRun run_search(const QString &ports, int limit_ms = 60000);
// The ports joined with the platform's list separator.
QString port_list(const QStringList &ports);

#endif // TESTS_DISCOVERY_SEARCH_RIG_H
