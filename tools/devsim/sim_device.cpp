/*
 * Runs one simulated device on its own thread. The constructor opens the pseudo-terminal, plans
 * the first head report and starts run(). run() polls the line and an eventfd, feeds what arrives
 * to DeviceLogic, and runs timed actions kept in a map ordered by due time. All shared state is
 * guarded by m_mutex: public calls and the FirstConnection callbacks take it, plan an action and
 * wake the thread. A restart (goAway) clears every planned action and bumps m_generation, so head
 * reports and connection callbacks from the earlier life find a stale generation and do nothing.
 */
#include "sim_device.h"

#include "device_logic.h"
#include "pty_link.h"

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace devsim {

namespace {

using std::chrono::milliseconds;

// Written with its CR LF by headReport while the head is missing, and once by loseHead when it
// takes effect.
const QByteArray CheckProbe = QByteArrayLiteral("Check Probe\r\n");

// The version a flashed image brings: its identification text
// "Ovek,<model>; X.Y " when it holds one.
QString versionInImage(const QByteArray &image)
{
    // Compiled once; for "Ovek,QTR-4417; 2.04 " it captures "2.04", and text without the trailing
    // space does not match.
    static const QRegularExpression identity(QStringLiteral("Ovek,[^;]*; ([0-9]{1,2}\\.[0-9]{1,2}) "));
    // Latin-1 maps each byte to one character, so the filler bytes after the identification text
    // cannot break the conversion.
    const QRegularExpressionMatch m = identity.match(QString::fromLatin1(image.constData(), image.size()));
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

SimDevice::SimDevice(const DeviceState &initial, const QString &linkPath)
    : m_logic(std::make_unique<DeviceLogic>(initial)), m_pty(std::make_unique<PtyLink>()), m_linkPath(linkPath)
{
    // wake() adds to this counter and run() reads it back to zero; if eventfd fails the value is
    // -1 and wake() does nothing.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_valid = m_pty->open(linkPath);
    m_error = m_pty->errorString();
    m_ptyPath = m_pty->ptyPath();
    // Only a device whose port opened counts as up and gets head reports.
    m_up = m_valid;
    Sink &sink = *this;
    m_ftp = std::make_unique<FirstConnection>(sink);
    if (m_valid) {
        // The report carries the generation it was planned in, so it stops after a restart.
        const quint64 life = m_generation;
        schedule(Clock::now() + milliseconds(initial.headReportMs), [this, life] { headReport(life); });
    }
    m_thread = std::thread([this] { run(); });
}

SimDevice::~SimDevice()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_stop is set under the lock so run() sees it on its next check, which wake() brings
        // forward.
        m_stop = true;
    }
    wake();
    m_thread.join();
    // Joined first, because the device thread calls m_ftp and m_pty; m_ftp holds this object as
    // its Sink, so it goes while the object is still whole.
    m_ftp.reset();
    m_pty->close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

// --- the device's thread ---

void SimDevice::run()
{
    char buffer[4096];
    // The lock is held while actions run and input is handled, and released only around poll and
    // read, so public calls can get in then.
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        runDueActions();
        // The port is opened and closed in this thread only, so its
        // descriptor may be used without the lock.
        const int fd = m_pty->masterFd();
        // At most 1000 ms, so the loop checks m_stop and its actions at least once a second.
        const int timeout = msUntilNextAction();
        lock.unlock();

        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};
        // While the device is away (fd < 0), only the eventfd is polled.
        poll(fds, fd >= 0 ? 2 : 1, timeout);
        if (fds[0].revents & POLLIN) {
            eventfd_t ignored;
            eventfd_read(m_wakeFd, &ignored);
        }
        QByteArray input;
        if (fd >= 0 && fds[1].revents) {
            ssize_t n = 0;
            // Reads until read returns no more bytes, so everything waiting goes to feed() as one
            // chunk.
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                input.append(buffer, int(n));
            // A line in error with nothing to read must not spin.
            if (input.isEmpty() && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)))
                std::this_thread::sleep_for(milliseconds(10));
        }

        lock.lock();
        if (!input.isEmpty())
            handleInput(input);
    }
}

