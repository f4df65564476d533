#ifndef TESTS_DRIVER_API_RADIO_SIGNAL_LOG_H
#define TESTS_DRIVER_API_RADIO_SIGNAL_LOG_H

#include <QMetaMethod>
#include <QObject>
#include <QStringList>

// Records every signal of a sender with its arguments, in order, the way a
// page hears them: queued into the thread the log lives in. An entry reads
// like a call: `modem__name("Quectel UC20")`, `mobile__sim_lock(true)`,
// `modem__type(1)` (enumerations as numbers), `no_reply`.
class SignalLog : public QObject
{
    Q_OBJECT

public:
    // Signals declared below `base`.
    SignalLog(QObject *sender, const QMetaObject *base);

    QStringList entries() const { return recorded; }
    void clear() { recorded.clear(); }
    void append(const QString &entry) { recorded.append(entry); }
    // Runs the event loop until an entry starting with `name` has come, or
    // `ms` passed.
    bool wait_for(const QString &name, int ms = 5000);

private:
    QStringList recorded;
};

// The receiver of one signal; it formats the queued arguments itself.
class SignalLogTap : public QObject
{
public:
    SignalLogTap(const QMetaMethod &signal, SignalLog *log);
    int qt_metacall(QMetaObject::Call call, int id, void **args) override;

private:
    const QMetaMethod signal;
    SignalLog *const log;
};

#endif // TESTS_DRIVER_API_RADIO_SIGNAL_LOG_H
