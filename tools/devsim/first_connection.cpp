/*
 * Plays a simulated device's first connection on a worker thread. start hands over one job, run
 * picks it up, and execute walks the module's script: it sends each progress code to the sink
 * after a pause of codeMs, and between the codes it checks the network and performs real FTP steps
 * with libcurl (login into the serial's folder, then fetching the model's config and time files).
 * Only one job is held at a time. Every pause and every curl progress callback asks whether the
 * job's generation is still current, and the job stops quietly when it is not. A failure sends the
 * Failure code and then finished with its reason.
 */
#include "first_connection.h"

#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <functional>
#include <vector>

namespace devsim {

namespace {

// Steps of a connection besides the progress codes themselves.
enum Step : int { Network = -1, Login = -2, FetchConfig = -3, FetchTime = -4 };

// The progress codes each module reports, with the steps between them.
const std::vector<int> Uc20Script = {2, 17, Network, 18, 21, 19, 22, Login, 23, FetchConfig, 24, FetchTime,
                                     125, 127, 126, 14};
const std::vector<int> Tc63iScript = {2, 3, 4, 5, 6, Network, 100, Login, 112, 113, FetchConfig, 114, FetchTime,
                                      122, 123, 124, 125, 127, 126, 14};
const std::vector<int> WifiScript = {2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, Network, 34, Login, 36,
                                     FetchConfig, 56, 57, FetchTime, 35, 129, 125, 127, 126, 14};

// The sequences after which a device stays quiet for ever.
const std::vector<int> HangSequences[5] = {
    {2, 1, 16, 2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 1},
    {2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 1},
    {2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 62, 36, 1},
    {2, 17, 18, 20, 26, 21, 27},
    {2, 3, 4, 5, 6, 100, 101, 102, 112, 113, 1},
};

const int Success = 14;
const int Failure = 4660;
// Cap on any fetched file, 1 MiB; write refuses bytes past it.
const int MaxFileSize = 1 << 20;

// The server register names a host, not a URL: anything that could make
// the address say more (a path, a login, another scheme) is refused.
bool plainServerAddress(const QString &server)
{
    // A name of letters, digits, dots and hyphens, or a bracketed IPv6 literal, with an optional
    // port of up to five digits. "host:21" passes; "user@host" and "host/dir" fail.
    static const QRegularExpression host(
        QStringLiteral("^([A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\])(:[0-9]{1,5})?$"));
    return host.match(server).hasMatch();
}

// Refuses control characters and DEL, so a user name or password cannot carry a line break into
// the FTP session.
bool printable(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

class FtpClient
{
public:
    FtpClient(const ConnectionJob &job, std::function<bool()> alive)
        : m_handle(curl_easy_init()), m_alive(std::move(alive)),
          m_base("ftp://" + job.server.toUtf8() + '/' + QUrl::toPercentEncoding(job.serial) + '/'),
          m_user(job.user.toUtf8()), m_password(job.password.toUtf8())
    {
    }
    ~FtpClient() { curl_easy_cleanup(m_handle); }
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Logs in and changes into the device's folder.
    CURLcode login()
    {
        // With no body requested, the request only logs in and reaches the device's folder; no
        // file is transferred.
        if (!prepare(m_base))
            return CURLE_FAILED_INIT;
        curl_easy_setopt(m_handle, CURLOPT_NOBODY, 1L);
        return curl_easy_perform(m_handle);
    }

    CURLcode fetch(const QString &name, QByteArray &into)
    {
        if (!prepare(m_base + QUrl::toPercentEncoding(name)))
            return CURLE_FAILED_INIT;
        // Cleared first so a fetch never appends to an earlier file. After a failure, `into` may
        // hold a partial file.
        into.clear();
        curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &FtpClient::write);
        curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, &into);
        return curl_easy_perform(m_handle);
    }

private:
    // The reset drops the options of the previous request, such as login's NOBODY or a fetch's
    // write target. It answers false only when curl_easy_init failed. Only ftp is allowed, and
    // signals are off because this runs off the main thread.
    bool prepare(const QByteArray &url)
    {
        if (!m_handle)
            return false;
        curl_easy_reset(m_handle);
        curl_easy_setopt(m_handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(m_handle, CURLOPT_USERNAME, m_user.constData());
        curl_easy_setopt(m_handle, CURLOPT_PASSWORD, m_password.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "ftp");
#else
        curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS, long(CURLPROTO_FTP));
#endif
        curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT, 10L);
        curl_easy_setopt(m_handle, CURLOPT_TIMEOUT, 30L);
        curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &FtpClient::progress);
        curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, this);
        return true;
    }

    // Returning fewer bytes than offered makes libcurl abort with a write error. For example,
    // 1,048,000 bytes held plus 1,000 new ones exceed 1,048,576, so the transfer stops.
    static size_t write(char *data, size_t size, size_t count, void *target)
    {
        auto *into = static_cast<QByteArray *>(target);
        const size_t n = size * count;
        if (into->size() + qint64(n) > MaxFileSize)
            return 0;
        into->append(data, int(n));
        return n;
    }

    // A nonzero answer aborts the transfer, so a stale job or a shutdown ends a slow FTP request
    // without waiting out its 30 s timeout.
    static int progress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<FtpClient *>(self)->m_alive() ? 0 : 1;
    }

    CURL *m_handle;
    std::function<bool()> m_alive;
    QByteArray m_base;
    QByteArray m_user;
    QByteArray m_password;
};

} // namespace

