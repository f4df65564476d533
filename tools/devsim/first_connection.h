#ifndef DEVSIM_FIRST_CONNECTION_H
#define DEVSIM_FIRST_CONNECTION_H

#include "device_state.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace devsim {

// What the device takes with it into one connection to its FTP server.
struct ConnectionJob
{
    quint64 generation = 0;     // the device's life it belongs to; a restart ends it
    QString serial;
    QString modelNumber;        // "4417" of "QTR-4417"
    QString user;               // GPR3
    QString password;           // GPR4
    QString server;             // GPR5, "host" or "host:port"
    ConnectionMode mode = ConnectionMode::Mobile;
    Cellular cellular = Cellular::UC20;
    bool networkReady = false;  // module on and registered / associated
    int hangSequence = 0;
    int codeMs = 400;
};

struct ConnectionOutcome
{
    bool success = false;
    bool hung = false;          // a hang sequence ran; the device went quiet
    QString failure;            // why it failed, for the tests' messages
    QByteArray config;          // the configuration file fetched
    QByteArray timeFile;        // the time file fetched
};

// The device's connection to its FTP server, in a thread of its own because
// it takes seconds: it walks its module's progress codes, really logs in with
// libcurl, fetches "<serial>/<model number>.CFG" and checks its checksum,
// fetches "<serial>/<model number>FLD.TXT", and ends with 14 (success) or
// 4660 (failure). A hang scenario walks one of the sequences after which the
// device goes quiet.
class FirstConnection
{
public:
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // False once the job's device life is over (restart, shutdown).
        virtual bool current(quint64 generation) = 0;
        virtual void progressCode(quint64 generation, int code) = 0;
        virtual void finished(quint64 generation, const ConnectionOutcome &outcome) = 0;
    };

    explicit FirstConnection(Sink &sink);
    ~FirstConnection();
    FirstConnection(const FirstConnection &) = delete;
    FirstConnection &operator=(const FirstConnection &) = delete;

    // False (and nothing starts) while a connection is still running.
    bool start(const ConnectionJob &job);

    // The configuration file's checksum: 0xAAAA plus the bytes 2 to 511 taken
    // as signed values, modulo 65536.
    static quint16 configChecksum(const QByteArray &file);

private:
    void run();
    void execute(const ConnectionJob &job);
    bool pause(const ConnectionJob &job);
    bool alive(const ConnectionJob &job);

    Sink &m_sink;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<ConnectionJob> m_job;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace devsim

#endif // DEVSIM_FIRST_CONNECTION_H