void SimDevice::wake() const
{
    if (m_wakeFd >= 0)
        eventfd_write(m_wakeFd, 1);
}

void SimDevice::schedule(Clock::time_point due, Action action)
{
    // The increasing sequence keeps actions with equal due times in scheduling order and stops one
    // from replacing another in the map.
    m_actions.emplace(std::make_pair(due, ++m_actionSeq), std::move(action));
}

void SimDevice::runDueActions()
{
    // Takes one action at a time from begin() and erases it before calling it, because an action
    // may plan more actions or clear the whole map, as goAway() does.
    while (!m_actions.empty() && m_actions.begin()->first.first <= Clock::now()) {
        Action action = std::move(m_actions.begin()->second);
        m_actions.erase(m_actions.begin());
        action();
    }
}

int SimDevice::msUntilNextAction() const
{
    if (m_actions.empty())
        return 1000;
    // Rounded up so a wait of 2.3 ms becomes 3 rather than 2, and an action that is not quite due
    // does not cause a zero-timeout spin.
    const auto wait = std::chrono::ceil<milliseconds>(m_actions.begin()->first.first - Clock::now()).count();
    return int(std::clamp<long long>(wait, 0, 1000));
}

void SimDevice::handleInput(const QByteArray &bytes)
{
    // Notified for waitForReceived().
    m_received += bytes;
    m_changed.notify_all();
    // The effects are handled in the order DeviceLogic returns them.
    const Effects effects = m_logic->feed(bytes);
    const DeviceState &s = m_logic->state();
    const Clock::time_point now = Clock::now();
    for (const Effect &e : effects) {
        switch (e.kind) {
        case Effect::Kind::Reply:
            scheduleReply(e.bytes);
            break;
        case Effect::Kind::Restart:
            // The restart comes rebootGoneAfterMs later; goAway() then drops any reply still
            // planned.
            schedule(now + milliseconds(s.rebootGoneAfterMs), [this] { goAway(); });
            break;
        case Effect::Kind::FirstConnection:
            startFirstConnection(e.report);
            break;
        case Effect::Kind::Flash:
            // Kept for uploadedImage() and for finishFlash()'s version lookup.
            m_image = m_logic->bootLoader().image();
            m_pages = m_logic->bootLoader().pages();
            if (s.flashSilent) {
                // A silent flash writes no dots: one wait of flashStartMs plus flashDotMs per
                // block, and no flashRestartMs.
                schedule(now + milliseconds(s.flashStartMs + qint64(e.blocks) * s.flashDotMs), [this] { finishFlash(); });
            } else {
                // Blocks less the shortfall, never below zero: 40 blocks with a shortfall of 3
                // give 37 dots, and a shortfall of 40 or more gives none.
                const quint32 dots = e.blocks > quint32(qMax(0, s.flashDotShortfall)) ? e.blocks - quint32(s.flashDotShortfall) : 0;
                schedule(now + milliseconds(s.flashStartMs), [this, dots] { flashDot(dots); });
            }
            break;
        case Effect::Kind::UploadActive: {
            const quint64 token = e.token;
            // The token goes back to DeviceLogic after delayMs, for it to match against its
            // upload.
            schedule(now + milliseconds(e.delayMs), [this, token] { m_logic->dropIdleUpload(token); });
            break;
        }
        }
    }
}

void SimDevice::scheduleReply(const QByteArray &bytes)
{
    // A reply waits for the latency and also for the last piece of the previous reply
    // (m_replyFree), so replies stay in order.
    Clock::time_point due = std::max(Clock::now() + milliseconds(m_logic->state().replyLatencyMs), m_replyFree);
    // Chunks are bounded to 1..size; an empty reply is one empty piece, which writeToLine skips.
    const int chunks = m_splitReplies > 0 ? qBound(1, m_splitChunks, qMax(1, bytes.size())) : 1;
    if (m_splitReplies > 0)
        --m_splitReplies;
    // Rounded-up piece size: 10 bytes in 3 chunks gives pieces of 4, 4 and 2; 5 bytes in 4 gives
    // 2, 2, 1 and an empty piece, which is skipped.
    const int size = (bytes.size() + chunks - 1) / chunks;
    for (int i = 0; i < chunks; ++i) {
        if (i > 0)
            due += milliseconds(m_splitPauseMs);
        const QByteArray piece = bytes.mid(i * size, size);
        schedule(due, [this, piece] { writeToLine(piece); });
    }
    m_replyFree = due;
}

