#ifndef TESTS_DRIVER_LOG_CAPTURE_H
#define TESTS_DRIVER_LOG_CAPTURE_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every log message (from any thread) while it lives, then puts the
// previous message handler back. One at a time.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList messages() const;
    // Messages that start with `head`, in order.
    QStringList starting_with(const QString &head) const;
    int count(const QString &message) const;
    void clear();

private:
    QtMessageHandler previous;
};

#endif // TESTS_DRIVER_LOG_CAPTURE_H
