#include "driver/probe.h"
#include "settings.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {

// A rejected reply is sent again; this many tries in all.
constexpr int kReplyTries = 3;
// The history that the monitors see.
constexpr int kHistoryLength = 200;
// A pause of the worker looks for a stop request this often.
constexpr qint64 kStopCheckMs = 50;

const char *const kOperationNames[] = {"NOOP", "TALK", "LISTEN", "UPGRADE"};

} // namespace

Probe::~Probe()
{
    if (isRunning()) {
        const bool was_connected = !connect_pending;
        stop();
        if (was_connected)
            emit connection_aborted();
        qInfo() << "Probe successfully deleted";
    }
}

void Probe::run()
{
    connect_pending = true;
    for (;;) {
        if (connect_pending) {
            // The open waits for the port to settle: not under queue_lock,
            // so that a post never waits for it.
            if (transport)
                transport->open(QIODevice::ReadWrite);
            // Connected before the signal goes out, so that a page reacting
            // to it already sees is_connected(). Also on a failed open: the
            // pages learn that the worker runs.
            connect_pending = false;
            int current = 0;
            {
                std::lock_guard<std::mutex> guard(queue_lock);
                current = visit;
            }
            emit exchange_began(current);
            emit connection_established();
        }

        int operation;
        {
            std::unique_lock<std::mutex> guard(queue_lock);
            waiting = true;
            queue_changed.wait(guard, [this] { return stopping || !queue.empty(); });
            waiting = false;
            // A stop has begun: what is still queued is dropped.
            if (stopping || isInterruptionRequested())
                break;
            Posted next = std::move(queue.front());
            queue.pop_front();
            operation = op = next.operation;
            running_visit = next.visit;
            talk_command = std::move(next.talk);
            listen_command = std::move(next.listen);
            upgrade_command = std::move(next.upgrade);
        }
        if (operation < NOOP || operation > UPGRADE)
            continue;
        qInfo() << "Processing command" << kOperationNames[operation];
        emit exchange_began(running_visit);
        if (operation != NOOP && (!transport || !transport->is_open())) {
            // Gone with a restart that never ended, or never opened: the
            // command cannot reach the device.
            qInfo() << "Port closed: command not sent";
            emit no_reply();
            continue;
        }
        switch (operation) {
        case TALK:
            op_talk();
            break;
        case LISTEN:
            op_listen();
            break;
        case UPGRADE:
            op_upgrade();
            break;
        default:
            break;
        }
    }
    if (transport)
        transport->close();
    connect_pending = false;
    worker_ended.release();
}

void Probe::op_talk()
{
    TalkCommand c;
    {
        std::lock_guard<std::mutex> guard(queue_lock);
        c = talk_command;
    }
    if (c.refused) {
        emit unexpected_reply();
        return;
    }
    QString command = c.command;
    QString prefix = c.reply_prefix;
    if (auto_unlock) {
        // The identification query goes in the same write; its answer ends
        // in ";*" and a carriage return and must not end the exchange.
        command = frame_command(QStringLiteral("?IDNF ") + Settings::devicePassword() + QLatin1Char('*'))
                  + command;
        prefix = QStringLiteral(";\\*\\r[^*]*") + prefix;
    }

    std::lock_guard<std::mutex> exchange(talk_lock);
    reply = QStringLiteral("");
    int tries_left = kReplyTries;
    bool accepted = true;
    do {
        for (int sends = 0; sends < c.max_empty_tries;) {
            if (isInterruptionRequested())
                break;
            QString matched;
            store_reply(transport->talk(command, prefix, c.reply_suffix, matched, QString()));
            ++sends;
            if (!reply.isEmpty())
                break;
            qInfo().noquote() << "Empty reply:" << (c.max_empty_tries - sends) << "/"
                              << c.max_empty_tries << "attempts remaining.";
        }
        raw.erase(std::remove(raw.begin(), raw.end(), '\n'), raw.end());

        if (reply.isEmpty() && !c.empty_ok) {
            emit no_reply();
            break;
        }

        accepted = c.callback ? (this->*c.callback)() : true;
        if (accepted) {
            qInfo() << "Executing callback... good.";
            break;
        }
        --tries_left;
        qInfo().noquote() << "Unexpected reply:" << tries_left << "/" << kReplyTries
                          << "attempts remaining.";
        qInfo() << "Executing callback...";
    } while (tries_left > 0);

    if (!accepted)
        emit unexpected_reply();
}

void Probe::op_listen()
{
    ListenCommand c;
    {
        std::lock_guard<std::mutex> guard(queue_lock);
        c = listen_command;
    }
    if (!c.callback)
        return;

    std::lock_guard<std::mutex> exchange(talk_lock);
    (this->*c.callback)(true);
    transport->write(c.command);
    for (;;) {
        store_reply(transport->read());
        if (isInterruptionRequested())
            break;
        // Listening serves the page that asked for it: once that page is
        // left, the device's next command must not wait behind it.
        if (page_left()) {
            qInfo() << "Listening ended: its page was left";
            break;
        }
        if (!(this->*c.callback)(false))
            break;
    }
}

bool Probe::page_left()
{
    std::lock_guard<std::mutex> guard(queue_lock);
    return visit != running_visit;
}

bool Probe::rest(unsigned long ms, bool whilePageStays)
{
    QElapsedTimer slept;
    slept.start();
    for (;;) {
        if (isInterruptionRequested() || (whilePageStays && page_left()))
            return false;
        const qint64 left = static_cast<qint64>(ms) - slept.elapsed();
        if (left <= 0)
            return true;
        QThread::msleep(static_cast<unsigned long>(std::min(left, kStopCheckMs)));
    }
}

void Probe::store_reply(const QString &text)
{
    reply = text;
    raw = text.toStdString();
    history = (history + text).right(kHistoryLength);

    if (!monitoring)
        return;
    QList<QSharedPointer<BufMonitor>> watchers;
    {
        std::lock_guard<std::mutex> guard(state_lock);
        watchers = monitors;
    }
    for (const QSharedPointer<BufMonitor> &watcher : watchers)
        (*watcher)(history);
}

void Probe::stop()
{
    if (!isRunning())
        return;
    requestInterruption();
    // A waiting talk or read returns within one wait step, later ones at once.
    if (transport)
        transport->abort();
    // Queued commands are dropped; the worker ends after its current one.
    {
        std::lock_guard<std::mutex> guard(queue_lock);
        stopping = true;
        queue.clear();
    }
    queue_changed.notify_all();
    wait();
    worker_ended.acquire();
    {
        std::lock_guard<std::mutex> guard(queue_lock);
        stopping = false;
    }
    if (transport)
        transport->close();
}

bool Probe::worker_idle() const
{
    std::lock_guard<std::mutex> guard(queue_lock);
    return waiting && queue.empty();
}

void Probe::abort_connection()
{
    if (!isRunning() || connect_pending)
        return;
    stop();
    emit connection_aborted();
}