void SimDevice::writeToLine(const QByteArray &bytes)
{
    const int fd = m_pty->masterFd();
    if (fd < 0 || bytes.isEmpty())
        return;
    // A device's output does not wait for its reader: what the line cannot
    // take is lost.
    const ssize_t n = ::write(fd, bytes.constData(), size_t(bytes.size()));
    if (n > 0) {
        // Only the bytes the write took are logged; a short write logs a prefix.
        m_sent += bytes.left(int(n));
        m_changed.notify_all();
    }
}

// --- first connection ---

void SimDevice::startFirstConnection(bool report)
{
    DeviceState &s = m_logic->state();
    ConnectionJob job;
    job.generation = m_generation;
    job.serial = s.serial;
    // "QTR-4417-01" gives "4417".
    job.modelNumber = s.model.mid(4, 4);
    job.user = s.gpr[3];
    job.password = s.gpr[4];
    job.server = s.gpr[5];
    job.mode = s.mode;
    job.cellular = s.cellular;
    // The network counts as ready only with the radio on and, for the mode in use, Wi-Fi
    // associated or cellular registered.
    job.networkReady = s.radioPower == RadioPower::On
                       && (s.mode == ConnectionMode::Wifi ? m_logic->radio().wifiAssociated()
                                                          : m_logic->radio().cellularRegistered());
    job.hangSequence = s.ftpHangSequence;
    job.codeMs = s.ftpCodeMs;
    // A device already connecting takes no second order.
    if (!m_ftp->start(job))
        return;
    // The logs are reset only once a start is accepted, so a refused order leaves the running
    // connection's results as they are.
    m_ftpReport = report;
    m_ftpHoldCodes = s.ftpCodesAtOnce;
    m_ftpHeld.clear();
    m_ftpResult = FtpResult::Running;
    m_ftpCodes.clear();
    m_ftpOutcome = ConnectionOutcome();
    m_changed.notify_all();
}

// Takes the lock itself, unlike the members run from the device thread, which already hold it.
bool SimDevice::current(quint64 generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_stop && generation == m_generation;
}

void SimDevice::progressCode(quint64 generation, int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Codes from an earlier life, or after the destructor began, are dropped.
    if (m_stop || generation != m_generation)
        return;
    m_ftpCodes.append(code);
    if (m_ftpReport) {
        const QByteArray line = m_logic->frame(QStringLiteral("FTP=%1").arg(code));
        // Held codes collect here until finished() writes them all at once.
        if (m_ftpHoldCodes)
            m_ftpHeld += line;
        else
            writeSoon(line);
    }
    m_changed.notify_all();
}

void SimDevice::writeSoon(const QByteArray &bytes)
{
    // Planned on the device thread rather than written here, because the port belongs to that
    // thread.
    schedule(Clock::now(), [this, bytes] { writeToLine(bytes); });
    wake();
}

void SimDevice::finished(quint64 generation, const ConnectionOutcome &outcome)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (generation != m_generation)
        return;
    m_ftpOutcome = outcome;
    // exchange empties the buffer as it hands the codes over.
    if (!m_ftpHeld.isEmpty())
        writeSoon(std::exchange(m_ftpHeld, QByteArray()));
    // Success outranks a hang, and a hang outranks a plain failure.
    m_ftpResult = outcome.success ? FtpResult::Succeeded : outcome.hung ? FtpResult::Hung : FtpResult::Failed;
    m_changed.notify_all();
}

// --- flashing and restarts ---

