#ifndef SERIAL_DISCOVERY_H
#define SERIAL_DISCOVERY_H

#include "driver/probe.h"

#include <QObject>
#include <QSharedPointer>
#include <QThread>
#include <QVector>

// The device's identification reply: address letter, name, model, firmware
// version (one or two digits, a point, one or two digits) and the ten-character
// serial number. The discovery and the firmware version re-check read it.
extern const char kIdentificationPattern[];

// Finds the area monitors connected to the PC. Probes found are made here,
// handed to the application's main thread (the GUI thread) at once, and
// never started; the search page starts the one the technician selects.
class BaseDiscovery : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The probes found, in the order of the port list.
    virtual QVector<QSharedPointer<Probe>> scan() = 0;

signals:
    void found_device_but_no_probe(QSharedPointer<Probe> p);
    void found_device_with_probe(QSharedPointer<Probe> p);
};

// The discovery on the serial ports: each port gets the identification burst
// for the address letters B and S, then a head check.
class SerialDiscovery : public BaseDiscovery
{
    Q_OBJECT

public:
    using BaseDiscovery::BaseDiscovery;

    QVector<QSharedPointer<Probe>> scan() override;
};

// Runs one scan per start in a thread of its own. The discovery's signals
// reach this object, which lives in the starting thread, queued, and are
// passed on from there one by one while the scan runs.
class ProbeSearcher : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

signals:
    void resultReady(QVector<QSharedPointer<Probe>> res);
    void found_device_with_probe(QSharedPointer<Probe> p);
    void found_device_but_no_probe(QSharedPointer<Probe> p);

protected:
    void run() override;
};

#endif // SERIAL_DISCOVERY_H
