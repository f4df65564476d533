#include "driver/probe.h"

#include <QDebug>

#include <algorithm>
#include <mutex>

namespace {

void register_meta_types()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<AlarmMask>("AlarmMask");
        qRegisterMetaType<Probe::ModemType>("Probe::ModemType");
        qRegisterMetaType<QSharedPointer<Probe>>("QSharedPointer<Probe>");
        qRegisterMetaType<QVector<QSharedPointer<Probe>>>("QVector<QSharedPointer<Probe> >");
    });
}

} // namespace

void CountingSemaphore::acquire()
{
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return count > 0; });
    --count;
}

void CountingSemaphore::release()
{
    // Notify under the lock: the waiter may destroy the semaphore as soon as
    // it has taken the unit.
    std::lock_guard<std::mutex> guard(lock);
    ++count;
    changed.notify_one();
}

int CountingSemaphore::available() const
{
    std::lock_guard<std::mutex> guard(lock);
    return count;
}

Probe::Probe(QObject *parent, QSharedPointer<BaseInterface> transport, char address, QString name,
             QString serial, QString model, QString fw_version)
    : QThread(parent),
      transport(std::move(transport)),
      name_(std::move(name)),
      serial_(std::move(serial)),
      model_(std::move(model)),
      fw_version_(std::move(fw_version)),
      header(QStringLiteral("#%1M").arg(QLatin1Char(address)))
{
    // All serial input and output of a started probe happens in its worker.
    if (this->transport)
        this->transport->move_to_thread(this);
    register_meta_types();
}

QString Probe::name() const
{
    return name_;
}

QString Probe::serial() const
{
    return serial_;
}

QString Probe::model() const
{
    return model_;
}

QString Probe::fw_version() const
{
    std::lock_guard<std::mutex> guard(state_lock);
    return fw_version_;
}

void Probe::set_fw_version(const QString &version)
{
    std::lock_guard<std::mutex> guard(state_lock);
    fw_version_ = version;
}

QString Probe::port_name() const
{
    return transport ? transport->port_name() : QString();
}

bool Probe::is_connected() const
{
    return !connect_pending;
}

void Probe::set_auto_unlock(bool enabled)
{
    auto_unlock = enabled;
}

void Probe::enable_auto_unlock()
{
    auto_unlock = true;
}

void Probe::disable_auto_unlock()
{
    auto_unlock = false;
}

void Probe::set_monitoring(bool enabled)
{
    monitoring = enabled;
}

void Probe::disable_monitoring()
{
    monitoring = false;
}

void Probe::add_monitor(QSharedPointer<BufMonitor> monitor)
{
    std::lock_guard<std::mutex> guard(state_lock);
    monitors.append(std::move(monitor));
}

void Probe::clear_monitors()
{
    std::lock_guard<std::mutex> guard(state_lock);
    monitors.clear();
}

QString Probe::frame_command(const QString &body) const
{
    return header + body;
}

// The post shared by the three kinds of command: the record joins the queue
// and the worker is woken; the caller never waits for the worker. While the
// worker runs, a command is queued even when the port is closed (a device
// restarting reopens it before the worker takes the next command); the
// worker answers it with no_reply() if the port is still closed then.
template <typename Record>
bool Probe::post(int operation, Record Posted::*slot, const Record &record)
{
    // Commands come from the pages; a reply check posting one is a fault.
    if (QThread::currentThread() == this) {
        qWarning() << "WARNING: command posted from the probe's own worker thread, not sent";
        return false;
    }
    int stamped = 0;
    {
        std::lock_guard<std::mutex> guard(queue_lock);
        stamped = visit;
        if (transport && !stopping && isRunning()) {
            Posted posted;
            posted.operation = operation;
            posted.visit = visit;
            posted.*slot = record;
            queue.push_back(std::move(posted));
            queue_changed.notify_all();
            return true;
        }
    }
    qInfo() << "No connection to the device: command not sent";
    answer_unsent(stamped);
    return false;
}

void Probe::answer_unsent(int of_visit)
{
    // Queued, as a reply's verdict reaches a page: after the slot call.
    QMetaObject::invokeMethod(
        this,
        [this, of_visit] {
            emit exchange_began(of_visit);
            emit no_reply();
        },
        Qt::QueuedConnection);
}

int Probe::begin_visit()
{
    std::lock_guard<std::mutex> guard(queue_lock);
    if (!queue.empty())
        qInfo() << "Dropping" << queue.size() << "command(s) of the page before";
    queue.clear();
    return ++visit;
}

bool Probe::is_current_visit(int of_visit) const
{
    std::lock_guard<std::mutex> guard(queue_lock);
    return of_visit == visit;
}

bool Probe::queue_talk(const TalkCommand &command)
{
    return post(TALK, &Posted::talk, command);
}

bool Probe::queue_listen(const ListenCommand &command)
{
    return post(LISTEN, &Posted::listen, command);
}

bool Probe::queue_upgrade(const UpgradeCommand &command)
{
    return post(UPGRADE, &Posted::upgrade, command);
}

Probe::TalkCommand Probe::make_talk(const QString &body, TalkCallback callback) const
{
    TalkCommand command;
    command.command = frame_command(body);
    command.callback = callback;
    return command;
}

bool Probe::is_safe_value(const QString &value)
{
    return std::none_of(value.begin(), value.end(), [](QChar c) {
        return c == QLatin1Char('*') || c == QLatin1Char('#') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
}

void Probe::post_talk(const QString &body, TalkCallback callback, const QStringList &values, int sends)
{
    QString filled;
    for (int i = 0; i < body.size(); ++i) {
        const int place = i + 1 < body.size() && body.at(i) == QLatin1Char('%') ? body.at(i + 1).digitValue() : -1;
        if (place < 1) {
            filled += body.at(i);
            continue;
        }
        const QString value = values.value(place - 1);
        if (!is_safe_value(value)) {
            // The body's own text only: the value may be a password. The
            // worker answers the refused command in its turn, like any reply.
            qWarning().noquote() << "WARNING: value" << place << "of" << frame_command(body)
                                 << "holds \"*\", \"#\" or a line break; command not sent";
            TalkCommand refused = make_talk(body, callback);
            refused.refused = true;
            queue_talk(refused);
            return;
        }
        filled += value;
        ++i;
    }
    TalkCommand command = make_talk(filled, callback);
    command.max_empty_tries = sends;
    queue_talk(command);
}

void Probe::post_register_read(int digit, TalkCallback callback)
{
    post_talk(QStringLiteral("?GPR%1*").arg(digit), callback);
}

void Probe::post_register_write(int digit, const QString &value, TalkCallback callback)
{
    post_talk(QStringLiteral("SGPR") + QString::number(digit) + QStringLiteral(" %1*"), callback, {value});
}

void Probe::post_listen(const QString &body, ListenCallback callback)
{
    ListenCommand command;
    command.command = frame_command(body);
    command.callback = callback;
    queue_listen(command);
}

bool Probe::reply_search(const QRegularExpression &pattern)
{
    reply_match = pattern.match(QString::fromStdString(raw));
    if (!reply_match.isValid())
        qWarning() << "WARNING: reply check gave up on a reply of" << raw.size() << "bytes";
    return reply_match.hasMatch();
}

bool Probe::reply_contains(const char *word) const
{
    return raw.find(word) != std::string::npos;
}

QString Probe::reply_group(int group) const
{
    return reply_match.captured(group);
}