// Sums the bytes from index 2 on as signed values, starting at 0xAAAA, and keeps the low 16 bits.
// One 0xFF byte among zeros counts as -1, giving 0xAAA9. Bytes 0 and 1 hold the expected sum.
quint16 FirstConnection::configChecksum(const QByteArray &file)
{
    quint32 sum = 0xAAAA;
    for (int i = 2; i < file.size(); ++i)
        sum += quint32(qint32(qint8(file[i])));
    return quint16(sum & 0xFFFF);
}

FirstConnection::FirstConnection(Sink &sink) : m_sink(sink)
{
    // curl_global_init must run once per process, before any handle is made.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_ALL); });
    m_thread = std::thread([this] { run(); });
}

// m_stop is set under the lock so the waits in run and pause see it. join then waits for a running
// job, which its next pause or progress callback cuts short.
FirstConnection::~FirstConnection()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// Refused while a job is queued or running (m_busy lasts until execute returns) or once stopping.
bool FirstConnection::start(const ConnectionJob &job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_busy || m_stop)
            return false;
        m_busy = true;
        m_job = job;
    }
    m_wake.notify_all();
    return true;
}

void FirstConnection::run()
{
    for (;;) {
        ConnectionJob job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_job.has_value(); });
            if (m_stop)
                return;
            // The job is taken out under the lock but run without it, so start and alive stay
            // usable meanwhile.
            job = *m_job;
            m_job.reset();
        }
        execute(job);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_busy = false;
    }
}

bool FirstConnection::alive(const ConnectionJob &job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return false;
    }
    // Never asked with our own lock held: the sink takes the device's.
    return m_sink.current(job.generation);
}

// Waits codeMs, ending early only on stop. A notify from start does not end the wait, because the
// predicate ignores it.
bool FirstConnection::pause(const ConnectionJob &job)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(job.codeMs), [this] { return m_stop; });
    }
    return alive(job);
}

void FirstConnection::execute(const ConnectionJob &job)
{
    ConnectionOutcome outcome;
    // Answers false without sending when the job is no longer alive; the caller then stops with
    // nothing more reported.
    auto report = [&](int code) {
        if (!pause(job))
            return false;
        m_sink.progressCode(job.generation, code);
        return true;
    };
    // Sends finished only if the Failure code itself went out.
    auto fail = [&](const QString &why) {
        outcome.failure = why;
        if (report(Failure))
            m_sink.finished(job.generation, outcome);
    };

    // Plays the chosen sequence and then finishes as hung, with neither the Success nor the
    // Failure code.
    if (job.hangSequence >= 1 && job.hangSequence <= 5) {
        for (int code : HangSequences[job.hangSequence - 1])
            if (!report(code))
                return;
        outcome.hung = true;
        outcome.failure = QStringLiteral("hangs after sequence %1").arg(job.hangSequence);
        m_sink.finished(job.generation, outcome);
        return;
    }

    // Wi-Fi mode takes precedence over the modem fitted. Any modem other than the TC63i, including
    // none, gets the UC20 script.
    const std::vector<int> &script = job.mode == ConnectionMode::Wifi    ? WifiScript
                                     : job.cellular == Cellular::TC63i ? Tc63iScript
                                                                       : Uc20Script;
    FtpClient ftp(job, [this, &job] { return alive(job); });
    const QString configName = job.modelNumber + QStringLiteral(".CFG");
    // Negative entries are actions and all others are codes sent as they come; the Success code
    // ends the job as a success.
    for (int step : script) {
        CURLcode rc = CURLE_OK;
        switch (step) {
        case Network:
            if (!job.networkReady)
                return fail(QStringLiteral("no network: module off, SIM not ready or Wi-Fi not associated"));
            break;
        case Login:
            if (!plainServerAddress(job.server) || !printable(job.user) || !printable(job.password))
                return fail(QStringLiteral("unusable server address or account in the registers"));
            rc = ftp.login();
            break;
        case FetchConfig:
            rc = ftp.fetch(configName, outcome.config);
            if (rc == CURLE_OK && outcome.config.size() != 512)
                return fail(QStringLiteral("%1 has %2 bytes, not 512").arg(configName).arg(outcome.config.size()));
            // The stored sum is read little-endian from bytes 0 and 1.
            if (rc == CURLE_OK
                && configChecksum(outcome.config) != (quint8(outcome.config[0]) | quint8(outcome.config[1]) << 8))
                return fail(QStringLiteral("%1 has a wrong checksum").arg(configName));
            break;
        case FetchTime:
            rc = ftp.fetch(job.modelNumber + QStringLiteral("FLD.TXT"), outcome.timeFile);
            break;
        default:
            if (!report(step))
                return;
            if (step == Success) {
                outcome.success = true;
                m_sink.finished(job.generation, outcome);
                return;
            }
        }
        // Checked after every step, so a stale job stops silently even when its FTP step
        // succeeded.
        if (!alive(job))
            return;
        if (rc != CURLE_OK)
            return fail(QString::fromUtf8(curl_easy_strerror(rc)));
    }
}

} // namespace devsim
