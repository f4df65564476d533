/*
 * Gives a probe talk and listen checks that the worker thread calls and that record, under
 * record_lock, each reply they are shown. Tests set the verdicts, the accept word, the hook and
 * the listen end from their own thread through setters that take the same lock. They read the
 * records back through checked() and listened(); snapshot() instead takes the worker's talk_lock.
 */
#include "test_probe.h"

#include <QElapsedTimer>
#include <QTest>

TestProbe::TestProbe(QSharedPointer<BaseInterface> transport, char address)
    : Probe(nullptr, std::move(transport), address, QStringLiteral("Area monitor"),
            QStringLiteral("0123456789"), QStringLiteral("QTR-4417"), QStringLiteral("2.04"))
{
}

TestProbe::~TestProbe()
{
    if (!isRunning())
        return;
    if (transport)
        transport->abort();
    // Queued commands run too, at once on the aborted port.
    while (!idle())
        QThread::msleep(5);
}

bool TestProbe::settle(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!idle() && waited.elapsed() < ms)
        QTest::qWait(5);
    // Queued signals were posted before the worker went idle.
    QTest::qWait(20);
    // Read again after the pause: a command picked up in the meantime makes this false.
    return idle();
}

void TestProbe::set_verdicts(std::deque<bool> list)
{
    std::lock_guard<std::mutex> guard(record_lock);
    verdicts = std::move(list);
}

void TestProbe::set_accept_word(const QString &word)
{
    std::lock_guard<std::mutex> guard(record_lock);
    accept_word = word.toStdString();
}

void TestProbe::set_check_hook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> guard(record_lock);
    check_hook = std::move(hook);
}

void TestProbe::set_listen_end(const QString &stop_word)
{
    std::lock_guard<std::mutex> guard(record_lock);
    listen_end = stop_word;
}

bool TestProbe::post(const QString &body, bool empty_ok, int max_empty_tries)
{
    TalkCommand command = make_talk(body, static_cast<TalkCallback>(&TestProbe::check));
    command.empty_ok = empty_ok;
    command.max_empty_tries = max_empty_tries;
    return queue_talk(command);
}

bool TestProbe::post_listening(const QString &body)
{
    ListenCommand command;
    command.command = frame_command(body);
    command.callback = static_cast<ListenCallback>(&TestProbe::listen_check);
    return queue_listen(command);
}

QStringList TestProbe::checked() const
{
    std::lock_guard<std::mutex> guard(record_lock);
    return checked_raw;
}

QStringList TestProbe::listened() const
{
    std::lock_guard<std::mutex> guard(record_lock);
    return listen_calls;
}

TestProbe::Snapshot TestProbe::snapshot()
{
    std::lock_guard<std::mutex> guard(talk_lock);
    return {reply, history, QByteArray::fromStdString(raw)};
}

bool TestProbe::check()
{
    std::lock_guard<std::mutex> guard(record_lock);
    checked_raw.append(QString::fromStdString(raw));
    // The hook runs with record_lock held, so it must not call the setters, checked() or
    // listened(): std::mutex is not recursive.
    if (check_hook)
        check_hook();
    // Verdicts go first, one per check: with {false, true} the first reply is rejected, the second
    // accepted, and from the third on the accept word decides.
    if (verdicts.empty())
        return accept_word.empty() || raw.find(accept_word) != std::string::npos;
    const bool verdict = verdicts.front();
    verdicts.pop_front();
    return verdict;
}

bool TestProbe::listen_check(bool first)
{
    std::lock_guard<std::mutex> guard(record_lock);
    listen_calls.append(first ? QStringLiteral("true") : reply);
    // Returning false ends the listen, and the first call always continues; with listen_end
    // "GPR2=", a reply "#BM GPR2=*" ends it.
    return first || listen_end.isEmpty() || !reply.contains(listen_end);
}
