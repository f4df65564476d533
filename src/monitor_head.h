#ifndef MONITOR_HEAD_H
#define MONITOR_HEAD_H

#include <QObject>
#include <QString>

// A watcher that a probe shows the last characters the device sent, after
// every text heard, while the probe's monitoring is on. Called in the probe's
// worker thread.
class BufMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool operator()(QString history) = 0;
};

// Raises probeDetatched() when the device reports its measuring head missing
// (the words "Check" and then "Probe", anything between them).
class MonitorHead : public BufMonitor
{
    Q_OBJECT

public:
    using BufMonitor::BufMonitor;

    bool operator()(QString history) override;

signals:
    void probeDetatched();
};

#endif // MONITOR_HEAD_H
