#ifndef TESTS_DRIVER_TEST_PROBE_H
#define TESTS_DRIVER_TEST_PROBE_H

#include "driver/probe.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <mutex>

// A probe with reply checks of the tests' own: the check's verdicts come
// from a list (accept when it runs out) and every call is recorded with the
// reply it saw. Lets the tests read the worker's fields under its lock.
class TestProbe : public Probe
{
public:
    explicit TestProbe(QSharedPointer<BaseInterface> transport, char address = 'B');
    // Lets a running command end before this class's members go; the base
    // then stops the worker as it would any probe.
    ~TestProbe() override;

    void set_verdicts(std::deque<bool> verdicts);
    // With no verdicts left, accept only a raw reply holding this word
    // (any reply while it is empty).
    void set_accept_word(const QString &word);
    // Runs in the worker at every talk check, before the verdict.
    void set_check_hook(std::function<void()> hook);
    // The listen check stops at a reply holding this word (never when empty).
    void set_listen_end(const QString &stop_word);

    // Posts `body` with the recording check.
    bool post(const QString &body, bool empty_ok = false, int max_empty_tries = 5);
    bool post_listening(const QString &body);
    // The mailbox's upgrade post, without the firmware slot.
    bool post_upgrade() { return queue_upgrade(UpgradeCommand()); }

    // Replies the talk check saw, raw bytes as text.
    QStringList checked() const;
    // Each listen check call as "true" (reset) or the reply it was shown.
    QStringList listened() const;

    // The worker is between commands.
    bool idle() const { return worker_idle(); }
    // Runs the event loop until the worker is idle and the signals of its
    // last command have arrived; false when `ms` passed first.
    bool settle(int ms = 20000);

    struct Snapshot
    {
        QString reply;
        QString history;
        QByteArray raw;
    };
    Snapshot snapshot();

private:
    bool check();
    bool listen_check(bool first);

    mutable std::mutex record_lock;
    std::deque<bool> verdicts;
    QStringList checked_raw;
    QStringList listen_calls;
    QString listen_end;
    std::string accept_word;
    std::function<void()> check_hook;
};

#endif // TESTS_DRIVER_TEST_PROBE_H