void SimDevice::flashDot(quint32 left)
{
    // After the last dot the device waits flashRestartMs and then restarts; 3 dots are written
    // flashDotMs apart before that wait.
    if (left == 0) {
        schedule(Clock::now() + milliseconds(m_logic->state().flashRestartMs), [this] { finishFlash(); });
        return;
    }
    writeToLine(QByteArrayLiteral("."));
    schedule(Clock::now() + milliseconds(m_logic->state().flashDotMs), [this, left] { flashDot(left - 1); });
}

void SimDevice::finishFlash()
{
    DeviceState &s = m_logic->state();
    // A set flashVersion wins, then the image's own text; with neither, the firmware stays as it
    // was.
    const QString version = s.flashVersion.isEmpty() ? versionInImage(m_image) : s.flashVersion;
    if (!version.isEmpty())
        s.firmware = version;
    ++m_flashes;
    goAway();
}

void SimDevice::goAway()
{
    // Everything the old life still had planned dies with it.
    m_actions.clear();
    // Head reports and FTP callbacks from the old life now see a stale generation.
    ++m_generation;
    m_pty->close();
    m_ptyPath.clear();
    m_up = false;
    // A connection cut off by the restart counts as failed.
    if (m_ftpResult == FtpResult::Running)
        m_ftpResult = FtpResult::Failed;
    m_changed.notify_all();
    // With rebootNeverReturns nothing more is planned, since the map was just cleared, and the
    // device stays down.
    if (!m_logic->state().rebootNeverReturns)
        schedule(Clock::now() + milliseconds(m_logic->state().rebootDelayMs), [this] { comeBack(); });
}

void SimDevice::comeBack()
{
    // If the port cannot be reopened the device stays down with the error set; nothing retries.
    if (!m_pty->open(m_linkPath)) {
        m_error = m_pty->errorString();
        return;
    }
    m_ptyPath = m_pty->ptyPath();
    m_up = true;
    ++m_restarts;
    // Cleared so the first reply of the new life is not queued behind a time from the old one.
    m_replyFree = Clock::time_point();
    m_logic->powerOn();
    const quint64 life = m_generation;
    schedule(Clock::now() + milliseconds(m_logic->state().headReportMs), [this, life] { headReport(life); });
    m_changed.notify_all();
}

void SimDevice::headReport(quint64 generation)
{
    if (generation != m_generation)
        return;
    const DeviceState &s = m_logic->state();
    // The report is planned again either way, so a head lost later is reported without any other
    // call.
    if (!s.headPresent && !m_logic->flashing())
        writeToLine(CheckProbe);
    // At least 10 ms, so a zero or negative headReportMs cannot spin the thread.
    schedule(Clock::now() + milliseconds(qMax(10, s.headReportMs)), [this, generation] { headReport(generation); });
}

// --- public interface ---

bool SimDevice::waitUntil(const std::function<bool()> &condition, int ms) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition is checked under the lock before waiting and after each notify; true if it
    // held within ms.
    return m_changed.wait_for(lock, milliseconds(ms), condition);
}

bool SimDevice::isValid() const
{
    return locked([this] { return m_valid; });
}

QString SimDevice::errorString() const
{
    return locked([this] { return m_error; });
}

QString SimDevice::linkPath() const
{
    return m_linkPath;
}

QString SimDevice::ptyPath() const
{
    return locked([this] { return m_ptyPath; });
}

QString SimDevice::portName() const
{
    // m_linkPath is set only in the constructor, so it is read without the lock.
    return m_linkPath.isEmpty() ? ptyPath() : m_linkPath;
}

bool SimDevice::isUp() const
{
    return locked([this] { return m_up; });
}

bool SimDevice::waitUntilUp(int ms) const
{
    return waitUntil([this] { return m_up; }, ms);
}

bool SimDevice::waitUntilDown(int ms) const
{
    return waitUntil([this] { return !m_up; }, ms);
}

int SimDevice::restarts() const
{
    return locked([this] { return m_restarts; });
}

DeviceState SimDevice::state() const
{
    // Returns a copy taken under the lock.
    return locked([this] { return m_logic->state(); });
}

