#ifndef TESTS_DRIVER_SIGNAL_RECORDER_H
#define TESTS_DRIVER_SIGNAL_RECORDER_H

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

// Records the names of every signal of a sender, in order, the way a page
// hears them: queued into the thread the recorder lives in. Arguments are
// not kept. Signals still queued when the sender is destroyed are recorded
// too.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    // Signals declared below `base` (default: all but QObject's own), but
    // Probe::exchange_began().
    explicit SignalRecorder(QObject *sender, const QMetaObject *base = &QObject::staticMetaObject);

    QStringList names() const { return recorded; }
    int count(const QString &name) const { return recorded.count(name); }
    // Milliseconds from construction (or reset) to each recorded signal.
    QList<qint64> times() const { return arrival; }
    void reset();
    // Runs the event loop until `name` has come `times` times or `ms` passed.
    bool wait_for(const QString &name, int times = 1, int ms = 5000);

    void note(const QString &name);

private:
    QStringList recorded;
    QList<qint64> arrival;
    QElapsedTimer clock;
};

// One signal's receiver, so that the name is known without the sender.
class SignalTap : public QObject
{
    Q_OBJECT

public:
    SignalTap(QString name, SignalRecorder *recorder) : QObject(recorder), name(std::move(name)), recorder(recorder) {}

public slots:
    void fire() { recorder->note(name); }

private:
    const QString name;
    SignalRecorder *const recorder;
};

#endif // TESTS_DRIVER_SIGNAL_RECORDER_H
