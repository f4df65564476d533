/*
 * Records each signal of a probe, except exchange_began, as text such as "name(arg, arg)". The
 * constructor wires queued connections from those signals to slot ids that have no declared slots,
 * and qt_metacall intercepts the calls. It turns each id back into its signal and formats the
 * arguments. wait_for() spins the event loop, which delivers the queued calls, until some entry
 * matches.
 */
#include "signal_log.h"

#include "driver/probe.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMetaMethod>
#include <QTest>

namespace {

// Types not listed here come out as "?" followed by the type name.
QString format_argument(int type, const void *value)
{
    if (type == qMetaTypeId<QString>())
        return QLatin1Char('"') + *static_cast<const QString *>(value) + QLatin1Char('"');
    if (type == qMetaTypeId<bool>())
        return *static_cast<const bool *>(value) ? QStringLiteral("true") : QStringLiteral("false");
    if (type == qMetaTypeId<int>())
        return QString::number(*static_cast<const int *>(value));
    if (type == qMetaTypeId<float>())
        return QString::number(double(*static_cast<const float *>(value)), 'g', 6);
    if (type == qMetaTypeId<QDateTime>()) {
        const QDateTime &dt = *static_cast<const QDateTime *>(value);
        // A local QDateTime prints plainly; any other time spec gets " not local" appended, and an
        // invalid one prints "invalid".
        return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                + (dt.timeSpec() == Qt::LocalTime ? QString() : QStringLiteral(" not local"))
                            : QStringLiteral("invalid");
    }
    if (type == qMetaTypeId<AlarmMask>())
        return QStringLiteral("0x%1").arg(static_cast<const AlarmMask *>(value)->value(), 4, 16, QLatin1Char('0'));
    if (type == qMetaTypeId<Probe::ModemType>())
        return QString::number(static_cast<int>(*static_cast<const Probe::ModemType *>(value)));
    return QStringLiteral("?%1").arg(QLatin1String(QMetaType::typeName(type)));
}

} // namespace

SignalLog::SignalLog(QObject *sender) : sender_object(sender)
{
    const QMetaObject *meta = sender->metaObject();
    // Skips the first QThread::staticMetaObject.methodCount() methods, which in a QThread subclass
    // are QThread's own.
    for (int i = QThread::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        // exchange_began() only numbers the page visit of each exchange; the
        // visit tests follow it themselves.
        if (meta->method(i).methodType() != QMetaMethod::Signal || meta->method(i).name() == "exchange_began")
            continue;
        // Our own method ids start behind QObject's.
        QMetaObject::connect(sender, i, this, QObject::staticMetaObject.methodCount() + signal_indexes.size(),
                             Qt::QueuedConnection);
        // Appended after connecting, so the slot id passed above equals this signal's position in
        // signal_indexes.
        signal_indexes.append(i);
    }
}

QStringList SignalLog::results() const
{
    QStringList list = recorded;
    // Only the argument-free connection_established entries go; the rest keep their order.
    list.removeAll(QStringLiteral("connection_established()"));
    return list;
}

bool SignalLog::wait_for(const QString &head, int ms)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        for (const QString &entry : recorded) {
            if (entry.startsWith(head))
                return true;
        }
        if (waited.elapsed() >= ms)
            return false;
        // qWait runs the event loop, which delivers the queued signals into recorded.
        QTest::qWait(10);
    }
}

int SignalLog::qt_metacall(QMetaObject::Call call, int id, void **arguments)
{
    // QObject handles its own ids first and returns the remainder; a negative result means QObject
    // took the call.
    id = QObject::qt_metacall(call, id, arguments);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (id < signal_indexes.size()) {
        const QMetaMethod method = sender_object->metaObject()->method(signal_indexes.at(id));
        QStringList values;
        for (int i = 0; i < method.parameterCount(); ++i)
            values.append(format_argument(method.parameterType(i), arguments[i + 1]));
        recorded.append(QString::fromLatin1(method.name()) + QLatin1Char('(') + values.join(QStringLiteral(", "))
                        + QLatin1Char(')'));
    }
    // Subtracts this object's slot count, so ids past it pass on as ordinary moc-generated
    // metacall code does.
    return id - signal_indexes.size();
}
