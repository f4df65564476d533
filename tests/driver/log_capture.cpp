/*
 * Routes every Qt log message into one global list, guarded by a mutex, while a LogCapture lives.
 * The constructor empties the list and installs the handler; the destructor reinstalls the handler
 * it replaced.
 */
#include "log_capture.h"

#include <mutex>

namespace {

std::mutex captured_lock;
QStringList captured;

void capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    std::lock_guard<std::mutex> guard(captured_lock);
    captured.append(msg);
}

} // namespace

LogCapture::LogCapture()
{
    clear();
    // The installed handler drops each message's type and context and keeps only its text.
    previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
}

QStringList LogCapture::messages() const
{
    std::lock_guard<std::mutex> guard(captured_lock);
    return captured;
}

QStringList LogCapture::starting_with(const QString &head) const
{
    QStringList found;
    for (const QString &message : messages()) {
        if (message.startsWith(head))
            found.append(message);
    }
    return found;
}

int LogCapture::count(const QString &message) const
{
    return messages().count(message);
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> guard(captured_lock);
    captured.clear();
}
