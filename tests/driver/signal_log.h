#ifndef TESTS_DRIVER_SIGNAL_LOG_H
#define TESTS_DRIVER_SIGNAL_LOG_H

#include <QObject>
#include <QStringList>

// Records every signal a probe emits (those declared below QThread), in
// order and with its arguments, as text such as "battery__got_status(true,
// 3.95)". The signals arrive queued in the recorder's thread, as they reach a
// page, so every argument type must be registered for queued delivery.
class SignalLog : public QObject
{
public:
    explicit SignalLog(QObject *sender);

    QStringList entries() const { return recorded; }
    // The entries without the worker's connection_established.
    QStringList results() const;
    void clear() { recorded.clear(); }
    // Runs the event loop until an entry starting with `head` came or `ms` passed.
    bool wait_for(const QString &head, int ms);

    int qt_metacall(QMetaObject::Call call, int id, void **arguments) override;

private:
    QObject *const sender_object;
    QList<int> signal_indexes;
    QStringList recorded;
};

#endif // TESTS_DRIVER_SIGNAL_LOG_H
