/*
 * Plays the device side of a pseudo-terminal. The constructor opens the master, sets the slave to
 * raw mode and starts serve() on its own thread. serve() appends host bytes to heard; a quiet poll
 * after new bytes ends one host write, which triggers the oldest queued reaction. The destructor
 * sets stopping, wakes any pause and joins the thread before closing both descriptors.
 */
#include "pty_device.h"

#include <chrono>

#include <errno.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A host write is taken as complete after this much quiet on the line.
constexpr int kWriteQuietMs = 20;

} // namespace

PtyDevice::PtyDevice()
{
    master = posix_openpt(O_RDWR | O_NOCTTY);
    // On any failure here the thread never starts and slave stays -1, so is_valid() reports false.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return;
    // A long answer that the host never reads must not hold the device's
    // thread in a write for ever.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    slave_path = QString::fromLocal8Bit(ptsname(master));
    // Holding the slave end open keeps the master readable while the host
    // closes and reopens its port.
    slave = ::open(slave_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (slave < 0)
        return;
    termios raw_mode{};
    tcgetattr(slave, &raw_mode);
    // Raw mode keeps the line discipline from echoing or translating bytes, so heard holds exactly
    // what the host wrote.
    cfmakeraw(&raw_mode);
    tcsetattr(slave, TCSANOW, &raw_mode);
    server = std::thread([this] { serve(); });
}

PtyDevice::~PtyDevice()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    // Wakes a reaction waiting out its pause, so join() need not wait for the pause to run out.
    stop_requested.notify_all();
    if (server.joinable())
        server.join();
    if (slave >= 0)
        ::close(slave);
    if (master >= 0)
        ::close(master);
}

void PtyDevice::on_next_write(std::vector<Step> steps)
{
    std::lock_guard<std::mutex> guard(lock);
    reactions.push_back(std::move(steps));
}

void PtyDevice::clear_reactions()
{
    std::lock_guard<std::mutex> guard(lock);
    reactions.clear();
}

void PtyDevice::send(const QByteArray &bytes)
{
    put(bytes);
}

QByteArray PtyDevice::received() const
{
    std::lock_guard<std::mutex> guard(lock);
    return heard;
}

void PtyDevice::put(const QByteArray &bytes)
{
    int done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        // Only a real error gives up; EAGAIN on the full non-blocking master, EINTR, or a zero
        // count goes round again.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        // Full: wait for the host to read, or for the end.
        pollfd p{master, POLLOUT, 0};
        // Waits at most kWriteQuietMs for room, then checks stopping, so the destructor can end a
        // write the host never reads.
        poll(&p, 1, kWriteQuietMs);
        std::lock_guard<std::mutex> guard(lock);
        if (stopping)
            return;
    }
}

void PtyDevice::run_steps(const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        std::unique_lock<std::mutex> guard(lock);
        if (stop_requested.wait_for(guard, std::chrono::milliseconds(step.pause_ms), [this] { return stopping; }))
            return;
        guard.unlock();
        put(step.bytes);
    }
}

void PtyDevice::serve()
{
    bool pending_write = false;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (stopping)
                return;
        }
        pollfd p{master, POLLIN, 0};
        // Bytes arriving in several chunks less than 20 ms apart count as one write; the first
        // poll that times out after them closes it.
        if (poll(&p, 1, kWriteQuietMs) > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard<std::mutex> guard(lock);
                heard.append(buffer, static_cast<int>(n));
                pending_write = true;
                continue;
            }
        }
        if (!pending_write)
            continue;
        pending_write = false;
        ++write_count;
        std::vector<Step> steps;
        {
            std::lock_guard<std::mutex> guard(lock);
            // With no reaction queued, the write is still counted and the device stays silent.
            if (!reactions.empty()) {
                steps = std::move(reactions.front());
                reactions.pop_front();
            }
        }
        // Runs outside the lock; while the steps run, nothing is read, and host bytes wait in the
        // terminal.
        run_steps(steps);
    }
}
