#ifndef TESTS_DRIVER_CHECK_RUNNER_H
#define TESTS_DRIVER_CHECK_RUNNER_H

#include "driver/probe.h"

#include <QByteArray>
#include <QVector>

// Runs the reply check of every TALK command on a reply of the caller's
// choice, as the worker would after an exchange, without a transport. The
// reboot's check is left out: it works the port, not the reply.
class CheckRunner : public Probe
{
public:
    struct Check
    {
        const char *name;
        TalkCallback callback;
    };

    CheckRunner();

    static const QVector<Check> &checks();
    // Stores `heard`, the bytes the transport returned, as the worker does
    // before a check: the decoded reply, its UTF-8 without line feeds.
    void hear(const QByteArray &heard);
    // The check's verdict on the reply heard last.
    bool run(const Check &check);
};

#endif // TESTS_DRIVER_CHECK_RUNNER_H
