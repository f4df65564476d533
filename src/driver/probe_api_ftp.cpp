#include "driver/probe.h"

#include <QDebug>
#include <QRegularExpression>
#include <QVector>

#include <mutex>

namespace {

// Progress codes of the device's first connection with a meaning here.
constexpr int kStartCode = 2;
constexpr int kSuccessCode = 14;
constexpr int kFailureCode = 4660;
// A code has at most this many digits.
constexpr int kMaxCodeDigits = 4;
// Pause between two reads of the device's progress.
constexpr unsigned long kReadPauseMs = 600;

// State of one run of the first-connection sequence. Only the selected
// probe's worker runs it, one run at a time; the lock keeps the hand-over
// between two runs (and two probes' workers) ordered.
struct SyncRun
{
    std::mutex lock;
    const QRegularExpression code_pattern{QStringLiteral("FTP=([0-9]{1,4})")};
    // What the device said that has not been consumed yet.
    QString buffer;
    QVector<int> sequence;
    bool started = false;
    // Sequences after which the device is known to hang without ending.
    const QVector<QVector<int>> hang_sequences{
        {2, 1, 16, 2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 1},
        {2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 1},
        {2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 62, 36, 1},
        {2, 17, 18, 20, 26, 21, 27},
        {2, 3, 4, 5, 6, 100, 101, 102, 112, 113, 1},
    };
};

SyncRun &sync_run()
{
    static SyncRun run;
    return run;
}

} // namespace

void Probe::ftp__enable()
{
    post_talk(QStringLiteral("SNETE*"), &Probe::ftp__enable__callback);
}

void Probe::ftp__connect_now()
{
    post_talk(QStringLiteral("SCGN*"), &Probe::ftp__connect_now__callback);
}

void Probe::ftp__get_username()
{
    post_register_read(3, &Probe::ftp__get_username__callback);
}

void Probe::ftp__set_username(QString username)
{
    post_register_write(3, username, &Probe::ftp__set_username__callback);
}

void Probe::ftp__get_password()
{
    post_register_read(4, &Probe::ftp__get_password__callback);
}

void Probe::ftp__set_password(QString password)
{
    post_register_write(4, password, &Probe::ftp__set_password__callback);
}

void Probe::ftp__get_ip()
{
    post_register_read(5, &Probe::ftp__get_ip__callback);
}

void Probe::ftp__set_ip(QString ftp_ip)
{
    post_register_write(5, ftp_ip, &Probe::ftp__set_ip__callback);
}

void Probe::ftp__follow_sync_sequence()
{
    post_listen(QStringLiteral("SCGNUSBVER*"), &Probe::ftp__follow_sync_sequence__callback);
}

bool Probe::ftp__enable__callback()
{
    return check_accept(&Probe::ftp__enabled);
}

bool Probe::ftp__connect_now__callback()
{
    return check_accept(&Probe::ftp__connection_triggered);
}

bool Probe::ftp__get_username__callback()
{
    return check_register_read(3, &Probe::ftp__got_username);
}

bool Probe::ftp__set_username__callback()
{
    return check_accept(&Probe::ftp__username_set);
}

bool Probe::ftp__get_password__callback()
{
    return check_register_read(4, &Probe::ftp__got_password);
}

bool Probe::ftp__set_password__callback()
{
    return check_accept(&Probe::ftp__password_set);
}

bool Probe::ftp__get_ip__callback()
{
    return check_register_read(5, &Probe::ftp__got_ip);
}

bool Probe::ftp__set_ip__callback()
{
    return check_accept(&Probe::ftp__ip_set);
}

bool Probe::ftp__follow_sync_sequence__callback(bool first)
{
    SyncRun &run = sync_run();
    std::unique_lock<std::mutex> guard(run.lock);
    if (first) {
        run.sequence.clear();
        run.buffer.clear();
        run.started = false;
        return true;
    }

    const bool heard_more = !reply.isEmpty();
    run.buffer += reply;
    int consumed = 0;
    QRegularExpressionMatchIterator matches = run.code_pattern.globalMatch(run.buffer);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // A short code at the very end of what was heard may still be
        // growing ("FTP=1" of "FTP=14"): keep it for the next read, and take
        // it as it is once a read brings nothing more.
        if (heard_more && match.capturedEnd() == run.buffer.size() && match.capturedLength(1) < kMaxCodeDigits) {
            consumed = match.capturedStart();
            break;
        }
        consumed = match.capturedEnd();
        const int code = match.capturedRef(1).toInt();

        // Codes before the run's start are not part of it.
        if (!run.started) {
            if (code != kStartCode)
                continue;
            run.started = true;
        }
        // The device may repeat its start code; take it once.
        if (code == kStartCode && !run.sequence.isEmpty() && run.sequence.last() == kStartCode)
            continue;

        run.sequence.append(code);
        emit ftp__got_status_code(code);
        qInfo() << "Detected FTP code" << code;
        qInfo() << "FTP sequence:" << run.sequence;

        if (code == kStartCode) {
            emit ftp__sequence_start();
        } else if (code == kSuccessCode) {
            emit ftp__sequence_success();
            emit ftp__sequence_end();
            return false;
        } else if (code == kFailureCode) {
            emit ftp__sequence_fail();
            emit ftp__sequence_end();
            return false;
        }
        if (run.hang_sequences.contains(run.sequence)) {
            emit ftp__sequence_hang();
            return false;
        }
    }
    run.buffer.remove(0, consumed);
    guard.unlock();

    // A stop, or the page being left, ends the listening at once.
    return rest(kReadPauseMs, true);
}