void SimDevice::modify(const std::function<void(DeviceState &)> &change)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    change(m_logic->state());
}

QByteArray SimDevice::received() const
{
    return locked([this] { return m_received; });
}

QByteArray SimDevice::sent() const
{
    return locked([this] { return m_sent; });
}

QList<QByteArray> SimDevice::commands() const
{
    return locked([this] { return m_logic->commands(); });
}

void SimDevice::clearLogs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
    m_sent.clear();
    m_logic->clearCommands();
}

bool SimDevice::waitForReceived(const QByteArray &needle, int ms) const
{
    // The needle is captured by reference, which holds because the wait ends before this call
    // returns.
    return waitUntil([&] { return m_received.contains(needle); }, ms);
}

bool SimDevice::waitForSent(const QByteArray &needle, int ms) const
{
    return waitUntil([&] { return m_sent.contains(needle); }, ms);
}

QByteArray SimDevice::uploadedImage() const
{
    return locked([this] { return m_image; });
}

int SimDevice::uploadedPages() const
{
    return locked([this] { return m_pages; });
}

int SimDevice::flashes() const
{
    return locked([this] { return m_flashes; });
}

FtpResult SimDevice::ftpResult() const
{
    return locked([this] { return m_ftpResult; });
}

QList<int> SimDevice::ftpCodes() const
{
    return locked([this] { return m_ftpCodes; });
}

QString SimDevice::ftpFailure() const
{
    return locked([this] { return m_ftpOutcome.failure; });
}

QByteArray SimDevice::fetchedConfig() const
{
    return locked([this] { return m_ftpOutcome.config; });
}

QByteArray SimDevice::fetchedTimeFile() const
{
    return locked([this] { return m_ftpOutcome.timeFile; });
}

bool SimDevice::waitForFtpEnd(int ms) const
{
    return waitUntil([this] { return m_ftpResult != FtpResult::Running; }, ms);
}

void SimDevice::silenceNext(int commands)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logic->silence = commands;
}

void SimDevice::garbleNext(int commands, const QByteArray &garbage)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logic->garble = commands;
    m_logic->garbage = garbage;
}

void SimDevice::splitNext(int replies, int chunks, int pauseMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_splitReplies = replies;
    m_splitChunks = chunks;
    m_splitPauseMs = pauseMs;
}

void SimDevice::rejectNext(int commands)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logic->reject = commands;
}

void SimDevice::failPage(int pageIndex, PageFault fault)
{
    // Silence is an empty answer: the page itself is still taken.
    if (fault == PageFault::Silent)
        return answerPage(pageIndex, QByteArray());
    PageOverride forced;
    forced.fault = fault;
    forcePage(pageIndex, forced);
}

void SimDevice::answerPage(int pageIndex, const QByteArray &answer)
{
    PageOverride forced;
    forced.answer = answer;
    forcePage(pageIndex, forced);
}

void SimDevice::forcePage(int pageIndex, const PageOverride &forced)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces anything an earlier call set for that page.
    m_logic->pageOverrides[pageIndex] = forced;
}

void SimDevice::loseHead(int afterMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Runs on the device thread when due: the head goes missing and the first probe line goes
        // out at once; headReport repeats it after that.
        schedule(Clock::now() + milliseconds(afterMs), [this] {
            m_logic->state().headPresent = false;
            writeToLine(CheckProbe);
        });
    }
    // Wakes the thread so it recomputes its poll timeout for the new action.
    wake();
}

void SimDevice::restoreHead()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logic->state().headPresent = true;
}

void SimDevice::restart()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_up is checked when the action runs, so a restart asked for while the device is away
        // does nothing.
        schedule(Clock::now(), [this] {
            if (m_up)
                goAway();
        });
    }
    wake();
}

void SimDevice::send(const QByteArray &bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The bytes go out from the device thread, which owns the port.
        schedule(Clock::now(), [this, bytes] { writeToLine(bytes); });
    }
    wake();
}

} // namespace devsim
