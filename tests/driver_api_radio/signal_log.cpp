/*
 * Records every signal a sender declares past a given base class. The constructor connects one
 * queued `SignalLogTap` to each such signal; when an emission is delivered in the log's thread,
 * the tap's `qt_metacall` formats the arguments and appends one entry. Entries appear only while
 * events are processed, which is why `wait_for` runs the event loop.
 */
#include "signal_log.h"

#include <QElapsedTimer>
#include <QTest>
#include <QVariant>

SignalLog::SignalLog(QObject *sender, const QMetaObject *base)
{
    const QMetaObject *meta = sender->metaObject();
    // The loop starts after the base's methods, so the signals of `base` and its parents are
    // skipped.
    for (int i = base->methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        // The tap's parent is the log, so taps are deleted with it.
        auto *tap = new SignalLogTap(method, this);
        // Without a Q_OBJECT of its own the tap's first method after
        // QObject's is reached through its qt_metacall, as QSignalSpy does.
        QMetaObject::connect(sender, i, tap, QObject::staticMetaObject.methodCount(), Qt::QueuedConnection);
    }
}

bool SignalLog::wait_for(const QString &name, int ms)
{
    QElapsedTimer waited;
    waited.start();
    const auto heard = [&] {
        for (const QString &entry : recorded) {
            // Matching the exact name or name + "(" stops one signal name from matching a longer
            // name that begins with it.
            if (entry == name || entry.startsWith(name + QLatin1Char('(')))
                return true;
        }
        return false;
    };
    while (!heard() && waited.elapsed() < ms)
        QTest::qWait(5);
    return heard();
}

SignalLogTap::SignalLogTap(const QMetaMethod &signal, SignalLog *log) : QObject(log), signal(signal), log(log)
{
}

int SignalLogTap::qt_metacall(QMetaObject::Call call, int id, void **args)
{
    // QObject's own method ids are consumed first; what is left is 0 for the tap's one receiving
    // method.
    id = QObject::qt_metacall(call, id, args);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (id == 0) {
        QStringList values;
        for (int i = 0; i < signal.parameterCount(); ++i) {
            const int type = signal.parameterType(i);
            void *value = args[i + 1];
            // Enumeration arguments are read as int and recorded as numbers.
            if (QMetaType::typeFlags(type) & QMetaType::IsEnumeration)
                values.append(QString::number(*static_cast<const int *>(value)));
            else if (type == QMetaType::QString)
                values.append(QLatin1Char('"') + *static_cast<const QString *>(value) + QLatin1Char('"'));
            else
                values.append(QVariant(type, value).toString());
        }
        const QString name = QString::fromLatin1(signal.name());
        log->append(values.isEmpty() ? name : name + QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    // The tap's one method is subtracted, as the qt_metacall convention requires.
    return id - 1;
}
